// The library drawing record dialog, opened through ShowDesignAddDialog over the main window,
// driven as a user fills it in, against the test service signed in as the sample user. Its
// task runs on a real pool; the uploads' thumbnails come from the scratch-view renderer.
#include "ui/project/ProjDrawingDesignAddWnd.h"
#include "app/CMainWnd.h"
#include "foundation/formats/ParseJson.h"
#include "foundation/text/TextConvert.h"
#include "foundation/threads/CThreadPool.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UITestDriver.h"
#include "platform/win32/CodePage.h"
#include "service/LoginRequests.h"
#include "service/ThumbnailRenderer.h"
#include "service/cache/AppGlobalData.h"
#include "tests/service/ServiceFixture.h"
#include "tests/support/ProgramSkin.h"
#include "tests/support/TestFolder.h"
#include "thumbnail/DesignThumbnailRenderer.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#ifndef SAMPLE_LIBRARY_DIR
#define SAMPLE_LIBRARY_DIR ""
#endif

namespace {

// The dialog is modal, so a test hands its steps to Run, which registers them and then blocks in
// ShowDesignAddDialog until one of them, or a finished task, ends the dialog. The steps type into
// the edits and press OK. Missing fields are refused at once with a box, while the rest goes to a
// task on the pool that answers in the message line or closes the dialog. Results are then checked
// against the service's requests and stored files, and in edit mode against the global drawing
// cache. The fixture sets several global values that TearDown has to put back.
constexpr const wchar_t* kDialogClass = L"ProjDesignAddDlg";
constexpr const char* kDrawAdd = "/api/kolt/draw/add";
constexpr const char* kDrawModify = "/api/kolt/draw/modify";
// The path is joined from adjacent string literals at compile time, so the macro has to expand to
// a quoted literal.
constexpr const char* kSampleDrawing = SAMPLE_LIBRARY_DIR "/files/bmw-x5-full.pdd";

std::string ReadBytes(const std::filesystem::path& path) {
    // Binary mode keeps every byte as stored, which the comparison with the uploaded file needs. A
    // file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fields a new record needs, as the user types them (edit name, text).
const std::vector<std::pair<const wchar_t*, std::wstring>> kNewRecordFields = {
    {L"DesignAddFileNameEdits", L"A100 全车"},
    {L"DesignAddType", L"轿车"},
    {L"DesignAddPinPai", L"宝马"},
    {L"DesignAddYear", L"2019"},
    {L"DesignAddUserType", L"1"},
};

// The pool is declared before the window and so is destroyed after it, since the window is given a
// pointer to it.
class DesignAddDialogTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        UseProgramSkin();
        SetThumbnailRenderer(std::make_shared<DesignThumbnailRenderer>());
        std::wstring errorText;
        // The login comes before the window and the dialog, because the tests' requests are made
        // as the signed-in user.
        ASSERT_TRUE(RequestLogin(kUser, kPassword, errorText));
        window = std::make_unique<CMainWnd>(&pool, MainWindowPages{});
        mainWindow = driver.Open(window.get(), nullptr, 0x10CF0000, 0, 1280, 720);
        ASSERT_NE(mainWindow, nullptr);
        // The file dialog script is global, so one left by an earlier test is dropped. The request
        // record is emptied next, to keep the login out of later counts.
        ardenix::ResetDialogScript();
        service.ClearRequests();
    }
    void TearDown() override {
        // The code page is process-wide and one test changes it, so it is put back here even when
        // that test stops early.
        ardenix::SetAnsiCodePage(CP_UTF8);
        ardenix::ResetDialogScript();
        SetThumbnailRenderer(nullptr);
        // The global drawing cache outlives the fixture, while the pool is a member of it. The
        // cache has to let go of the pool before that member is destroyed.
        GetAppGlobalData().drawingCache.SetThreadPool(nullptr);
        // One test destroys the main window itself, so the handle may already be invalid here.
        if (IsWindow(mainWindow))
            DestroyWindow(mainWindow);
        // Messages of the destruction are handled while the window object still exists. Only then
        // is the object freed.
        driver.PumpUntilIdle();
        window.reset();
        MSG msg;
        // Whatever is still queued on this thread is thrown away, so the next test does not
        // receive it.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        ServiceFixture::TearDown();
    }

