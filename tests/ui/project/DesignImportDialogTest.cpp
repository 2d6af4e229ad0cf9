// The batch import dialog opened through ShowDesignImportDialog and driven through its controls
// by the test driver, the pickers scripted, the tasks on a real pool against the test service:
// the rows that Convert and Add bring, Delete, the upload in groups behind the progress splash,
// a refused group, and the closes that leave the upload list as it was.
#include "ui/project/ProjDrawingDesignImportWnd.h"

#include "foundation/cipher/MD5.h"
#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CFileListUI.h"
#include "foundation/language/LanguageFlag.h"
#include "foundation/text/TextConvert.h"
#include "foundation/threads/CThreadPool.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UITestDriver.h"
#include "platform/win32/CodePage.h"
#include "service/LoginRequests.h"
#include "tests/service/ServiceFixture.h"
#include "tests/support/PaintedLayoutFaults.h"
#include "tests/support/ProgramSkin.h"
#include "tests/support/TestFolder.h"
#include "ui/project/UploadListFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kImportDrawAdd = "/api/kolt/draw/add";
// The tests also copy this plotter file under .quorla names, so those project files count by their
// name and place, not by their content.
const fs::path kSquare = fs::path(ARDENIX_SOURCE_DIR) / "tests" / "data" / "plt" / "square.plt";

// Reads in binary mode so that line ends and encodings are compared byte for byte. A file that
// can't be opened gives an empty string, not a failure.
std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Takes the path's narrow form as UTF-8, which the wide strings of the scripted pickers are made
// from.
std::wstring WidePath(const fs::path& path) {
    return Utf8ToUnicode(path.string());
}

