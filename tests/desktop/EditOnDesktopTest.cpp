// The program's text fields edited as a Windows user's hands edit them, on a virtual X server
// with real X events (xdotool): a caret placed by a click, words selected by a double click,
// the X clipboard between fields, Chinese text through the input path. Verdicts are what the
// fields held: the sign-in the test service received, the settings the program wrote at exit.
// Points are the layouts' at 96 DPI; a caret's place is measured in the layout's font.
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "foundation/cipher/CBm53AES.h"
#include "foundation/settings/AppSettings.h"
#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UIRasterCanvas.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/desktop/XClipboard.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WebTestService.h"

// A namespace of its own: the unity build puts this file beside the other desktop tests.
namespace edit_on_desktop {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int kScreenWidth = 1440, kScreenHeight = 900;
constexpr milliseconds kWindowTime{20000};
constexpr milliseconds kStepTime{8000};

const std::string kLoginTitle = "\xE7\x99\xBB\xE5\xBD\x95";                         // 登录
const std::string kMainTitle = "\xE6\x95\xB0\xE6\x8D\xAE\xE4\xB8\xAD\xE5\xBF\x83";  // 数据中心
const std::string kShopManager = "\xE5\xBA\x97\xE9\x95\xBF";                        // 店长

// The login window's fields: 400 wide, centred at x 640, text padding 12; font 14 of the layout.
constexpr int kLoginTextLeft = 440 + 12, kLoginUserY = 194, kLoginPasswordY = 262;
// The film-size dialog's own-size field: from x 131 (border, inset 30, option 90, padding 10),
// text padding 4, at y 123; font 14.
constexpr int kFilmTextLeft = 131 + 4, kFilmFieldY = 123;

// The width of a text as the layouts' font 14 ("微软雅黑") draws it.
int TextWidth(const std::wstring& text) {
    static CPaintManagerUI* measuring = [] {
        auto* manager = new CPaintManagerUI;  // kept for the test program's life
        manager->AddFont(0, L"微软雅黑", 14, false, false, false, true);
        return manager;
    }();
    return CRasterCanvas::MeasureTextWidth(measuring, text.c_str(), 0);
}

class EditOnDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!desktop.StartServer(kScreenWidth, kScreenHeight))
            GTEST_SKIP() << "no Xvfb";
        fs::create_directories(install());
        fs::copy_file(ARDENIX_PROGRAM, install() / "ArdenixDudOD.exe");
        fs::copy_file(ARDENIX_UPDATER_STAND_IN, install() / "ArdenixDudODUpdate.exe");
        service.WithdrawUpdates();
        ASSERT_TRUE(service.Start());
        fs::create_directories(folder.path() / "registry");
        fs::create_directories(folder.path() / "runtime");
        ASSERT_TRUE(desktop.StartProgram(install() / "ArdenixDudOD.exe",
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

    fs::path install() const { return folder.path() / "Programs" / "Film"; }
    fs::path errorsFile() const { return folder.path() / "stderr.txt"; }
    void ClickIn(const ShownWindow& w, int x, int y) { desktop.Click(w.rect.left + x, w.rect.top + y); }
    void DoubleClickIn(const ShownWindow& w, int x, int y) { desktop.DoubleClick(w.rect.left + x, w.rect.top + y); }
    int CountTitled(const std::string& title) {
        int count = 0;
        for (const ShownWindow& w : desktop.Windows())
            count += w.title == title;
        return count;
    }
    void Settle(int ms = 300) {
        desktop.WaitUntil([] { return false; }, milliseconds(ms));
    }
    // Types into a field after a click on it, again until the field shows it (a window that has
    // just shown may not take the keyboard yet); the field must be empty before.
    void TypeIntoEmptyField(const ShownWindow& window, int x, int y, const std::string& text, const RECT& field) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            ClickIn(window, x, y);
            Settle(150);
            const TWindowImage before = desktop.Shot(window.rect);
            desktop.Type(text);
            if (desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(window.rect), before, field) > 20; },
                                  std::chrono::seconds(3)))
                return;
            desktop.Key("ctrl+a BackSpace");
        }
    }
    // The user names and passwords of the sign-ins the service received, in order.
    std::vector<std::pair<std::string, std::string>> SignIns() const {
        std::vector<std::pair<std::string, std::string>> found;
        for (const RecordedRequest& request : service.Requests()) {
            if (request.path.find("/login.json") == std::string::npos)
                continue;
            std::string plain;
            AesDecryptUserData(request.body, plain);
            Json::Value body;
            Json::CharReaderBuilder builder;
            std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
            if (reader->parse(plain.data(), plain.data() + plain.size(), &body, nullptr) && body.isObject())
                found.emplace_back(body["username"].asString(), body["password"].asString());
        }
        return found;
    }

    TestFolder folder;
    WebTestService service;
    DesktopSession desktop;
};