    // Runs the dialog with the steps inside its modal loop; its result.
    int Run(const std::function<void(CUITestDriver&)>& steps, CProjectData* record = nullptr, bool edit = false) {
        // The blank record lives in this function, which returns only after the modal call, so the
        // dialog can use it for its whole life.
        CProjectData empty;
        // The steps are registered before the dialog is shown, because the call that shows it does
        // not return while it is open. For the same reason they have to lead to its closing.
        driver.OnModal(kDialogClass, [&](CUITestDriver& d, CWindowWnd*) {
            // The handle is kept so a test can check after Run that the window is really gone.
            dialog = d.Current();
            steps(d);
        });
        // In these tests 1 comes back after a task that succeeded, and 0 after Cancel, the close
        // button or the loss of the owner window.
        return ShowDesignAddDialog(mainWindow, L"DrawingAddition", &pool, record ? record : &empty, edit);
    }

    // Clicks the edit, erases what it shows, types the text and leaves it for a label.
    static void Enter(CUITestDriver& d, const wchar_t* edit, const std::wstring& text) {
        d.Click(edit);
        d.PumpUntilIdle();
        // Backspace erases to the left, so the caret goes to the end first. The length is read
        // once, giving one key press for each character shown.
        d.SendKey(VK_END);
        for (int i = d.Text(edit).GetLength(); i > 0; --i)
            d.SendKey(VK_BACK);
        d.Type(text);
        // The dialog reacts when an edit loses the focus, so the entry is finished by moving away
        // from it.
        Leave(d);
    }
    static void Leave(CUITestDriver& d) {
        d.Click(L"DesignAddFileIdLabel");
        d.PumpUntilIdle();
    }
    static void FillNewRecord(CUITestDriver& d, const std::wstring& id, const std::wstring& path) {
        Enter(d, L"DesignAddFileIdEdits", id);
        Enter(d, L"DesignAddPathEdits", path);
        for (const auto& [edit, text] : kNewRecordFields)
            Enter(d, edit, text);
    }
    // OK, then the box it showed (empty when none did).
    std::wstring PressOk(CUITestDriver& d) {
        // The driver collects boxes over the whole test, so only a count that grew by exactly one
        // is taken as this press's box. No new box and several new ones both return an empty text.
        const std::size_t before = d.MessageBoxes().size();
        d.Click(L"DesignAdd_OkBtn");
        d.PumpUntilIdle();
        const auto boxes = d.MessageBoxes();
        if (boxes.size() != before + 1)
            return L"";
        EXPECT_EQ(boxes.back().caption, L"警告");
        return boxes.back().text;
    }
    // OK, then the task's message line once it reports.
    static std::wstring PressOkForTask(CUITestDriver& d) {
        // The line is emptied first, as a message from an earlier attempt would end the wait at
        // once and be returned as the new answer.
        d.Find(L"DesignAddMess")->SetText(L"");
        d.Click(L"DesignAdd_OkBtn");
        // A task ends in one of two ways: success closes the dialog, and a refusal writes the
        // line. The wait accepts either, and "(closed)" tells the first from a message.
        d.PumpUntil([&] { return !IsWindow(d.Current()) || !d.Text(L"DesignAddMess").IsEmpty(); });
        return IsWindow(d.Current()) ? d.Text(L"DesignAddMess").str() : L"(closed)";
    }
    static bool IsOpen(CUITestDriver& d) { return IsWindow(d.Current()) && IsWindowVisible(d.Current()); }

    // A project file at the folder's name, made from a sample drawing.
    static std::wstring ProjectFile(const std::filesystem::path& folder, const std::string& name) {
        std::filesystem::create_directories(folder);
        // The content is the same valid drawing each time, so only the name given to the file
        // differs between cases.
        std::filesystem::copy_file(kSampleDrawing, folder / name, std::filesystem::copy_options::overwrite_existing);
        return Utf8ToUnicode((folder / name).string());
    }

