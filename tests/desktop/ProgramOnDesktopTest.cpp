// The shipped program as a person meets it on a Linux desktop: started in a fresh install
// folder against the test service, on a virtual X server of a size other than the headless
// screen's, driven only with xdotool and judged from outside (the X server's pictures, which
// windows are mapped where, the service's request log). Points are taken from the layouts at
// 96 DPI, relative to the window they lie in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/settings/AppSettings.h"
#include "platform/ui/UITestDriver.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/support/ArchivePieces.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WebTestService.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int kScreenWidth = 1440, kScreenHeight = 900;
// How long a wait may last for what will come: safety nets that a passing run never reaches,
// on a loaded machine too.
constexpr milliseconds kWindowTime{120000};  // a start, a sign-in, a download
constexpr milliseconds kStepTime{60000};
// How long a round waits for what its click brings before it is played again (a loaded
// machine may take the click before the page takes it).
constexpr milliseconds kRetryTime{8000};

const std::string kLoginTitle = "\xE7\x99\xBB\xE5\xBD\x95";                         // 登录
const std::string kMainTitle = "\xE6\x95\xB0\xE6\x8D\xAE\xE4\xB8\xAD\xE5\xBF\x83";  // 数据中心
const std::string kPromptTitle = "\xE6\x8F\x90\xE7\xA4\xBA";                        // 提示
const std::string kBrandPickerTitle = "searchwnd";

// The design canvas's colours: the rectangle's red outline, the film's light grey.
constexpr std::uint32_t kOutlineRed = 0xE02020;
// The nesting dialog's pieces in its preview, and its start button while it is the stop button.
constexpr std::uint32_t kPieceBlue = 0x729CD2, kStopRed = 0xE64C51;

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}
RECT Offset(const RECT& r, int x, int y) {
    return RECT{r.left + x, r.top + y, r.right + x, r.bottom + y};
}

class ProgramOnDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!desktop.StartServer(kScreenWidth, kScreenHeight))
            GTEST_SKIP() << "no Xvfb";
        fs::create_directories(install());
        fs::copy_file(ARDENIX_PROGRAM, install() / "ArdenixDudOD.exe");
        fs::copy_file(ARDENIX_UPDATER_STAND_IN, install() / "ArdenixDudODUpdate.exe");
        service.WithdrawUpdates();  // the update's road is the program roads'
        ASSERT_TRUE(service.Start());
        fs::create_directories(folder.path() / "registry");
        fs::create_directories(folder.path() / "runtime");
        ASSERT_TRUE(desktop.StartProgram(install() / "ArdenixDudOD.exe",
                                         {"ARDENIX_SERVICE_BASE_URL=" + service.BaseUrl(),
                                          "ARDENIX_REGISTRY_DIR=" + (folder.path() / "registry").string(),
                                          "ARDENIX_RUNTIME_DIR=" + (folder.path() / "runtime").string(),
                                          // A session of its own: the nesting engine's one-engine
                                          // marker lives there, not beside other runs' engines.
                                          "XDG_RUNTIME_DIR=" + (folder.path() / "runtime").string()},
                                         folder.path(), errorsFile()));
    }
    void TearDown() override {
        if (HasFailure())
            std::cerr << "program's standard error:\n" << Errors();
        service.Stop();
    }

    fs::path install() const { return folder.path() / "Programs" / "Film"; }
    fs::path errorsFile() const { return folder.path() / "stderr.txt"; }
    std::string Errors() const {
        std::ifstream in(errorsFile());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Requested(const std::string& path) const {
        for (const RecordedRequest& request : service.Requests())
            if (request.path.find(path) != std::string::npos)
                return true;
        return false;
    }
    int CountTitled(const std::string& title) {
        int count = 0;
        for (const ShownWindow& w : desktop.Windows())
            count += w.title == title;
        return count;
    }
    // A mapped window without a title (a drop list) that was not up before.
    bool NewUntitledWindow(const std::vector<ShownWindow>& before, ShownWindow& found) {
        for (const ShownWindow& w : desktop.Windows()) {
            const bool known =
                std::any_of(before.begin(), before.end(), [&](const ShownWindow& b) { return b.id == w.id; });
            if (!known && w.title.empty() && Width(w.rect) > 10 && Height(w.rect) > 10) {
                found = w;
                return true;
            }
        }
        return false;
    }
    void ClickIn(const ShownWindow& w, int x, int y) { desktop.Click(w.rect.left + x, w.rect.top + y); }
    // A window that has just shown may not take the keyboard yet: the field (centred at x, y) is
    // clicked, emptied and typed into again until it shows a change.
    void TypeIntoField(const ShownWindow& window, int x, int y, const std::string& text, int halfWidth = 196) {
        const RECT field{x - halfWidth, y - 18, x + halfWidth, y + 18};  // a login edit is 400 wide
        for (int attempt = 0; attempt < 4; ++attempt) {
            ClickIn(window, x, y);
            for (std::size_t erased = 0; erased < 24; erased += 8)
                desktop.Key("BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace");
            Settle(150);
            const TWindowImage before = desktop.Shot(window.rect);
            desktop.Type(text);
            if (desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(window.rect), before, field) > 20; },
                                  kRetryTime))
                return;
        }
    }
    // A user's name and password typed into the login window, then its OK button.
    void SignIn(const ShownWindow& login, const std::string& user, const std::string& password) {
        TypeIntoField(login, 640, 194, user);
        TypeIntoField(login, 640, 262, password);
        ClickIn(login, 640, 382);
    }
    void SignInAsDemo(const ShownWindow& login) { SignIn(login, "demo", "demo-pass-1"); }
    // Signs in through the login window; the main window once it shows, centred on the screen.
    bool SignInToMainWindow(const std::string& user, const std::string& password, ShownWindow& main) {
        ShownWindow login;
        if (!desktop.WaitForWindow(kLoginTitle, login, kWindowTime))
            return false;
        SignIn(login, user, password);
        if (!desktop.WaitForWindow(kMainTitle, main, kWindowTime))
            return false;
        EXPECT_TRUE(desktop.WaitUntil(
            [&] {
                return desktop.WaitForWindow(kMainTitle, main, kStepTime) &&
                       main.rect.left == (kScreenWidth - Width(main.rect)) / 2;
            },
            kStepTime));
        return true;
    }
    // Lets a window that just showed, or an edit that just took the focus, take its input.
    void Settle(int ms = 300) {
        desktop.WaitUntil([] { return false; }, std::chrono::milliseconds(ms));
    }
    // The design tab saved to the cloud under `name` with the save dialog; the project file the
    // service keeps, read back by the independent archive reader.
    ArchivePieces SaveToTheCloud(const ShownWindow& main, const std::string& name) {
        const std::size_t savedBefore = service.Collection("userDraws").size();
        ClickIn(main, 245, 120);
        ShownWindow save;
        ArchivePieces read;
        if (!desktop.WaitForWindow("DesignSaveCustomerFileWnd", save, kStepTime)) {
            read.error = "no save dialog";
            return read;
        }
        TypeIntoField(save, 238, 68, name, 100);
        ClickIn(save, 228, 170);  // save
        if (!desktop.WaitUntil([&] { return CountTitled("DesignSaveCustomerFileWnd") == 0; }, kWindowTime)) {
            read.error = "the save dialog stays open";
            return read;
        }
        const Json::Value saved = service.Collection("userDraws");
        if (saved.size() != savedBefore + 1) {
            read.error = "the service holds no new saved drawing";
            return read;
        }
        const std::string stored = "userdraw-" + saved[saved.size() - 1]["id"].asString() + ".quorla";
        return ReadArchivePieces(folder.path(), stored, service.StoredFile(stored).value_or(""));
    }

    TestFolder folder;
    WebTestService service;
    DesktopSession desktop;
};

}  // namespace