// Each test hands RunDialog a handler that works the dialog from inside its modal loop and also
// gets it closed, by a button, a message or a finished upload. The checks after RunDialog then see
// what the dialog left in the service and on disk.
class DesignImportDialogTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        std::wstring errorText;
        ASSERT_TRUE(RequestLogin(kUser, kPassword, errorText));
        service.SetCollection("drawings", Json::Value(Json::arrayValue));
        // Cleared after the login, so the record holds only what the test itself causes.
        service.ClearRequests();
        UseProgramSkin();
        pool = std::make_unique<CThreadPool>(1, 2);
        // The wait splash frees itself when it closes, maybe while the driver pumped.
        driver.OnModal(L"SplashWnd", [](CUITestDriver& modal, CWindowWnd*) {
            // The handle is copied because the window object may be gone by the next check;
            // IsWindow needs only the value. The wait ends when the splash closes, or after 60
            // seconds.
            const HWND window = modal.Current();
            modal.PumpUntil([window] { return !IsWindow(window); }, 60s);
        });
    }
    void TearDown() override {
        // The pool goes first, then the pump handles messages its tasks may have left in the
        // queue. The service fixture is taken down last, so it is still there for both steps.
        pool.reset();
        driver.PumpUntilIdle();
        ServiceFixture::TearDown();
    }

    // A drawing folder of groups named by `names` under Sedan/BrandA/2015-2020/S/M.
    fs::path DrawingFolder(const std::string& name, const std::vector<std::string>& groups) {
        // DrawingFolder("drawings", {"A1"}) yields drawings/Sedan/BrandA/2015-2020/S/M/A1.plt, and
        // the folder names become the row's cells. Copying onto an existing file throws, so a
        // group name may come only once per folder.
        const fs::path root = folder.path() / name;
        fs::create_directories(root / "Sedan/BrandA/2015-2020/S/M");
        for (const std::string& group : groups)
            fs::copy_file(kSquare, root / "Sedan/BrandA/2015-2020/S/M" / (group + ".plt"));
        return root;
    }

    // Runs the dialog with the handler inside its modal loop; the dialog's result.
    int RunDialog(const std::function<void(ProjDrawingDesignImportWnd&)>& handler) {
        // Registered before the dialog opens, because ShowDesignImportDialog does not return until
        // it has closed. Capturing the handler by reference is fine for the same reason: the modal
        // loop runs inside this call.
        driver.OnModal(L"ProjDesignImportDlg", [&](CUITestDriver&, CWindowWnd* window) {
            driver.PumpUntilIdle();
            auto* dialog = dynamic_cast<ProjDrawingDesignImportWnd*>(window);
            // A failed ASSERT leaves only this lambda, not the test that called RunDialog.
            ASSERT_NE(dialog, nullptr);
            handler(*dialog);
        });
        // The empty title leaves the dialog its own title text; the last test passes one instead.
        return ShowDesignImportDialog(nullptr, L"", pool.get(), nullptr);
    }

    // Looked up anew on each call in the window the driver is currently on, so a test that points
    // the driver at the splash must point it back before using this.
    CFileListUI* List() { return driver.FindAs<CFileListUI>(L"DrawingImportBody_List"); }
    // The rows' cells: id, name, ..., version.
    std::vector<std::vector<std::wstring>> Rows() {
        std::vector<std::vector<std::wstring>> rows;
        CFileListUI* list = List();
        for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
            CFileListItemUI* row = list->GetListItemAt(i);
            std::vector<std::wstring> cells;
            // Cell 0, the column whose header has no text, is skipped, so an index here is one
            // lower than in the control: rows[0][9], the version, is GetItemAt(10). The texts are
            // copied and stay valid after rows are deleted.
            for (int cell = 1; cell < row->GetCount(); ++cell)
                cells.push_back(row->GetItemAt(cell)->GetText().str());
            rows.push_back(cells);
        }
        return rows;
    }
    void Convert(const fs::path& root) {
        // The answer is scripted before the click, since the click opens the picker. Pumping until
        // idle afterwards lets the conversion on the pool deliver its rows before the caller reads
        // them.
        driver.AnswerNextFileDialog(WidePath(root));
        driver.Click(L"DrawingImportConvert");
        driver.PumpUntilIdle();
    }
    // Clicks the middle of the box as a user would, so the click passes through the window's own
    // hit testing: a box from 10 to 26 is hit at 18. The row must exist, since it is used before
    // the check for a null box.
    void CheckRow(int index) {
        COptionUI* box = List()->GetListItemAt(index)->GetCheckBox();
        ASSERT_NE(box, nullptr);
        const RECT pos = box->GetPos();
        driver.ClickAt(POINT{(pos.left + pos.right) / 2, (pos.top + pos.bottom) / 2});
    }
    // Copies the texts in the order the boxes were recorded, so back() is the latest one. A test
    // must know that there is one before it calls back().
    std::vector<std::wstring> MessageTexts() {
        std::vector<std::wstring> texts;
        for (const ardenix::MessageBoxRecord& box : driver.MessageBoxes())
            texts.push_back(box.text);
        return texts;
    }

    CUITestDriver driver;
    // RunDialog lends the dialog a raw pointer to this, so it has to live until the dialog has
    // closed.
    std::unique_ptr<CThreadPool> pool;
    TestFolder folder;
};