    const Json::Value* ServedDrawing(const std::string& urlid) {
        // The collection is copied into a member so the returned pointer stays valid after the
        // return. The next call replaces that copy and ends the earlier pointer's life.
        drawings = service.Collection("drawings");
        for (const Json::Value& drawing : drawings)
            if (drawing["urlid"].asString() == urlid)
                return &drawing;
        return nullptr;
    }

    CThreadPool pool{1, 2};
    CUITestDriver driver;
    std::unique_ptr<CMainWnd> window;
    HWND mainWindow = nullptr;
    HWND dialog = nullptr;
    TestFolder folder;
    Json::Value drawings;
};

TEST_F(DesignAddDialogTest, OkRefusesTheMissingFieldsInTheirOrderAndSendsNothing) {
    // Each step types its fields, then OK shows its box.
    struct Step {
        // Entries stay in the dialog from one step to the next, so a step lists only what it adds
        // or changes.
        std::vector<std::pair<const wchar_t*, std::wstring>> fields;
        std::wstring box;
    };
    // The order of the steps is the order of the checks. In the seventh, a model without a series
    // is already typed, yet the box still names the user type, so that check comes first. The path
    // in the third step does not exist, but OK only asks that it is not empty.
    const std::vector<Step> steps = {
        {{}, L"请输入分享编号"},
        {{{L"DesignAddFileIdEdits", L"A100"}}, L"The filepath is null"},
        {{{L"DesignAddPathEdits", (folder.path() / "missing" / "A100.quorla").wstring()}}, L"The filename is null"},
        {{{L"DesignAddFileNameEdits", L"A100 全车"}}, L"The library is null"},
        {{{L"DesignAddType", L"轿车"}}, L"The maker is null"},
        {{{L"DesignAddPinPai", L"宝马"}}, L"The year is null"},
        {{{L"DesignAddYear", L"2019"}, {L"DesignAddCheXing", L"xDrive30i"}}, L"The user type is null"},
        // A model without its series; a child without series and model; a child without its model.
        {{{L"DesignAddUserType", L"1"}}, L"The model is null"},
        {{{L"DesignAddCheXing", L""}, {L"DesignAddZiXing", L"M"}}, L"The model is null"},
        {{{L"DesignAddCheXi", L"X5"}}, L"The sub-model is null"},
    };
    std::vector<std::wstring> boxes;
    std::wstring taskLine;
    const int result = Run([&](CUITestDriver& d) {
        EXPECT_EQ(d.Text(L"DesignAddTitle").str(), L"DrawingAddition");
        EXPECT_TRUE(d.IsVisible(L"DesignAddUserType"));
        EXPECT_FALSE(d.IsVisible(L"DesignAddTypeEn"));
        for (const Step& step : steps) {
            for (const auto& [edit, text] : step.fields)
                Enter(d, edit, text);
            boxes.push_back(PressOk(d));
        }
        // Series alone, with neither model nor child, is accepted: the task finds no file.
        Enter(d, L"DesignAddZiXing", L"");
        // With all the fields accepted the task starts and meets the missing file. It reports this
        // in the message line and stops before sending anything, so the dialog is still open for
        // Cancel.
        taskLine = PressOkForTask(d);
        EXPECT_TRUE(IsOpen(d));
        d.Click(L"DesignAdd_CancelBtn");
    });
    EXPECT_EQ(result, 0);
    ASSERT_EQ(boxes.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(boxes[i], steps[i].box) << i;
    EXPECT_EQ(taskLine, L"文件路径不存在");
    EXPECT_TRUE(service.RequestsTo(kDrawAdd).empty());
}

TEST_F(DesignAddDialogTest, TheChosenProjectFileIsUploadedWithItsAreaAndThumbnail) {
    const std::wstring path = ProjectFile(folder.path(), "A100.quorla");
    // The answer is scripted before the button is clicked, because the file dialog takes it when
    // it opens.
    ardenix::ScriptFileDialogChoice(path);
    const int result = Run([&](CUITestDriver& d) {
        d.Click(L"DesignAddPathOpenBtn");
        d.PumpUntilIdle();
        EXPECT_EQ(d.Text(L"DesignAddPathEdits").str(), path);
        Enter(d, L"DesignAddFileIdEdits", L"A100");
        for (const auto& [edit, text] : kNewRecordFields)
            Enter(d, edit, text);
        Enter(d, L"DesignAddCheXi", L"X5");
        EXPECT_TRUE(d.Screenshot(d.Current(), CUITestDriver::ScreenshotFolder() + "/design-add-dialog.png"));
        d.Click(L"DesignAdd_OkBtn");
        // No button closes the dialog here. It goes away by itself once the task has succeeded,
        // which gives the result 1.
        d.PumpUntil([&] { return !IsWindow(d.Current()); });
    });
    EXPECT_EQ(result, 1);
    const auto dialogs = ardenix::FileDialogRecords();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].filters.front().first, L"cardata File(*.quorla)");
    const Json::Value* added = ServedDrawing("A100");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ((*added)["filename"].asString(), "A100 全车");
    EXPECT_EQ((*added)["carsys"].asString(), "X5");
    EXPECT_EQ((*added)["useType"].asString(), "1");
    EXPECT_GT((*added)["pdrawarea"].asDouble(), 1.0);  // the sample's full kit, in m²
    // The upload has to equal the source file byte for byte, and it is stored under the record's
    // id.
    EXPECT_EQ(service.StoredFile("draw-A100.quorla"), ReadBytes(kSampleDrawing));
    // A file that was never stored is treated like an empty one, so both fail this check.
    EXPECT_FALSE(service.StoredFile("draw-A100.kimg").value_or("").empty());
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(DesignAddDialogTest, AProjectFileInANonAsciiFolderUnderCodePage936GetsItsAreaAndThumbnail) {
    // Under this code page the folder's name has a different byte form than in UTF-8. The area and
    // the thumbnail both depend on reading the file, so they show that its path survived the
    // conversions.
    ASSERT_TRUE(ardenix::SetAnsiCodePage(936));
    const std::wstring path = ProjectFile(folder.path() / "图纸", "A100.quorla");
    const int result = Run([&](CUITestDriver& d) {
        FillNewRecord(d, L"A100", path);
        d.Click(L"DesignAdd_OkBtn");
        d.PumpUntil([&] { return !IsWindow(d.Current()); });
    });
    EXPECT_EQ(result, 1);
    const Json::Value* added = ServedDrawing("A100");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ((*added)["filename"].asString(), "A100 全车");
    EXPECT_GT((*added)["pdrawarea"].asDouble(), 1.0);
    EXPECT_FALSE(service.StoredFile("draw-A100.kimg").value_or("").empty());
}

