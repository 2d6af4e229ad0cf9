// The main window from its layout, with recording pages, driven through the test driver.
#include "app/CMainWnd.h"

#include "foundation/controls/CBrowserTab.h"
#include "foundation/controls/CEditComboUI.h"
#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CFileListUI.h"
#include "foundation/language/LanguageFlag.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UITabLayout.h"
#include "platform/ui/UITestDriver.h"
#include "platform/win32/Process.h"
#include "service/LoginRequests.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/TaskMessage.h"
#include "tests/app/RecordingPages.h"
#include "tests/platform/ui/TestWindow.h"
#include "tests/service/ServiceFixture.h"
#include "tests/support/PaintedLayoutFaults.h"
#include "tests/support/ProgramSkin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// WM_USER is 1024, so the probe's number is 1024 + 77 = 1101. The expected log lines spell out
// 1101 as text, so a new value here means changing those strings as well.
constexpr UINT kProbe = WM_USER + 77;

// Runs the main window against pages that write what happens to them into `log`, so a test can
// check the order of calls as well as what the window shows. A test first sets the global data,
// language or environment it needs, then calls Open, acts through `driver` and compares. Close may
// be called in mid-test to open a second window; TearDown calls it again, which does no harm when
// nothing is open.
class CMainWndTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        UseProgramSkin();
        // Set before a test calls Open, because the header shows the number as it stands when the
        // window opens. A test that needs another number overwrites it and then opens.
        GetAppGlobalData().loginUser.phonenumber = L"13812345678";
    }
    void TearDown() override {
        // The window and its pages go first, while the service fixture beneath them still stands.
        Close();
        // The network label test ends its loop with English switched on. Without this line the
        // tests after it would look for Chinese labels and paddings in an English window.
        SetEnglishLanguage(false);
        ServiceFixture::TearDown();
    }

    // Returns void because ASSERT_NE leaves the function with a plain return when it fails.
    void Open() {
        window = std::make_unique<CMainWnd>(nullptr, RecordingPages(log));
        // The 900 by 600 given here does not decide the final size: the window takes 1280 by 720
        // from its layout, and the expected rectangles in the tests are worked out from that.
        hwnd = driver.Open(window.get(), nullptr, 0x10CF0000, 0, 900, 600);
        ASSERT_NE(hwnd, nullptr);
    }
    // Destroys the window and the object; the quit message its end posts is taken away.
    void Close() {
        // Some tests have already destroyed the window, by its close button or by DestroyWindow,
        // and then only the object is left to release. The handle is kept until the end of Close,
        // so IsWindow has to tell the two cases apart.
        if (hwnd != nullptr && IsWindow(hwnd)) {
            DestroyWindow(hwnd);
        }
        driver.PumpUntilIdle();
        MSG quit;
        // The loop body is empty because PM_REMOVE does the work. A quit message left in the
        // thread's queue would end the message loop of the next window opened on this thread, and
        // the close button test would find a quit that was not its own.
        while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        window.reset();
        hwnd = nullptr;
    }
    // The calls logged since `from` whose text starts with `prefix`.
    std::vector<std::string> CallsSince(size_t from, const std::string& prefix = "") const {
        std::vector<std::string> calls;
        for (size_t i = from; i < log.calls.size(); ++i) {
            // The text may stand anywhere in the call. The entries begin with the page's name, so
            // "construct" finds "DataCenter construct" and "FillList" finds "SavedFiles FillList
            // 23 2 1 own". The empty default is found in every entry and so returns all calls
            // since `from`, in their order.
            if (log.calls[i].find(prefix) != std::string::npos) {
                calls.push_back(log.calls[i]);
            }
        }
        return calls;
    }
    // Gives a std::wstring so that two texts can be joined with +, as the network label needs. The
    // text is looked up at each call, so it follows the language set at that moment.
    static std::wstring T(const wchar_t* key) { return GetLanguageText(key); }
    // Gives 0 when no label of that name exists. That differs from the red 0xFFFF0000 the network
    // test expects, so a missing label fails there instead of passing unseen.
    DWORD TextColorOf(LPCTSTR name) const {
        auto* label = driver.FindAs<CLabelUI>(name);
        return label != nullptr ? label->GetTextColor() : 0;
    }

    CUITestDriver driver;
    // Stands before `window` because members are destroyed in reverse order: the pages still write
    // their "destroy" calls here while the window object goes.
    PageLog log;
    std::unique_ptr<CMainWnd> window;
    HWND hwnd = nullptr;
};