TEST_F(DesignImportDialogTest, ConvertAndAddShowTheRowsToUploadAndDeleteRemovesOnlyFromTheList) {
    const fs::path drawings = DrawingFolder("drawings", {"A1", "A2"});
    // A prepared list beside its project files: one row to upload, one uploaded, one without file.
    const fs::path prepared = folder.path() / "prepared";
    // P3 gets no file on purpose. The project files lie in a subfolder here, while the later tests
    // put them right beside the list.
    fs::create_directories(prepared / "QuorlaUploadFile");
    fs::copy_file(kSquare, prepared / "QuorlaUploadFile" / "P1.quorla");
    fs::copy_file(kSquare, prepared / "QuorlaUploadFile" / "P2.quorla");
    // The last two of the twelve fields are the use status and the remark: 1,3 marks a row still
    // to upload, 0,0 an uploaded one. The unnamed stream closes at the end of the statement, so
    // the list is complete on disk when it is read back below.
    std::ofstream(prepared / "Upload.csv", std::ios::binary) << UnicodeToUtf8(
        std::wstring(kUploadListHeader) + L"\n" + L"p1,P1,轿车,宝马,2019,X5,30I,2019,2022,,1,3\n" +
        L"p2,P2,轿车,宝马,2019,X5,30I,2019,2022,,0,0\n" + L"p3,P3,轿车,宝马,2019,X5,30I,2019,2022,,1,3\n");
    const std::string preparedBytes = FileBytes(prepared / "Upload.csv");

    EXPECT_EQ(RunDialog([&](ProjDrawingDesignImportWnd&) {
                  EXPECT_EQ(driver.Text(L"DesignImportTitle").str(), L"数据添加");
                  EXPECT_EQ(driver.Text(L"DrawingImportConvert").str(), L"转换");
                  Convert(drawings);
                  std::vector<std::vector<std::wstring>> rows = Rows();
                  ASSERT_EQ(rows.size(), 2U);
                  EXPECT_EQ(rows[0][1], L"A1");
                  EXPECT_EQ(rows[0][2], L"Sedan");
                  // The folder 2015-2020 gives its first year to the year cell.
                  EXPECT_EQ(rows[0][4], L"2015");
                  EXPECT_EQ(rows[0][9], L"高版本");
                  // The same cell as rows[0][9] above, taken as a control because its colour is
                  // wanted: opaque red, FF for alpha and FF for red.
                  const CControlUI* version = List()->GetListItemAt(0)->GetItemAt(10);
                  driver.Capture();
                  EXPECT_EQ(driver.PaintedTextColor(version), 0xFFFF0000u);

                  driver.AnswerNextFileDialog(WidePath(prepared / "Upload.csv"));
                  driver.Click(L"DrawingImportAdd");
                  driver.PumpUntilIdle();
                  rows = Rows();
                  ASSERT_EQ(rows.size(), 3U);  // the uploaded row and the row without file left out
                  // Added rows come after those already listed, so p1 stands at index 2 behind A1
                  // and A2.
                  EXPECT_EQ(rows[2][0], L"p1");
                  EXPECT_EQ(rows[2][3], L"宝马");
                  const fs::path shot = fs::path(CUITestDriver::ScreenshotFolder()) / "design-import-dialog.png";
                  EXPECT_TRUE(driver.Screenshot(driver.Current(), shot.string()));
                  const std::string faults = PaintedLayoutReport(*driver.Manager());
                  EXPECT_TRUE(faults.empty()) << faults;

                  // With no row checked, Delete only shows a message and the three rows stay.
                  driver.Click(L"DrawingImportDel");
                  EXPECT_EQ(MessageTexts().back(), L"Please select a file");
                  EXPECT_EQ(Rows().size(), 3U);
                  // One converted and one added row, with A2 between them. Were row 0 removed
                  // first and index 2 then used unchanged, it would miss p1, which has moved to 1.
                  CheckRow(0);
                  CheckRow(2);
                  driver.Click(L"DrawingImportDel");
                  rows = Rows();
                  ASSERT_EQ(rows.size(), 1U);
                  EXPECT_EQ(rows[0][1], L"A2");
                  // p1 has left the list on screen but not the file it was read from.
                  EXPECT_EQ(FileBytes(prepared / "Upload.csv"), preparedBytes);
                  // Read after Delete and just before Cancel, so the comparison below shows that
                  // closing writes nothing to the converted list.
                  const std::string converted = FileBytes(drawings / "Upload.csv");
                  driver.Click(L"DrawingImport_CancelBtn");
                  driver.PumpUntilIdle();
                  EXPECT_EQ(FileBytes(drawings / "Upload.csv"), converted);
              }),
              0);
    EXPECT_TRUE(service.RequestsTo(kImportDrawAdd).empty());
}

