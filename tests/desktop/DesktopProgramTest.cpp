/*
 * Takes a test of the shipped program from an empty folder to its signed-in main window.
 * StartDesktop has to come first, since it brings up the X server, the install folder and the
 * service; StartProgram then launches the copy with variables that point at them. The later steps
 * work through the one desktop session: they click or type, then poll window lists or pictures
 * until something shows or time runs out.
 */
#include "tests/desktop/DesktopProgramTest.h"

#include <fstream>
#include <iostream>
#include <iterator>

namespace fs = std::filesystem;

// GTEST_SKIP and ASSERT_TRUE return from this method only. Called from SetUp, they keep gtest from
// running the test body; a caller in the body itself has to check before it goes on.
void DesktopProgramTest::StartDesktop(int screenWidth, int screenHeight) {
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
    if (!desktop.StartServer(screenWidth, screenHeight))
        GTEST_SKIP() << "no Xvfb";
    fs::create_directories(install());
    fs::copy_file(ARDENIX_PROGRAM, install() / "ArdenixDudOD.exe");
    fs::copy_file(ARDENIX_UPDATER_STAND_IN, install() / "ArdenixDudODUpdate.exe");
    service.WithdrawUpdates();  // the update's road is the program roads'
    ASSERT_TRUE(service.Start());
    fs::create_directories(folder.path() / "registry");
    fs::create_directories(folder.path() / "runtime");
}

bool DesktopProgramTest::StartProgram(const std::vector<std::string>& environment) {
    // A desktop session's runtime folder of its own: the nesting engine's one-a-user marker lies
    // there, so a nest of another test on this machine (the same user) is not taken for this
    // program's engine.
    fs::permissions(folder.path() / "runtime", fs::perms::owner_all);
    std::vector<std::string> all = {"ARDENIX_SERVICE_BASE_URL=" + service.BaseUrl(),
                                    "ARDENIX_REGISTRY_DIR=" + (folder.path() / "registry").string(),
                                    "ARDENIX_RUNTIME_DIR=" + (folder.path() / "runtime").string(),
                                    "XDG_RUNTIME_DIR=" + (folder.path() / "runtime").string()};
    // Added last, because a later text of the same name wins in DesktopSession::StartProgram: a
    // test can replace one of the four above.
    all.insert(all.end(), environment.begin(), environment.end());
    return desktop.StartProgram(install() / "ArdenixDudOD.exe", all, folder.path(), errorsFile());
}

// The program may still run here. It ends in the destructor of desktop, which is declared last and
// so goes before service and folder.
void DesktopProgramTest::TearDown() {
    if (HasFailure()) {
        std::cerr << "program's standard error:\n" << Errors() << "the service's log:\n";
        for (const std::string& line : service.LogLines())
            std::cerr << line << "\n";
    }
    service.Stop();
}

std::string DesktopProgramTest::Errors() const {
    std::ifstream in(errorsFile());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool DesktopProgramTest::Requested(const std::string& path) const {
    for (const RecordedRequest& request : service.Requests())
        if (request.path.find(path) != std::string::npos)
            return true;
    return false;
}

int DesktopProgramTest::CountTitled(const std::string& title) {
    int count = 0;
    for (const ShownWindow& w : desktop.Windows())
        count += w.title == title;
    return count;
}

bool DesktopProgramTest::NewUntitledWindow(const std::vector<ShownWindow>& before, ShownWindow& found) {
    for (const ShownWindow& w : desktop.Windows()) {
        bool known = false;
        for (const ShownWindow& b : before)
            known = known || b.id == w.id;
        // Both sides must exceed 10 pixels, so a 10 by 300 window is passed over.
        if (!known && w.title.empty() && WidthOf(w.rect) > 10 && HeightOf(w.rect) > 10) {
            found = w;
            return true;
        }
    }
    return false;
}

void DesktopProgramTest::TypeIntoField(const ShownWindow& window, int x, int y, const std::string& text,
                                       int halfWidth) {
    // In window coordinates, as the picture from Shot(window.rect) is: x 640 with halfWidth 196
    // gives 444 to 836, 4 pixels inside each end of a 400 wide edit.
    const RECT field{x - halfWidth, y - 18, x + halfWidth, y + 18};
    for (int attempt = 0; attempt < 4; ++attempt) {
        ClickIn(window, x, y);
        for (std::size_t erased = 0; erased < 24; erased += 8)
            desktop.Key("BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace");
        Settle(150);
        // Taken after the erasing, so that old text going away does not count as the change.
        const TWindowImage before = desktop.Shot(window.rect);
        desktop.Type(text);
        if (WaitForChange(window, before, field, 20, std::chrono::seconds(3)))
            return;
    }
}

bool DesktopProgramTest::SignInToMainWindow(const std::string& user, const std::string& password, ShownWindow& main) {
    const std::string loginTitle = "\xE7\x99\xBB\xE5\xBD\x95";                         // 登录
    const std::string mainTitle = "\xE6\x95\xB0\xE6\x8D\xAE\xE4\xB8\xAD\xE5\xBF\x83";  // 数据中心
    const RECT screen{0, 0, screenWidth_, screenHeight_};
    ShownWindow login;
    if (!desktop.WaitForWindow(loginTitle, login, kWindowTime)) {
        desktop.Shot(screen, "desktop-no-login.png");
        return false;
    }
    TypeIntoField(login, 640, 194, user, 196);  // a login edit is 400 wide
    TypeIntoField(login, 640, 262, password, 196);
    ClickIn(login, 640, 382);
    if (!desktop.WaitForWindow(mainTitle, main, kWindowTime)) {
        desktop.Shot(screen, "desktop-no-main-window.png");
        return false;
    }
    // The window is mapped before it is centred: its place counts once it has settled.
    return desktop.WaitUntil(
        [&] {
            // On a 1440 wide screen a 1280 wide window has settled at left 80. WaitForWindow alone
            // could accept two polls that both came before the centring.
            return desktop.WaitForWindow(mainTitle, main, kStepTime) &&
                   main.rect.left == (screenWidth_ - WidthOf(main.rect)) / 2;
        },
        kStepTime);
}

// The condition never holds, so this sleeps for the whole time, but WaitUntil cuts it short once
// the program has ended.
void DesktopProgramTest::Settle(int ms) {
    desktop.WaitUntil([] { return false; }, std::chrono::milliseconds(ms));
}

bool DesktopProgramTest::WaitForColour(const ShownWindow& window, const RECT& within, std::uint32_t rgb, int tolerance,
                                       int atLeast, std::chrono::milliseconds timeout) {
    return desktop.WaitUntil(
        [&] { return PixelsOfColour(desktop.Shot(window.rect), within, rgb, tolerance) > atLeast; }, timeout);
}

bool DesktopProgramTest::WaitForChange(const ShownWindow& window, const TWindowImage& before, const RECT& within,
                                       int atLeast, std::chrono::milliseconds timeout) {
    // DifferingPixels gives -1 for pictures of different sizes, which reads as no change here.
    return desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(window.rect), before, within) > atLeast; },
                             timeout);
}
