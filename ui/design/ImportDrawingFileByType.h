// Reading a drawing file into the design view, by the kind of file.
#pragma once

#include "files/CProgress.h"
#include "files/ImportContour.h"

#include <string>
#include <vector>

// The import kinds.
inline constexpr int kImportKindDxf = 0;
inline constexpr int kImportKindSvg = 1;
inline constexpr int kImportKindPlt = 2;

// Reads the file of that kind and adds its outlines to the design view as pieces, below the
// drawing (clear empties it first), with one undo step. False, with the view untouched, for an
// empty path, an unknown kind, and a file that cannot be read, is refused or yields no outline;
// failure then receives the reader's reason when it gave one.
bool ImportDrawingFileByType(const std::wstring& path, bool clear, int kind, std::string* failure = nullptr);

// The two halves of that import. The read touches no window and may run on any thread, one
// DXF read at a time; a DXF read reports its percentage to `progress`. False for an empty path
// or an unknown kind (nothing read). A read that yields no outline gives failure the reader's
// reason when it gave one.
bool ReadDrawingFileByType(const std::wstring& path, int kind, std::vector<ImportContour>& contours,
                           CProgress::ProgressCallback progress, std::string* failure = nullptr);
// Places what was read into the design view (UI thread); false, the view untouched, when the
// read yielded no outline. The contours are consumed.
bool PlaceImportedDrawing(std::vector<ImportContour>& contours, bool clear);

// The progress callback of the import's DXF reads when nobody shows it.
void ImportProgressNone(int percent);