TEST_F(ProgramOnDesktop, SignInPickACarDrawAnswerABoxOpenALibraryDrawingAndNestItWithMouseAndKeys) {
    // Sign in: the login window is centred on this screen, not on a 1920 x 1080 one.
    ShownWindow login;
    ASSERT_TRUE(desktop.WaitForWindow(kLoginTitle, login, kWindowTime));
    EXPECT_EQ(login.rect.left, (kScreenWidth - Width(login.rect)) / 2);
    EXPECT_EQ(login.rect.top, (kScreenHeight - Height(login.rect)) / 2);
    desktop.Shot(login.rect, "desktop-login.png");
    SignInAsDemo(login);
    ShownWindow main;
    ASSERT_TRUE(desktop.WaitForWindow(kMainTitle, main, kWindowTime)) << "no main window after the sign-in";
    EXPECT_TRUE(Requested("/login.json"));
    EXPECT_EQ(CountTitled(kLoginTitle), 0);
    EXPECT_EQ(main.rect.left, (kScreenWidth - Width(main.rect)) / 2);
    desktop.WaitUntil(
        [&] {
            return PixelsOfColour(desktop.Shot(main.rect), RECT{0, 0, 300, 90}, 0xBDE71C, 8) > 0;
        },
        kStepTime);
    desktop.Shot(main.rect, "desktop-main-window.png");

    // The car-film page; the brand picker opens under its combo, closes on a choice and
    // leaves the keyboard with the main window, where the search box takes the typing.
    ClickIn(main, 120, 145);
    EXPECT_TRUE(desktop.WaitUntil(
        [&] {
            return PixelsOfColour(desktop.Shot(main.rect), RECT{236, 146, 356, 174}, 0x454545, 24) > 1000;
        },
        kStepTime));
    desktop.Shot(main.rect, "desktop-car-film.png");
    ClickIn(main, 295, 160);
    ShownWindow picker;
    ASSERT_TRUE(desktop.WaitForWindow(kBrandPickerTitle, picker, kStepTime));
    EXPECT_EQ(picker.rect.left, main.rect.left + 235);
    EXPECT_EQ(picker.rect.top, main.rect.top + 175);
    const TWindowImage beforeBrand = desktop.Shot(main.rect);
    ClickIn(picker, 75, 53);  // the first brand under "A"
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled(kBrandPickerTitle) == 0; }, kStepTime))
        << "the brand picker stays up after the choice";
    EXPECT_TRUE(desktop.WaitUntil(
        [&] {
            return DifferingPixels(desktop.Shot(main.rect), beforeBrand, RECT{240, 148, 350, 172}) > 20;
        },
        kStepTime))
        << "the brand combo does not show the choice";
    const TWindowImage beforeTyping = desktop.Shot(main.rect);
    ClickIn(main, 1104, 160);
    desktop.Type("X5");  // kept for the search further on
    EXPECT_TRUE(desktop.WaitUntil(
        [&] {
            return DifferingPixels(desktop.Shot(main.rect), beforeTyping, RECT{1006, 148, 1060, 172}) > 20;
        },
        kStepTime))
        << "the typing does not reach the search box";

    // The series and the year from their drop lists: real popups under their combos, a row
    // chosen by a click.
    std::vector<ShownWindow> before = desktop.Windows();
    ClickIn(main, 467, 160);
    ShownWindow drop;
    ASSERT_TRUE(desktop.WaitUntil([&] { return NewUntitledWindow(before, drop); }, kStepTime)) << "no series list";
    EXPECT_EQ(drop.rect.left, main.rect.left + 408);
    EXPECT_EQ(drop.rect.top, main.rect.top + 175);
    const TWindowImage beforeSeries = desktop.Shot(main.rect);
    ClickIn(drop, 12, 50);  // the one series under the placeholder
    EXPECT_TRUE(desktop.WaitUntil([&] { return !NewUntitledWindow(before, drop); }, kStepTime));
    EXPECT_TRUE(desktop.WaitUntil(
        [&] {
            return DifferingPixels(desktop.Shot(main.rect), beforeSeries, RECT{412, 148, 520, 172}) > 20;
        },
        kStepTime));
    before = desktop.Windows();
    ClickIn(main, 630, 160);
    ASSERT_TRUE(desktop.WaitUntil([&] { return NewUntitledWindow(before, drop); }, kStepTime)) << "no year list";
    EXPECT_GT(Height(drop.rect), 100);
    desktop.WaitUntil(
        [&] {
            return PixelsOfColour(desktop.Shot(drop.rect), RECT{0, 0, 200, 40}, 0xFFFFFF) > 1000;
        },
        kStepTime);
    {
        // The picture of the page with its list open.
        TWindowImage page = desktop.Shot(main.rect);
        TWindowImage list = desktop.Shot(drop.rect);
        for (int y = 0; y < list.height; ++y)
            for (int x = 0; x < list.width; ++x) {
                const int px = drop.rect.left - main.rect.left + x, py = drop.rect.top - main.rect.top + y;
                if (px < page.width && py < page.height)
                    page.argb[static_cast<size_t>(py) * page.width + px] =
                        list.argb[static_cast<size_t>(y) * list.width + x];
            }
        EXPECT_TRUE(ardenix::WriteWindowImagePng(page, CUITestDriver::ScreenshotFolder() + "/desktop-drop-list.png"));
    }
    const TWindowImage beforeYear = desktop.Shot(main.rect);
    ClickIn(drop, 20, 116);  // the third year
    EXPECT_TRUE(desktop.WaitUntil([&] { return !NewUntitledWindow(before, drop); }, kStepTime));
    EXPECT_TRUE(desktop.WaitUntil(
        [&] {
            return DifferingPixels(desktop.Shot(main.rect), beforeYear, RECT{584, 148, 676, 172}) > 20;
        },
        kStepTime))
        << "the year combo does not show the choice";

    // The model from its drop list: its drawings load and show as tiles below the selectors.
    before = desktop.Windows();
    ClickIn(main, 802, 160);
    ASSERT_TRUE(desktop.WaitUntil([&] { return NewUntitledWindow(before, drop); }, kStepTime)) << "no model list";
    const TWindowImage beforeModel = desktop.Shot(main.rect);
    ClickIn(drop, 12, 50);  // the first model under the placeholder
    EXPECT_TRUE(desktop.WaitUntil([&] { return !NewUntitledWindow(before, drop); }, kStepTime));
    const RECT modelTile{240, 225, 740, 425};
    EXPECT_TRUE(desktop.WaitUntil(
        [&] { return DifferingPixels(desktop.Shot(main.rect), beforeModel, modelTile) > 5000; }, kWindowTime))
        << "choosing the model shows no tiles";
    desktop.Shot(main.rect, "desktop-model-tiles.png");

    // The design page: a rectangle from two clicks with the rectangle tool, seen on the canvas
    // (a child window), taken back by Ctrl+Z.
    ClickIn(main, 120, 185);
    TWindowImage empty;
    ASSERT_TRUE(desktop.WaitUntil(
        [&] {
            empty = desktop.Shot(main.rect);
            return PixelsOfColour(empty, RECT{280, 400, 1200, 480}, 0xD7D7D7, 6) > 10000;
        },
        kWindowTime))
        << "the design canvas does not show the film";
    desktop.Shot(main.rect, "desktop-design.png");
    const RECT drawn{495, 295, 705, 455};
    ClickIn(main, 205, 334);  // the rectangle tool
    ClickIn(main, 500, 300);
    desktop.MoveTo(main.rect.left + 600, main.rect.top + 380);
    ClickIn(main, 700, 450);
    EXPECT_TRUE(desktop.WaitUntil([&] { return PixelsOfColour(desktop.Shot(main.rect), drawn, kOutlineRed, 40) > 400; },
                                  kStepTime))
        << "no rectangle on the canvas";
    desktop.Shot(main.rect, "desktop-design-rectangle.png");
    desktop.Key("ctrl+z");
    EXPECT_TRUE(desktop.WaitUntil([&] { return PixelsOfColour(desktop.Shot(main.rect), drawn, kOutlineRed, 40) < 20; },
                                  kStepTime))
        << "Ctrl+Z leaves the rectangle";

    // Drawn again, the tool ended with Escape: a click selects the rectangle (its handles
    // show), a drag moves it.
    ClickIn(main, 205, 334);
    ClickIn(main, 500, 300);
    ClickIn(main, 700, 450);
    ASSERT_TRUE(desktop.WaitUntil([&] { return PixelsOfColour(desktop.Shot(main.rect), drawn, kOutlineRed, 40) > 400; },
                                  kStepTime));
    desktop.Key("Escape");
    ClickIn(main, 1100, 560);  // nothing there
    desktop.WaitUntil([] { return false; }, milliseconds(300));
    const TWindowImage unselected = desktop.Shot(main.rect);
    ClickIn(main, 600, 380);
    const RECT handles{480, 280, 720, 470};
    EXPECT_TRUE(desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(main.rect), unselected, handles) > 2000; },
                                  kStepTime))
        << "a click does not select the rectangle";
    desktop.Drag(main.rect.left + 600, main.rect.top + 380, main.rect.left + 800, main.rect.top + 430);
    const RECT oldLeft{480, 280, 640, 470}, newPlace = Offset(drawn, 200, 50);
    EXPECT_TRUE(desktop.WaitUntil(
        [&] {
            const TWindowImage now = desktop.Shot(main.rect);
            return DifferingPixels(now, empty, oldLeft) < 50 && DifferingPixels(now, empty, newPlace) > 10000;
        },
        kStepTime))
        << "the drag does not move the rectangle";
    desktop.Shot(main.rect, "desktop-design-moved.png");
    desktop.Key("ctrl+z");  // the move
    desktop.Key("ctrl+z");  // the rectangle
    EXPECT_TRUE(desktop.WaitUntil(
        [&] {
            return DifferingPixels(desktop.Shot(main.rect), empty, RECT{480, 280, 920, 520}) < 50;
        },
        kStepTime))
        << "undoing the move and the drawing leaves something";

    // Nothing left to take back: the box says so, is modal (a click on the main window neither
    // reaches it nor opens another box) and Return answers it.
    desktop.Key("ctrl+z");
    ShownWindow box;
    ASSERT_TRUE(desktop.WaitForWindow(kPromptTitle, box, kStepTime)) << "no box for nothing to undo";
    const TWindowImage underBox = desktop.Shot(main.rect);
    ClickIn(main, 205, 334);
    ClickIn(main, 120, 145);  // the car-film page, were the click to reach it
    desktop.Key("ctrl+z");
    desktop.WaitUntil([] { return false; }, milliseconds(500));  // what could go wrong has time to
    EXPECT_EQ(CountTitled(kPromptTitle), 1);
    EXPECT_LT(DifferingPixels(desktop.Shot(main.rect), underBox, RECT{180, 90, 1280, 720}), 50);
    desktop.Shot(box.rect, "desktop-message-box.png");
    desktop.Key("Return");
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled(kPromptTitle) == 0; }, kStepTime))
        << "Return does not answer the box";

    // A drawing from the library: the keyword search of the car-film page, the first tile
    // opened with a double click; the service serves its project file and the design canvas
    // shows its pieces in a tab of their own.
    ClickIn(main, 120, 145);
    const RECT firstTile{240, 225, 740, 425};
    TWindowImage tiles;
    ASSERT_TRUE(desktop.WaitUntil(
        [&] {
            tiles = desktop.Shot(main.rect);
            return PixelsOfColour(tiles, RECT{236, 146, 356, 174}, 0x454545, 24) > 1000;
        },
        kStepTime))
        << "the car-film page does not come back";
    ClickIn(main, 1234, 160);  // search
    EXPECT_TRUE(
        desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(main.rect), tiles, firstTile) > 5000; }, kStepTime))
        << "the search does not change the tiles";
    desktop.Shot(main.rect, "desktop-search.png");
    const auto servedDrawing = [&](std::string& path) {
        for (const RecordedRequest& request : service.Requests())
            if (request.path.rfind("/files/", 0) == 0 && request.path.size() > 4 &&
                request.path.compare(request.path.size() - 4, 4, ".pdd") == 0) {
                path = request.path;
                return true;
            }
        return false;
    };
    std::string drawing;
    EXPECT_FALSE(servedDrawing(drawing)) << drawing << " served before any tile was opened";
    desktop.DoubleClick(main.rect.left + 330, main.rect.top + 300);
    ASSERT_TRUE(desktop.WaitUntil([&] { return servedDrawing(drawing); }, kWindowTime))
        << "the double click fetches no drawing";
    EXPECT_NE(drawing.find("bmw-x5"), std::string::npos) << drawing;
    const RECT canvas{240, 250, 1270, 690};
    // The kit's seven pieces come filled in the layout's colour, as the file lays them out.
    TWindowImage opened;
    ASSERT_TRUE(desktop.WaitUntil(
        [&] {
            opened = desktop.Shot(main.rect);
            return PixelsOfColour(opened, canvas, kPieceBlue, 30) > 8000;
        },
        kWindowTime))
        << "the canvas does not show the opened drawing";
    desktop.Shot(main.rect, "desktop-opened.png");
    const int openedBlue = PixelsOfColour(opened, canvas, kPieceBlue, 30);

    // Its pieces, all selected (a click on the canvas first gives it the keyboard), laid out
    // on the film by nxe in the nesting dialog, the run stopped at its first layout and
    // applied to the canvas.
    ClickIn(main, 1100, 560);  // below the film, nothing there
    desktop.Key("ctrl+a");
    EXPECT_TRUE(
        desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(main.rect), opened, canvas) > 500; }, kStepTime))
        << "Ctrl+A shows no selection";
    desktop.Shot(main.rect, "desktop-opened-selected.png");
    ClickIn(main, 1210, 125);  // the nesting command, last of the command bar
    ShownWindow nest;
    ASSERT_TRUE(desktop.WaitForWindow("CarDataNestWnd", nest, kStepTime)) << "no nesting dialog";
    // The run's time: long enough for a first layout on a loaded machine; it is stopped there.
    ClickIn(nest, 726, 292);
    desktop.Key("End BackSpace BackSpace BackSpace BackSpace");
    desktop.Type("600");
    ClickIn(nest, 599, 407);  // start
    const RECT preview{35, 90, 845, 250};
    EXPECT_TRUE(desktop.WaitUntil(
        [&] { return PixelsOfColour(desktop.Shot(nest.rect), preview, kPieceBlue, 30) > 300; }, kWindowTime))
        << "no layout in the nesting preview";
    desktop.Shot(nest.rect, "desktop-nest.png");
    ClickIn(nest, 599, 407);  // stop
    EXPECT_TRUE(desktop.WaitUntil(
        [&] {
            return PixelsOfColour(desktop.Shot(nest.rect), RECT{556, 393, 644, 423}, kStopRed, 30) < 100;
        },
        kStepTime))
        << "the run does not stop";
    ClickIn(nest, 700, 407);  // apply
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled("CarDataNestWnd") == 0; }, kStepTime));
    // The canvas shows the same pieces laid out anew, in the view of the film.
    EXPECT_TRUE(desktop.WaitUntil(
        [&] {
            const TWindowImage now = desktop.Shot(main.rect);
            return DifferingPixels(now, opened, canvas) > 3000 &&
                   PixelsOfColour(now, canvas, kPieceBlue, 30) > openedBlue / 2;
        },
        kStepTime))
        << "the layout is not applied to the canvas";
    desktop.Shot(main.rect, "desktop-nest-applied.png");

    // The program ends by its close button with 0.
    ClickIn(main, 1261, 45);
    const int exitCode = desktop.WaitForExit(kWindowTime);
    if (exitCode != 0)
        desktop.Shot(RECT{0, 0, kScreenWidth, kScreenHeight}, "desktop-not-closed.png");
    EXPECT_EQ(exitCode, 0);
}