// Checks the window as it first appears in Chinese, the language the other tests leave behind. The
// English-only controls must exist but stay hidden or empty, since both sets come from the same
// layout.
TEST_F(CMainWndTest, TakesItsLayoutsSizeAndShowsTheSignedInUsersHeader) {
    Open();
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.right - rect.left, 1280);
    EXPECT_EQ(rect.bottom - rect.top, 720);
    wchar_t className[32] = {};
    GetClassNameW(hwnd, className, 32);
    EXPECT_STREQ(className, L"数据转换器");

    // Pairs each menu option's control name with the language key of its text. The expected text
    // comes from the language table, so rewording an entry there does not break the test.
    const std::pair<const wchar_t*, const wchar_t*> menu[] = {{L"ProjectFirstPage", L"MainWndFirstPage"},
                                                              {L"DataCenter", L"MainWndDataCenter"},
                                                              {L"DesignPlatform", L"MainWndDesign"},
                                                              {L"UserSaveFileList", L"MainWndSaveFile"},
                                                              {L"UserCuttingLogList", L"MainWndCuttingLog"}};
    for (const auto& [option, key] : menu) {
        EXPECT_EQ(driver.Text(option).str(), T(key)) << key;
        EXPECT_TRUE(driver.IsVisible(option)) << key;
    }
    EXPECT_FALSE(driver.IsVisible(L"ProjectManage"));
    EXPECT_TRUE(driver.IsSelected(L"ProjectFirstPage"));
    EXPECT_EQ(driver.Find(L"MainMenuTab")->GetPadding().left, 65);

    EXPECT_EQ(driver.Text(L"MainTelNumber").str(), L"138****5678");
    EXPECT_EQ(driver.Text(L"MainWndAuthorizationLabel").str(), T(L"MainWndWelcome"));
    EXPECT_EQ(driver.Text(L"MainWndSettingBtn").str(), L"");
    EXPECT_EQ(driver.Text(L"DataCenterDevelopment").str(), T(L"MainWndDevelopment"));
    EXPECT_TRUE(driver.IsVisible(L"MainWndVersionCN"));
    EXPECT_FALSE(driver.IsVisible(L"MainWndVersionEN"));
    // The version is written out here, so it has to change together with the version the program
    // shows.
    EXPECT_EQ(driver.Text(L"DataCenterVersion").str(), T(L"MainWndVersion") + L"V1.1.07");
    EXPECT_EQ(driver.Text(L"DataCenterInternet").str(), T(L"MainWndInternet") + T(L"MainWndInternet1"));
    EXPECT_EQ(driver.Text(L"DataCenterVersionEN").str(), L"");
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/main-window.png"));
    const std::string faults = PaintedLayoutReport(*driver.Manager());
    EXPECT_TRUE(faults.empty()) << faults;
}

// Characters at index 3 to 6 become stars and the rest stays, whatever the characters are. "1234"
// has only index 3 to hide and gives "123*"; "+86-1381234" loses "-138" and gives "+86****1234".
// Three characters or fewer come back unchanged. The header takes the number on opening, so each
// case needs a window of its own.
TEST_F(CMainWndTest, MasksThePhoneNumberFromItsFourthToItsSeventhCharacter) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"13812345678", L"138****5678"}, {L"123", L"123"}, {L"1234", L"123*"},
        {L"1234567", L"123****"},         {L"", L""},       {L"+86-1381234", L"+86****1234"}};
    for (const auto& [number, shown] : cases) {
        GetAppGlobalData().loginUser.phonenumber = number;
        Open();
        EXPECT_EQ(driver.Text(L"MainTelNumber").str(), shown) << number;
        Close();
    }
}

