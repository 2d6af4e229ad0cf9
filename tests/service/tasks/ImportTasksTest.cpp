// The import and add-record tasks on the pool against the test service, with import lists
// and project files in a temporary folder: what the scan collects, how the upload groups
// and marks the lines, and what the add task refuses.
#include "service/tasks/ImportTasks.h"

#include "foundation/formats/CsvReader.h"
#include "foundation/formats/ParseJson.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "foundation/threads/CThreadPool.h"
#include "platform/ui/UITestDriver.h"
#include "platform/win32/CodePage.h"
#include "service/LoginRequests.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/TaskFrame.h"
#include "tests/service/tasks/RecordingImportWindows.h"
#include "tests/service/tasks/RecordingTaskWindow.h"
#include "tests/service/tasks/TaskRunFixture.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>

namespace {

constexpr const char* kDrawAdd = "/api/kolt/draw/add";
// Twelve columns. The last two, at indexes 10 and 11, are the marks that Line writes and Marks
// reads back.
const std::string kHeader =
    "编号,文件名,类型,品牌,年份,车系,车型,开始年限,结束年限,上次更新时间,是否上传,上传文件或属性";

using Message = std::pair<TaskResult, TaskPage>;

// The import and add tasks report with a single message for the Dialog page, so comparing with
// this list also rules out a second message.
std::vector<Message> One(TaskResult result) {
    return {Message{result, TaskPage::Dialog}};
}

// Tests write a list and its project files into the folder, run a task on a recording window, and
// then look at the window, the service's requests and the marks in the rewritten list.
class ImportTasksTest : public TaskRunFixture {
protected:
    void SetUp() override {
        TaskRunFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The service starts without drawings, so no uploaded id is already taken unless a test
        // adds it.
        service.SetCollection("drawings", Json::Value(Json::arrayValue));
        service.ClearRequests();
    }