TEST_F(DesignAddDialogTest, WhatTheTaskRefusesShowsInTheMessageLineWithTheDialogOpen) {
    struct Case {
        std::wstring id;
        std::wstring path;
        std::wstring line;
    };
    // The files are created while this table is built, before the dialog opens. The first has
    // another name than the id, the second has its ending in capitals, and the third is never
    // created under that exact name.
    const std::vector<Case> cases = {
        {L"A100", ProjectFile(folder.path(), "A101.quorla"), L"文件名与编号不匹配"},
        {L"A100", ProjectFile(folder.path(), "A100.QUORLA"), L"文件格式错误"},
        {L"A100", (folder.path() / "A100.quorla").wstring(), L"文件路径不存在"},
        // The service's code-200 answer lists the drawing it already holds as refused.
        {L"u1000", ProjectFile(folder.path(), "u1000.quorla"), L"u1000图纸已存在"},
    };
    std::vector<std::wstring> lines;
    std::vector<bool> open;
    const int result = Run([&](CUITestDriver& d) {
        for (const Case& c : cases) {
            // All the cases share one open dialog, so every field is typed again and the previous
            // id and path are replaced.
            FillNewRecord(d, c.id, c.path);
            lines.push_back(PressOkForTask(d));
            open.push_back(IsOpen(d));
        }
        d.Click(L"DesignAddCloseBtn");
    });
    EXPECT_EQ(result, 0);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Only the beginning is compared, which allows the line to carry more text after the
        // expected words.
        EXPECT_EQ(lines[i].substr(0, cases[i].line.size()), cases[i].line) << i;
        EXPECT_TRUE(open[i]) << i;
    }
    // Only the last reached the service, and nothing was added.
    EXPECT_EQ(service.RequestsTo(kDrawAdd).size(), 1u);
    EXPECT_EQ(ServedDrawing("A100"), nullptr);
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(DesignAddDialogTest, ThePathEditFollowsTheFileDialogAndShowsItsPlaceholderWhenLeftEmpty) {
    ardenix::ScriptFileDialogCancel();
    Run([&](CUITestDriver& d) {
        Enter(d, L"DesignAddPathEdits", L"/somewhere/A100.quorla");
        d.Click(L"DesignAddPathOpenBtn");
        d.PumpUntilIdle();
        // Cancelling the file dialog empties the edit, and the path typed before does not come
        // back.
        EXPECT_EQ(d.Text(L"DesignAddPathEdits").str(), L"");
        // The edit is entered and left while empty, which is the moment its placeholder is checked
        // for.
        d.Click(L"DesignAddPathEdits");
        Leave(d);
        auto* edit = d.FindAs<CEditUI>(L"DesignAddPathEdits");
        EXPECT_EQ(std::wstring(edit->GetTipValue()), L"Please enter a file name");
        EXPECT_EQ(edit->GetTipValueColor(), 0xFFAAAAAAu);
        // The emptied path now refuses OK.
        Enter(d, L"DesignAddFileIdEdits", L"A100");
        EXPECT_EQ(PressOk(d), L"The filepath is null");
        d.Click(L"DesignAdd_CancelBtn");
    });
}