// Goes through both languages because each has its own label and menu padding. The language must
// be set before Open, which fills the texts and chooses the visible version block.
TEST_F(CMainWndTest, TheFirstFailedRenewalTurnsTheNetworkLabelRedForGood) {
    for (const bool english : {false, true}) {
        SetEnglishLanguage(english);
        Open();
        const wchar_t* label = english ? L"DataCenterInternetEN" : L"DataCenterInternet";
        EXPECT_EQ(driver.IsVisible(L"MainWndVersionEN"), english);
        EXPECT_EQ(driver.Find(L"MainMenuTab")->GetPadding().left, english ? 30 : 65);
        const DWORD connectedColor = TextColorOf(label);
        log.loggedMessages = {kTaskMessage};
        log.calls.clear();

        PostMessageW(hwnd, kTaskMessage, 338, 336);  // another code changes nothing
        // PostMessageW only queues the message. Without pumping, the checks below would look at
        // the label before the window had handled anything.
        driver.PumpUntilIdle();
        EXPECT_EQ(driver.Text(label).str(), T(L"MainWndInternet") + T(L"MainWndInternet1"));
        EXPECT_EQ(TextColorOf(label), connectedColor);

        // The second notice must leave text and colour as the first one set them: the label
        // neither returns to its connected state nor gains the text twice.
        for (int notice = 0; notice < 2; ++notice) {
            PostMessageW(hwnd, kTaskMessage, 338, 337);
            driver.PumpUntilIdle();
            EXPECT_EQ(driver.Text(label).str(), T(L"MainWndInternet") + T(L"MainWndInternet2")) << english;
            EXPECT_EQ(TextColorOf(label), 0xFFFF0000u) << english;
        }
        // The pages see the notice too.
        EXPECT_EQ(CallsSince(0, "HandleMessage 2022 338 337").size(), 12u);
        Close();
    }
}

// Two rounds show that the buttons swap back and forth repeatedly, not just once. The caption must
// still move the window: the drag by 100 and 50 shifts it by exactly that and leaves the width at
// 1280, while a double click there does not maximise it.
TEST_F(CMainWndTest, MaximiseAndRestoreSwapTheirButtonsAndTheCaptionNeverMaximises) {
    Open();
    EXPECT_TRUE(driver.IsVisible(L"MainMaxbtn"));
    EXPECT_FALSE(driver.IsVisible(L"MainRestorebtn"));
    for (int round = 0; round < 2; ++round) {
        driver.Click(L"MainMaxbtn");
        EXPECT_TRUE(IsZoomed(hwnd));
        EXPECT_FALSE(driver.IsVisible(L"MainMaxbtn"));
        EXPECT_TRUE(driver.IsVisible(L"MainRestorebtn"));
        driver.Click(L"MainRestorebtn");
        EXPECT_FALSE(IsZoomed(hwnd));
        EXPECT_TRUE(driver.IsVisible(L"MainMaxbtn"));
        EXPECT_FALSE(driver.IsVisible(L"MainRestorebtn"));
    }

    const POINT caption{500, 20};  // the header's flexible gap
    driver.DoubleClickCaption(caption);
    EXPECT_FALSE(IsZoomed(hwnd));
    RECT before{};
    GetWindowRect(hwnd, &before);
    driver.DragCaption(caption, POINT{caption.x + 100, caption.y + 50});
    RECT after{};
    GetWindowRect(hwnd, &after);
    EXPECT_EQ(after.left - before.left, 100);
    EXPECT_EQ(after.top - before.top, 50);
    EXPECT_EQ(after.right - after.left, 1280);

    driver.Click(L"MainMinbtn");
    EXPECT_TRUE(IsIconic(hwnd));
}

// The factory compares the whole name without regard to case. "FileLis" and "FileListX" are one
// letter short and one too long and must give null, which rules out a comparison by prefix.
// "Label" gives null as well, since it is not one of the program's own classes.
TEST_F(CMainWndTest, TheControlFactoryIgnoresTheLetterCaseOfTheProgramsClassNames) {
    Open();
    struct Case {
        const wchar_t* name;
        // Lambdas without captures convert to a plain function pointer. dynamic_cast of a null
        // pointer gives null, so a control that was not made fails its case instead of crashing
        // the test.
        bool (*isExpected)(CControlUI*);
    };
    const Case cases[] = {
        {L"FileList", [](CControlUI* c) { return dynamic_cast<CFileListUI*>(c) != nullptr; }},
        {L"filelist", [](CControlUI* c) { return dynamic_cast<CFileListUI*>(c) != nullptr; }},
        {L"FILELISTITEM", [](CControlUI* c) { return dynamic_cast<CFileListItemUI*>(c) != nullptr; }},
        {L"browserTab", [](CControlUI* c) { return dynamic_cast<CBrowserTab*>(c) != nullptr; }},
        {L"EditCombo", [](CControlUI* c) { return dynamic_cast<CEditComboUI*>(c) != nullptr; }},
        {L"Label", [](CControlUI* c) { return c == nullptr; }},
        {L"FileLis", [](CControlUI* c) { return c == nullptr; }},
        {L"FileListX", [](CControlUI* c) { return c == nullptr; }},
    };
    for (const Case& c : cases) {
        // CreateControl hands over a control that nothing else owns here, so the unique_ptr
        // deletes it after each case.
        std::unique_ptr<CControlUI> made(window->CreateControl(c.name));
        EXPECT_TRUE(c.isExpected(made.get())) << c.name;
    }
}

