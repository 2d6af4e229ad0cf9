// The registration panel of the login window, opened from its layout in the skin folder and
// driven only through the test driver: its checks, the e-mail rule, the send-code request and
// the countdown on the manual clock, the shop photo through the scripted file dialog, the
// region selectors from the shipped region list, and the real registration task against the
// test service.
#include "app/LoginWnd.h"
#include "app/ShowLoginWindow.h"

#include "foundation/language/GlobalRegion.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/language/LanguageResources.h"
#include "foundation/text/TextConvert.h"
#include "foundation/threads/CThreadPool.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UIResourceManager.h"
#include "platform/ui/UITabLayout.h"
#include "platform/ui/UITestDriver.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/FileDialog.h"
#include "tests/service/ServiceFixture.h"
#include "tests/support/PaintedLayoutFaults.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kSendCodePath = "/api/kolt/send-register-code";
constexpr const char* kRegisterPath = "/api/kolt/register";
constexpr const char* kEmail = "shop_owner@example.com";

// The shipped region list, Chinese first.
GlobalRegionList ShippedRegions() {
    std::string text;
    GlobalRegionList chinese, english;
    // EXPECT is used because the ASSERT macros cannot return from a function with a result. After
    // a failure the list may be empty, so callers assert its size before they index it.
    EXPECT_TRUE(LoadResourceText(kGlobalRegionType, kGlobalRegionId, text));
    EXPECT_TRUE(ParseGlobalRegion(text, chinese, english));
    return chinese;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the login window in this process against the test service, with the skin read from files
// and a registry folder of its own. The driver answers windows and dialogs, and the pool carries
// the registration task.
class RegistrationPanelTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        setenv("ARDENIX_REGISTRY_DIR", registry.path().c_str(), 1);
        CPaintManagerUI::SetResourceType(UILIB_FILE);
        // The resource type and path have to be set before LoadResource, which is given just the
        // file name.
        CPaintManagerUI::SetResourcePath(Utf8ToUnicode(ARDENIX_SKIN_DIR).c_str());
        ASSERT_TRUE(CResourceManager::GetInstance()->LoadResource(L"res.xml"));
        // The panel's texts and region lists follow the current language, so it is chosen before a
        // window is opened.
        ASSERT_TRUE(SetCurrentLanguage(GetDefaultLanguageName()));
        // Requests made while setting up are dropped, so the tests count from zero.
        service.ClearRequests();
        photo = files.path() / "shop.png";
        // A real picture, since the panel loads the chosen file and does not go by its name alone.
        fs::copy_file(fs::path(ARDENIX_SKIN_DIR) / "img" / "logo.png", photo);
    }
    void TearDown() override {
        pool.reset();  // a registration task still running ends here
        CResourceManager::GetInstance()->Release();
        CPaintManagerUI::SetResourcePath(L"");
        unsetenv("ARDENIX_REGISTRY_DIR");
        ServiceFixture::TearDown();
    }

    // Opens the login window modally on its registration panel, `drive` answering it; the
    // window is closed with its close button afterwards when still open.
    void ShowPanel(const std::function<void(CUITestDriver&)>& drive) {
        // Registered before the window is shown, because ShowLoginWindow is modal and does not
        // return until the window has closed. The callback runs inside that call, so its
        // references to locals stay valid.
        driver.OnModal(L"LoginDlg", [&](CUITestDriver& d, CWindowWnd* window) {
            hwnd = window->GetHWND();
            d.Click(L"LoginLogin");  // crossed names: this option opens the registration panel
            EXPECT_TRUE(d.IsVisible(L"LoginRegUserAccount"));
            drive(d);
            // An ASSERT that fails inside `drive` leaves just that lambda. Control still arrives
            // here, the window is closed and the modal call can return.
            if (IsWindow(hwnd))
                d.Click(L"Mode1LoginClosebtn");
        });
        ShowLoginWindow(nullptr, Text(L"LoginOk"), pool.get());
    }

    // Replaces what the edit holds with the text, as a user with the back key would.
    static void Fill(CUITestDriver& d, const wchar_t* edit, const std::wstring& text) {
        // One back key for each character now in the edit, then the new text: over "abc" this
        // types three back keys first. An empty edit gets the text alone.
        d.TypeText(edit, std::wstring(d.Text(edit).GetLength(), VK_BACK) + text);
    }

    // Every field but the code, valid.
    static void FillValidFields(CUITestDriver& d) {
        // The account has seven characters, above the minimum. The edit named LoginRegUserPhone
        // takes the e-mail address, which the service later receives as contactNumber.
        Fill(d, L"LoginRegUserAccount", L"newshop");
        Fill(d, L"LoginRegUserShop", L"膜法汽车");
        Fill(d, L"LoginRegUserName", L"王五");
        Fill(d, L"LoginRegUserPhone", Utf8ToUnicode(kEmail));
    }

    // One line serves refused checks, the send-code answer and the registration answer, and a text
    // stands until the next replaces it. A test that waits for an answer therefore has to rule out
    // the text already there.
    static std::wstring Message(CUITestDriver& d) { return d.Text(L"Mode1LoginRegMess").str(); }

    TestFolder registry;
    TestFolder files;
    fs::path photo;
    CUITestDriver driver;
    HWND hwnd = nullptr;
    // Fresh for each test and declared last, so it is destroyed before the other members even if
    // no test or TearDown has reset it.
    std::unique_ptr<CThreadPool> pool = std::make_unique<CThreadPool>(2, 4);
};