TEST_F(EditOnDesktop, ANameMendedInTheMiddleAndAPasswordPastedFromTheNameFieldSignIn) {
    ShownWindow login;
    ASSERT_TRUE(desktop.WaitForWindow(kLoginTitle, login, kWindowTime));
    const RECT userField{440, kLoginUserY - 18, 840, kLoginUserY + 18};
    TypeIntoEmptyField(login, 640, kLoginUserY, "dmo", userField);
    // The missing "e" typed where a click between "d" and "m" put the caret.
    ClickIn(login, kLoginTextLeft + TextWidth(L"d"), kLoginUserY);
    desktop.Type("e");
    // The whole name copied to the X clipboard, where any program reads it.
    desktop.Key("ctrl+a");
    desktop.Key("ctrl+c");
    std::optional<std::string> copied;
    EXPECT_TRUE(desktop.WaitUntil([&] { return (copied = ReadXClipboard()) && *copied == "demo"; }, kStepTime))
        << "the clipboard holds " << copied.value_or("nothing");
    // Pasted into the password field and finished there.
    ClickIn(login, 640, kLoginPasswordY);
    desktop.Key("ctrl+v");
    desktop.Type("-pass-1");
    // A password field gives nothing to the clipboard.
    desktop.Key("ctrl+a");
    desktop.Key("ctrl+c");
    desktop.Key("ctrl+x");
    Settle();
    EXPECT_EQ(ReadXClipboard().value_or(""), "demo");
    desktop.Key("End");
    desktop.Shot(login.rect, "desktop-edit-login.png");
    ClickIn(login, 640, 382);
    ShownWindow main;
    EXPECT_TRUE(desktop.WaitForWindow(kMainTitle, main, kWindowTime)) << "no main window after the sign-in";
    const auto signIns = SignIns();
    ASSERT_FALSE(signIns.empty());
    EXPECT_EQ(signIns.back().first, "demo");
    EXPECT_EQ(signIns.back().second, "demo-pass-1");
}

TEST_F(EditOnDesktop, APasswordOfferedByAnotherProgramIsPastedIntoThePasswordField) {
    ShownWindow login;
    ASSERT_TRUE(desktop.WaitForWindow(kLoginTitle, login, kWindowTime));
    const RECT userField{440, kLoginUserY - 18, 840, kLoginUserY + 18};
    TypeIntoEmptyField(login, 640, kLoginUserY, "demo", userField);
    XClipboardOffer offer("demo-pass-1");  // as a password manager copies it
    ASSERT_TRUE(offer.Holding());
    ClickIn(login, 640, kLoginPasswordY);
    desktop.Key("ctrl+v");
    ClickIn(login, 640, 382);
    ShownWindow main;
    EXPECT_TRUE(desktop.WaitForWindow(kMainTitle, main, kWindowTime)) << "no main window after the sign-in";
    const auto signIns = SignIns();
    ASSERT_FALSE(signIns.empty());
    EXPECT_EQ(signIns.back().second, "demo-pass-1");
}

TEST_F(EditOnDesktop, AChineseNameTypedThenReplacedByADoubleClickOnIt) {
    ShownWindow login;
    ASSERT_TRUE(desktop.WaitForWindow(kLoginTitle, login, kWindowTime));
    const RECT userField{440, kLoginUserY - 18, 840, kLoginUserY + 18};
    // Chinese comes as the text input of the desktop (xdotool types it as an input method
    // hands it over: UTF-8 text, no key codes of its own).
    TypeIntoEmptyField(login, 640, kLoginUserY, kShopManager, userField);
    ClickIn(login, 640, kLoginPasswordY);
    desktop.Type("demo-pass-1");
    ClickIn(login, 640, 382);
    ASSERT_TRUE(desktop.WaitUntil([&] { return !SignIns().empty(); }, kStepTime)) << "no sign-in sent";
    EXPECT_EQ(SignIns().front().first, kShopManager);
    Settle();
    EXPECT_EQ(CountTitled(kMainTitle), 0) << "an unknown user signed in";
    // The unknown name double-clicked and typed over; the password kept.
    DoubleClickIn(login, kLoginTextLeft + TextWidth(L"店") / 2, kLoginUserY);
    desktop.Type("demo");
    ClickIn(login, 640, 382);
    ShownWindow main;
    EXPECT_TRUE(desktop.WaitForWindow(kMainTitle, main, kWindowTime)) << "no main window after the second sign-in";
    const auto signIns = SignIns();
    ASSERT_GE(signIns.size(), 2u);
    EXPECT_EQ(signIns.back().first, "demo");
    EXPECT_EQ(signIns.back().second, "demo-pass-1");
}

