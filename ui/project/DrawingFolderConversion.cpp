/*
 * Turns a folder of drawing files into one project file per group and merges the outcome into the
 * upload list. ScanDrawingFolder groups the files by stripped title and reads the car attributes
 * from their folders. RunBatchImport then compares each group with its list row, by newest file
 * time and by attributes, and calls ConvertGroupToProjectFile just for new or changed drawings. A
 * conversion imports the files one at a time into a scratch view, keeps each as a project string
 * and joins the strings at the end. The list is written once, after the last group.
 */
#include "ui/project/DrawingFolderConversion.h"

#include "files/CDrawingImport.h"
#include "foundation/cipher/MD5.h"
#include "foundation/system/PathHelpers.h"
#include "foundation/text/TextConvert.h"
#include "foundation/text/TextHelpers.h"
#include "thumbnail/ScratchDrawingView.h"
#include "ui/project/UploadListFile.h"

#include <cstdint>
#include <optional>

namespace {

constexpr wchar_t kCutDrawing[] = L"裁切图";
constexpr wchar_t kPartDrawing[] = L"部位图";
constexpr wchar_t kPositionDrawing[] = L"位置图";
constexpr wchar_t kProjectExtension[] = L".quorla";
constexpr int kPathLevels = 5;  // type, brand, years, series, model
constexpr int kCutSide = 2;     // aligned to the film's second corner

// The drawing kind of a file, none for anything but DXF, SVG and PLT.
std::optional<int> DrawingKind(const std::wstring& path) {
    // Lower-cased first, so "A.DXF" and "a.dxf" are the same kind.
    const std::wstring ext = ToLowerW(GetFileExtW(path));
    if (ext == L"dxf")
        return 0;
    if (ext == L"svg")
        return 1;
    if (ext == L"plt")
        return 2;
    return std::nullopt;
}

// Reads the file into the emptied view; false with the importer's reason.
bool ImportIntoView(CGLDrawView& view, const std::wstring& path, int kind, std::string& why) {
    CDrawingImport import;
    std::vector<ImportContour> contours;
    bool read = false;
    if (kind == 0)
        read = import.ImportDxfFile(path, contours);
    else if (kind == 1)
        read = import.ImportSvgFile(path, contours);
    else
        read = import.ImportPltFile(path, contours);
    if (read && import.AddImportToView(&view, contours, true))
        return true;
    why = import.FailureText().empty() ? "nothing could be read" : import.FailureText();
    return false;
}

// Takes the view's content out as a project string and leaves the view empty, so any selecting,
// aligning or curve building has to come before this call.
std::string DrawingText(CGLDrawView& view) {
    std::string text;
    view.SaveProject2String(text, false, false);
    view.ClearScreen();
    return text;
}

// The car attributes from the folder relative to the chosen one.
void ReadCarPath(std::wstring rest, CProjectData& car) {
    // Indexed by folder level; the years slot is null because that level is split into several
    // fields below and must not be written through this table.
    std::wstring* fields[kPathLevels] = {&car.typeName, &car.brand, nullptr, &car.carSys, &car.carType};
    for (int level = 0; level < kPathLevels; ++level) {
        // "T/B/2018-2020/S/M" gives type T, brand B, year and start year 2018, end year 2020,
        // series S and model M. A shorter path stops at its last part and leaves the remaining
        // fields empty; folders below the fifth level are ignored.
        const bool last = rest.find_first_of(L"/\\") == std::wstring::npos;
        const std::wstring part = last ? rest : PopFirstPathPartW(rest);
        if (level == 2) {
            const std::size_t dash = part.find(L'-');
            if (dash != std::wstring::npos) {
                car.year = car.startYear = part.substr(0, dash);
                car.endYear = part.substr(dash + 1);
            } else if (last) {
                car.carSys = part;  // the series, when the years are left out
            }
        } else {
            *fields[level] = part;
        }
        if (last)
            return;
    }
}

// The newest modification time among the files, empty for no files. The times are compared as
// text, so this relies on their format sorting in time order.
std::string LatestChange(const std::vector<std::wstring>& files) {
    std::string latest;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string creation, modification, access;
        std::uint64_t size = 0;
        GetFileTimeInfo(UnicodeToAnsi(files[i]), creation, modification, access, size);
        if (i == 0 || modification > latest)
            latest = modification;
    }
    return latest;
}