TEST(RegistrationRules, EmailAddresses) {
    // The accepted form is at least two ASCII letters, digits or underscores, one at sign, then a
    // name with a single dot that is neither first nor last. The last two rows fix the length
    // limit: 3 + 249 + 2 = 254 bytes pass and 3 + 250 + 2 = 255 do not.
    const struct {
        std::string address;
        bool valid;
    } cases[] = {
        {"ab@cd.ef", true},
        {"a_b9@c1.Ef", true},
        {"a@cd.ef", false},    // one byte before the at sign
        {"ab.c@de", false},    // the dot before the at sign
        {"ab@c.d.ef", false},  // a subdomain: two dots
        {"ab-c@de.fg", false},
        {"ab@cd.", false},  // the dot last
        {"ab@.cd", false},  // the dot right after the at sign
        {"@abc.de", false},
        {"abc.de@", false},
        {"ab@@cd.ef", false},
        {"abcd.ef", false},
        {"ab@cdef", false},
        {"\xE5\xBC\xA0\xE4\xB8\x89@cd.ef", false},  // 张三
        {"ab cd@ef.gh", false},
        {"ab", false},
        {"ab@" + std::string(249, 'c') + ".e", true},   // 254 bytes
        {"ab@" + std::string(250, 'c') + ".e", false},  // 255 bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoginWnd::IsValidEmail(c.address), c.valid) << c.address << " (" << c.address.size() << " bytes)";
}

TEST(RegistrationRules, AccountsNeedMoreThanThreeCharacters) {
    EXPECT_FALSE(LoginWnd::IsValidAccount(""));
    EXPECT_FALSE(LoginWnd::IsValidAccount("abc"));
    EXPECT_TRUE(LoginWnd::IsValidAccount("abcd"));
    // Length counts characters, not UTF-8 bytes: these nine bytes are three characters and are
    // refused, while the next line's twelve bytes are four characters and pass.
    EXPECT_FALSE(LoginWnd::IsValidAccount("\xE5\xBC\xA0\xE4\xB8\x89\xE6\x9D\x8E"));  // 张三李: nine bytes
    EXPECT_TRUE(LoginWnd::IsValidAccount("\xE5\xBC\xA0\xE4\xB8\x89\xE6\x9D\x8E\xE5\x9B\x9B"));
}

TEST_F(RegistrationPanelTest, ChecksStopAtTheFirstFailureAndOnlyASubmissionNeedsTheCode) {
    ShowPanel([&](CUITestDriver& d) {
        EXPECT_EQ(Message(d), L"");
        // Each row adds one field and names the check that then fails first.
        const struct {
            const wchar_t* edit;
            std::wstring text;
            const wchar_t* key;
        } steps[] = {
            {nullptr, L"", L"RegAccountTips"},
            {L"LoginRegUserAccount", L"abc", L"RegAccountError"},
            {L"LoginRegUserAccount", L"abcd", L"RegShopTips"},  // the e-mail is empty too
            {L"LoginRegUserShop", L"Shop", L"RegPhoneTips"},
            {L"LoginRegUserPhone", L"a@cd.ef", L"RegInvalidEmailTips"},
            {L"LoginRegUserPhone", L"ab@c.d.ef", L"RegInvalidEmailTips"},
            {L"LoginRegUserPhone", L"ab@cd.ef", L"RegNameTips"},
            {L"LoginRegUserName", L"Li", L"RegGetVerifiCode"},
        };
        for (const auto& step : steps) {
            if (step.edit != nullptr)
                Fill(d, step.edit, step.text);
            d.Click(L"LoginRegUserSubmitBtn");
            EXPECT_EQ(Message(d), Text(step.key)) << step.key;
            if (step.edit == nullptr) {
                // Lets the window paint the refusal before the picture is taken.
                d.PumpUntilIdle();
                EXPECT_TRUE(d.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/registration-panel-refused.png"));
            }
            // In the last row just the code is missing. Sending would succeed there, so that click
            // is left for after the loop, once the service has been shown to be untouched.
            if (std::wstring(step.key) != L"RegGetVerifiCode") {
                d.Click(L"LoginRegVerificationCodeSendBtn");
                EXPECT_EQ(Message(d), Text(step.key)) << "send code, " << step.key;
            }
        }
        // Eight submissions and seven send clicks were refused so far, and none of them may have
        // reached the service.
        EXPECT_TRUE(service.Requests().empty());
        // Sending the code does not need one.
        d.Click(L"LoginRegVerificationCodeSendBtn");
        // The count is read without pumping: the request has been made and answered by the time
        // Click returns.
        EXPECT_EQ(service.RequestsTo(kSendCodePath).size(), 1u);
        EXPECT_FALSE(service.VerificationCodeSentTo("ab@cd.ef").empty());
        EXPECT_EQ(Message(d), L"验证码已发送");
    });
    pool.reset();
    // Checked after the pool is gone, when no task is left that could still add a registration
    // request.
    EXPECT_TRUE(service.RequestsTo(kRegisterPath).empty());
}

TEST_F(RegistrationPanelTest, ASentCodeCountsTheButtonDownForSixtyOneTicks) {
    ShowPanel([&](CUITestDriver& d) {
        FillValidFields(d);
        d.Click(L"LoginRegVerificationCodeSendBtn");
        const std::vector<RecordedRequest> sent = service.RequestsTo(kSendCodePath);
        ASSERT_EQ(sent.size(), 1u);
        // The account goes out under the name "username", next to the address the code is sent to.
        EXPECT_EQ(sent[0].Param("username"), "newshop");
        EXPECT_EQ(sent[0].Param("email"), kEmail);
        EXPECT_EQ(service.VerificationCodeSentTo(kEmail).size(), 6u);
        EXPECT_EQ(Message(d), L"验证码已发送");
        // The count starts at 60 at once, before the first tick. Tick 1 shows 59s, tick 60 shows
        // 0s, and tick 61 brings the caption back, which makes sixty-one ticks.
        EXPECT_EQ(d.Text(L"LoginRegVerificationCodeSendBtn").str(), L"60s");
        EXPECT_FALSE(d.IsEnabled(L"LoginRegVerificationCodeSendBtn"));
        d.Click(L"LoginRegVerificationCodeSendBtn");  // disabled: nothing is sent
        EXPECT_EQ(service.RequestsTo(kSendCodePath).size(), 1u);

        d.AdvanceClock(1000);
        EXPECT_EQ(d.Text(L"LoginRegVerificationCodeSendBtn").str(), L"59s");
        d.Click(L"LoginRegist");  // the countdown goes on behind the login panel
        // With the second already passed this makes 60 ticks, so 60 - 60 = 0 is shown and the
        // button is still locked.
        d.AdvanceClock(59 * 1000);
        EXPECT_EQ(d.Text(L"LoginRegVerificationCodeSendBtn").str(), L"0s");
        EXPECT_FALSE(d.IsEnabled(L"LoginRegVerificationCodeSendBtn"));
        d.AdvanceClock(1000);
        EXPECT_EQ(d.Text(L"LoginRegVerificationCodeSendBtn").str(), Text(L"RegVerifiCodeBtn"));
        EXPECT_TRUE(d.IsEnabled(L"LoginRegVerificationCodeSendBtn"));
        d.AdvanceClock(5000);  // the timer has stopped
        EXPECT_EQ(d.Text(L"LoginRegVerificationCodeSendBtn").str(), Text(L"RegVerifiCodeBtn"));

        // Back to the registration panel, whose option carries the crossed name.
        d.Click(L"LoginLogin");
        d.Click(L"LoginRegVerificationCodeSendBtn");  // a second request, a second countdown
        EXPECT_EQ(service.RequestsTo(kSendCodePath).size(), 2u);
        EXPECT_EQ(d.Text(L"LoginRegVerificationCodeSendBtn").str(), L"60s");
    });
}

TEST_F(RegistrationPanelTest, ARefusedSendKeepsTheButtonAndTheKeyOfTheCodeBefore) {
    ShowPanel([&](CUITestDriver& d) {
        FillValidFields(d);
        d.Click(L"LoginRegVerificationCodeSendBtn");
        const std::string code = service.VerificationCodeSentTo(kEmail);
        ASSERT_FALSE(code.empty());
        // Runs the countdown to its end, since the button takes no further click before that.
        d.AdvanceClock(61 * 1000);
        ASSERT_TRUE(d.IsEnabled(L"LoginRegVerificationCodeSendBtn"));

        // An answer that carries a message shows that message; with no answer there is nothing to
        // quote, and the language pack's general text stands in.
        const struct {
            AnswerFault fault;
            std::wstring shown;
        } refusals[] = {
            {AnswerFault::ServerError, Utf8ToUnicode(WebTestService::kServerErrorMessage)},
            {AnswerFault::Hangup, Text(L"MainWndDesignUnknowError")},  // no answer at all
        };
        for (const auto& refusal : refusals) {
            service.FailNext(kSendCodePath, refusal.fault);
            d.Click(L"LoginRegVerificationCodeSendBtn");
            EXPECT_EQ(Message(d), refusal.shown);
            EXPECT_TRUE(d.IsEnabled(L"LoginRegVerificationCodeSendBtn"));
            EXPECT_EQ(d.Text(L"LoginRegVerificationCodeSendBtn").str(), Text(L"RegVerifiCodeBtn"));
            // Two seconds would be enough for a countdown started by mistake to replace the
            // caption.
            d.AdvanceClock(2000);
            EXPECT_EQ(d.Text(L"LoginRegVerificationCodeSendBtn").str(), Text(L"RegVerifiCodeBtn"));
        }
        // The first answer's key still goes with its code: the service takes the registration.
        Fill(d, L"LoginRegVerificationCode", Utf8ToUnicode(code));
        d.Click(L"LoginRegUserSubmitBtn");
        // LoginRegist is the option of the login panel, despite its name. Its selection is the
        // sign that the registration was accepted.
        EXPECT_TRUE(d.PumpUntil([&] { return d.IsSelected(L"LoginRegist"); }));
    });
    pool.reset();
    const Json::Value registrations = service.Collection("registrations");
    // Has to be asserted before the next line, because size() is unsigned and 0 - 1 would wrap to
    // a huge index.
    ASSERT_GT(registrations.size(), 0u);
    EXPECT_EQ(registrations[registrations.size() - 1]["account"].asString(), "newshop");
}

TEST_F(RegistrationPanelTest, ThePhotoIsAPictureChosenInTheDialogAndCancelKeepsIt) {
    // Named like a picture but holding text, so a check of the extension alone would accept it.
    const fs::path notPicture = files.path() / "notes.png";
    std::ofstream(notPicture) << "not a picture";
    ShowPanel([&](CUITestDriver& d) {
        auto* button = d.FindAs<CButtonUI>(L"LoginRegUserAddPictureBtn");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetText().str(), Text(L"RegPicture"));

        // The answer is queued before the click, because the dialog is opened and answered while
        // the click is being handled.
        d.AnswerNextFileDialog(Utf8ToUnicode(photo.string()));
        d.Click(L"LoginRegUserAddPictureBtn");
        const std::vector<ardenix::FileDialogRecord> dialogs = d.FileDialogs();
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].kind, ardenix::FileDialogKind::Open);
        EXPECT_EQ(dialogs[0].owner, hwnd);
        EXPECT_EQ(dialogs[0].initialName, L"");
        // Win32 counts filters from 1, so this is the first one, *.png.
        EXPECT_EQ(dialogs[0].filterIndex, 1u);
        EXPECT_EQ(dialogs[0].flags, OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
        const std::vector<std::pair<std::wstring, std::wstring>> filters = {
            {L"Picture File(*.png)", L"*.png"}, {L"Picture File(*.jpg)", L"*.jpg"}, {L"All(*.*)", L"*.*"}};
        EXPECT_EQ(dialogs[0].filters, filters);
        // The caption gives way to the picture, which is then the button's background image.
        EXPECT_EQ(button->GetText().str(), L"");
        const CDuiString shown = button->GetBkImage();
        EXPECT_FALSE(shown.IsEmpty());
        // Painting has to happen before the painted images can be asked for.
        d.PumpUntilIdle();
        EXPECT_EQ(d.PaintedImages(button), std::vector<CDuiString>{shown});

        d.CancelNextFileDialog();
        d.Click(L"LoginRegUserAddPictureBtn");
        d.AnswerNextFileDialog(Utf8ToUnicode(notPicture.string()));
        d.Click(L"LoginRegUserAddPictureBtn");
        EXPECT_EQ(Message(d), Text(L"MainWndDesignLoadFileFail"));
        // Holds for both attempts: the cancelled dialog and the file that would not load each left
        // the earlier picture in place.
        EXPECT_EQ(button->GetBkImage(), shown);

        // The photo that stayed is the one registered.
        FillValidFields(d);
        // The code is requested through the panel because its answer also brings the key that has
        // to go with the code.
        d.Click(L"LoginRegVerificationCodeSendBtn");
        Fill(d, L"LoginRegVerificationCode", Utf8ToUnicode(service.VerificationCodeSentTo(kEmail)));
        d.Click(L"LoginRegUserSubmitBtn");
        EXPECT_TRUE(d.PumpUntil([&] { return d.IsSelected(L"LoginRegist"); }));
    });
    pool.reset();
    const Json::Value registrations = service.Collection("registrations");
    ASSERT_GT(registrations.size(), 0u);
    const std::string stored = registrations[registrations.size() - 1]["picture"].asString();
    // Compares the stored bytes with the file chosen first. A file the service does not have reads
    // as empty and fails against the picture's bytes.
    EXPECT_EQ(service.StoredFile(stored).value_or(""), ReadAll(photo)) << stored;
}