TEST_F(DesignAddDialogTest, TheTextsFollowTheLanguageAndAnEmptyTitleKeepsTheDialogsOwn) {
    struct Case {
        bool english;
        std::vector<std::pair<const wchar_t*, std::wstring>> texts;  // control, text
        std::vector<std::pair<const wchar_t*, std::wstring>> placeholders;
    };
    const Case cases[] = {
        {false,
         {{L"DesignAddTitle", L"数据添加"},
          {L"DesignAdd_OkBtn", L"确定"},
          {L"DesignAdd_CancelBtn", L"取消"},
          {L"DesignAddFileIdLabel", L"编号:"},
          {L"DesignAddCheXiLabel", L"选择车系:"}},
         {{L"DesignAddCheXi", L"请输入车系"},
          {L"DesignAddEndYear", L"请输入终止年限"},
          {L"DesignAddFileIdEdits", L"Please enter the file Id"}}},
        {true,
         {{L"DesignAddTitle", L"Data Addition"},
          {L"DesignAdd_OkBtn", L"OK"},
          {L"DesignAdd_CancelBtn", L"CANCEL"},
          {L"DesignAddFileIdLabel", L"Id:"},
          {L"DesignAddCheXiLabel", L"Model:"}},
         {{L"DesignAddCheXi", L"Please enter the model"},
          {L"DesignAddEndYear", L"Please enter the end year"},
          {L"DesignAddUserType", L"Please enter the user type"}}},
    };
    for (const Case& c : cases) {
        // The language is set before each dialog is opened, so every case sees a newly built
        // dialog with its texts.
        SetEnglishLanguage(c.english);
        driver.OnModal(kDialogClass, [&](CUITestDriver& d, CWindowWnd*) {
            for (const auto& [control, text] : c.texts)
                EXPECT_EQ(d.Text(control).str(), text) << c.english;
            for (const auto& [control, text] : c.placeholders)
                EXPECT_EQ(std::wstring(d.FindAs<CEditUI>(control)->GetTipValue()), text) << c.english;
            EXPECT_EQ(d.Text(L"DesignAddMess").str(), L"");
            d.Click(L"DesignAddCloseBtn");
        });
        CProjectData empty;
        // The empty title is what makes the dialog fall back to its own, 数据添加 or Data Addition
        // according to the language.
        EXPECT_EQ(ShowDesignAddDialog(mainWindow, L"", &pool, &empty, false), 0);
    }
    // The language is global and the tests around this one expect the Chinese texts. The checks
    // above do not end the test when they fail, so this line is still reached.
    SetEnglishLanguage(false);
}

