// The registration panel of the shipped program's login window as a person uses it on a
// Linux desktop: real windows on a virtual X server, the mouse and the keyboard through
// xdotool, the country from the combo's real drop list, the code the test service mailed, and
// the result judged from the X server's pictures and the service's records.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/desktop/DesktopSession.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WebTestService.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int kPanelScreenWidth = 1280, kPanelScreenHeight = 800;
constexpr milliseconds kPanelWindowTime{20000};
constexpr milliseconds kPanelStepTime{8000};
const std::string kPanelLoginTitle = "\xE7\x99\xBB\xE5\xBD\x95";  // 登录
constexpr const char* kEmail = "desk_shop@example.com";
// The login panel's button, where the registration panel has its code row.
constexpr std::uint32_t kButtonBlue = 0x2060C8;
const RECT kSignInButton{600, 372, 680, 394};

class RegistrationOnDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!desktop.StartServer(kPanelScreenWidth, kPanelScreenHeight))
            GTEST_SKIP() << "no Xvfb";
        const fs::path install = folder.path() / "Programs" / "Film";
        fs::create_directories(install);
        fs::copy_file(ARDENIX_PROGRAM, install / "ArdenixDudOD.exe");
        fs::copy_file(ARDENIX_UPDATER_STAND_IN, install / "ArdenixDudODUpdate.exe");
        service.WithdrawUpdates();  // the update's road is the program roads'
        ASSERT_TRUE(service.Start());
        for (const char* sub : {"registry", "runtime"})
            fs::create_directories(folder.path() / sub);
        ASSERT_TRUE(desktop.StartProgram(install / "ArdenixDudOD.exe",
                                         {"ARDENIX_SERVICE_BASE_URL=" + service.BaseUrl(),
                                          "ARDENIX_REGISTRY_DIR=" + (folder.path() / "registry").string(),
                                          "ARDENIX_RUNTIME_DIR=" + (folder.path() / "runtime").string()},
                                         folder.path(), errorsFile()));
    }
    void TearDown() override {
        if (HasFailure()) {
            std::ifstream in(errorsFile());
            std::cerr << "program's standard error:\n" << std::string(std::istreambuf_iterator<char>(in), {});
        }
        service.Stop();
    }

    fs::path errorsFile() const { return folder.path() / "stderr.txt"; }
    void ClickIn(const ShownWindow& w, int x, int y) { desktop.Click(w.rect.left + x, w.rect.top + y); }
    void TypeIn(const ShownWindow& w, int x, int y, const std::string& text) {
        ClickIn(w, x, y);
        desktop.Type(text);
    }
    // A mapped window without a title (the drop list) that was not up before.
    bool NewUntitledWindow(const std::vector<ShownWindow>& before, ShownWindow& found) {
        for (const ShownWindow& w : desktop.Windows()) {
            const bool known =
                std::any_of(before.begin(), before.end(), [&](const ShownWindow& b) { return b.id == w.id; });
            if (!known && w.title.empty() && w.rect.right - w.rect.left > 10 && w.rect.bottom - w.rect.top > 10) {
                found = w;
                return true;
            }
        }
        return false;
    }

    TestFolder folder;
    WebTestService service;
    DesktopSession desktop;
};

}  // namespace

TEST_F(RegistrationOnDesktop, ANewShopFillsThePanelChoosesACountrySendsTheCodeAndRegisters) {
    ShownWindow login;
    ASSERT_TRUE(desktop.WaitForWindow(kPanelLoginTitle, login, kPanelWindowTime));
    ASSERT_TRUE(desktop.WaitUntil(
        [&] { return PixelsOfColour(desktop.Shot(login.rect), kSignInButton, kButtonBlue, 8) > 1000; },
        kPanelStepTime));
    ClickIn(login, 605, 108);  // the registration tab
    ASSERT_TRUE(desktop.WaitUntil(
        [&] { return PixelsOfColour(desktop.Shot(login.rect), kSignInButton, kButtonBlue, 8) == 0; }, kPanelStepTime))
        << "the registration panel does not open";

    TypeIn(login, 640, 160, "deskshop");
    TypeIn(login, 640, 206, "Desk Film Shop");
    TypeIn(login, 640, 298, "Zhao");
    TypeIn(login, 640, 344, kEmail);

    // The country from the combo's drop list: its second row.
    const std::vector<ShownWindow> before = desktop.Windows();
    ClickIn(login, 537, 252);
    ShownWindow drop;
    ASSERT_TRUE(desktop.WaitUntil([&] { return NewUntitledWindow(before, drop); }, kPanelStepTime))
        << "no country list";
    const TWindowImage beforeCountry = desktop.Shot(login.rect);
    ClickIn(drop, 20, 23 + 11);
    EXPECT_TRUE(desktop.WaitUntil([&] { return !NewUntitledWindow(before, drop); }, kPanelStepTime));
    EXPECT_TRUE(desktop.WaitUntil(
        [&] {
            return DifferingPixels(desktop.Shot(login.rect), beforeCountry, RECT{646, 236, 838, 268}) > 20;
        },
        kPanelStepTime))
        << "the city selector does not follow the country";

    // The code: sent on the click, the button counting down, typed from the mail.
    const TWindowImage beforeSend = desktop.Shot(login.rect);
    ClickIn(login, 780, 390);
    ASSERT_TRUE(desktop.WaitUntil([&] { return !service.VerificationCodeSentTo(kEmail).empty(); }, kPanelStepTime))
        << "no code was sent";
    EXPECT_TRUE(desktop.WaitUntil(
        [&] {
            return DifferingPixels(desktop.Shot(login.rect), beforeSend, RECT{722, 374, 838, 406}) > 20;
        },
        kPanelStepTime))
        << "the send-code button does not count down";
    TypeIn(login, 574, 390, service.VerificationCodeSentTo(kEmail));
    desktop.Shot(login.rect, "desktop-registration.png");

    ClickIn(login, 640, 516);
    ASSERT_TRUE(desktop.WaitUntil([&] { return service.Collection("registrations").size() == 1; }, kPanelStepTime))
        << "the registration does not reach the service";
    EXPECT_TRUE(desktop.WaitUntil(
        [&] { return PixelsOfColour(desktop.Shot(login.rect), kSignInButton, kButtonBlue, 8) > 1000; }, kPanelStepTime))
        << "the window does not go back to the sign-in panel";
    const Json::Value shop = service.Collection("registrations")[0];
    EXPECT_EQ(shop["account"].asString(), "deskshop");
    EXPECT_EQ(shop["name"].asString(), "Desk Film Shop");
    EXPECT_EQ(shop["contactNumber"].asString(), kEmail);
    EXPECT_EQ(shop["country"].asString(), "阿尔巴尼亚");  // the second country of the shipped list
    EXPECT_EQ(shop["city"].asString(), "培拉特区");       // its first city

    ClickIn(login, 862, 22);  // the close button
    EXPECT_EQ(desktop.WaitForExit(kPanelWindowTime), 0);
}
