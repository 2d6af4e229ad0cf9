// A folder of drawing files (DXF, SVG, PLT) made into library project files and its upload
// list brought up to date. The folders below the chosen one name the car: type / brand /
// start year '-' end year / series / model. Files whose titles differ only by "裁切图",
// "部位图" or "位置图" form one group, one project file "<group>.quorla" in the folder's
// "QuorlaUploadFile". The conversion draws on a view of its own, never the user's.
#pragma once

#include "files/records/CProjectData.h"

#include <map>
#include <string>
#include <vector>

inline constexpr wchar_t kUploadFolderName[] = L"QuorlaUploadFile";

// One group of drawing files.
struct FilePathMessage {
    std::wstring pathName;            // the folder relative to the chosen one, '/' separators
    std::vector<std::wstring> files;  // full paths, '/' separators, in listing order
    CProjectData carData;             // filename and the car attributes from the path
};

using DrawingGroups = std::map<std::wstring, FilePathMessage>;

// The file's title without "裁切图", "部位图" and "位置图".
std::wstring StrippedDrawingName(const std::wstring& path);

// Groups the drawing files under the folder (project files and ".csv" files left out); true
// when there is at least one group. folderSlash is the folder followed by "/".
bool ScanDrawingFolder(const std::wstring& folder, const std::wstring& folderSlash, DrawingGroups& groups);

// Writes the group's project file "<outDir>/<name>.quorla": the first cut drawing first, then
// the other drawings in the group's order. 1 when written; 0, the earlier file left as it was
// and `problem` saying which file failed and why, when a drawing file did not import or the
// file could not be written.
int ConvertGroupToProjectFile(const std::vector<std::wstring>& files, const std::wstring& outDir,
                              const std::wstring& name, std::wstring* problem = nullptr);

// The whole conversion of the folder; returns the upload list's path (ANSI). A group that
// fails, or whose name or attributes cannot stand in the list, keeps its earlier project file
// and row and is named in `problems`; the other groups go on.
std::string RunBatchImport(const std::wstring& folder, std::vector<std::wstring>* problems = nullptr);