bool SameAttributes(const CProjectData& a, const CProjectData& b) {
    return a.typeName == b.typeName && a.brand == b.brand && a.year == b.year && a.carSys == b.carSys &&
           a.carType == b.carType && a.startYear == b.startYear && a.endYear == b.endYear;
}

void TakeAttributes(CProjectData& row, const CProjectData& car) {
    row.typeName = car.typeName;
    row.brand = car.brand;
    row.year = car.year;
    row.carSys = car.carSys;
    row.carType = car.carType;
    row.startYear = car.startYear;
    row.endYear = car.endYear;
}

// Checks the group name and the seven attributes taken from folder names, the texts of a row that
// come from the user's own naming.
bool FitsList(const std::wstring& name, const CProjectData& car) {
    for (const std::wstring* text :
         {&name, &car.typeName, &car.brand, &car.year, &car.carSys, &car.carType, &car.startYear, &car.endYear}) {
        if (!FitsUploadField(*text))
            return false;
    }
    return true;
}

}  // namespace

std::wstring StrippedDrawingName(const std::wstring& path) {
    return EraseAllW(EraseAllW(EraseAllW(GetFileTitleW(path), kCutDrawing), kPartDrawing), kPositionDrawing);
}

bool ScanDrawingFolder(const std::wstring& folder, const std::wstring& folderSlash, DrawingGroups& groups) {
    std::vector<std::wstring> listed;
    ListFilesRecursiveW(folder, listed);
    const std::wstring prefix = BackslashToSlashW(folderSlash);
    for (const std::wstring& each : listed) {
        const std::wstring ext = ToLowerW(GetFileExtW(each));
        // The project files of an earlier run lie below the same folder and would otherwise be
        // grouped as drawings on the next run.
        if (ext == L"quorla" || ext == L"csv")
            continue;
        const std::wstring path = BackslashToSlashW(each);
        // With the prefix "C:/x/", the folder "C:/x/T/B" becomes "T/B". For a file directly in
        // "C:/x" the folder lacks the final slash, so erasing the prefix would leave the full path
        // to be read as car folders.
        const std::wstring dir = GetFileDirW(path);
        // A file directly in the chosen folder has no car folders.
        const std::wstring relative = dir + L"/" == prefix ? std::wstring() : EraseAllW(dir, prefix);
        FilePathMessage& group = groups[StrippedDrawingName(path)];
        group.pathName = relative;
        group.files.push_back(path);
    }
    for (auto& [name, group] : groups) {
        group.carData.fileName = name;
        ReadCarPath(group.pathName, group.carData);
    }
    return !groups.empty();
}

int ConvertGroupToProjectFile(const std::vector<std::wstring>& files, const std::wstring& outDir,
                              const std::wstring& name, std::wstring* problem) {
    // Returns 0 so that a failing step can report and leave in one statement; the problem text is
    // optional.
    const auto fail = [problem](const std::wstring& text) {
        if (problem != nullptr)
            *problem = text;
        return 0;
    };
    thumbnail::ScratchDrawingView scratch;
    if (!scratch.Ready())
        return fail(name + L"：no drawing view could be made");
    CGLDrawView& view = scratch.View();
    // The key sets the order in the project file: 0 is kept for the cut drawing and the others
    // count up from 1. Files listed as plain, cut, part get keys 1, 0, 2 and are therefore joined
    // as cut, plain, part.
    std::map<int, std::string> texts;
    int nextKey = 1;
    for (const std::wstring& file : files) {
        view.ClearScreen();
        // A file of another type is no failure: nothing is imported for it and the loop goes on
        // with an empty view.
        if (const std::optional<int> kind = DrawingKind(file)) {
            std::string why;
            if (!ImportIntoView(view, file, *kind, why))
                return fail(file + L"：" + Utf8ToUnicode(why));
        }
        const std::wstring title = GetFileTitleW(file);
        if (title.find(kCutDrawing) != std::wstring::npos) {
            view.SelectAllModelSelected();
            view.AlignGroupInCarFilm(kCutSide, false);
            std::string text = DrawingText(view);
            texts.emplace(0, std::move(text));  // the first cut drawing of the group
        } else if (title.find(kPartDrawing) == std::wstring::npos &&
                   title.find(kPositionDrawing) == std::wstring::npos) {
            texts[nextKey++] = DrawingText(view);
        } else {
            // Part and position drawings need their car-type curves built from the selected models
            // before the string is taken; plain drawings above are stored as imported.
            view.SelectAllModelSelected();
            view.BuildCarTypeCurvePt();
            texts[nextKey++] = DrawingText(view);
        }
    }
    view.ClearScreen();
    for (const auto& [key, text] : texts) {
        if (!text.empty())
            view.AddProjectByString(text, false, false, true);
    }
    // The output is first touched here, after every import has succeeded, so a group is never
    // written with some of its drawings missing.
    const std::wstring path = outDir + L"/" + name + kProjectExtension;
    // The view writes beside the file and renames, so a failed write keeps the earlier file.
    if (view.SaveProjectFile(path, false, false) == 0)
        return fail(path + L"：the project file could not be written");
    view.ClearScreen();
    return 1;
}