    std::string Path(const std::string& name) const { return (folder.path() / name).string(); }
    void WriteFile(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps line ends and code page bytes exactly as given. The stream is a
        // temporary that closes at the end of the statement, so the file is complete before a task
        // reads it.
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    // A list line for drawing `id` with file `file`, marked or not.
    static std::string Line(const std::string& id, const std::string& file, bool marked,
                            const std::string& brand = "brand") {
        // Both mark columns get the same value and the update time stays empty: Line("A1", "A1",
        // true) gives "A1,A1,type,brand,2020,sys,car,2019,2021,,1,1".
        const std::string mark = marked ? "1" : "0";
        return id + "," + file + ",type," + brand + ",2020,sys,car,2019,2021,," + mark + "," + mark + "\n";
    }
    // The upload marks of the list's lines, by id.
    std::map<std::string, std::string> Marks() const {
        std::ifstream stream(Path("Upload.csv"), std::ios::binary);
        std::map<std::string, std::string> marks;
        bool header = true;
        for (CsvIterator row(stream); row != CsvIterator(); ++row) {
            if (!header) {
                // The two marks are joined, so "11" is a line still to be uploaded and "00" one
                // that the service has accepted.
                marks[(*row)[0]] = (*row)[10] + (*row)[11];
            }
            header = false;
        }
        return marks;
    }
    // `count` marked drawings D00.. with their project files.
    void WriteMarkedList(int count) const {
        std::string list = kHeader + "\n";
        for (int i = 0; i < count; ++i) {
            // The zero keeps text order equal to number order up to D99. The refusal test depends
            // on it when it compares ids with "D10".
            const std::string id = (i < 10 ? "D0" : "D") + std::to_string(i);
            WriteFile(id + ".quorla", "project " + id);
            list += Line(id, id, true);
        }
        WriteFile("Upload.csv", list);
    }

    TestFolder folder;
};

TEST_F(ImportTasksTest, ScanRefusesAShortHeaderOrAFolderWithoutProjectFiles) {
    RecordingImportWindow window(hwnd);
    window.listPath = Path("Upload.csv");
    // The list itself is in order here; the folder just has no project file yet.
    WriteFile("Upload.csv", kHeader + "\n" + Line("A1", "A1", true));
    EXPECT_EQ(Run(TaskDesignImportScan, static_cast<ImportWindow*>(&window)), One(TaskResult::ImportScanFailed));
    EXPECT_EQ(window.resultText, GetLanguageText(L"MainWndDesignAddMessageFail"));

    // With the project file in place, the nine-column header written next is the fault that
    // remains.
    WriteFile("A1.quorla", "project");
    WriteFile("Upload.csv", "编号,文件名,类型,品牌,年份,车系,车型,开始年限,结束年限\n" + Line("A1", "A1", true));
    window.resultText.clear();
    EXPECT_EQ(Run(TaskDesignImportScan, static_cast<ImportWindow*>(&window)), One(TaskResult::ImportScanFailed));
    EXPECT_EQ(window.resultText, GetLanguageText(L"MainWndDesignAddMessageFail"));
    EXPECT_TRUE(window.uploads.empty());
}

TEST_F(ImportTasksTest, ScanCollectsMarkedLinesWithTheirProjectFiles) {
    WriteFile("A1.quorla", "project");
    WriteFile("A2.QUORLA", "project");
    WriteFile("A4.quorla", "project");
    // A1 and A2 are taken, A2 despite its upper-case extension. A3 has no project file, A4 is not
    // marked, the second A1 repeats an id and the last line has none. The first A1 line wins, as
    // its path still ends in A1.quorla.
    WriteFile("Upload.csv", kHeader + "\n" + Line("A1", "A1", true, "品牌一") + Line("A2", "A2", true) +
                                Line("A3", "A3", true) + Line("A4", "A4", false) + Line("A1", "A2", true) +
                                Line("", "A1", true));
    RecordingImportWindow window(hwnd);
    // Only the folder is given; the scan finds Upload.csv in it and stores the full path in
    // listPath.
    window.folder = Utf8ToUnicode(folder.path().string());
    EXPECT_EQ(Run(TaskDesignImportScan, static_cast<ImportWindow*>(&window)), One(TaskResult::ImportScanDone));
    EXPECT_EQ(window.listPath, Path("Upload.csv"));
    // The size is checked before the lookups, because operator[] on a map adds an entry for a
    // missing key.
    ASSERT_EQ(window.uploads.size(), 2U);
    EXPECT_EQ(window.uploads["A1"].brand, L"品牌一");
    EXPECT_EQ(window.uploads["A1"].extraText, Path("A1.quorla"));
    EXPECT_EQ(window.uploads["A2"].extraText, Path("A2.QUORLA"));
    EXPECT_EQ(window.uploads["A1"].useType, L"1");
}

TEST_F(ImportTasksTest, ScanReadsACodePage936List) {
    // The code page is global state, so the old value is kept for restoring after the scan.
    const UINT saved = GetACP();
    ASSERT_TRUE(ardenix::SetAnsiCodePage(936));
    const std::string gbkBrand = "\xC6\xB7\xC5\xC6";  // 品牌
    // Most names differ from those of kHeader but there are still twelve, and the scan accepts the
    // list.
    const std::string gbkHeader = "\xB1\xE0\xBA\xC5,f,t,b,y,s,c,s,e,u,m,k";
    WriteFile("B1.quorla", "project");
    WriteFile("Upload.csv", gbkHeader + "\n" + Line("B1", "B1", true, gbkBrand));
    RecordingImportWindow window(hwnd);
    window.listPath = Path("Upload.csv");
    const std::vector<Message> messages = Run(TaskDesignImportScan, static_cast<ImportWindow*>(&window));
    // Restored right after the scan and ahead of the checks, so the setting does not leak into
    // other tests.
    ardenix::SetAnsiCodePage(saved);
    EXPECT_EQ(messages, One(TaskResult::ImportScanDone));
    EXPECT_EQ(window.uploads["B1"].brand, L"品牌");
}

TEST_F(ImportTasksTest, UploadSendsGroupsOfTenAndMarksTheAcceptedLines) {
    // Groups of ten split 25 drawings into 10, 10 and 5, which gives the three requests and the
    // three splash texts below.
    WriteMarkedList(25);
    RecordingImportWindow window(hwnd);
    window.listPath = Path("Upload.csv");
    // The upload works on what the scan left in the window, so it makes no sense to continue if
    // the scan fails.
    ASSERT_EQ(Run(TaskDesignImportScan, static_cast<ImportWindow*>(&window)), One(TaskResult::ImportScanDone));
    ASSERT_EQ(window.uploads.size(), 25U);
    window.resultText.clear();
    EXPECT_EQ(Run(TaskDesignImportUpload, static_cast<ImportWindow*>(&window)), One(TaskResult::AddRecordDone));
    EXPECT_EQ(window.splashTexts,
              (std::vector<std::wstring>{L"共3组，上传第1组", L"共3组，上传第2组", L"共3组，上传第3组"}));
    // The splash has to be updated on the thread that handles the window's messages, not on the
    // pool thread running the upload.
    EXPECT_EQ(window.splashThread, mainWindow.handled.back().thread);
    EXPECT_EQ(service.RequestsTo(kDrawAdd).size(), 3U);
    EXPECT_EQ(window.resultText, GetLanguageText(L"MainWndDesignImportSuccess") + L"；  ");
    for (const auto& [id, mark] : Marks()) {
        EXPECT_EQ(mark, "00") << id;
    }
    // A new window holds nothing from the first run, so the empty result comes from the marks in
    // the file: importing the same list again sends nothing twice.
    RecordingImportWindow rescan(hwnd);
    rescan.listPath = Path("Upload.csv");
    EXPECT_EQ(Run(TaskDesignImportScan, static_cast<ImportWindow*>(&rescan)), One(TaskResult::ImportScanDone));
    EXPECT_TRUE(rescan.uploads.empty());
}

TEST_F(ImportTasksTest, ARefusedGroupOrIdKeepsItsMarks) {
    WriteMarkedList(25);
    Json::Value existing(Json::arrayValue);
    Json::Value row;
    // D13 already exists in the service, so that id is refused inside a group that otherwise goes
    // through.
    row["urlid"] = "D13";
    existing.append(row);
    service.SetCollection("drawings", existing);
    RecordingImportWindow window(hwnd);
    window.listPath = Path("Upload.csv");
    ASSERT_EQ(Run(TaskDesignImportScan, static_cast<ImportWindow*>(&window)), One(TaskResult::ImportScanDone));
    window.resultText.clear();
    // The first group is refused whole; the second goes through but for D13.
    service.FailNext(kDrawAdd, AnswerFault::ServerError);
    EXPECT_EQ(Run(TaskDesignImportUpload, static_cast<ImportWindow*>(&window)), One(TaskResult::AddRecordFailed));
    const std::map<std::string, std::string> marks = Marks();
    ASSERT_EQ(marks.size(), 25U);
    for (const auto& [id, mark] : marks) {
        // The condition covers both comparisons before the choice is made. D00 to D09 and D13 keep
        // "11", eleven lines that a later import can retry; the other fourteen become "00".
        EXPECT_EQ(mark, id < "D10" || id == "D13" ? "11" : "00") << id;
    }
    EXPECT_NE(window.resultText.find(L"第1组："), std::wstring::npos);
    EXPECT_NE(window.resultText.find(L"第2组：D13"), std::wstring::npos);
    // The result text names the groups with a refusal, so the third group is absent, and the
    // success text must not appear beside failures.
    EXPECT_EQ(window.resultText.find(L"第3组"), std::wstring::npos);
    EXPECT_EQ(window.resultText.find(GetLanguageText(L"MainWndDesignImportSuccess")), std::wstring::npos);
}

TEST_F(ImportTasksTest, AddRecordChecksTheFileBeforeSending) {
    WriteFile("A100.quorla", "project");
    WriteFile("A100.QUORLA", "project");
    WriteFile("A200.quorla", "project");
    struct Case {
        std::string file;
        const wchar_t* key;
    };
    // In turn: a file that does not exist, a file named after A200 while the record is A100, and
    // the right name with an upper-case extension. The folder scan accepts that extension, but
    // adding a single record does not.
    for (const Case& c :
         {Case{"missing.quorla", L"MainWndDesignNoFilePath"}, Case{"A200.quorla", L"MainWndDesignNoMatchFileNameId"},
          Case{"A100.QUORLA", L"MainWndDesignErrorFileFormat"}}) {
        // Each case gets its own window, so a text left by the case before cannot satisfy the
        // check.
        RecordingAddRecordWindow window(hwnd);
        window.record.urlid = "A100";
        window.filePath = Utf8ToUnicode(Path(c.file));
        EXPECT_EQ(Run(TaskDesignAddRecord, static_cast<AddRecordWindow*>(&window)), One(TaskResult::AddRecordFailed));
        EXPECT_EQ(window.progressText, GetLanguageText(c.key));
    }
    // All three refusals happen before anything is sent to the service.
    EXPECT_TRUE(service.RequestsTo(kDrawAdd).empty());

    RecordingAddRecordWindow window(hwnd);
    window.record.urlid = "A100";
    window.filePath = Utf8ToUnicode(Path("A100.quorla"));
    EXPECT_EQ(Run(TaskDesignAddRecord, static_cast<AddRecordWindow*>(&window)), One(TaskResult::AddRecordDone));
    EXPECT_EQ(window.progressText, GetLanguageText(L"MainWndDesignImportSuccess"));
    EXPECT_EQ(service.RequestsTo(kDrawAdd).size(), 1U);
}

}  // namespace

namespace {

TEST_F(ImportTasksTest, EditModeChangesTheDrawingAndTheCachedRow) {
    Json::Value rows(Json::arrayValue);
    Json::Value row;
    row["urlid"] = "E1";
    row["filename"] = "old";
    row["usestatus"] = "0";
    rows.append(row);
    service.SetCollection("drawings", rows);
    DrawingCache& cache = GetAppGlobalData().drawingCache;
    // The drawing cache is global like the car-film one, so it borrows the pool for this test and
    // gives it back below.
    cache.SetThreadPool(pool.get());
    std::wstring errorText;
    // Loading the first page puts the row with the name "old" into the cache; without it the edit
    // would have no cached row to change.
    ASSERT_TRUE(cache.LoadFirstPage(errorText, L"", 0));
    RecordingAddRecordWindow window(hwnd);
    // The test sets no file path, so the file checks made when adding a record cannot apply to an
    // edit.
    window.editMode = true;
    window.record.urlid = "E1";
    window.record.fileName = L"new";
    EXPECT_EQ(Run(TaskDesignAddRecord, static_cast<AddRecordWindow*>(&window)), One(TaskResult::AddRecordDone));
    int page = 0;
    std::vector<CProjectData> shown;
    cache.GetCurPageData(page, shown);
    // Detached before the assertion below, which would leave the test early if it failed.
    cache.SetThreadPool(nullptr);
    ASSERT_EQ(shown.size(), 1U);
    // The page is read from the cache without loading it again, so the new name shows that the
    // task updated the cached row as well as the service.
    EXPECT_EQ(shown[0].fileName, L"new");
    EXPECT_EQ(service.RequestsTo("/api/kolt/draw/modify").size(), 1U);
}

}  // namespace

namespace {

TEST_F(ImportTasksTest, ScanLeavesOutALineWithMoreThanTwelveFields) {
    // Both lines have their project file, so the number of fields is what keeps C1 out.
    WriteFile("C1.quorla", "project");
    WriteFile("C2.quorla", "project");
    // A brand "a,b" typed into a prepared list: thirteen fields, the marks one column late.
    WriteFile("Upload.csv",
              kHeader + "\nC1,C1,type,a,b,2020,sys,car,2019,2021,2024-01-01 00:00:00,1,1\n" + Line("C2", "C2", true));
    RecordingImportWindow window(hwnd);
    window.listPath = Path("Upload.csv");
    EXPECT_EQ(Run(TaskDesignImportScan, static_cast<ImportWindow*>(&window)), One(TaskResult::ImportScanDone));
    // The bad line is passed over on its own: the scan still succeeds and C2, which comes after
    // it, is collected.
    ASSERT_EQ(window.uploads.size(), 1U);
    EXPECT_EQ(window.uploads.count("C2"), 1U);
}

}  // namespace
