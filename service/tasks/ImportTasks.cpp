/*
 * Scans a batch-import list, uploads its marked drawings in groups, and adds or edits a single
 * drawing. The scan fills the import window's upload map, which the upload task then walks, so the
 * scan has to come first. After each group the upload rewrites the list file with the accepted
 * lines unmarked, so a later scan does not pick them up again. The single-record task uses its own
 * window and the same add request. Each task hands its result back as a TaskOutcome for
 * TaskPage::Dialog.
 */
#include "service/tasks/ImportTasks.h"

#include "foundation/formats/CsvReader.h"
#include "foundation/formats/CsvWriter.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/system/PathHelpers.h"
#include "foundation/text/TextConvert.h"
#include "foundation/text/TextHelpers.h"
#include "service/LibraryMaintenanceRequests.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/AddRecordWindow.h"
#include "service/tasks/ImportList.h"
#include "service/tasks/ImportWindow.h"
#include "service/tasks/TaskFrame.h"
#include "service/tasks/WindowStep.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kGroupSize = 10;
const char* const kProjectExt = "quorla";

TaskOutcome Report(bool done, TaskResult result, std::optional<std::wstring> text = std::nullopt) {
    return TaskOutcome{done, result, TaskPage::Dialog, std::move(text)};
}

// Sets the upload marks of the lines of `ids` to "0".
void ClearUploadMarks(const std::string& path, const std::set<std::string>& ids) {
    std::optional<ImportRows> rows = ReadImportList(path);
    if (!rows || rows->empty()) {
        return;
    }
    // Starts at 1 to leave the header line alone; each line with a matching id is cleared, repeats
    // of an id included.
    for (std::size_t i = 1; i < rows->size(); ++i) {
        std::vector<std::string>& row = (*rows)[i];
        if (ids.count(ImportField(row, 0)) != 0) {
            // Makes both mark fields exist before they are written. A line of nine fields grows to
            // twelve, and a longer one keeps all its fields.
            row.resize(std::max(row.size(), kImportUploadKind + 1));
            // Chars, not "0": GCC 12 at -O3 reports a bogus overlap (-Wrestrict) for a one-letter
            // literal.
            row[kImportUploadMark] = '0';
            row[kImportUploadKind] = '0';
        }
    }
    CsvWriter writer;
    if (!writer.Open(path)) {
        return;
    }
    // Every row is written back, changed or not, because the file is replaced as a whole from the
    // rows read above.
    for (const std::vector<std::string>& row : *rows) {
        writer.WriteRow(row);
    }
    writer.Close();
}

std::vector<std::string> ProjectFilesUnder(const std::string& folder) {
    std::vector<std::string> files;
    ListFilesRecursiveA(folder, files);
    // The extension is lowered before the comparison, so files ending in QUORLA are kept too.
    std::erase_if(files, [](const std::string& file) { return ToLowerA(GetFileExtA(file)) != kProjectExt; });
    return files;
}

}  // namespace

int TaskDesignImportScan(WPARAM first, LPARAM second) {
    return RunWindowTask<ImportWindow>(first, second, [](ImportWindow& window, LPARAM) {
        const std::wstring failText = GetLanguageText(L"MainWndDesignAddMessageFail");
        const std::wstring folder = window.GetImportFolder();
        // With a folder chosen, the batch import makes the list and its path replaces the
        // window's; otherwise the path already in the window is used. Either way the path is read
        // only after this step.
        if (!folder.empty()) {
            window.SetListPath(window.RunBatchImport(folder));
        }
        const std::string listPath = window.GetListPath();
        // The project files are looked for in the list's own folder and below it.
        const std::vector<std::string> projectFiles = ProjectFilesUnder(GetFileDirA(listPath));
        if (projectFiles.empty()) {
            return Report(false, TaskResult::ImportScanFailed, failText);
        }
        const std::optional<ImportRows> rows = ReadImportList(listPath);
        // The records go straight into the window's map, where the upload task finds them.
        if (!rows || !ReadImportUploads(*rows, projectFiles, window.UploadMap())) {
            return Report(false, TaskResult::ImportScanFailed, failText);
        }
        return Report(true, TaskResult::ImportScanDone, L"");
    });
}