namespace {

// Polls the window's picture until more than `atLeast` pixels within the rectangle have the
// colour; the last picture in `shot`.
bool ShotWhenColoured(DesktopSession& desktop, const ShownWindow& window, const RECT& within, std::uint32_t rgb,
                      int tolerance, int atLeast, milliseconds timeout, TWindowImage& shot) {
    return desktop.WaitUntil(
        [&] {
            shot = desktop.Shot(window.rect);
            return PixelsOfColour(shot, within, rgb, tolerance) > atLeast;
        },
        timeout);
}

// A drawing fitted to the design canvas lies inside the rulers (40 pixels on the left, 60 on
// top, the canvas at 230, 190 of the main window) and clear of the canvas's other edges: the
// pieces' blue in the 10 pixel strips along the four edges of what the rulers leave free.
int PieceBlueAtCanvasEdges(const TWindowImage& main) {
    const RECT strips[] = {{270, 250, 280, 690}, {1270, 250, 1280, 690}, {270, 250, 1280, 260}, {270, 680, 1280, 690}};
    int blue = 0;
    for (const RECT& strip : strips)
        blue += PixelsOfColour(main, strip, kPieceBlue, 30);
    return blue;
}

}  // namespace

TEST_F(ProgramOnDesktop, AHistoryDrawingAndASharedDrawingOpenThroughTheirDialogsWithMouseAndKeys) {
    ShownWindow login;
    ASSERT_TRUE(desktop.WaitForWindow(kLoginTitle, login, kWindowTime));
    SignInAsDemo(login);
    ShownWindow main;
    ASSERT_TRUE(desktop.WaitForWindow(kMainTitle, main, kWindowTime)) << "no main window after the sign-in";
    // The window is mapped before it is centred: take its place once it has settled.
    const auto centred = [&] {
        return desktop.WaitForWindow(kMainTitle, main, kStepTime) &&
               main.rect.left == (kScreenWidth - Width(main.rect)) / 2;
    };
    EXPECT_TRUE(desktop.WaitUntil(centred, kStepTime));
    ClickIn(main, 120, 185);  // the design page
    const RECT canvas{240, 250, 1270, 690};
    TWindowImage empty;
    ASSERT_TRUE(ShotWhenColoured(desktop, main, RECT{280, 400, 1200, 480}, 0xD7D7D7, 6, 10000, kWindowTime, empty))
        << "the design canvas does not show the film";

    // The history button opens the history over the main window; a click picks its first row
    // (below the 32 pixel header) and OK opens it into the empty canvas.
    ClickIn(main, 1163, 125);
    ShownWindow history;
    ASSERT_TRUE(desktop.WaitForWindow("DesignHistoryDlg", history, kStepTime)) << "no history dialog";
    EXPECT_EQ(Width(history.rect), 800);
    EXPECT_TRUE(Requested("/drawRecord/list"));
    ClickIn(history, 270, 103);
    desktop.WaitUntil([] { return false; }, milliseconds(300));
    desktop.Shot(history.rect, "desktop-history.png");
    ClickIn(history, 614, 568);  // OK
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled("DesignHistoryDlg") == 0; }, kStepTime));
    ASSERT_TRUE(desktop.WaitUntil([&] { return Requested("/files/bmw-x5-full.pdd"); }, kWindowTime))
        << "the chosen entry's drawing is not fetched";
    TWindowImage opened;
    ASSERT_TRUE(ShotWhenColoured(desktop, main, canvas, kPieceBlue, 30, 8000, kWindowTime, opened))
        << "the canvas does not show the history drawing";
    EXPECT_TRUE(desktop.WaitUntil([&] { return PieceBlueAtCanvasEdges(desktop.Shot(main.rect)) == 0; }, kStepTime))
        << "the history drawing reaches under the rulers or beyond the canvas";
    desktop.Shot(main.rect, "desktop-history-opened.png");

    // The open button asks for the share's number and code, typed into their edits; the
    // load question is answered with Return (Yes) and the drawing comes beside the first.
    ClickIn(main, 287, 125);
    ShownWindow shared;
    ASSERT_TRUE(desktop.WaitForWindow("DesignOpenFileShareWndWnd", shared, kStepTime)) << "no open-shared dialog";
    ClickIn(shared, 220, 73);
    desktop.Type("S5");
    ClickIn(shared, 220, 117);
    desktop.Type("film 55");
    ClickIn(shared, 220, 73);  // the code's edit hands its value over as it loses the focus
    desktop.Shot(shared.rect, "desktop-open-shared.png");
    ClickIn(shared, 187, 184);  // OK
    ShownWindow question;
    ASSERT_TRUE(desktop.WaitForWindow(kPromptTitle, question, kStepTime)) << "no load question";
    EXPECT_TRUE(Requested("/share/getShare"));
    EXPECT_EQ(CountTitled("DesignOpenFileShareWndWnd"), 0);
    desktop.Key("Return");
    ASSERT_TRUE(desktop.WaitUntil([&] { return Requested("/files/bmw-x5-sides.pdd"); }, kWindowTime))
        << "the shared drawing is not fetched";
    EXPECT_TRUE(Requested("/record/add"));
    EXPECT_TRUE(
        desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(main.rect), opened, canvas) > 3000; }, kWindowTime))
        << "the canvas does not change for the shared drawing";
    EXPECT_TRUE(desktop.WaitUntil([&] { return PieceBlueAtCanvasEdges(desktop.Shot(main.rect)) == 0; }, kStepTime))
        << "the two drawings reach under the rulers or beyond the canvas";
    desktop.Shot(main.rect, "desktop-shared-opened.png");

    ClickIn(main, 1261, 45);
    EXPECT_EQ(desktop.WaitForExit(kWindowTime), 0);
}

// Opened from its share code into the empty canvas, the drawing shows whole: fitted inside the
// rulers, none of it under them or beyond the canvas.
TEST_F(ProgramOnDesktop, ADrawingOpenedFromAShareCodeIntoTheEmptyCanvasShowsWhole) {
    ShownWindow main;
    ASSERT_TRUE(SignInToMainWindow("demo", "demo-pass-1", main)) << "no main window after the sign-in";
    ClickIn(main, 120, 185);  // the design page
    TWindowImage empty;
    ASSERT_TRUE(ShotWhenColoured(desktop, main, RECT{280, 400, 1200, 480}, 0xD7D7D7, 6, 10000, kWindowTime, empty))
        << "the design canvas does not show the film";
    ClickIn(main, 287, 125);
    ShownWindow shared;
    ASSERT_TRUE(desktop.WaitForWindow("DesignOpenFileShareWndWnd", shared, kStepTime)) << "no open-shared dialog";
    ClickIn(shared, 220, 73);
    desktop.Type("S5");
    ClickIn(shared, 220, 117);
    desktop.Type("film 55");
    ClickIn(shared, 220, 73);   // the code's edit hands its value over as it loses the focus
    ClickIn(shared, 187, 184);  // OK
    ShownWindow question;
    ASSERT_TRUE(desktop.WaitForWindow(kPromptTitle, question, kStepTime)) << "no load question";
    desktop.Key("Return");
    ASSERT_TRUE(desktop.WaitUntil([&] { return Requested("/files/bmw-x5-sides.pdd"); }, kWindowTime))
        << "the shared drawing is not fetched";
    TWindowImage opened;
    ASSERT_TRUE(ShotWhenColoured(desktop, main, RECT{240, 250, 1270, 690}, kPieceBlue, 30, 50000, kWindowTime, opened))
        << "the canvas does not show the shared drawing";
    // The fit comes with the drawing; the splash's end may repaint once more.
    EXPECT_TRUE(desktop.WaitUntil([&] { return PieceBlueAtCanvasEdges(desktop.Shot(main.rect)) == 0; }, kStepTime))
        << "the shared drawing reaches under the rulers or beyond the canvas";
    desktop.Shot(main.rect, "desktop-shared-fitted.png");
    ClickIn(main, 1261, 45);
    EXPECT_EQ(desktop.WaitForExit(kWindowTime), 0);
}