// The 25 rows go up as 10, 10 and 5. The service refuses the middle group, which must not keep the
// third from being sent, and the marks written to Upload.csv have to tell the groups apart.
TEST_F(DesignImportDialogTest, OkUploadsTwentyFiveRowsInGroupsAndReportsARefusedGroup) {
    std::vector<std::string> names;
    for (int i = 0; i < 25; ++i)
        names.push_back("N" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    const fs::path drawings = DrawingFolder("drawings", names);
    // The service holds the drawings of the second group already: it refuses them.
    std::map<std::string, std::string> idsByName;
    for (const std::string& name : names)
        idsByName[name] = MD5(name).ToString();
    // Turned round so that the map sorts by id, the order in which the rows are uploaded.
    // Positions 10 to 19 are therefore the second group, whatever the names in it are.
    std::map<std::string, std::string> namesById;
    for (const auto& [name, id] : idsByName)
        namesById[id] = name;
    std::vector<std::string> secondGroup;
    Json::Value existing(Json::arrayValue);
    int index = 0;
    for (const auto& [id, name] : namesById) {
        if (index >= 10 && index < 20) {
            secondGroup.push_back(id);
            Json::Value drawing;
            drawing["urlid"] = id;
            drawing["filename"] = name;
            drawing["usestatus"] = "0";
            existing.append(drawing);
        }
        ++index;
    }
    service.SetCollection("drawings", existing);
    // Slows the answers so that the test can read the splash's texts and try the buttons while the
    // upload is still running.
    service.DelayAnswers(kImportDrawAdd, 0, 300ms, 300ms);

    std::vector<std::wstring> progress;
    EXPECT_EQ(RunDialog([&](ProjDrawingDesignImportWnd& dialog) {
                  // Kept because readProgress moves the driver to the splash and has to bring it
                  // back to the dialog.
                  const HWND window = driver.Current();
                  Convert(drawings);
                  ASSERT_EQ(Rows().size(), 25U);
                  driver.Click(L"DrawingImport_OkBtn");
                  ASSERT_NE(dialog.GetProgressWindow(), nullptr);
                  // Called on every turn of the pumping below. It stores a text only when it
                  // differs from the last one, so many looks at one group leave a single entry.
                  // The splash may already be gone, hence the IsWindow check before the driver is
                  // pointed at it.
                  const auto readProgress = [&] {
                      const HWND splash = dialog.GetProgressWindow();
                      if (splash == nullptr || !IsWindow(splash))
                          return;
                      driver.Use(splash);
                      const std::wstring text = driver.Text(L"SplashLabel").str();
                      driver.Use(window);
                      if (progress.empty() || progress.back() != text)
                          progress.push_back(text);
                  };
                  // While the upload runs, the buttons that change the rows or close do nothing.
                  ASSERT_TRUE(driver.PumpUntil(
                      [&] {
                          readProgress();
                          return !service.RequestsTo(kImportDrawAdd).empty();
                      },
                      10s));
                  // Add and Convert would each open a picker, so an unchanged count shows that
                  // neither click got through. Checking row 0 gives Delete something to remove, so
                  // that a missing selection is not what keeps the 25 rows.
                  const std::size_t dialogs = driver.FileDialogs().size();
                  CheckRow(0);
                  for (const wchar_t* button :
                       {L"DrawingImportDel", L"DrawingImport_OkBtn", L"DrawingImportAdd", L"DrawingImportConvert",
                        L"DrawingImport_CancelBtn", L"DesignImportCloseBtn"})
                      driver.Click(button);
                  // SendMessageW returns only after the window has handled the message, so the
                  // IsWindow check below already sees the outcome.
                  SendMessageW(window, WM_CLOSE, 0, 0);
                  EXPECT_EQ(driver.FileDialogs().size(), dialogs);
                  EXPECT_EQ(Rows().size(), 25U);
                  EXPECT_TRUE(IsWindow(window));
                  // Nothing is clicked any more: the dialog closes by itself when the last group
                  // is done, and its result is 1 although one group was refused.
                  driver.PumpUntil(
                      [&] {
                          readProgress();
                          return !IsWindow(window);
                      },
                      30s);
              }),
              1);
    const std::vector<RecordedRequest> adds = service.RequestsTo(kImportDrawAdd);
    ASSERT_EQ(adds.size(), 3U);
    // Each row sends one part named file, so the number of parts is the size of the group.
    EXPECT_EQ(adds[0].PartsNamed("file").size(), 10U);
    EXPECT_EQ(adds[1].PartsNamed("file").size(), 10U);
    EXPECT_EQ(adds[2].PartsNamed("file").size(), 5U);
    // The first text may give way to the first group's before the test looks at the splash.
    if (!progress.empty() && progress.front() == L"Importing, please later...")
        progress.erase(progress.begin());
    // The texts count the groups, "3 groups in all, uploading group 1" and so on. The third one
    // shows that the upload went on after the refusal.
    EXPECT_EQ(progress, (std::vector<std::wstring>{L"共3组，上传第1组", L"共3组，上传第2组", L"共3组，上传第3组"}));
    const std::vector<std::wstring> texts = MessageTexts();
    ASSERT_FALSE(texts.empty());
    // rfind with position 0 matches only at the start, so this is a prefix test: the message has
    // to open with the group's number and the first id in it.
    EXPECT_EQ(texts.back().rfind(L"第2组：" + Utf8ToUnicode(secondGroup[0]), 0), 0U) << UnicodeToUtf8(texts.back());
    EXPECT_EQ(texts.back().find(L"导入成功"), std::wstring::npos);
    // The refused group's rows keep their marks; the others are marked as uploaded.
    UploadRows rows;
    ReadUploadCsv((drawings / "Upload.csv").string(), rows);
    // Also catches a list that could not be read, since the result of ReadUploadCsv is not looked
    // at.
    ASSERT_EQ(rows.size(), 25U);
    for (const auto& [name, row] : rows) {
        const bool refused = std::find(secondGroup.begin(), secondGroup.end(), row.urlid) != secondGroup.end();
        // Refused rows keep 1 and 3, the marks with which Add accepts a row in the first test;
        // uploaded rows get 0 and 0.
        EXPECT_EQ(row.useStatus, refused ? L"1" : L"0") << UnicodeToUtf8(name);
        EXPECT_EQ(row.remark, refused ? L"3" : L"0") << UnicodeToUtf8(name);
    }
}

TEST_F(DesignImportDialogTest, TheSplashsCloseMessageAndTheCloseButtonCloseWithZero) {
    // PostMessageW only queues the message, so the handler returns first and the dialog's own loop
    // then handles the close.
    EXPECT_EQ(RunDialog([&](ProjDrawingDesignImportWnd&) { PostMessageW(driver.Current(), 1290, 0, 0); }), 0);
    EXPECT_EQ(RunDialog([&](ProjDrawingDesignImportWnd&) {
                  driver.Click(L"DrawingImport_OkBtn");  // no rows: nothing happens
                  driver.PumpUntilIdle();
                  EXPECT_TRUE(IsWindow(driver.Current()));
                  driver.Click(L"DesignImportCloseBtn");
              }),
              0);
    EXPECT_TRUE(service.RequestsTo(kImportDrawAdd).empty());
}

TEST_F(DesignImportDialogTest, ABrokenDrawingIsNamedWhileItsNeighboursComeIntoTheList) {
    const fs::path drawings = DrawingFolder("drawings", {"GOOD"});
    const std::string dxf = FileBytes(fs::path(ARDENIX_SOURCE_DIR) / "tests" / "data" / "dxf" / "fixture_r2000.dxf");
    // Half of a valid file: it begins as a proper DXF and breaks off in the middle, so reading has
    // to fail on its content, not on its name or type.
    std::ofstream(drawings / "Sedan" / "BROKEN.dxf", std::ios::binary) << dxf.substr(0, dxf.size() / 2);
    EXPECT_EQ(RunDialog([&](ProjDrawingDesignImportWnd&) {
                  Convert(drawings);
                  const std::vector<std::vector<std::wstring>> rows = Rows();
                  ASSERT_EQ(rows.size(), 1U);
                  EXPECT_EQ(rows[0][1], L"GOOD");
                  // Exactly one message, so the good drawing raises none, and its row is there in
                  // spite of the failure beside it.
                  ASSERT_EQ(MessageTexts().size(), 1U);
                  EXPECT_NE(MessageTexts()[0].find(L"BROKEN.dxf"), std::wstring::npos);
                  driver.Click(L"DrawingImport_CancelBtn");
              }),
              0);
}

TEST_F(DesignImportDialogTest, AListWithANineFieldHeaderIsRefusedAndTheRowsStay) {
    const fs::path drawings = DrawingFolder("drawings", {"A1"});
    const fs::path prepared = folder.path() / "prepared";
    fs::create_directories(prepared);
    // The project file is in place, so the header alone is the reason for the refusal: it has nine
    // fields where the row below it has twelve.
    fs::copy_file(kSquare, prepared / "P1.quorla");
    std::ofstream(prepared / "Upload.csv", std::ios::binary) << UnicodeToUtf8(
        L"编号,文件名,类型,品牌,年份,车系,车型,开始年限,结束年限\np1,P1,轿车,宝马,2019,X5,30I,2019,2022,,1,3\n");
    EXPECT_EQ(RunDialog([&](ProjDrawingDesignImportWnd&) {
                  // Brings in a row first, so that there is something the refused list could have
                  // disturbed.
                  Convert(drawings);
                  driver.AnswerNextFileDialog(WidePath(prepared / "Upload.csv"));
                  driver.Click(L"DrawingImportAdd");
                  driver.PumpUntilIdle();
                  // Compares the whole list of messages, so a second box would fail the test too.
                  EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{Text(L"MainWndDesignAddMessageFail")});
                  EXPECT_EQ(Rows().size(), 1U);
                  driver.Click(L"DesignImportCloseBtn");
              }),
              0);
}