TEST_F(RegistrationPanelTest, TheSelectorsListTheCountriesAndTheChosenCountrysCities) {
    const GlobalRegionList regions = ShippedRegions();
    // The test works with the second country and its first city, so both have to exist before the
    // window is opened.
    ASSERT_GT(regions.size(), 1u);
    ASSERT_FALSE(regions[1].provinces.empty());
    // Items returns the library's string type, so the expected names are converted to it before
    // comparing.
    const auto texts = [](const std::vector<std::wstring>& names) {
        return std::vector<CDuiString>(names.begin(), names.end());
    };
    std::vector<std::wstring> countries;
    for (const GlobalRegion& region : regions)
        countries.push_back(region.name);
    ShowPanel([&](CUITestDriver& d) {
        EXPECT_EQ(d.Items(L"LoginRegUserCountry"), texts(countries));
        EXPECT_EQ(d.Text(L"LoginRegUserCountry").str(), regions[0].name);
        EXPECT_EQ(d.Items(L"LoginRegUserCity"), texts(regions[0].provinces));
        EXPECT_EQ(d.Text(L"LoginRegUserCity").str(), regions[0].provinces.front());

        d.SelectComboItem(L"LoginRegUserCountry", 1);
        EXPECT_EQ(d.Text(L"LoginRegUserCountry").str(), regions[1].name);
        EXPECT_EQ(d.Items(L"LoginRegUserCity"), texts(regions[1].provinces));
        // Changing the country refills the city list without selecting an entry: the index is -1
        // although the first city's name is shown.
        EXPECT_EQ(d.CurSel(L"LoginRegUserCity"), -1);
        EXPECT_EQ(d.Text(L"LoginRegUserCity").str(), regions[1].provinces.front());
        // A country with a single city has no second entry to choose, so this step is skipped for
        // it.
        if (regions[1].provinces.size() > 1) {
            d.SelectComboItem(L"LoginRegUserCity", 1);
            EXPECT_EQ(d.Text(L"LoginRegUserCity").str(), regions[1].provinces[1]);
        }
    });
}