TEST_F(ProgramOnDesktop, ImportADrawingThroughTheImportDialogAndTheFileDialogWithMouseAndKeys) {
    // A 1000 by 500 mm rectangle in plotter units (40 a millimetre), in the folder the program
    // runs in, where its file dialog opens.
    std::ofstream(folder.path() / "panel.plt") << "IN;PU0,0;PD40000,0;PD40000,20000;PD0,20000;PD0,0;";
    // The same rectangle as four DXF lines, in millimetres.
    std::string lines;
    const int corners[5][2] = {{0, 0}, {1000, 0}, {1000, 500}, {0, 500}, {0, 0}};
    for (int i = 0; i < 4; ++i)
        lines += "0\nLINE\n8\n0\n10\n" + std::to_string(corners[i][0]) + "\n20\n" + std::to_string(corners[i][1]) +
                 "\n11\n" + std::to_string(corners[i + 1][0]) + "\n21\n" + std::to_string(corners[i + 1][1]) + "\n";
    std::ofstream(folder.path() / "panel.dxf") << "0\nSECTION\n2\nENTITIES\n" + lines + "0\nENDSEC\n0\nEOF\n";
    ShownWindow login;
    ASSERT_TRUE(desktop.WaitForWindow(kLoginTitle, login, kWindowTime));
    SignIn(login, "demo", "demo-pass-1");
    ShownWindow main;
    ASSERT_TRUE(desktop.WaitForWindow(kMainTitle, main, kWindowTime)) << "no main window after the sign-in";
    ClickIn(main, 120, 185);  // the design page
    const RECT canvas{280, 300, 1200, 560};
    TWindowImage empty;
    ASSERT_TRUE(desktop.WaitUntil(
        [&] {
            empty = desktop.Shot(main.rect);
            return PixelsOfColour(empty, RECT{280, 400, 1200, 480}, 0xD7D7D7, 6) > 10000;
        },
        kWindowTime))
        << "the design canvas does not show the film";

    // The import command, then the dialog's open button: the file dialog lists the folder.
    ClickIn(main, 463, 120);
    ShownWindow dialog;
    ASSERT_TRUE(desktop.WaitForWindow("DesignImportFileUserWnd", dialog, kStepTime)) << "no import dialog";
    ClickIn(dialog, 348, 90);
    ShownWindow files;
    ASSERT_TRUE(desktop.WaitForWindow("Open", files, kStepTime)) << "no file dialog";
    desktop.WaitUntil([] { return false; }, milliseconds(300));
    desktop.Shot(files.rect, "desktop-file-dialog.png");
    ClickIn(files, 300, 360);  // the name field
    desktop.Type("panel.plt");
    ClickIn(files, 367, 395);  // OK
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled("Open") == 0; }, kStepTime)) << "the file dialog stays";
    desktop.WaitUntil([] { return false; }, milliseconds(300));
    desktop.Shot(dialog.rect, "desktop-import-dialog.png");
    ClickIn(dialog, 210, 166);  // OK
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled("DesignImportFileUserWnd") == 0; }, kStepTime))
        << "the import dialog stays";
    EXPECT_TRUE(
        desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(main.rect), empty, canvas) > 200; }, kStepTime))
        << "the canvas does not show the imported drawing";
    desktop.Shot(main.rect, "desktop-imported.png");

    // A DXF: the file dialog lists it once its filter is chosen from the filter list, and a
    // double click on its row picks it. The rectangle lands beside the first, on the film.
    const TWindowImage first = desktop.Shot(main.rect);
    ClickIn(main, 463, 120);
    ASSERT_TRUE(desktop.WaitForWindow("DesignImportFileUserWnd", dialog, kStepTime));
    ClickIn(dialog, 348, 90);
    ASSERT_TRUE(desktop.WaitForWindow("Open", files, kStepTime));
    std::vector<ShownWindow> before = desktop.Windows();
    ClickIn(files, 160, 395);  // the filter list
    ShownWindow drop;
    ASSERT_TRUE(desktop.WaitUntil([&] { return NewUntitledWindow(before, drop); }, kStepTime)) << "no filter list";
    ClickIn(drop, 40, 36);  // its second row, "DrawingFiles(*.dxf)"
    EXPECT_TRUE(desktop.WaitUntil([&] { return !NewUntitledWindow(before, drop); }, kStepTime));
    desktop.WaitUntil([] { return false; }, milliseconds(300));
    desktop.Shot(files.rect, "desktop-file-dialog-dxf.png");
    desktop.DoubleClick(files.rect.left + 40, files.rect.top + 149);  // "..", three folders, then the file
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled("Open") == 0; }, kStepTime))
        << "the double click picks nothing";
    ClickIn(dialog, 210, 166);
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled("DesignImportFileUserWnd") == 0; }, kStepTime));
    EXPECT_TRUE(
        desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(main.rect), first, canvas) > 200; }, kStepTime))
        << "the canvas does not show the DXF";
    desktop.Shot(main.rect, "desktop-imported-dxf.png");

    // Saved and read back: the two rectangles at their size, both on the film and apart.
    const ArchivePieces saved = SaveToTheCloud(main, "panels");
    ASSERT_EQ(saved.error, "");
    ASSERT_EQ(saved.pieces.size(), 2u) << saved.listing;
    float filmWidth = 0, filmLength = 0;
    AppSettings().GetFilmSize(filmWidth, filmLength);
    const auto film = FilmShape(filmWidth, filmLength);
    for (const ArchivePiece& piece : saved.pieces) {
        ASSERT_TRUE(piece.shape) << saved.listing;
        const geos::geom::Envelope* box = piece.shape->getEnvelopeInternal();
        EXPECT_NEAR(box->getWidth(), 1000.0, 0.05) << saved.listing;
        EXPECT_NEAR(box->getHeight(), 500.0, 0.05) << saved.listing;
        EXPECT_TRUE(film->covers(piece.shape.get())) << "an import leaves the film: " << box->toString() << "\n"
                                                     << saved.listing;
    }
    EXPECT_GT(saved.pieces[0].shape->distance(saved.pieces[1].shape.get()), 0.0) << "the imports meet";

    ClickIn(main, 1261, 45);
    EXPECT_EQ(desktop.WaitForExit(kWindowTime), 0);
}

TEST_F(ProgramOnDesktop, ARectangleEdgedThroughTheOffsetDialogWithTheMouse) {
    ShownWindow login;
    ASSERT_TRUE(desktop.WaitForWindow(kLoginTitle, login, kWindowTime));
    SignInAsDemo(login);
    ShownWindow main;
    ASSERT_TRUE(desktop.WaitForWindow(kMainTitle, main, kWindowTime)) << "no main window after the sign-in";
    // The window is mapped before it is centred: take its place once it has settled.
    EXPECT_TRUE(desktop.WaitUntil(
        [&] {
            return desktop.WaitForWindow(kMainTitle, main, kStepTime) &&
                   main.rect.left == (kScreenWidth - Width(main.rect)) / 2;
        },
        kStepTime));

    // The design page, a rectangle on the film, selected.
    ClickIn(main, 120, 185);
    ASSERT_TRUE(desktop.WaitUntil(
        [&] {
            return PixelsOfColour(desktop.Shot(main.rect), RECT{280, 400, 1200, 480}, 0xD7D7D7, 6) > 10000;
        },
        kWindowTime))
        << "the design canvas does not show the film";
    ClickIn(main, 205, 334);  // the rectangle tool
    ClickIn(main, 400, 420);
    ClickIn(main, 600, 470);
    desktop.Key("Escape");
    // Saved as drawn, to be read back beside the edged piece.
    const ArchivePieces drawn = SaveToTheCloud(main, "drawn");
    ASSERT_EQ(drawn.error, "");
    ASSERT_EQ(drawn.pieces.size(), 1u) << drawn.listing;
    ClickIn(main, 1000, 300);  // nothing there; the canvas takes the keyboard
    desktop.Key("ctrl+a");

    // Curve editing: the command row changes to the curve commands, edging first.
    const RECT commandRow{430, 95, 560, 155};
    const TWindowImage beforeEditing = desktop.Shot(main.rect);
    ClickIn(main, 205, 578);
    ASSERT_TRUE(desktop.WaitUntil(
        [&] { return DifferingPixels(desktop.Shot(main.rect), beforeEditing, commandRow) > 200; }, kStepTime))
        << "curve editing does not show its commands";
    const RECT selectionSize{790, 190, 1090, 215};
    const TWindowImage beforeEdging = desktop.Shot(main.rect);
    ClickIn(main, 457, 120);
    ShownWindow offset;
    ASSERT_TRUE(desktop.WaitForWindow("DesignOffsetWnd", offset, kStepTime)) << "no offset dialog";
    EXPECT_EQ(Width(offset.rect), 350);
    EXPECT_EQ(Height(offset.rect), 255);
    ClickIn(offset, 118, 98);  // 10 mm
    desktop.WaitUntil([] { return false; }, milliseconds(300));
    desktop.Shot(offset.rect, "desktop-offset-dialog.png");
    ClickIn(offset, 175, 224);  // OK
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled("DesignOffsetWnd") == 0; }, kStepTime))
        << "OK does not close the offset dialog";
    // The selection's size, shown above the canvas, is the edged piece's.
    EXPECT_TRUE(desktop.WaitUntil(
        [&] { return DifferingPixels(desktop.Shot(main.rect), beforeEdging, selectionSize) > 20; }, kStepTime))
        << "the selection's size does not change";
    desktop.Shot(main.rect, "desktop-edged.png");
    EXPECT_EQ(CountTitled(kPromptTitle), 0);

    // Curve editing left, its commands give way to the drawing's; read back: one piece, 10 mm
    // wider on every side about the same centre.
    ClickIn(main, 205, 578);
    EXPECT_TRUE(desktop.WaitUntil(
        [&] { return DifferingPixels(desktop.Shot(main.rect), beforeEditing, commandRow) < 50; }, kStepTime))
        << "curve editing does not end";
    const ArchivePieces edged = SaveToTheCloud(main, "edged");
    ASSERT_EQ(edged.error, "");
    ASSERT_EQ(edged.pieces.size(), 1u) << edged.listing;
    ASSERT_TRUE(drawn.pieces[0].shape && edged.pieces[0].shape);
    const geos::geom::Envelope* before = drawn.pieces[0].shape->getEnvelopeInternal();
    const geos::geom::Envelope* after = edged.pieces[0].shape->getEnvelopeInternal();
    EXPECT_NEAR(after->getWidth(), before->getWidth() + 20.0, 0.05) << edged.listing;
    EXPECT_NEAR(after->getHeight(), before->getHeight() + 20.0, 0.05) << edged.listing;
    geos::geom::Coordinate beforeCentre, afterCentre;
    before->centre(beforeCentre);
    after->centre(afterCentre);
    EXPECT_NEAR(afterCentre.x, beforeCentre.x, 0.05);
    EXPECT_NEAR(afterCentre.y, beforeCentre.y, 0.05);

    ClickIn(main, 1260, 45);  // close
    EXPECT_EQ(desktop.WaitForExit(kWindowTime), 0);
}