TEST_F(DesignImportDialogTest, UtfEightAndCodePage936ListsKeepTheirTextThroughAnUpload) {
    // Sets the process to code page 936 and puts the old one back on every way out, also when an
    // ASSERT returns early. The member initialiser runs before the constructor's body, so saved
    // holds the page from before the change.
    struct CodePage936 {
        UINT saved = GetACP();
        CodePage936() { EXPECT_TRUE(ardenix::SetAnsiCodePage(936)); }
        ~CodePage936() { ardenix::SetAnsiCodePage(saved); }
    } page;
    const std::wstring header = kUploadListHeader;
    // Ends before the last two fields, so the same text serves for the list as written, with 1,3,
    // and as expected after the upload, with 0,0.
    const std::wstring row = L"p1,前挡,轿车,宝马,2019,X5,30I,2019,2022,2024-01-01 00:00:00,";
    const auto gbk = [](const std::wstring& text) {
        // The first call only measures, the second fills the buffer. With the length given, no
        // terminating zero is counted: 前挡 gives 4 bytes.
        const int size =
            WideCharToMultiByte(CP_GBK, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
        std::string bytes(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(CP_GBK, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                            nullptr);
        return bytes;
    };
    struct Case {
        const char* name;
        std::function<std::string(const std::wstring&)> encode;
    };
    const Case cases[] = {{"UTF-8", [](const std::wstring& text) { return UnicodeToUtf8(text); }}, {"936", gbk}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases upload the id p1, and the service refuses a drawing it already holds, so the
        // first case's drawing has to go before the second runs.
        service.SetCollection("drawings", Json::Value(Json::arrayValue));
        const fs::path prepared = folder.path() / c.name;
        fs::create_directories(prepared);
        fs::copy_file(kSquare, prepared / UnicodeToUtf8(L"前挡.quorla"));  // the file system's names are UTF-8
        const std::string list = c.encode(header) + "\r\n" + c.encode(row + L"1,3") + "\r\n";
        std::ofstream(prepared / "Upload.csv", std::ios::binary) << list;
        EXPECT_EQ(RunDialog([&](ProjDrawingDesignImportWnd&) {
                      const HWND window = driver.Current();
                      driver.AnswerNextFileDialog(WidePath(prepared / "Upload.csv"));
                      driver.Click(L"DrawingImportAdd");
                      driver.PumpUntilIdle();
                      ASSERT_EQ(Rows().size(), 1U);
                      EXPECT_EQ(Rows()[0][1], L"前挡");
                      driver.Click(L"DrawingImport_OkBtn");
                      driver.PumpUntil([&] { return !IsWindow(window); }, 60s);
                  }),
                  1);
        const Json::Value drawings = service.Collection("drawings");
        ASSERT_EQ(drawings.size(), 1U);
        // The service has to end up with the same UTF-8 text whichever encoding the list was in.
        EXPECT_EQ(drawings[0]["filename"].asString(), "前挡");
        EXPECT_EQ(drawings[0]["brand"].asString(), "宝马");
        // Compares all bytes: the encoding, the CRLF line ends and the time field stay as they
        // were, and only the two marks change.
        EXPECT_EQ(FileBytes(prepared / "Upload.csv"), c.encode(header) + "\r\n" + c.encode(row + L"0,0") + "\r\n");
    }
}

TEST_F(DesignImportDialogTest, TheTextsAndColumnsFollowTheLanguageAndTheTitleTheCaller) {
    struct Case {
        bool english;
        const wchar_t* title;
        std::vector<std::wstring> buttons;  // Add, Delete, OK, Cancel
        std::vector<std::wstring> columns;
    };
    const Case cases[] = {
        {true,
         L"Import drawing",
         {L"Add", L"Delete", L"OK", L"CANCEL"},
         {L"", L"ID", L"Name", L"Library", L"Make", L"Year", L"Model", L"Sub-model", L"StartYear", L"EndYear",
          L"Version"}},
        {false,
         L"数据添加",
         {L"添加", L"删除", L"确定", L"取消"},
         {L"", L"编号", L"名称", L"类型", L"品牌", L"年份", L"车系", L"车型", L"起始年限", L"结束年限", L"版本"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english ? "English" : "Chinese");
        // Set before the dialog opens, so that it is built in the language under test.
        SetEnglishLanguage(c.english);
        RunDialog([&](ProjDrawingDesignImportWnd&) {
            EXPECT_EQ(driver.Text(L"DesignImportTitle").str(), c.title);
            std::vector<std::wstring> buttons;
            for (const wchar_t* name :
                 {L"DrawingImportAdd", L"DrawingImportDel", L"DrawingImport_OkBtn", L"DrawingImport_CancelBtn"})
                buttons.push_back(driver.Text(name).str());
            EXPECT_EQ(buttons, c.buttons);
            std::vector<std::wstring> columns;
            CListHeaderUI* header = List()->GetHeader();
            // Includes column 0, whose text is empty, so the expected lists start with an empty
            // string, unlike the cells from Rows.
            for (int i = 0; header != nullptr && i < header->GetCount(); ++i)
                columns.push_back(header->GetItemAt(i)->GetText().str());
            EXPECT_EQ(columns, c.columns);
            driver.Click(L"DrawingImport_CancelBtn");
        });
    }
    // Back to Chinese, which the other tests expect in their texts.
    SetEnglishLanguage(false);
    // The caller's title takes the title's place.
    driver.OnModal(L"ProjDesignImportDlg", [&](CUITestDriver&, CWindowWnd*) {
        driver.PumpUntilIdle();
        EXPECT_EQ(driver.Text(L"DesignImportTitle").str(), L"DrawingImport");
        driver.Click(L"DesignImportCloseBtn");
    });
    EXPECT_EQ(ShowDesignImportDialog(nullptr, L"DrawingImport", pool.get(), nullptr), 0);
}

}  // namespace