// Pins four orders that differ from one another. CuttingLogs is built before SavedFiles but
// initialised after it; clicks reach the pages in DataCenter's lead, whereas raw messages go to
// DesignPlatform first; and FirstPage, built fourth, is destroyed last. A change to the members or
// call order of the main window shows up here.
TEST_F(CMainWndTest, PagesAreBuiltInitialisedNotifiedAndDestroyedInTheirOrders) {
    Open();
    const std::vector<std::string> built = {
        "DataCenter construct",      "ProjectManage construct", "DesignPlatform construct", "FirstPage construct",
        "CuttingLogs construct",     "SavedFiles construct",    "DataCenter InitWindow",    "ProjectManage InitWindow",
        "DesignPlatform InitWindow", "FirstPage InitWindow",    "SavedFiles InitWindow",    "CuttingLogs InitWindow"};
    EXPECT_EQ(CallsSince(0, "construct").size() + CallsSince(0, "InitWindow").size(), built.size());
    // Collected in one pass, because two filtered lists would lose how the constructions and
    // initialisations lie relative to each other: all six pages must exist before the first
    // InitWindow.
    std::vector<std::string> lifecycle;
    for (const std::string& call : log.calls) {
        if (call.find("construct") != std::string::npos || call.find("InitWindow") != std::string::npos) {
            lifecycle.push_back(call);
        }
    }
    EXPECT_EQ(lifecycle, built);

    size_t from = log.calls.size();
    driver.Click(L"MainWndEmailBtn");
    EXPECT_EQ(CallsSince(from, "Notify click"),
              (std::vector<std::string>{
                  "DataCenter Notify click:MainWndEmailBtn", "ProjectManage Notify click:MainWndEmailBtn",
                  "DesignPlatform Notify click:MainWndEmailBtn", "FirstPage Notify click:MainWndEmailBtn",
                  "CuttingLogs Notify click:MainWndEmailBtn", "SavedFiles Notify click:MainWndEmailBtn"}));

    // The exact comparisons below need a log with the probe in it and no other window messages.
    log.loggedMessages = {kProbe};
    from = log.calls.size();
    SendMessageW(hwnd, kProbe, 4, 5);
    EXPECT_EQ(CallsSince(from),
              (std::vector<std::string>{"DesignPlatform HandleMessage 1101 4 5", "DataCenter HandleMessage 1101 4 5",
                                        "ProjectManage HandleMessage 1101 4 5", "FirstPage HandleMessage 1101 4 5",
                                        "CuttingLogs HandleMessage 1101 4 5", "SavedFiles HandleMessage 1101 4 5",
                                        "DataCenter HandleCustomMessage 1101"}));
    // The design platform's 0 ends the message: the main window answers 1, nobody else sees it.
    log.designEnds = kProbe;
    from = log.calls.size();
    EXPECT_EQ(SendMessageW(hwnd, kProbe, 6, 7), 1);
    EXPECT_EQ(CallsSince(from), (std::vector<std::string>{"DesignPlatform HandleMessage 1101 6 7"}));

    // The window goes first and `from` is taken after it, so the list holds what the end of the
    // object alone logs.
    DestroyWindow(hwnd);
    from = log.calls.size();
    window.reset();
    EXPECT_EQ(CallsSince(from),
              (std::vector<std::string>{"DataCenter destroy", "ProjectManage destroy", "DesignPlatform destroy",
                                        "CuttingLogs destroy", "SavedFiles destroy", "FirstPage destroy"}));
}