TEST_F(ProgramOnDesktop, TheMoveStepCompensationAndFilmSizeSetWithTheMouseInTheirWindows) {
    ShownWindow login;
    ASSERT_TRUE(desktop.WaitForWindow(kLoginTitle, login, kWindowTime));
    SignIn(login, "demo", "demo-pass-1");
    ShownWindow main;
    ASSERT_TRUE(desktop.WaitForWindow(kMainTitle, main, kWindowTime)) << "no main window after the sign-in";

    ClickIn(main, 120, 185);
    ASSERT_TRUE(desktop.WaitUntil(
        [&] {
            return PixelsOfColour(desktop.Shot(main.rect), RECT{280, 400, 1200, 480}, 0xD7D7D7, 6) > 10000;
        },
        kWindowTime))
        << "the design canvas does not show the film";
    ClickIn(main, 205, 334);  // the rectangle tool
    ClickIn(main, 400, 420);
    ClickIn(main, 600, 470);
    desktop.Key("Escape");

    // The step command, the dialog's edit emptied and 20 typed, OK.
    const RECT stepText{260, 190, 440, 215};
    const TWindowImage beforeStep = desktop.Shot(main.rect);
    ClickIn(main, 420, 120);
    ShownWindow step;
    ASSERT_TRUE(desktop.WaitForWindow("DesignMoveStepWnd", step, kStepTime)) << "no move-step dialog";
    EXPECT_EQ(Width(step.rect), 350);
    EXPECT_EQ(Height(step.rect), 200);
    Settle();
    ClickIn(step, 197, 83);
    Settle();
    for (int i = 0; i < 4; ++i)
        desktop.Key("BackSpace");
    desktop.Type("20");
    desktop.WaitUntil([] { return false; }, milliseconds(300));
    desktop.Shot(step.rect, "desktop-move-step-dialog.png");
    ClickIn(step, 173, 169);  // OK
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled("DesignMoveStepWnd") == 0; }, kStepTime))
        << "OK does not close the move-step dialog";
    // The canvas's step text shows the new step.
    EXPECT_TRUE(desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(main.rect), beforeStep, stepText) > 20; },
                                  kStepTime))
        << "the step shown on the canvas does not change";
    EXPECT_EQ(CountTitled(kPromptTitle), 0);

    // Everything selected and one step right: the piece leaves part of where it was.
    ClickIn(main, 1000, 300);
    desktop.Key("ctrl+a");
    const RECT piece{380, 400, 700, 490};
    const TWindowImage beforeMove = desktop.Shot(main.rect);
    desktop.Key("Right");
    EXPECT_TRUE(
        desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(main.rect), beforeMove, piece) > 200; }, kStepTime))
        << "the arrow key does not move the piece";
    desktop.Shot(main.rect, "desktop-moved-by-step.png");
    EXPECT_EQ(CountTitled(kPromptTitle), 0);

    // The settings button, the compensation tab, its edit emptied and 1.5 typed, OK.
    ClickIn(main, 995, 45);
    ShownWindow settings;
    ASSERT_TRUE(desktop.WaitForWindow("MainWndSettingWnd", settings, kStepTime)) << "no settings window";
    EXPECT_EQ(Width(settings.rect), 600);
    EXPECT_EQ(Height(settings.rect), 250);
    Settle();
    ClickIn(settings, 530, 58);
    Settle();
    ClickIn(settings, 260, 119);
    Settle();
    for (int i = 0; i < 8; ++i)
        desktop.Key("BackSpace");
    desktop.Type("1.5");
    Settle();
    desktop.Shot(settings.rect, "desktop-settings-window.png");
    ClickIn(settings, 423, 219);  // OK
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled("MainWndSettingWnd") == 0; }, kStepTime))
        << "OK does not close the settings window";

    // Ctrl+F on the canvas, the own size, 1000*3000 typed, OK: the film on the canvas changes.
    ClickIn(main, 1000, 300);
    const RECT film{270, 380, 1270, 500};
    const TWindowImage beforeFilm = desktop.Shot(main.rect);
    desktop.Key("ctrl+f");
    ShownWindow filmSize;
    ASSERT_TRUE(desktop.WaitForWindow("DesignFilmSettingWnd", filmSize, kStepTime)) << "no film-size dialog";
    EXPECT_EQ(Width(filmSize.rect), 400);
    EXPECT_EQ(Height(filmSize.rect), 250);
    Settle();
    ClickIn(filmSize, 60, 122);  // the own size
    Settle();
    ClickIn(filmSize, 227, 122);
    Settle();
    desktop.Type("1000*3000");
    Settle();
    desktop.Shot(filmSize.rect, "desktop-film-size-dialog.png");
    ClickIn(filmSize, 223, 219);  // OK
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled("DesignFilmSettingWnd") == 0; }, kStepTime))
        << "OK does not close the film-size dialog";
    EXPECT_TRUE(
        desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(main.rect), beforeFilm, film) > 2000; }, kStepTime))
        << "the film on the canvas does not change";
    desktop.Shot(main.rect, "desktop-film-size-applied.png");
    EXPECT_EQ(CountTitled(kPromptTitle), 0);

    ClickIn(main, 1260, 45);  // close
    EXPECT_EQ(desktop.WaitForExit(kWindowTime), 0);
    AppSettings written;
    written.LoadFile((install() / "ArdenixDudOD.exe.Ini").string());
    EXPECT_EQ(written.GetOffsetEnd(), 15);
    EXPECT_EQ(written.GetFilmSizeText(), "1000*3000");
}

TEST_F(ProgramOnDesktop, ACuttingLogsTileDoubleClickedWithTheMouseOpensItsDrawing) {
    ShownWindow main;
    ASSERT_TRUE(SignInToMainWindow("demo", "demo-pass-1", main)) << "no main window after the sign-in";

    // The cutting logs page: the user's logs as tiles, the first at the top left.
    ClickIn(main, 120, 265);
    const RECT firstTile{190, 150, 680, 340};
    ASSERT_TRUE(desktop.WaitUntil(
        [&] { return PixelsOfColour(desktop.Shot(main.rect), firstTile, 0x3C3C3C, 4) > 20000; }, kWindowTime))
        << "the cutting logs page shows no tiles";
    EXPECT_TRUE(Requested("/api/kolt/cut/list"));
    EXPECT_FALSE(Requested("/api/kolt/cut/detail"));
    desktop.Shot(main.rect, "desktop-cutting-logs.png");

    // A double click on its text opens its drawing in the design workspace.
    desktop.DoubleClick(main.rect.left + 560, main.rect.top + 250);
    ASSERT_TRUE(desktop.WaitUntil(
        [&] {
            return PixelsOfColour(desktop.Shot(main.rect), RECT{280, 400, 1200, 480}, 0xD7D7D7, 6) > 10000;
        },
        kWindowTime))
        << "the design canvas does not show the opened drawing's film";
    std::vector<std::string> ids;
    for (const RecordedRequest& request : service.RequestsTo("/api/kolt/cut/detail"))
        ids.push_back(request.Param("id"));
    ASSERT_EQ(ids.size(), 1u);
    Json::Value log;
    for (const Json::Value& cut : service.Collection("cutLogs"))
        if (cut["cutid"].asString() == ids[0])
            log = cut;
    ASSERT_FALSE(log.isNull()) << ids[0];
    EXPECT_EQ(log["userid"].asString(), "1");
    EXPECT_TRUE(Requested("/files/" + log["cuturl"].asString().substr(5)));
    desktop.Shot(main.rect, "desktop-cutting-log-opened.png");
    EXPECT_EQ(CountTitled(kPromptTitle), 0);

    ClickIn(main, 1260, 45);  // close
    EXPECT_EQ(desktop.WaitForExit(kWindowTime), 0);
}

TEST_F(ProgramOnDesktop, ThePasswordChangedWithTheMouseInTheAccountButtonsDialog) {
    ShownWindow main;
    ASSERT_TRUE(SignInToMainWindow("demo", "demo-pass-1", main)) << "no main window after the sign-in";

    // The account button opens the dialog; the three fields are typed into with the mouse's focus.
    ClickIn(main, 766, 45);
    ShownWindow dialog;
    ASSERT_TRUE(desktop.WaitForWindow("DataModifyPasswordWnd", dialog, kStepTime)) << "no password dialog";
    EXPECT_EQ(Width(dialog.rect), 450);
    EXPECT_EQ(Height(dialog.rect), 260);
    Settle();
    TypeIntoField(dialog, 275, 76, "demo-pass-1", 130);
    TypeIntoField(dialog, 275, 120, "Desk-Pass-3", 130);
    TypeIntoField(dialog, 275, 164, "desk-pass-3", 130);
    Settle();
    // A confirmation that differs in case: a warning box, answered with Return; nothing sent.
    ClickIn(dialog, 261, 227);
    const std::string warningTitle = "\xE8\xAD\xA6\xE5\x91\x8A";  // 警告
    ShownWindow box;
    ASSERT_TRUE(desktop.WaitForWindow(warningTitle, box, kStepTime)) << "no box for the differing confirmation";
    desktop.Shot(box.rect, "desktop-password-mismatch.png");
    desktop.Key("Return");
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled(warningTitle) == 0; }, kStepTime))
        << "Return does not answer the box";
    EXPECT_FALSE(Requested("/user/updatePwd"));

    // The confirmation corrected, OK: the dialog closes and the service has the new password.
    TypeIntoField(dialog, 275, 164, "Desk-Pass-3", 130);
    Settle();
    desktop.Shot(dialog.rect, "desktop-password-dialog.png");
    ClickIn(dialog, 261, 227);
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled("DataModifyPasswordWnd") == 0; }, kStepTime))
        << "OK does not close the password dialog";
    EXPECT_EQ(service.PasswordOf("demo"), "Desk-Pass-3");
    EXPECT_EQ(CountTitled(warningTitle), 0);

    ClickIn(main, 1260, 45);  // close
    EXPECT_EQ(desktop.WaitForExit(kWindowTime), 0);
}

TEST_F(ProgramOnDesktop, AMachineModelAddedWithTheMouseInTheSystemSettings) {
    ShownWindow main;
    ASSERT_TRUE(SignInToMainWindow("admin", "admin-pass-1", main)) << "no main window after the sign-in";

    // Project management, its system settings: the update page first; after a click on its
    // option, the settings opened again show the machine models.
    ClickIn(main, 120, 145);
    Settle();
    const RECT header{340, 180, 1270, 212};
    const RECT list{340, 180, 1270, 340};
    const TWindowImage beforeSettings = desktop.Shot(main.rect);
    ClickIn(main, 255, 217);
    desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(main.rect), beforeSettings, header) > 200; },
                      kStepTime);
    Settle();
    const TWindowImage updatePage = desktop.Shot(main.rect);
    // Under load a click may come before the page takes it: the round is played again while the
    // update page's columns still show.
    bool modelsShown = false;
    for (int attempt = 0; attempt < 3 && !modelsShown; ++attempt) {
        ClickIn(main, 400, 114);
        Settle();
        ClickIn(main, 255, 115);
        Settle();
        const TWindowImage beforeMachines = desktop.Shot(main.rect);
        ClickIn(main, 255, 217);
        modelsShown = desktop.WaitUntil(
            [&] {
                const TWindowImage now = desktop.Shot(main.rect);
                return DifferingPixels(now, beforeMachines, list) > 500 &&
                       DifferingPixels(now, updatePage, header) > 200;
            },
            kRetryTime);
    }
    ASSERT_TRUE(modelsShown) << "the machine models do not show";
    desktop.Shot(main.rect, "desktop-machine-list.png");

    // The add button's dialog, every field typed into after a click on it, OK. The click waits
    // for the list's splash to go, which takes the mouse while it is up.
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled("msgwnd") == 0; }, kStepTime)) << "the splash stays up";
    Settle();
    // Under load the first click may still come before the page takes it: it is clicked again
    // while no dialog shows (a click that lands on a late dialog hits its caption).
    ShownWindow dialog;
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
        ClickIn(main, 375, 160);
        shown = desktop.WaitForWindow("CuttingMechineAddDlg", dialog, kRetryTime);
    }
    if (!shown)
        desktop.Shot(main.rect, "desktop-machine-add-missing.png");  // what the clicks met
    ASSERT_TRUE(shown) << "no machine model dialog";
    EXPECT_EQ(Width(dialog.rect), 800);
    EXPECT_EQ(Height(dialog.rect), 420);
    Settle();
    const struct {
        int x, y;
        const char* text;
    } fields[] = {{247, 84, "Desk Cutter"}, {591, 84, "6"},           {247, 130, "0x7530"},
                  {591, 130, "0x1a86"},     {247, 176, "Desk Works"}, {413, 222, "desk"}};
    for (const auto& field : fields) {
        ClickIn(dialog, field.x, field.y);
        Settle();
        desktop.Type(field.text);
    }
    Settle();
    desktop.Shot(dialog.rect, "desktop-machine-dialog.png");
    ClickIn(dialog, 594, 379);  // OK
    ShownWindow box;
    ASSERT_TRUE(desktop.WaitForWindow(kPromptTitle, box, kStepTime)) << "no box after the model was added";
    desktop.Key("Return");
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled(kPromptTitle) == 0; }, kStepTime))
        << "Return does not answer the box";
    EXPECT_EQ(CountTitled("CuttingMechineAddDlg"), 0);
    const Json::Value machines = service.Collection("machines");
    ASSERT_GT(machines.size(), 0u);
    const Json::Value& added = machines[machines.size() - 1];
    EXPECT_EQ(added["paramname"].asString(), "Desk Cutter");
    EXPECT_EQ(added["pid"].asString(), "0x7530");
    EXPECT_EQ(added["remark"].asString(), "desk");
    desktop.Shot(main.rect, "desktop-machine-added.png");

    ClickIn(main, 1260, 45);  // close
    EXPECT_EQ(desktop.WaitForExit(kWindowTime), 0);
}