class DesignEditDialogTest : public DesignAddDialogTest {
protected:
    // The sample's first drawing as the design list holds it, its page loaded into the cache.
    CProjectData ListedRecord() {
        DrawingCache& cache = GetAppGlobalData().drawingCache;
        // The cache loads with the fixture's pool, and the base class takes the pool back in
        // TearDown.
        cache.SetThreadPool(&pool);
        std::wstring errorText;
        EXPECT_TRUE(cache.LoadFirstPage(errorText, L"", -1));
        int page = 0;
        std::vector<CProjectData> shown;
        cache.GetCurPageData(page, shown);
        for (const CProjectData& record : shown)
            if (record.urlid == "u1000")
                return record;
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and a blank record returned.
        ADD_FAILURE() << "u1000 is not on the first page";
        return {};
    }
};

TEST_F(DesignEditDialogTest, EditModeKeepsTheIdSkipsTheFileAndSendsTheRecordsEnglishNames) {
    CProjectData record = ListedRecord();
    ASSERT_EQ(record.brandEn, L"BMW");
    record.extraText = (folder.path() / "nowhere.quorla").string();  // never looked at
    std::wstring reentered;
    const int result = Run(
        [&](CUITestDriver& d) {
            EXPECT_EQ(d.Text(L"DesignAddFileIdEdits").str(), L"u1000");
            EXPECT_FALSE(d.IsEnabled(L"DesignAddFileIdEdits"));
            EXPECT_FALSE(d.IsVisible(L"DesignAddPathSelectPath"));
            EXPECT_FALSE(d.IsVisible(L"DesignAddUserType"));
            EXPECT_EQ(d.Text(L"DesignAddPinPai").str(), L"宝马");
            // The id edit is disabled, so the typed key must leave its text as it was.
            d.TypeText(L"DesignAddFileIdEdits", L"X");
            EXPECT_EQ(d.Text(L"DesignAddFileIdEdits").str(), L"u1000");
            // A field changed and left, then entered again, shows the record's value.
            Enter(d, L"DesignAddPinPai", L"奔驰");
            d.Click(L"DesignAddPinPai");
            d.PumpUntilIdle();
            // Entering the edit again drops 奔驰 for the record's 宝马. The maker is therefore
            // unchanged when OK is pressed, and the English name sent with it is still BMW.
            reentered = d.Text(L"DesignAddPinPai").str();
            Enter(d, L"DesignAddFileNameEdits", L"改名的全车");
            d.Click(L"DesignAdd_OkBtn");
            d.PumpUntil([&] { return !IsWindow(d.Current()); });
        },
        &record, true);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(reentered, L"宝马");
    EXPECT_TRUE(service.RequestsTo(kDrawAdd).empty());
    const auto modified = service.RequestsTo(kDrawModify);
    ASSERT_EQ(modified.size(), 1u);
    Json::Value body;
    ASSERT_TRUE(ParseJson(modified[0].body, body));
    EXPECT_EQ(body["urlid"].asString(), "u1000");
    EXPECT_EQ(body["filename"].asString(), "改名的全车");
    EXPECT_EQ(body["typenameen"].asString(), "Car");
    EXPECT_EQ(body["branden"].asString(), "BMW");
    // The user type edit is hidden in this mode, so the value sent has to come from the record.
    EXPECT_EQ(body["useType"].asString(), "1");
    int page = 0;
    std::vector<CProjectData> shown;
    // The change has to appear in the cached page as well as in the request, since no reload is
    // made in between.
    GetAppGlobalData().drawingCache.GetCurPageData(page, shown);
    const auto row = std::find_if(shown.begin(), shown.end(), [](const CProjectData& r) { return r.urlid == "u1000"; });
    ASSERT_NE(row, shown.end());
    EXPECT_EQ(row->fileName, L"改名的全车");
}