// The address is read at the click, not when the window opens: it is set after Open and the next
// click already uses it. The program's path is the folder from the environment followed by
// "/Internet Explorer/iexplore.exe", and the address is its single argument.
TEST_F(CMainWndTest, TheMailButtonOpensTheSetAddressInTheBrowserOfTheProgramFilesFolder) {
    auto recorder = std::make_unique<ardenix::RecordingProcessControl>();
    // Ownership moves to the process control in the next line, so this plain pointer is kept for
    // reading the starts. It may be used until SetProcessControl(nullptr) at the end of the test.
    auto* record = recorder.get();
    ardenix::SetProcessControl(std::move(recorder));
    setenv("ARDENIX_PROGRAM_FILES_DIR", "/srv/programs", 1);
    Open();
    // Cleared explicitly, as the environment the tests run in may already hold an address.
    unsetenv("ARDENIX_MAKER_WEB_SITE_URL");
    driver.Click(L"MainWndEmailBtn");  // no address: nothing starts
    EXPECT_TRUE(record->starts.empty());
    setenv("ARDENIX_MAKER_WEB_SITE_URL", "https://maker.example/film", 1);
    driver.Click(L"MainWndEmailBtn");
    ASSERT_EQ(record->starts.size(), 1u);
    EXPECT_EQ(record->starts[0].program, "/srv/programs/Internet Explorer/iexplore.exe");
    EXPECT_EQ(record->starts[0].arguments, std::vector<std::string>{"https://maker.example/film"});
    // The settings button opens the settings window modally over the main window; the user
    // button opens nothing without a password dialog.
    bool settings = false;
    // Registered before the click, because a modal window keeps the click from returning until it
    // is closed. `settings` proves that the answer ran; otherwise the check inside it could be
    // skipped without notice.
    driver.OnModal(L"MainWndSettingWnd", [&](CUITestDriver& d, CWindowWnd*) {
        settings = true;
        EXPECT_FALSE(IsWindowEnabled(hwnd));
        d.Click(L"MainWndSettingCloseBtn");
    });
    driver.Click(L"MainWndSettingBtn");
    // Turns the driver back to the main window before the next control is looked up by name.
    driver.Use(hwnd);
    EXPECT_TRUE(settings);
    driver.Click(L"MainTelNumber");
    EXPECT_EQ(record->starts.size(), 1u);
    EXPECT_TRUE(driver.UnansweredModals().empty());
    unsetenv("ARDENIX_MAKER_WEB_SITE_URL");
    unsetenv("ARDENIX_PROGRAM_FILES_DIR");
    ardenix::SetProcessControl(nullptr);
}

// Closing ends the window and posts the quit with exit code 0, but the CMainWnd object stays with
// its owner. The pages therefore log no "destroy" until the fixture releases the object.
TEST_F(CMainWndTest, TheCloseButtonEndsTheMessageLoopButLeavesTheObject) {
    Open();
    driver.Click(L"MainClosebtn");
    EXPECT_FALSE(IsWindow(hwnd));
    MSG quit;
    ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 0u);
    // The window is gone, the object and its pages are not.
    EXPECT_TRUE(CallsSince(0, "destroy").empty());
}

// Both ways of closing ask the design page once each, so two refused attempts give two calls. The
// third attempt is allowed, asks again and then destroys the window: an earlier refusal is not
// remembered.
TEST_F(CMainWndTest, TheCloseButtonAndTheDesktopsCloseLetTheDesignPageKeepItsDrawingsAndStayWhenItSaysSo) {
    Open();
    log.designLetsClose = false;
    driver.Click(L"MainClosebtn");
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    // Lets posted messages run before the check, so that the window is not found alive merely
    // because a close is still waiting in the queue.
    driver.PumpUntilIdle();
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(CallsSince(0, "KeepDrawingsForClose").size(), 2u);
    log.designLetsClose = true;
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    driver.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(CallsSince(0, "KeepDrawingsForClose").size(), 3u);
}