TEST_F(ProgramOnDesktop, ThePieceScaledAndATextWrittenAtPointsClickedOnTheCanvasBesideTheOpenDialogs) {
    ShownWindow main;
    ASSERT_TRUE(SignInToMainWindow("demo", "demo-pass-1", main)) << "no main window after the sign-in";

    // The design page, a rectangle on the film, selected.
    ClickIn(main, 120, 185);
    ASSERT_TRUE(desktop.WaitUntil(
        [&] {
            return PixelsOfColour(desktop.Shot(main.rect), RECT{280, 400, 1200, 480}, 0xD7D7D7, 6) > 10000;
        },
        kWindowTime))
        << "the design canvas does not show the film";
    ClickIn(main, 205, 334);  // the rectangle tool
    ClickIn(main, 400, 420);
    ClickIn(main, 600, 470);
    desktop.Key("Escape");
    ClickIn(main, 1000, 300);
    desktop.Key("ctrl+a");
    const RECT canvas{240, 250, 1270, 600};            // above the design tool bar
    constexpr std::uint32_t kSelectedBlue = 0xA4C4DC;  // a selected piece's fill
    int pieceBefore = 0;
    ASSERT_TRUE(desktop.WaitUntil(
        [&] {
            pieceBefore = PixelsOfColour(desktop.Shot(main.rect, "desktop-to-scale.png"), canvas, kSelectedBlue, 8);
            return pieceBefore > 5000;
        },
        kStepTime))
        << "no selected rectangle";

    // The size command: the dialog over the canvas, which still takes a click beside it.
    ClickIn(main, 1121, 120);
    ShownWindow size;
    ASSERT_TRUE(desktop.WaitForWindow("DesignModifyEditSizeWndWnd", size, kStepTime)) << "no size dialog";
    EXPECT_EQ(Width(size.rect), 600);
    EXPECT_EQ(Height(size.rect), 400);
    const RECT centreRow{90, 262, 450, 292};
    Settle();
    const TWindowImage beforePick = desktop.Shot(size.rect);
    ClickIn(size, 530, 277);  // pick the centre
    Settle();
    ClickIn(main, 300, 445);  // left of the dialog, at the rectangle's left
    EXPECT_TRUE(desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(size.rect), beforePick, centreRow) > 20; },
                                  kStepTime))
        << "the picked centre does not reach the dialog";
    // Still open, and still over the main window that took the click: its title band shows.
    EXPECT_EQ(CountTitled("DesignModifyEditSizeWndWnd"), 1);
    const RECT sizeTitle = Offset(RECT{0, 0, 600, 36}, size.rect.left - main.rect.left, size.rect.top - main.rect.top);
    EXPECT_GT(PixelsOfColour(desktop.Shot(main.rect, "desktop-size-picked.png"), sizeTitle, 0x2B5797, 6), 10000);
    // The X ratio 1.5; the Y ratio follows.
    ClickIn(size, 343, 145);
    Settle();
    desktop.Key("End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace");
    desktop.Type("1.5");
    ClickIn(size, 343, 186);
    Settle();
    desktop.Shot(size.rect, "desktop-size-dialog.png");
    ClickIn(size, 423, 369);  // OK
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled("DesignModifyEditSizeWndWnd") == 0; }, kStepTime))
        << "OK does not close the size dialog";
    // Half as wide and as high again about the picked point, still on the film: 2.25 times the
    // blue.
    EXPECT_TRUE(desktop.WaitUntil(
        [&] { return PixelsOfColour(desktop.Shot(main.rect), canvas, kSelectedBlue, 8) > 2 * pieceBefore; }, kStepTime))
        << "the piece is not scaled";
    desktop.Shot(main.rect, "desktop-scaled.png");

    // The text tool's dialog; its text goes where the canvas is clicked beside it.
    ClickIn(main, 205, 494);
    ShownWindow text;
    ASSERT_TRUE(desktop.WaitForWindow("DesignCreateTextWndWnd", text, kStepTime)) << "no text dialog";
    EXPECT_EQ(Width(text.rect), 550);
    EXPECT_EQ(Height(text.rect), 320);
    const RECT wherePicked{1140, 340, 1275, 440};
    Settle();
    const TWindowImage beforeText = desktop.Shot(main.rect);
    desktop.Shot(text.rect, "desktop-text-dialog.png");
    ClickIn(text, 480, 197);  // pick the position
    Settle();
    ClickIn(main, 1150, 430);  // right of the dialog, on the film
    EXPECT_TRUE(desktop.WaitUntil(
        [&] { return DifferingPixels(desktop.Shot(main.rect), beforeText, wherePicked) > 20; }, kStepTime))
        << "the text's preview does not move to the picked point";
    ClickIn(text, 373, 289);  // OK
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled("DesignCreateTextWndWnd") == 0; }, kStepTime))
        << "OK does not close the text dialog";
    Settle();
    EXPECT_GT(DifferingPixels(desktop.Shot(main.rect, "desktop-text-written.png"), beforeText, wherePicked), 20)
        << "the text does not stay on the canvas";
    EXPECT_EQ(CountTitled(kPromptTitle), 0);

    ClickIn(main, 1260, 45);  // close
    EXPECT_EQ(desktop.WaitForExit(kWindowTime), 0);
}

// However its dialog ends, the text tool's option lets go: the next click on it opens the
// dialog again (an option left selected would take the click without a word).
TEST_F(ProgramOnDesktop, TheTextToolOpensItsDialogAgainAfterEachWayItsDialogEnds) {
    ShownWindow main;
    ASSERT_TRUE(SignInToMainWindow("demo", "demo-pass-1", main)) << "no main window after the sign-in";
    ClickIn(main, 120, 185);
    ASSERT_TRUE(desktop.WaitUntil(
        [&] {
            return PixelsOfColour(desktop.Shot(main.rect), RECT{280, 400, 1200, 480}, 0xD7D7D7, 6) > 10000;
        },
        kWindowTime))
        << "the design canvas does not show the film";
    const struct {
        const char* how;
        bool pickFirst;  // a position picked on the canvas before the dialog ends
        int x, y;
    } ends[] = {{"cancel", false, 475, 289},
                {"close button", false, 530, 18},
                {"ok", false, 373, 289},
                {"cancel after a pick", true, 475, 289},
                {"ok after a pick", true, 373, 289}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.how);
        ClickIn(main, 205, 494);
        ShownWindow text;
        ASSERT_TRUE(desktop.WaitForWindow("DesignCreateTextWndWnd", text, kStepTime)) << "no text dialog";
        Settle();
        if (end.pickFirst) {
            ClickIn(text, 480, 197);  // pick the position
            Settle();
            ClickIn(main, 1150, 430);  // right of the dialog, on the film
            Settle();
        }
        ClickIn(text, end.x, end.y);
        ASSERT_TRUE(desktop.WaitUntil([&] { return CountTitled("DesignCreateTextWndWnd") == 0; }, kStepTime))
            << "the text dialog stays";
        desktop.MoveTo(main.rect.left + 700, main.rect.top + 300);
        Settle();
    }
    desktop.Shot(main.rect, "desktop-text-tool-let-go.png");
    ClickIn(main, 1260, 45);  // close
    EXPECT_EQ(desktop.WaitForExit(kWindowTime), 0);
}