TEST_F(DesignEditDialogTest, CancelAndCloseAnswerZeroButNeitherEndsTheDialogWhileItsTaskRuns) {
    for (const wchar_t* button : {L"DesignAdd_CancelBtn", L"DesignAddCloseBtn"}) {
        // With no task running, either button ends the dialog straight away with 0.
        EXPECT_EQ(Run([&](CUITestDriver& d) { d.Click(button); }), 0) << button;
        EXPECT_FALSE(IsWindow(dialog));
    }
    CProjectData record = ListedRecord();
    // The task runs until the clicks have been tried.
    service.DelayAnswers(kDrawModify, 0, std::chrono::seconds(60), std::chrono::seconds(60));
    bool openWhileRunning = false;
    const int result = Run(
        [&](CUITestDriver& d) {
            d.Click(L"DesignAdd_OkBtn");
            // The clicks wait until the request has reached the service, which proves that the
            // task is running when they are tried.
            d.PumpUntil([&] { return !service.RequestsTo(kDrawModify).empty(); });
            d.Click(L"DesignAdd_CancelBtn");
            d.Click(L"DesignAddCloseBtn");
            // The close message is posted, not sent, so it is handled by the pump below, before
            // the dialog's state is read.
            PostMessageW(d.Current(), WM_CLOSE, 0, 0);
            d.Click(L"DesignAdd_OkBtn");  // a second OK queues nothing
            d.PumpUntilIdle();
            // The state is noted before the answers are released, because the finished task closes
            // the dialog.
            openWhileRunning = IsOpen(d);
            service.ReleaseDelayedAnswers();
            d.PumpUntil([&] { return !IsWindow(d.Current()); });
        },
        &record, true);
    EXPECT_TRUE(openWhileRunning);
    // The result is the task's success, so the earlier Cancel and close clicks have left no trace
    // in it.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(service.RequestsTo(kDrawModify).size(), 1u);
}

}  // namespace

namespace {

TEST_F(DesignEditDialogTest, ADialogEndedWithItsOwnerWhileItsTaskRunsWaitsForTheTask) {
    CProjectData record = ListedRecord();
    record.fileName = L"改名的全车";
    // The delay leaves time to destroy the owner while the answer is still outstanding. It ends by
    // itself, as no step can release it once the dialog is gone.
    service.DelayAnswers(kDrawModify, 0, std::chrono::milliseconds(800), std::chrono::milliseconds(800));
    const int result = Run(
        [&](CUITestDriver& d) {
            d.Click(L"DesignAdd_OkBtn");
            d.PumpUntil([&] { return !service.RequestsTo(kDrawModify).empty(); });
            DestroyWindow(mainWindow);  // takes the dialog with it
        },
        &record, true);
    // The dialog was ended from outside and not by its task's success, so the call answers 0
    // although the change went through.
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(IsWindow(dialog));
    // The task finished with the dialog still there: the cache holds its record.
    int page = 0;
    std::vector<CProjectData> shown;
    GetAppGlobalData().drawingCache.GetCurPageData(page, shown);
    // The cached name can only have changed if the task ran to its end, so this row shows that it
    // was waited for.
    const auto row = std::find_if(shown.begin(), shown.end(), [](const CProjectData& r) { return r.urlid == "u1000"; });
    ASSERT_NE(row, shown.end());
    EXPECT_EQ(row->fileName, L"改名的全车");
}

}  // namespace