std::string RunBatchImport(const std::wstring& folder, std::vector<std::wstring>* problems) {
    const auto report = [problems](const std::wstring& text) {
        if (problems != nullptr)
            problems->push_back(text);
    };
    const std::string listPath = UnicodeToAnsi(folder) + "/" + kUploadListName;
    const std::wstring outDir = folder + L"/" + kUploadFolderName;
    CreateDirectoriesW(outDir);
    DrawingGroups groups;
    // Without groups the list is neither read nor rewritten, though the output folder has been
    // made by now.
    if (!ScanDrawingFolder(folder, folder + L"/", groups))
        return listPath;
    // Starts from the existing list, and the loop visits just the groups found now, so rows whose
    // drawings are no longer in the folder are carried over unchanged.
    UploadRows rows;
    UploadListText listText;
    if (FileExistsA(listPath))
        ReadUploadCsv(listPath, rows, &listText);
    for (const auto& [name, group] : groups) {
        // Tested before converting; otherwise the project file could be renewed while its row
        // cannot be written.
        if (!FitsList(name, group.carData)) {
            report(name + L"：a name or folder holds a comma or a line break");
            continue;
        }
        const std::string changed = LatestChange(group.files);
        std::wstring problem;
        const auto row = rows.find(name);
        if (row == rows.end()) {
            if (ConvertGroupToProjectFile(group.files, outDir, name, &problem) != 1) {
                report(problem);
                continue;
            }
            CProjectData added;
            // The id depends on the group name alone, so the same name gives the same id whenever
            // its row has to be made anew.
            added.urlid = MD5(UnicodeToUtf8(name)).ToString();
            added.fileName = name;
            TakeAttributes(added, group.carData);
            added.credate = changed;
            added.remark = L"3";
            added.useStatus = L"1";
            rows.emplace(name, std::move(added));
            continue;
        }
        // Works on a copy, so a failed conversion leaves the row with its old time, and the next
        // run tries the group again.
        CProjectData updated = row->second;
        // The row's credate holds the newest file time of the last conversion; an equal time means
        // the drawings are taken as unchanged.
        if (updated.credate < changed) {
            if (ConvertGroupToProjectFile(group.files, outDir, name, &problem) != 1) {
                report(problem);
                continue;
            }
            updated.remark = L"1";
            updated.credate = changed;
            updated.useStatus = L"1";
        }
        if (!SameAttributes(updated, group.carData)) {
            // A row converted just above carries "1" and becomes "3" when its attributes differ
            // too. A row not marked "1" whose attributes alone differ becomes "2".
            updated.remark = updated.remark == L"1" ? L"3" : L"2";
            TakeAttributes(updated, group.carData);
            updated.useStatus = L"1";
        }
        row->second = std::move(updated);
    }
    WriteResultCsv(listPath, rows, &listText);
    // Reported after the write because reading and writing the list both use listText.
    for (const std::wstring& problem : listText.problems)
        report(problem);
    return listPath;
}