TEST_F(EditOnDesktop, AFilmWidthOf1520Made1250ByAClickAndKeysAndItsLengthReplacedByADoubleClick) {
    ShownWindow login;
    ASSERT_TRUE(desktop.WaitForWindow(kLoginTitle, login, kWindowTime));
    const RECT userField{440, kLoginUserY - 18, 840, kLoginUserY + 18};
    TypeIntoEmptyField(login, 640, kLoginUserY, "demo", userField);
    ClickIn(login, 640, kLoginPasswordY);
    desktop.Type("demo-pass-1");
    ClickIn(login, 640, 382);
    ShownWindow main;
    ASSERT_TRUE(desktop.WaitForWindow(kMainTitle, main, kWindowTime)) << "no main window after the sign-in";
    ClickIn(main, 120, 185);  // the design page
    ASSERT_TRUE(desktop.WaitUntil(
        [&] {
            return PixelsOfColour(desktop.Shot(main.rect), RECT{280, 400, 1200, 480}, 0xD7D7D7, 6) > 10000;
        },
        kWindowTime))
        << "the design canvas does not show the film";

    // Opens the film-size dialog (Ctrl+F on the canvas) and waits for its own-size field.
    const auto openFilmSize = [&](ShownWindow& dialog) {
        ClickIn(main, 1000, 300);
        desktop.Key("ctrl+f");
        if (!desktop.WaitForWindow("DesignFilmSettingWnd", dialog, kStepTime))
            return false;
        Settle();
        return true;
    };
    const auto pressOk = [&](const ShownWindow& dialog) {
        ClickIn(dialog, 223, 219);
        return desktop.WaitUntil([&] { return CountTitled("DesignFilmSettingWnd") == 0; }, kStepTime);
    };
    ShownWindow filmSize;
    ASSERT_TRUE(openFilmSize(filmSize)) << "no film-size dialog";
    ClickIn(filmSize, 60, kFilmFieldY);  // the own size
    Settle();
    ClickIn(filmSize, 227, kFilmFieldY);
    Settle();
    desktop.Type("1520*3000");
    ASSERT_TRUE(pressOk(filmSize)) << "1520*3000 not taken";

    // 1520 to 1250: a click between "15" and "20", then Backspace, Right and 5.
    ASSERT_TRUE(openFilmSize(filmSize)) << "no film-size dialog the second time";
    ClickIn(filmSize, kFilmTextLeft + TextWidth(L"15"), kFilmFieldY);
    desktop.Key("BackSpace");
    desktop.Key("Right");
    desktop.Type("5");
    Settle();
    desktop.Shot(filmSize.rect, "desktop-edit-film-width.png");
    ASSERT_TRUE(pressOk(filmSize)) << "1250*3000 not taken";

    // The length: a double click on 3000 selects it, 2500 typed over it.
    ASSERT_TRUE(openFilmSize(filmSize)) << "no film-size dialog the third time";
    DoubleClickIn(filmSize, kFilmTextLeft + TextWidth(L"1250*30"), kFilmFieldY);
    Settle();
    desktop.Shot(filmSize.rect, "desktop-edit-film-length-selected.png");
    desktop.Type("2500");
    Settle();
    desktop.Shot(filmSize.rect, "desktop-edit-film-length.png");
    ASSERT_TRUE(pressOk(filmSize)) << "1250*2500 not taken";

    ClickIn(main, 1260, 45);  // close
    EXPECT_EQ(desktop.WaitForExit(kWindowTime), 0);
    AppSettings written;
    written.LoadFile((install() / "ArdenixDudOD.exe.Ini").string());
    EXPECT_EQ(written.GetFilmSizeText(), "1250*2500");
}

}  // namespace edit_on_desktop