TEST_F(RegistrationPanelTest, AnEmptyRegionListLeavesBothSelectorsEmpty) {
    ClearGlobalRegionLists();
    // Choosing the language again makes the cleared lists take effect for the window opened below.
    ASSERT_TRUE(SetCurrentLanguage(GetDefaultLanguageName()));
    ShowPanel([&](CUITestDriver& d) {
        EXPECT_TRUE(d.Items(L"LoginRegUserCountry").empty());
        EXPECT_TRUE(d.Items(L"LoginRegUserCity").empty());
        EXPECT_EQ(d.Text(L"LoginRegUserCountry").str(), L"");
        EXPECT_EQ(d.Text(L"LoginRegUserCity").str(), L"");
    });
    // The region lists are shared by the whole process, so they are loaded and added again,
    // Chinese before English, for the tests that run after this one.
    std::string text;
    GlobalRegionList parsedChinese, english;
    ASSERT_TRUE(LoadResourceText(kGlobalRegionType, kGlobalRegionId, text));
    ASSERT_TRUE(ParseGlobalRegion(text, parsedChinese, english));
    AddGlobalRegionList(parsedChinese);
    AddGlobalRegionList(english);
    ASSERT_TRUE(SetCurrentLanguage(GetDefaultLanguageName()));
}