int TaskDesignImportUpload(WPARAM first, LPARAM second) {
    return RunWindowTask<ImportWindow>(first, second, [](ImportWindow& window, LPARAM) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::map<std::string, CProjectData>& uploads = window.UploadMap();
        // Rounds up: 23 drawings make (23 + 9) / 10 = 3 groups of 10, 10 and 3, and an empty map
        // makes none.
        const std::size_t groupCount = (uploads.size() + kGroupSize - 1) / kGroupSize;
        const std::string listPath = window.GetListPath();
        bool anyFailed = false;
        // Carries on from group to group, so the map must not change while the upload runs.
        auto next = uploads.begin();
        for (std::size_t number = 1; number <= groupCount; ++number) {
            LibraryDrawingRecords group;
            while (next != uploads.end() && group.size() < kGroupSize) {
                group.insert(*next++);
            }
            const std::wstring splash =
                L"共" + std::to_wstring(groupCount) + L"组，上传第" + std::to_wstring(number) + L"组";
            RunOnWindowThread(window.GetTaskMessageWindow(), [&] { window.SetSplashText(splash); });
            std::wstring errorText;
            std::vector<std::string> refused;
            const bool sent = RequestDrawAdd(group, errorText, refused);
            std::set<std::string> accepted;
            // A failure that names refused ids still tells which drawings went in: ten sent and
            // two refused leave eight accepted. A failure without any names tells nothing, so the
            // whole group keeps its marks.
            if (sent || !refused.empty()) {
                for (const auto& entry : group) {
                    if (std::find(refused.begin(), refused.end(), entry.first) == refused.end()) {
                        accepted.insert(entry.first);
                    }
                }
            }
            // Done after each group and not at the end, so that finished groups stay unmarked if a
            // later one fails.
            if (!accepted.empty()) {
                ClearUploadMarks(listPath, accepted);
            }
            // A failed group is noted under its number and the loop goes on with the next one.
            if (!sent) {
                anyFailed = true;
                window.AppendResultText(L"第" + std::to_wstring(number) + L"组：" + errorText);
            }
        }
        if (anyFailed) {
            // No text is passed here, as each failed group has already added its own line to the
            // result.
            return Report(false, TaskResult::AddRecordFailed);
        }
        window.AppendResultText(GetLanguageText(L"MainWndDesignImportSuccess"));
        return Report(true, TaskResult::AddRecordDone);
    });
}

int TaskDesignAddRecord(WPARAM first, LPARAM second) {
    return RunWindowTask<AddRecordWindow>(first, second, [](AddRecordWindow& window, LPARAM) {
        CProjectData record = window.GetRecord();
        std::wstring errorText;
        if (window.IsEditMode()) {
            // The request takes a map of records by id, so the single drawing is sent as a map of
            // one.
            if (!RequestDrawModify({{record.urlid, record}}, errorText)) {
                return Report(false, TaskResult::AddRecordFailed, errorText);
            }
            // Reached only once the service has taken the edit, so a failed request leaves the
            // cached list as it was.
            GetAppGlobalData().drawingCache.UpdateRecord(record.urlid, record);
        } else {
            const std::string path = UnicodeToAnsi(window.GetFilePath());
            if (path.empty() || !FileExistsA(path)) {
                return Report(false, TaskResult::AddRecordFailed, GetLanguageText(L"MainWndDesignNoFilePath"));
            }
            // The file has to be named after the drawing: its title must equal the record's id
            // exactly.
            if (GetFileTitleA(path) != record.urlid) {
                return Report(false, TaskResult::AddRecordFailed, GetLanguageText(L"MainWndDesignNoMatchFileNameId"));
            }
            if (GetFileExtA(path) != kProjectExt) {
                return Report(false, TaskResult::AddRecordFailed, GetLanguageText(L"MainWndDesignErrorFileFormat"));
            }
            // A path the window has already put in the record is kept; otherwise the chosen file
            // is used. ReadImportUploads puts the project file's path in the same field.
            if (record.extraText.empty()) {
                record.extraText = path;
            }
            std::vector<std::string> refused;
            if (!RequestDrawAdd({{record.urlid, record}}, errorText, refused)) {
                return Report(false, TaskResult::AddRecordFailed, errorText);
            }
        }
        // Hands the record back with any path filled in above; the failure returns leave the
        // window's record untouched.
        window.SetRecord(record);
        return Report(true, TaskResult::AddRecordDone, GetLanguageText(L"MainWndDesignImportSuccess"));
    });
}