TEST_F(ProgramOnDesktop, ADrawingSavedToTheCloudAndOverwrittenWithTheMouse) {
    ShownWindow main;
    ASSERT_TRUE(SignInToMainWindow("demo", "demo-pass-1", main)) << "no main window after the sign-in";

    // The design page, a rectangle on the film.
    ClickIn(main, 120, 185);
    ASSERT_TRUE(desktop.WaitUntil(
        [&] {
            return PixelsOfColour(desktop.Shot(main.rect), RECT{280, 400, 1200, 480}, 0xD7D7D7, 6) > 10000;
        },
        kWindowTime))
        << "the design canvas does not show the film";
    ClickIn(main, 205, 334);  // the rectangle tool
    ClickIn(main, 400, 420);
    ClickIn(main, 600, 470);
    desktop.Key("Escape");

    // The save command's dialog: a name typed, saved.
    const std::size_t savedBefore = service.Collection("userDraws").size();
    ClickIn(main, 245, 120);
    ShownWindow save;
    ASSERT_TRUE(desktop.WaitForWindow("DesignSaveCustomerFileWnd", save, kStepTime)) << "no save dialog";
    EXPECT_EQ(Width(save.rect), 400);
    EXPECT_EQ(Height(save.rect), 200);
    ClickIn(save, 238, 68);
    Settle();
    desktop.Type("door-a");
    desktop.Shot(save.rect, "desktop-save-cloud.png");
    ClickIn(save, 228, 170);  // save
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled("DesignSaveCustomerFileWnd") == 0; }, kWindowTime))
        << "the save dialog stays open";
    Json::Value saved = service.Collection("userDraws");
    ASSERT_EQ(saved.size(), savedBefore + 1);
    EXPECT_EQ(saved[saved.size() - 1]["filename"].asString(), "door-a");
    const std::string savedId = saved[saved.size() - 1]["userUrlid"].asString();

    // A second rectangle, then the overwrite: the saved drawings searched for the name, the one
    // found chosen and replaced.
    ClickIn(main, 205, 334);
    ClickIn(main, 700, 420);
    ClickIn(main, 800, 520);
    desktop.Key("Escape");
    ClickIn(main, 245, 120);
    ASSERT_TRUE(desktop.WaitForWindow("DesignSaveCustomerFileWnd", save, kStepTime)) << "no save dialog";
    ClickIn(save, 330, 170);  // overwrite
    ShownWindow overwrite;
    ASSERT_TRUE(desktop.WaitForWindow("DesignSaveConverDlg", overwrite, kWindowTime)) << "no overwrite dialog";
    EXPECT_EQ(Width(overwrite.rect), 800);
    EXPECT_EQ(Height(overwrite.rect), 600);
    ClickIn(overwrite, 150, 70);
    Settle();
    desktop.Type("door");
    ClickIn(overwrite, 330, 70);  // find
    ShownWindow found;
    ASSERT_TRUE(desktop.WaitForWindow(kPromptTitle, found, kWindowTime)) << "the find tells nothing";
    desktop.Key("Return");
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled(kPromptTitle) == 0; }, kStepTime));
    ClickIn(overwrite, 200, 145);  // the one row found
    Settle();
    desktop.Shot(overwrite.rect, "desktop-overwrite.png");
    ClickIn(overwrite, 613, 567);  // overwrite
    ShownWindow done;
    ASSERT_TRUE(desktop.WaitForWindow(kPromptTitle, done, kWindowTime)) << "no overwrite message";
    desktop.Key("Return");
    EXPECT_TRUE(desktop.WaitUntil(
        [&] { return CountTitled("DesignSaveConverDlg") == 0 && CountTitled("DesignSaveCustomerFileWnd") == 0; },
        kWindowTime))
        << "the dialogs stay open after the overwrite";

    // The service replaced that drawing: no new one, and the second save named it.
    saved = service.Collection("userDraws");
    EXPECT_EQ(saved.size(), savedBefore + 1);
    const std::vector<RecordedRequest> saves = service.RequestsTo("/api/kolt/userdraw/save");
    ASSERT_EQ(saves.size(), 2u);
    ASSERT_EQ(saves[1].PartsNamed("userUrlid").size(), 1u);
    EXPECT_EQ(saves[1].PartsNamed("userUrlid")[0]->contents, savedId);
    ASSERT_EQ(saves[1].PartsNamed("filename").size(), 1u);
    EXPECT_EQ(saves[1].PartsNamed("filename")[0]->contents, "door-a");
    EXPECT_GT(saves[1].PartsNamed("file").at(0)->contents.size(), saves[0].PartsNamed("file").at(0)->contents.size());

    ClickIn(main, 1260, 45);  // close
    EXPECT_EQ(desktop.WaitForExit(kWindowTime), 0);
}

TEST_F(ProgramOnDesktop, AnOwnSavedDrawingSharedThroughItsTileAndTheShareDialogWithTheMouse) {
    ShownWindow main;
    ASSERT_TRUE(SignInToMainWindow("demo", "demo-pass-1", main)) << "no main window after the sign-in";

    // "我的存版", then "我制作的": the first tile's texts change from the favourite's to the
    // own drawing's (both show the same picture).
    ClickIn(main, 120, 225);
    Settle();
    const RECT firstTileTexts{478, 151, 700, 341};
    const TWindowImage favourites = desktop.Shot(main.rect);
    ClickIn(main, 348, 120);
    const bool ownShown = desktop.WaitUntil(
        [&] { return DifferingPixels(desktop.Shot(main.rect), favourites, firstTileTexts) > 200; }, kStepTime);
    desktop.Shot(main.rect, "desktop-saved-files-own.png");
    ASSERT_TRUE(ownShown) << "the own drawings do not replace the favourites";

    // The first tile's share button, the password typed, OK.
    ClickIn(main, 508, 322);
    ShownWindow share;
    ASSERT_TRUE(desktop.WaitForWindow("DataSavedFileShareWndWnd", share, kStepTime)) << "no share dialog";
    EXPECT_EQ(Width(share.rect), 400);
    EXPECT_EQ(Height(share.rect), 260);
    Settle();
    ClickIn(share, 245, 117);
    Settle();
    desktop.Type("desk-pw");
    Settle();
    desktop.Shot(share.rect, "desktop-saved-file-share-dialog.png");
    ClickIn(share, 145, 233);  // OK
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled("DataSavedFileShareWndWnd") == 0; }, kStepTime))
        << "OK does not close the share dialog";
    // The service holds the share under the typed password, and the tile shows it in red.
    const RECT shareLabels{478, 266, 700, 306};
    EXPECT_TRUE(desktop.WaitUntil(
        [&] { return PixelsOfColour(desktop.Shot(main.rect), shareLabels, 0xFF0000, 40) > 50; }, kStepTime))
        << "the tile does not show its share";
    const Json::Value shares = service.Collection("shares");
    ASSERT_GT(shares.size(), 0u);
    const Json::Value& added = shares[shares.size() - 1];
    EXPECT_EQ(added["sourceid"].asString(), "w0");
    EXPECT_EQ(added["sharepwd"].asString(), "desk-pw");
    EXPECT_EQ(added["sharenum"].asString().size(), 7u);
    desktop.Shot(main.rect, "desktop-saved-file-shared.png");
    EXPECT_EQ(CountTitled(kPromptTitle), 0);

    ClickIn(main, 1260, 45);  // close
    EXPECT_EQ(desktop.WaitForExit(kWindowTime), 0);
}

namespace {

// The design list with the mouse and the keyboard: the sample designer opens project
// management from the main menu, finds the drawings waiting for design, ticks the first row by
// a click on it, submits it to review and answers the question and the result with Return.
TEST_F(ProgramOnDesktop, ADrawingSubmittedToReviewFromTheDesignListWithTheMouse) {
    ShownWindow main;
    ASSERT_TRUE(SignInToMainWindow("designer", "design-pass-1", main)) << "no main window after the sign-in";

    // Project management, second in the menu for this role; the design list is its first page,
    // its import button the only green one of the command row.
    constexpr std::uint32_t kButtonGreen = 0xBDE71C;
    const RECT commandRow{340, 98, 1270, 130};
    ClickIn(main, 120, 145);
    ASSERT_TRUE(desktop.WaitUntil(
        [&] {
            return PixelsOfColour(desktop.Shot(main.rect), RECT{340, 98, 420, 130}, kButtonGreen, 12) > 1500;
        },
        kWindowTime))
        << "the design list does not show";
    const RECT rows{340, 205, 1270, 265};
    const TWindowImage empty = desktop.Shot(main.rect);
    ClickIn(main, 1235, 150);  // 查找
    ASSERT_TRUE(
        desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(main.rect), empty, rows) > 1000; }, kWindowTime))
        << "no rows after the find";
    EXPECT_TRUE(Requested("/draw/list"));

    // A click on the first row ticks it; the row actions replace the import button.
    const TWindowImage found = desktop.Shot(main.rect);
    ClickIn(main, 700, 219);
    ASSERT_TRUE(desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(main.rect), found, commandRow) > 2000; },
                                  kStepTime))
        << "the row actions do not show";
    desktop.Shot(main.rect, "desktop-library-selected.png");
    ClickIn(main, 714, 114);  // 提交审核
    ShownWindow question;
    ASSERT_TRUE(desktop.WaitForWindow(kPromptTitle, question, kStepTime)) << "no question before the submit";
    desktop.Shot(question.rect, "desktop-library-question.png");
    desktop.Key("Return");  // Yes
    ASSERT_TRUE(desktop.WaitUntil([&] { return Requested("/draw/approve"); }, kWindowTime))
        << "the submit sends nothing";
    ShownWindow done;
    ASSERT_TRUE(desktop.WaitUntil(
        [&] { return desktop.WaitForWindow(kPromptTitle, done, milliseconds(200)) && done.id != question.id; },
        kWindowTime))
        << "no box with the result";
    desktop.Shot(done.rect, "desktop-library-submitted-box.png");
    desktop.Key("Return");
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled(kPromptTitle) == 0; }, kStepTime));

    const std::vector<RecordedRequest> approvals = service.RequestsTo("/api/kolt/draw/approve");
    ASSERT_EQ(approvals.size(), 1u);
    EXPECT_NE(approvals[0].body.find("u1006"), std::string::npos) << approvals[0].body;
    desktop.Shot(main.rect, "desktop-library-submitted.png");
    ClickIn(main, 1260, 45);  // close
    EXPECT_EQ(desktop.WaitForExit(kWindowTime), 0);
}

}  // namespace

namespace {

// The review page with the mouse: the sample designer opens project management, its review
// page from the frame's menu, finds the drawings waiting for review, ticks the first row by a
// click on it and passes it; the pass shows no box and the list loses the row.
TEST_F(ProgramOnDesktop, ADrawingPassedOnTheReviewPageWithTheMouse) {
    ShownWindow main;
    ASSERT_TRUE(SignInToMainWindow("designer", "design-pass-1", main)) << "no main window after the sign-in";

    // Project management: the design list's import button is the only green one of its command
    // row; "图档审核" in the frame's menu brings the review page, whose row is empty until a row
    // is ticked.
    constexpr std::uint32_t kButtonGreen = 0xBDE71C;
    const RECT firstCommand{340, 98, 420, 130};
    ClickIn(main, 120, 145);
    ASSERT_TRUE(desktop.WaitUntil(
        [&] { return PixelsOfColour(desktop.Shot(main.rect), firstCommand, kButtonGreen, 12) > 1500; }, kWindowTime))
        << "project management does not show";
    ClickIn(main, 236, 183);
    const bool chosen = desktop.WaitUntil(
        [&] { return PixelsOfColour(desktop.Shot(main.rect), firstCommand, kButtonGreen, 12) < 100; }, kStepTime);
    desktop.Shot(main.rect, "desktop-review-page.png");
    ASSERT_TRUE(chosen) << "the review page is not chosen";
    // The find brings three rows with pictures.
    const RECT thirdRow{340, 580, 1270, 670};
    const TWindowImage empty = desktop.Shot(main.rect);
    ClickIn(main, 1235, 150);  // 查找
    ASSERT_TRUE(desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(main.rect), empty, thirdRow) > 2000; },
                                  kWindowTime))
        << "no rows after the find";
    desktop.Shot(main.rect, "desktop-review-found.png");

    // A click on the first row's labels ticks it; "通过" is the first of the row actions.
    const TWindowImage found = desktop.Shot(main.rect);
    ClickIn(main, 1000, 297);
    ASSERT_TRUE(desktop.WaitUntil(
        [&] { return PixelsOfColour(desktop.Shot(main.rect), firstCommand, kButtonGreen, 12) > 1500; }, kStepTime))
        << "the row actions do not show";
    desktop.Shot(main.rect, "desktop-review-selected.png");
    ClickIn(main, 380, 114);  // 通过
    ASSERT_TRUE(desktop.WaitUntil([&] { return Requested("/draw/approve"); }, kWindowTime)) << "the pass sends nothing";
    // The refilled list: the third row's place is empty.
    EXPECT_TRUE(desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(main.rect), found, thirdRow) > 2000; },
                                  kWindowTime))
        << "the passed drawing stays in the list";
    desktop.Shot(main.rect, "desktop-review-passed.png");
    EXPECT_EQ(CountTitled(kPromptTitle), 0);

    const std::vector<RecordedRequest> approvals = service.RequestsTo("/api/kolt/draw/approve");
    ASSERT_EQ(approvals.size(), 1u);
    Json::Value body;
    ASSERT_TRUE(Json::Reader().parse(approvals[0].body, body)) << approvals[0].body;
    EXPECT_EQ(body["urlid"].asString(), "u1007");
    EXPECT_EQ(body["usestatus"].isString() ? body["usestatus"].asString()
                                           : body["usestatus"].toStyledString().substr(0, 1),
              "2");
    ClickIn(main, 1260, 45);  // close
    EXPECT_EQ(desktop.WaitForExit(kWindowTime), 0);
}

}  // namespace