// Loads the three caches first and then switches pages, to show that the lists are filled from the
// caches without asking the service again. Which saved list is shown depends on the option
// selected on the saved-files page: favourites, own drawings or, with neither, none.
TEST_F(CMainWndTest, TheMenuSwitchesPagesAndFillsTheUsersListsFromTheCaches) {
    std::wstring errorText;
    ASSERT_TRUE(RequestLogin(kUser, kPassword, errorText));
    for (const char* collection : {"userDraws", "favourites", "cutLogs"}) {
        Json::Value rows(Json::arrayValue);
        // With 20 rows to a page, 23 rows make two pages. The fills are therefore logged as "23 2
        // 1" while the rows handed over number 20.
        for (int i = 0; i < 23; ++i) {
            Json::Value row;
            row["urlid"] = std::string(collection) + std::to_string(i);
            row["cutid"] = "c" + std::to_string(i);
            row["filename"] = std::string(collection) + "-" + std::to_string(i);
            row["userid"] = 1;
            row["cutmanid"] = 1;
            rows.append(row);
        }
        service.SetCollection(collection, rows);
    }
    AppGlobalData& data = GetAppGlobalData();
    data.userDrawCache.SetUserName(L"1");
    data.userLoveDrawCache.SetUserName(L"1");
    data.cutingLogCache.SetUserName(L"1");
    ASSERT_TRUE(data.userDrawCache.LoadFirstPage(errorText, L"", 0)) << errorText;
    ASSERT_TRUE(data.userLoveDrawCache.LoadFirstPage(errorText, L"", 0)) << errorText;
    ASSERT_TRUE(data.cutingLogCache.LoadFirstPage(errorText, L"", 0)) << errorText;

    Open();
    // The saved-files page's two options from its layout, neither selected at first.
    auto* love = driver.FindAs<COptionUI>(L"DataSavedMyLove");
    auto* build = driver.FindAs<COptionUI>(L"DataSavedMyBuild");
    ASSERT_NE(love, nullptr);
    ASSERT_NE(build, nullptr);
    love->Selected(false, false);
    build->Selected(false, false);
    // Forgets the requests of the login and the cache loading, so that the later check for no
    // requests covers the page switches alone.
    service.ClearRequests();

    const auto current = driver.FindAs<CTabLayoutUI>(L"MainMenuSwitch");
    size_t from = log.calls.size();
    driver.SelectOption(L"UserSaveFileList");
    EXPECT_EQ(current->GetCurSel(), 4);
    EXPECT_TRUE(CallsSince(from, "FillList").empty());  // neither option selected

    love->Selected(true, false);
    // Leaves the saved-files page so that choosing it again is a real switch. This also fills the
    // cutting log list once, which is why two such fills are counted further down.
    driver.SelectOption(L"UserCuttingLogList");
    EXPECT_EQ(current->GetCurSel(), 5);
    from = log.calls.size();
    driver.SelectOption(L"UserSaveFileList");
    EXPECT_EQ(CallsSince(from, "FillList"), (std::vector<std::string>{"SavedFiles FillList 23 2 1 favourites"}));
    ASSERT_EQ(log.savedFileFills.size(), 1u);
    EXPECT_EQ(log.savedFileFills[0].first.size(), 20u);
    EXPECT_EQ(log.savedFileFills[0].first.front().userFileName, L"favourites-0");

    build->Selected(true, false);
    driver.SelectOption(L"DataCenter");
    EXPECT_EQ(current->GetCurSel(), 2);
    from = log.calls.size();
    driver.SelectOption(L"UserSaveFileList");
    EXPECT_EQ(CallsSince(from, "FillList"), (std::vector<std::string>{"SavedFiles FillList 23 2 1 own"}));
    ASSERT_EQ(log.savedFileFills.size(), 2u);
    EXPECT_EQ(log.savedFileFills[1].first.front().userFileName, L"userDraws-0");

    from = log.calls.size();
    driver.SelectOption(L"UserCuttingLogList");
    EXPECT_EQ(CallsSince(from, "FillList"), (std::vector<std::string>{"CuttingLogs FillList 23 2 1"}));
    ASSERT_EQ(log.cuttingLogFills.size(), 2u);
    EXPECT_EQ(log.cuttingLogFills[1].size(), 20u);
    EXPECT_TRUE(service.Requests().empty());

    // The data center refreshes its current sub-page before the pages hear of the switch.
    from = log.calls.size();
    driver.SelectOption(L"DataCenter");
    // Kept in a variable because the two positions can be compared only if both searches run over
    // the same vector.
    const std::vector<std::string> calls = CallsSince(from);
    const auto refresh = std::find(calls.begin(), calls.end(), "DataCenter RefreshPage -1");
    const auto heard = std::find(calls.begin(), calls.end(), "DataCenter Notify selectchanged:DataCenter");
    ASSERT_NE(refresh, calls.end());
    ASSERT_NE(heard, calls.end());
    EXPECT_LT(refresh, heard);

    from = log.calls.size();
    // Switching from code must have the same effect as a click on the menu: the option is
    // selected, the tab shows page 3 and the pages hear of the change.
    window->SelectDesignPlatform();
    EXPECT_TRUE(window->IsDesignPlatformSelected());
    EXPECT_EQ(current->GetCurSel(), 3);
    EXPECT_FALSE(CallsSince(from, "Notify selectchanged:DesignPlatform").empty());
    driver.SelectOption(L"ProjectFirstPage");
    EXPECT_FALSE(window->IsDesignPlatformSelected());
    EXPECT_EQ(current->GetCurSel(), 0);
}