TEST_F(RegistrationPanelTest, ARegistrationReachesTheServiceWithThePanelsFieldsAndShowsTheLoginPanel) {
    const GlobalRegionList regions = ShippedRegions();
    ASSERT_GT(regions.size(), 1u);
    // A photo in a Chinese folder, with the Chinese Windows code page.
    const fs::path chineseFolder = files.path() / "门店照片";
    fs::create_directories(chineseFolder);
    fs::copy_file(photo, chineseFolder / "门头.png");
    // This setting is shared by the whole process. It is set back below, after the pool is gone,
    // because the registration task may still need it for the photo's path.
    ASSERT_TRUE(ardenix::SetAnsiCodePage(936));
    ShowPanel([&](CUITestDriver& d) {
        FillValidFields(d);
        d.SelectComboItem(L"LoginRegUserCountry", 1);
        d.AnswerNextFileDialog(Utf8ToUnicode((chineseFolder / "门头.png").string()));
        d.Click(L"LoginRegUserAddPictureBtn");
        d.Click(L"LoginRegVerificationCodeSendBtn");
        const std::string code = service.VerificationCodeSentTo(kEmail);
        ASSERT_FALSE(code.empty());
        Fill(d, L"LoginRegVerificationCode", Utf8ToUnicode(code));
        // Three ticks, so the picture shows the countdown at 57s together with all fields filled.
        d.AdvanceClock(3000);
        d.PumpUntilIdle();
        EXPECT_TRUE(d.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/registration-panel.png"));
        // The report is empty when the painted panel has no layout faults; otherwise its text
        // becomes the failure message.
        const std::string faults = PaintedLayoutReport(*d.Manager());
        EXPECT_TRUE(faults.empty()) << faults;

        d.Click(L"LoginRegUserSubmitBtn");
        // The answer comes from a pool task, so the window has to be pumped until it has switched
        // panels. The checks below are meaningless before that.
        ASSERT_TRUE(d.PumpUntil([&] { return d.IsSelected(L"LoginRegist"); }));
        EXPECT_EQ(d.FindAs<CTabLayoutUI>(L"LoginSwitch")->GetCurSel(), 1);
        EXPECT_TRUE(d.IsVisible(L"Mode1LoginUser"));
        EXPECT_EQ(d.Text(L"Mode1LoginMess").str(), L"");
        EXPECT_FALSE(d.IsVisible(L"Mode1LoginMessGif"));
        // The confirmation stays on the registration panel's line; the login panel's own message
        // is empty and its animation hidden.
        EXPECT_EQ(Message(d), L"注册成功，请等待审核");
        EXPECT_EQ(d.Text(L"LoginRegUserAccount").str(), L"newshop");  // the fields keep their texts
    });
    pool.reset();
    ardenix::SetAnsiCodePage(CP_UTF8);
    const Json::Value registrations = service.Collection("registrations");
    ASSERT_GT(registrations.size(), 0u);
    const Json::Value& sent = registrations[registrations.size() - 1];
    EXPECT_EQ(sent["account"].asString(), "newshop");
    // The service's "name" is the shop name, not the person's name typed into LoginRegUserName.
    EXPECT_EQ(sent["name"].asString(), "膜法汽车");
    EXPECT_EQ(sent["contactNumber"].asString(), kEmail);
    EXPECT_EQ(sent["country"].asString(), UnicodeToUtf8(regions[1].name));
    // No city was picked after the country changed, so the one shown by default, the first of the
    // list, is what gets sent.
    EXPECT_EQ(sent["city"].asString(), UnicodeToUtf8(regions[1].provinces.front()));
    EXPECT_EQ(service.StoredFile(sent["picture"].asString()).value_or(""), ReadAll(photo));
    EXPECT_EQ(service.RequestsTo(kRegisterPath).size(), 1u);
}

TEST_F(RegistrationPanelTest, ARefusedRegistrationShowsTheReasonAndStaysOnThePanel) {
    ShowPanel([&](CUITestDriver& d) {
        FillValidFields(d);
        d.Click(L"LoginRegVerificationCodeSendBtn");
        // Seven characters, while the service's codes have six, so it cannot match the one just
        // sent by chance.
        Fill(d, L"LoginRegVerificationCode", L"000000x");
        d.Click(L"LoginRegUserSubmitBtn");
        // The message from sending the code is still standing, so waiting for a text that is
        // merely not empty would end at once, before the answer.
        ASSERT_TRUE(d.PumpUntil([&] { return !Message(d).empty() && Message(d) != L"验证码已发送"; }));
        EXPECT_EQ(Message(d), L"验证码错误");
        // LoginLogin is the registration panel's option, so the user is still there and can
        // correct the code.
        EXPECT_TRUE(d.IsSelected(L"LoginLogin"));
        EXPECT_TRUE(d.IsVisible(L"LoginRegUserSubmitBtn"));
    });
    pool.reset();
    // The request did go out once, and the service kept nothing of it.
    EXPECT_EQ(service.RequestsTo(kRegisterPath).size(), 1u);
    EXPECT_EQ(service.Collection("registrations").size(), 0u);
}

TEST_F(RegistrationPanelTest, ARegistrationWithoutAnAnswerSaysSoAndStaysOnThePanel) {
    // Set for the registration path alone, so the code can still be requested normally below.
    service.FailNext(kRegisterPath, AnswerFault::Hangup);
    ShowPanel([&](CUITestDriver& d) {
        FillValidFields(d);
        d.Click(L"LoginRegVerificationCodeSendBtn");
        Fill(d, L"LoginRegVerificationCode", Utf8ToUnicode(service.VerificationCodeSentTo(kEmail)));
        d.Click(L"LoginRegUserSubmitBtn");
        ASSERT_TRUE(d.PumpUntil([&] { return !Message(d).empty() && Message(d) != L"验证码已发送"; }));
        // With no answer there is no reason to quote, so the language pack's general error text is
        // shown.
        EXPECT_EQ(Message(d), GetLanguageText(L"MainWndDesignUnknowError"));
        EXPECT_TRUE(d.IsSelected(L"LoginLogin"));
        EXPECT_TRUE(d.IsVisible(L"LoginRegUserSubmitBtn"));
    });
    pool.reset();
    EXPECT_EQ(service.RequestsTo(kRegisterPath).size(), 1u);
    EXPECT_EQ(service.Collection("registrations").size(), 0u);
}

TEST_F(RegistrationPanelTest, ASecondSubmissionWhileTheFirstRunsQueuesNothing) {
    // Leaves the first registration without an answer, so its task is still running at the second
    // click.
    service.FailNext(kRegisterPath, AnswerFault::Stall);
    ShowPanel([&](CUITestDriver& d) {
        FillValidFields(d);
        d.Click(L"LoginRegVerificationCodeSendBtn");
        Fill(d, L"LoginRegVerificationCode", Utf8ToUnicode(service.VerificationCodeSentTo(kEmail)));
        d.Click(L"LoginRegUserSubmitBtn");
        // Waits until the first request has arrived. A second click made earlier would not prove
        // that a running task is what blocks it.
        ASSERT_TRUE(d.PumpUntil([&] { return service.RequestsTo(kRegisterPath).size() == 1; }));
        d.Click(L"LoginRegUserSubmitBtn");
        // The condition is never true, so this pumps for the full 200 ms and gives a wrongly
        // queued second request time to arrive.
        d.PumpUntil([] { return false; }, 200ms);
        EXPECT_EQ(service.RequestsTo(kRegisterPath).size(), 1u);
        EXPECT_TRUE(d.IsSelected(L"LoginLogin"));
    });
    // The stalled answer now fails; the task finds its window gone and touches nothing.
    service.Stop();
    // Comes after the service has stopped, so the task is no longer held by the stalled answer
    // when the pool is taken down.
    pool.reset();
    // Still one after the task has ended: the failed answer did not lead to another attempt.
    EXPECT_EQ(service.RequestsTo(kRegisterPath).size(), 1u);
}

}  // namespace