namespace {

// The sample designer signed in, the main window settled and the design list's drawings waiting
// for design found; false (with the failure logged) when one of these does not come.
bool ShowDesignListRows(DesktopSession& desktop, const std::function<void(const ShownWindow&, int, int)>& clickIn,
                        ShownWindow& main) {
    ShownWindow login;
    if (!desktop.WaitForWindow(kLoginTitle, login, kWindowTime)) {
        ADD_FAILURE() << "no login window";
        return false;
    }
    clickIn(login, 640, 194);
    desktop.Type("designer");
    clickIn(login, 640, 262);
    desktop.Type("design-pass-1");
    clickIn(login, 640, 382);
    if (!desktop.WaitForWindow(kMainTitle, main, kWindowTime)) {
        ADD_FAILURE() << "no main window after the sign-in";
        return false;
    }
    desktop.WaitUntil(
        [&] {
            return desktop.WaitForWindow(kMainTitle, main, kStepTime) &&
                   main.rect.left == (kScreenWidth - Width(main.rect)) / 2;
        },
        kStepTime);
    constexpr std::uint32_t kButtonGreen = 0xBDE71C;
    clickIn(main, 120, 145);  // project management; the design list is its first page
    if (!desktop.WaitUntil(
            [&] {
                return PixelsOfColour(desktop.Shot(main.rect), RECT{340, 98, 420, 130}, kButtonGreen, 12) > 1500;
            },
            kWindowTime)) {
        ADD_FAILURE() << "the design list does not show";
        return false;
    }
    const RECT rows{340, 205, 1270, 265};
    const TWindowImage empty = desktop.Shot(main.rect);
    clickIn(main, 1235, 150);  // 查找
    if (!desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(main.rect), empty, rows) > 1000; }, kWindowTime)) {
        ADD_FAILURE() << "no rows after the find";
        return false;
    }
    return true;
}

}  // namespace

// The record dialog with the mouse and the keyboard: the first drawing waiting for design ticked
// by a click on its row, "修改属性", the sub-model field clicked, emptied with Backspace and typed
// anew, Tab to the next field and a sub-sub-model typed there, OK. The service receives the
// modify with both.
TEST_F(ProgramOnDesktop, ADrawingsRecordEditedInTheRecordDialogWithTheMouseAndKeys) {
    ShownWindow main;
    ASSERT_TRUE(ShowDesignListRows(
        desktop, [this](const ShownWindow& w, int x, int y) { ClickIn(w, x, y); }, main));
    const RECT commandRow{340, 98, 1270, 130};
    const TWindowImage found = desktop.Shot(main.rect);
    ClickIn(main, 700, 219);
    ASSERT_TRUE(desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(main.rect), found, commandRow) > 2000; },
                                  kStepTime))
        << "the row actions do not show";
    const TWindowImage selected = desktop.Shot(main.rect, "desktop-design-record-selected.png");
    ClickIn(main, 395, 114);  // 修改属性, first of the row actions
    ShownWindow dialog;
    ASSERT_TRUE(desktop.WaitForWindow("ProjDesignAddDlg", dialog, kStepTime)) << "no record dialog";
    EXPECT_EQ(Width(dialog.rect), 800);
    EXPECT_EQ(Height(dialog.rect), 660);
    Settle();
    const RECT subModel{130, 236, 375, 266};
    const TWindowImage opened = desktop.Shot(dialog.rect);
    ClickIn(dialog, 250, 251);  // 选择车型, "xDrive40i"
    Settle();
    for (int i = 0; i < 9; ++i)
        desktop.Key("BackSpace");
    desktop.Type("xDrive30i M");
    EXPECT_TRUE(
        desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(dialog.rect), opened, subModel) > 20; }, kStepTime))
        << "the typed sub-model does not show";
    // Tab goes on to the next field of the row, 选择子型.
    const RECT child{505, 236, 760, 266};
    const TWindowImage typed = desktop.Shot(dialog.rect);
    desktop.Key("Tab");
    desktop.Type("Sport");
    EXPECT_TRUE(
        desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(dialog.rect), typed, child) > 20; }, kStepTime))
        << "the text typed after Tab does not show in the next field";
    desktop.Shot(dialog.rect, "desktop-design-record-typed.png");
    ClickIn(dialog, 575, 620);  // 确定
    ASSERT_TRUE(desktop.WaitUntil([&] { return Requested("/draw/modify"); }, kWindowTime)) << "OK sends nothing";
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled("ProjDesignAddDlg") == 0; }, kStepTime))
        << "the dialog stays after the save";

    const std::vector<RecordedRequest> modifies = service.RequestsTo("/api/kolt/draw/modify");
    ASSERT_EQ(modifies.size(), 1u);
    EXPECT_NE(modifies[0].body.find("\"u1006\""), std::string::npos) << modifies[0].body;
    EXPECT_NE(modifies[0].body.find("\"xDrive30i M\""), std::string::npos) << modifies[0].body;
    for (const Json::Value& drawing : service.Collection("drawings"))
        if (drawing["urlid"].asString() == "u1006") {
            EXPECT_EQ(drawing["cartype"].asString(), "xDrive30i M");
            EXPECT_EQ(drawing["cartypechild"].asString(), "Sport");
        }
    // The list is filled anew from the saved records (the tick goes with the old rows; the
    // sub-model column lies beyond this width, the road reads it).
    const RECT firstRow{340, 208, 1270, 230};
    EXPECT_TRUE(
        desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(main.rect), selected, firstRow) > 20; }, kStepTime))
        << "the list is not filled anew";
    desktop.Shot(main.rect, "desktop-design-record-saved.png");
    EXPECT_EQ(CountTitled(kPromptTitle), 0);
    ClickIn(main, 1260, 45);  // close
    EXPECT_EQ(desktop.WaitForExit(kWindowTime), 0);
}

// The batch import with the mouse and the keyboard: the design list's import button, Convert,
// the folder dialog answered by typing the drawing folder's path and OK, the rows shown, the
// dialog's OK and the report box answered with Return. The service holds the two new drawings.
TEST_F(ProgramOnDesktop, ADrawingFolderConvertedAndUploadedThroughTheImportDialogWithTheMouseAndKeys) {
    // Real drawings in folders that name the car: a cut, a part and an SVG drawing of one
    // library drawing, an SVG drawing of another.
    const fs::path root = folder.path() / "drawings";
    const fs::path car = root / fs::u8path("轿车/宝马/2019-2022/X5/XDRIVE30I");
    fs::create_directories(car);
    const fs::path data = fs::path(ARDENIX_SOURCE_DIR) / "tests" / "data" / "drawings";
    fs::copy_file(data / "dxf" / "polylines.dxf", car / fs::u8path("X5前挡裁切图.dxf"));
    fs::copy_file(data / "dxf" / "arc1.dxf", car / fs::u8path("X5前挡部位图.dxf"));
    fs::copy_file(data / "svg" / "circle.svg", car / fs::u8path("X5前挡.svg"));
    fs::copy_file(data / "svg" / "polygons.svg", car / fs::u8path("X5后挡.svg"));
    const std::size_t before = service.Collection("drawings").size();

    ShownWindow main;
    ASSERT_TRUE(ShowDesignListRows(
        desktop, [this](const ShownWindow& w, int x, int y) { ClickIn(w, x, y); }, main));
    // The dialog's window has no title; it is the new 1600 x 800 window, wider than this screen:
    // shrunk to the screen's width, its OK button shows left of Cancel at the right edge.
    const std::vector<ShownWindow> shown = desktop.Windows();
    ClickIn(main, 380, 114);  // 导入
    ShownWindow dialog;
    ASSERT_TRUE(desktop.WaitUntil(
        [&] {
            return NewUntitledWindow(shown, dialog) && Width(dialog.rect) == kScreenWidth && Height(dialog.rect) == 800;
        },
        kStepTime))
        << "no import dialog";
    Settle();
    desktop.Shot(RECT{0, 0, kScreenWidth, kScreenHeight}, "desktop-design-import-dialog.png");
    // Taken before the conversion: a busy machine may convert before the folder dialog is gone.
    const TWindowImage empty = desktop.Shot(dialog.rect);
    ClickIn(dialog, 70, 68);  // 转换
    ShownWindow folders;
    ASSERT_TRUE(desktop.WaitForWindow("请选择文件夹", folders, kStepTime)) << "no folder dialog";
    Settle();
    ClickIn(folders, 300, 360);  // the name field
    desktop.Type(root.string());
    desktop.Shot(folders.rect, "desktop-design-import-folder.png");
    ClickIn(folders, 367, 395);  // OK
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled("请选择文件夹") == 0; }, kStepTime))
        << "the folder dialog stays";
    const RECT rows{20, 130, 1400, 200};
    EXPECT_TRUE(
        desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(dialog.rect), empty, rows) > 1000; }, kWindowTime))
        << "no rows after the conversion";
    Settle(1000);
    desktop.Shot(RECT{0, 0, kScreenWidth, kScreenHeight}, "desktop-design-import-rows.png");
    ClickIn(dialog, kScreenWidth - 186, 768);  // 确定
    ShownWindow report;
    ASSERT_TRUE(desktop.WaitForWindow(kPromptTitle, report, kWindowTime)) << "no report after the upload";
    desktop.Shot(report.rect, "desktop-design-import-report.png");
    desktop.Key("Return");
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled(kPromptTitle) == 0; }, kStepTime));
    // One upload of both drawings, with the folders' car.
    const std::vector<RecordedRequest> adds = service.RequestsTo("/api/kolt/draw/add");
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].PartsNamed("file").size(), 2u);
    const Json::Value drawings = service.Collection("drawings");
    EXPECT_EQ(drawings.size(), before + 2);
    for (const char* name : {"X5前挡", "X5后挡"}) {
        const auto found = std::find_if(drawings.begin(), drawings.end(), [&](const Json::Value& drawing) {
            return drawing["filename"].asString() == name;
        });
        ASSERT_NE(found, drawings.end()) << name;
        EXPECT_EQ((*found)["brand"].asString(), "宝马");
        EXPECT_EQ((*found)["cartype"].asString(), "XDRIVE30I");
    }
}