// The design page's three frame parts, given sizes of the test's own, and two plain child
// windows as the view hosts.
class CMainWndViewLayoutTest : public CMainWndTest {
protected:
    // A size of 0 means that the dimension is left to the layout. The 30, 40 and 20 set here
    // return in the expected rectangles as the top offset, the left offset and the bottom margin.
    static constexpr std::pair<const wchar_t*, SIZE> kFrameParts[] = {{L"DesignPlatformHeaderMenu", SIZE{0, 30}},
                                                                      {L"ProjectDrawing", SIZE{40, 0}},
                                                                      {L"DesignPlatformBtmMenu", SIZE{0, 20}}};

    void OpenWithHosts() {
        MainWindowPages pages = RecordingPages(log);
        // The main window calls these while it opens and passes itself as the parent. The
        // TestWindow objects stay with the fixture, so the hosts' objects outlive their window
        // handles.
        pages.designViewHost = [this](HWND parent) { return MakeHost(designHost, parent); };
        pages.modelPickViewHost = [this](HWND parent) { return MakeHost(patternHost, parent); };
        window = std::make_unique<CMainWnd>(nullptr, pages);
        hwnd = driver.Open(window.get(), nullptr, 0x10CF0000, 0, 900, 600);
        ASSERT_NE(hwnd, nullptr);
        for (const auto& [name, size] : kFrameParts) {
            CControlUI* part = driver.Find(name);
            ASSERT_NE(part, nullptr) << "the design page's layout lacks a frame part";
            if (size.cx > 0) {
                part->SetFixedWidth(size.cx);
            }
            if (size.cy > 0) {
                part->SetFixedHeight(size.cy);
            }
        }
    }
    // Takes the frame parts out of the design page's layout.
    void RemoveFrameParts() {
        for (const auto& [name, size] : kFrameParts) {
            CControlUI* part = driver.Find(name);
            ASSERT_NE(part, nullptr);
            ASSERT_NE(part->GetParent(), nullptr);
            static_cast<CContainerUI*>(part->GetParent()->GetInterface(L"Container"))->Remove(part);
            EXPECT_EQ(driver.Find(name), nullptr);
        }
    }
    HWND MakeHost(std::unique_ptr<TestWindow>& host, HWND parent) {
        host = std::make_unique<TestWindow>(LR"(<Window><VerticalLayout/></Window>)", L"ViewHostStandIn");
        return host->Create(parent, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 10, 10);
    }
    // Gives the host's place in its parent's client area, with width and height in the fields
    // `right` and `bottom`. Converting the screen's origin yields the offset to add: if the client
    // area starts at 100, 50, the origin becomes -100, -50, and a host at 320, 170 on the screen
    // lies at 220, 120.
    static RECT Placed(HWND host) {
        RECT rect{};
        GetWindowRect(host, &rect);
        POINT origin{0, 0};
        ScreenToClient(GetParent(host), &origin);
        return RECT{rect.left + origin.x, rect.top + origin.y, rect.right - rect.left, rect.bottom - rect.top};
    }
    // Both rectangles are read as x, y, width and height, not as edges. An empty RECT{} as the
    // second one means that there is no pattern view.
    void ExpectViewRects(const RECT& first, const RECT& second) {
        int x = 0, y = 0, w = 0, h = 0;
        window->GetViewRect1(x, y, w, h);
        EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{first.left, first.top, first.right, first.bottom}));
        window->GetViewRect2(x, y, w, h);
        EXPECT_EQ((std::vector<int>{x, y, w, h}),
                  (std::vector<int>{second.left, second.top, second.right, second.bottom}));
    }

    std::unique_ptr<TestWindow> designHost;
    std::unique_ptr<TestWindow> patternHost;
};

TEST_F(CMainWndViewLayoutTest, TheHostsStartHiddenAndShowOnlyOnTheDesignPlatform) {
    OpenWithHosts();
    const HWND design = window->GetDesignViewHost();
    const HWND pattern = window->GetModelPickViewHost();
    ASSERT_NE(design, nullptr);
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(GetParent(design), hwnd);
    EXPECT_FALSE(IsWindowVisible(design));
    EXPECT_FALSE(IsWindowVisible(pattern));

    // One view over the area right of the tool column: x 180 + 40, y 90 + 30.
    driver.SelectOption(L"DesignPlatform");
    EXPECT_TRUE(IsWindowVisible(design));
    EXPECT_FALSE(IsWindowVisible(pattern));
    // Gives a width of 1059 and a height of 580.
    const RECT single{220, 120, 1280 - 220 - 1, 720 - 120 - 20};
    ExpectViewRects(single, RECT{});
    const RECT placed = Placed(design);
    EXPECT_EQ((std::vector<long>{placed.left, placed.top, placed.right, placed.bottom}),
              (std::vector<long>{single.left, single.top, single.right, single.bottom}));

    // Two views: 70 percent of the width, a gap of 2, the rest less one for the pattern view.
    window->LayoutDrawViews(false, true);
    // 1059 times 0.7 is 741.3, cut to 741. The pattern view then starts at 220 + 741 + 2 = 963 and
    // is 1280 - 963 - 1 = 316 wide. Both views are 550 high, 30 less than the single view.
    const int w1 = static_cast<int>((1280 - 220 - 1) * 0.7);
    ExpectViewRects(RECT{220, 120, w1, 720 - 120 - 50},
                    RECT{220 + w1 + 2, 120, 1280 - (220 + w1 + 2) - 1, 720 - 120 - 50});
    EXPECT_TRUE(IsWindowVisible(pattern));

    // Another page hides both; a resize there places them again but leaves them hidden.
    driver.SelectOption(L"ProjectFirstPage");
    EXPECT_FALSE(IsWindowVisible(design));
    EXPECT_FALSE(IsWindowVisible(pattern));
    SetWindowPos(hwnd, nullptr, 0, 0, 1400, 800, SWP_NOMOVE | SWP_NOZORDER);
    driver.PumpUntilIdle();
    // The resize goes back to one view of 1179 by 660, although two were laid out before it.
    ExpectViewRects(RECT{220, 120, 1400 - 220 - 1, 800 - 120 - 20}, RECT{});
    EXPECT_FALSE(IsWindowVisible(design));

    // Minimised: the rectangles stay.
    driver.Click(L"MainMinbtn");
    // A minimised window has no useful client area; rectangles worked out from it would lose the
    // last real sizes.
    ASSERT_TRUE(IsIconic(hwnd));
    ExpectViewRects(RECT{220, 120, 1400 - 220 - 1, 800 - 120 - 20}, RECT{});

    // The window's end takes the hosts with it.
    DestroyWindow(hwnd);
    EXPECT_FALSE(IsWindow(design));
    EXPECT_FALSE(IsWindow(pattern));
    // The object is still alive here, so it must have dropped the handle by itself when the window
    // ended.
    EXPECT_EQ(window->GetDesignViewHost(), nullptr);
}

// With the three parts gone there is nothing to measure the view area from. Laying out and
// switching to the design page must then keep the first rectangle as it was and the second one
// empty, while the page switch itself still works.
TEST_F(CMainWndViewLayoutTest, WithoutTheDesignPagesFramePartsNothingIsPlaced) {
    window = std::make_unique<CMainWnd>(nullptr, RecordingPages(log));
    hwnd = driver.Open(window.get(), nullptr, 0x10CF0000, 0, 900, 600);
    ASSERT_NE(hwnd, nullptr);
    RemoveFrameParts();
    int x = 0, y = 0, w = 0, h = 0;
    window->GetViewRect1(x, y, w, h);
    // Read after the parts are removed and before the layout call, so any later difference comes
    // from the calls under test.
    const RECT before{x, y, w, h};
    window->LayoutDrawViews(false, true);
    ExpectViewRects(before, RECT{});
    driver.SelectOption(L"DesignPlatform");
    EXPECT_TRUE(window->IsDesignPlatformSelected());
    ExpectViewRects(before, RECT{});
}

}  // namespace
