// The design canvas as a person meets it after opening a library drawing, driven with xdotool
// on a virtual X server: the first clicks reach the canvas (a selection, a middle-button pan,
// a rectangle in a new tab), and a close keeps the edited tabs' drawings in the drawing
// history, read back from what the program uploaded and offered again at the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "model/ProjectArchive.h"
#include "model/archive/ArchiveStream.h"
#include "platform/ui/UITestDriver.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WebTestService.h"

namespace canvas_desktop {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// The click points in this test are fixed pixels measured from a window's corner. The screen width
// also tells SignIn where the centred main window must stand.
constexpr int kScreenWidth = 1440, kScreenHeight = 900;
// The longer limit is for windows, fetched drawings and the program's exit, the shorter one for a
// reaction on the page. Both are upper bounds: a wait ends as soon as its condition holds.
constexpr milliseconds kWindowTime{20000};
constexpr milliseconds kStepTime{8000};
const std::string kLoginTitle = "\xE7\x99\xBB\xE5\xBD\x95";
const std::string kMainTitle = "\xE6\x95\xB0\xE6\x8D\xAE\xE4\xB8\xAD\xE5\xBF\x83";
constexpr std::uint32_t kCanvasPieceBlue = 0x729CD2;  // the design canvas's filled pieces

// A point of the image within the rectangle whose neighbours 6 pixels around are all of the
// colour: well inside a piece, where a person clicks.
bool InsideOfColour(const TWindowImage& image, const RECT& within, std::uint32_t rgb, POINT& found) {
    const auto near = [&](int x, int y) { return PixelsOfColour(image, RECT{x, y, x + 1, y + 1}, rgb, 30) == 1; };
    // The margin of 6 keeps the probes inside the rectangle. Rows are scanned from the top, so the
    // match is the first from the left in the highest fitting row.
    for (int y = within.top + 6; y < within.bottom - 6; y += 3)
        for (int x = within.left + 6; x < within.right - 6; x += 3)
            if (near(x, y) && near(x - 6, y) && near(x + 6, y) && near(x, y - 6) && near(x, y + 6)) {
                // In the image's coordinates; left as it was when nothing fits.
                found = POINT{x, y};
                return true;
            }
    return false;
}

class CanvasOnDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip leaves SetUp here and the test body does not run, but TearDown still does.
        if (!desktop.StartServer(kScreenWidth, kScreenHeight))
            GTEST_SKIP() << "no Xvfb";
        fs::create_directories(install());
        fs::copy_file(ARDENIX_PROGRAM, install() / "ArdenixDudOD.exe");
        fs::copy_file(ARDENIX_UPDATER_STAND_IN, install() / "ArdenixDudODUpdate.exe");
        ASSERT_TRUE(service.Start());
        fs::create_directories(folder.path() / "registry");
        fs::create_directories(folder.path() / "runtime");
        // The service has to be running by now because its address goes into the environment.
        // Registry and runtime folders lie in the test's own folder, so a second start with the
        // same values finds what the first one left.
        ASSERT_TRUE(desktop.StartProgram(install() / "ArdenixDudOD.exe",
                                         {"ARDENIX_SERVICE_BASE_URL=" + service.BaseUrl(),
                                          "ARDENIX_REGISTRY_DIR=" + (folder.path() / "registry").string(),
                                          "ARDENIX_RUNTIME_DIR=" + (folder.path() / "runtime").string()},
                                         folder.path(), errorsFile()));
    }
    void TearDown() override {
        // Printed here because the file lies in the test's folder, which is still there at this
        // point.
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
    void ClickIn(const ShownWindow& w, int x, int y) { desktop.Click(w.rect.left + x, w.rect.top + y); }
    // The condition is never true, so this waits out the full time. It serves where no single
    // change on the screen marks the end of a step.
    void Settle(int ms = 300) {
        desktop.WaitUntil([] { return false; }, milliseconds(ms));
    }
    // Empties the field, types, and takes more than 20 changed pixels around the click point as
    // proof that the text arrived. Otherwise it tries again, up to four times, erasing first so
    // that text from an earlier try is not doubled. It reports nothing when the tries run out;
    // SignIn then finds no main window.
    void TypeIntoField(const ShownWindow& window, int x, int y, const std::string& text) {
        const RECT field{x - 196, y - 18, x + 196, y + 18};
        for (int attempt = 0; attempt < 4; ++attempt) {
            ClickIn(window, x, y);
            for (int erased = 0; erased < 3; ++erased)
                desktop.Key("BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace");
            // The picture before typing must show the emptied field, or the erasing itself would
            // count as typed text.
            Settle(150);
            const TWindowImage before = desktop.Shot(window.rect);
            desktop.Type(text);
            if (desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(window.rect), before, field) > 20; },
                                  std::chrono::seconds(3)))
                return;
        }
    }
    bool SignIn(ShownWindow& main) {
        ShownWindow login;
        if (!desktop.WaitForWindow(kLoginTitle, login, kWindowTime))
            return false;
        TypeIntoField(login, 640, 194, "demo");
        TypeIntoField(login, 640, 262, "demo-pass-1");
        ClickIn(login, 640, 382);
        if (!desktop.WaitForWindow(kMainTitle, main, kWindowTime))
            return false;
        // Clicks are computed from the window's rectangle, so this waits until the window stands
        // centred and refreshes the rectangle on each look. A window 1280 wide, for example, must
        // have its left edge at 80.
        return desktop.WaitUntil(
            [&] {
                return desktop.WaitForWindow(kMainTitle, main, kStepTime) &&
                       main.rect.left == (kScreenWidth - (main.rect.right - main.rect.left)) / 2;
            },
            kStepTime);
    }

    // Members are destroyed from the last to the first, so the desktop session goes before the
    // service and the folder that its program uses.
    TestFolder folder;
    WebTestService service;
    DesktopSession desktop;
};

}  // namespace canvas_desktop

using canvas_desktop::CanvasOnDesktop;
using canvas_desktop::InsideOfColour;
using canvas_desktop::kCanvasPieceBlue;

namespace canvas_desktop {
// The pieces of a drawing as the program writes it (a project string).
CurveGroupMap PiecesOf(const std::string& drawing) {
    // Drawings are binary, hence the stream's mode. The size of the returned map is what the test
    // takes as the number of pieces.
    std::istringstream stream(drawing, std::ios::in | std::ios::binary);
    ArchiveReader in(stream);
    return LoadProjectArchive(in).groups;
}
}  // namespace canvas_desktop
using canvas_desktop::PiecesOf;

TEST_F(CanvasOnDesktop, TheFirstClicksAfterAnOpenReachTheCanvasAndTheEditedTabsAreKeptAtTheClose) {
    ShownWindow main;
    ASSERT_TRUE(SignIn(main)) << "no main window after the sign-in";
    // A library drawing: searched for on the car-film page, its tile opened with a double click.
    ClickIn(main, 120, 145);
    const RECT firstTile{240, 225, 740, 425};
    // Waits until more than 1000 of the 3360 pixels in this strip have the colour, so that the
    // picture taken next shows the page already built.
    ASSERT_TRUE(desktop.WaitUntil(
        [&] {
            return PixelsOfColour(desktop.Shot(main.rect), RECT{236, 146, 356, 174}, 0x454545, 24) > 1000;
        },
        kStepTime));
    // The state before the search: the result is recognised by the first tile differing from this
    // picture.
    const TWindowImage page = desktop.Shot(main.rect);
    ClickIn(main, 1104, 160);
    desktop.Type("X5");
    ClickIn(main, 1234, 160);
    ASSERT_TRUE(
        desktop.WaitUntil([&] { return DifferingPixels(desktop.Shot(main.rect), page, firstTile) > 5000; }, kStepTime));
    std::string served;
    // Finds the first request for a drawing file and keeps the path after "/files/", which is 7
    // characters long: "/files/a.pdd" gives "a.pdd".
    const auto servedDrawing = [&] {
        for (const RecordedRequest& request : service.Requests())
            if (request.path.rfind("/files/", 0) == 0 && request.path.find(".pdd") != std::string::npos) {
                served = request.path.substr(7);
                return true;
            }
        return false;
    };
    desktop.DoubleClick(main.rect.left + 330, main.rect.top + 300);
    ASSERT_TRUE(desktop.WaitUntil(servedDrawing, kWindowTime)) << "the double click fetches no drawing";
    const std::optional<std::string> library = service.StoredFile(served);
    ASSERT_TRUE(library) << served;
    const std::size_t pieces = PiecesOf(*library).size();
    // Two pieces are deleted below. With at least four to begin with, two or more remain, so the
    // drawing cannot be mistaken for the new tab's single rectangle.
    ASSERT_GT(pieces, 3u);
    const RECT canvas{270, 250, 1270, 600};
    TWindowImage opened;
    ASSERT_TRUE(desktop.WaitUntil(
        [&] {
            opened = desktop.Shot(main.rect);
            return PixelsOfColour(opened, canvas, kCanvasPieceBlue, 30) > 8000;
        },
        kWindowTime))
        << "the canvas does not show the opened drawing";
    Settle(500);
    // Taken again after the pause, because later steps compare against this picture and a
    // half-drawn canvas would pass for a change.
    opened = desktop.Shot(main.rect, "desktop-canvas-opened.png");

    // The first click on a piece selects it, and Delete takes it away. Then a drag with the
    // middle button pans the drawing: a click where a piece went to selects that one.
    POINT piece{};
    ASSERT_TRUE(InsideOfColour(opened, canvas, kCanvasPieceBlue, piece)) << "no piece on the canvas";
    ClickIn(main, piece.x, piece.y);
    desktop.Key("Delete");
    TWindowImage oneLess;
    ASSERT_TRUE(desktop.WaitUntil(
        [&] {
            // Delete follows a single click, so a changed canvas shows that this click already
            // selected the piece.
            oneLess = desktop.Shot(main.rect);
            return DifferingPixels(oneLess, opened, canvas) > 500;
        },
        kStepTime))
        << "the first click on the canvas did not select the piece";
    Settle(300);
    oneLess = desktop.Shot(main.rect, "desktop-canvas-deleted.png");
    // The piece found before is gone, so a new point is looked up in the new picture.
    ASSERT_TRUE(InsideOfColour(oneLess, canvas, kCanvasPieceBlue, piece));
    desktop.MoveTo(main.rect.left + piece.x, main.rect.top + piece.y);
    desktop.Xdotool("mousedown 2");
    // Five moves of 30 by 10 pixels add up to 150 by 50, the offset at which the click below
    // expects the piece.
    for (int step = 1; step <= 5; ++step)
        desktop.MoveTo(main.rect.left + piece.x + 30 * step, main.rect.top + piece.y + 10 * step);
    desktop.Xdotool("mouseup 2");
    Settle(500);
    desktop.Shot(main.rect, "desktop-canvas-dragged.png");
    ClickIn(main, piece.x + 150, piece.y + 50);
    desktop.Key("Delete");
    ASSERT_TRUE(desktop.WaitUntil(
        [&] {
            const TWindowImage now = desktop.Shot(main.rect);
            return PixelsOfColour(now, canvas, kCanvasPieceBlue, 30) <
                   PixelsOfColour(oneLess, canvas, kCanvasPieceBlue, 30) - 500;
        },
        kStepTime))
        << "the middle-button drag did not pan the drawing under the click";
    desktop.Shot(main.rect, "desktop-canvas-panned.png");

    // A rectangle in a new tab, from two clicks of the rectangle tool.
    ClickIn(main, 498, 175);  // the strip's "+"
    Settle(500);
    ClickIn(main, 205, 334);
    // First corner at (600, 300), second at (800, 450), with a move between them: 200 by 150
    // pixels.
    ClickIn(main, 600, 300);
    desktop.MoveTo(main.rect.left + 700, main.rect.top + 380);
    ClickIn(main, 800, 450);
    desktop.Key("Escape");
    Settle(300);
    desktop.Shot(main.rect, "desktop-canvas-rectangle.png");

    // Closed by its close button, the program keeps both edited drawings as history records.
    const std::size_t historyBefore = service.Collection("history").size();
    ClickIn(main, 1261, 45);
    // The uploads are looked at only after the program has ended by itself with code 0.
    ASSERT_EQ(desktop.WaitForExit(kWindowTime), 0);
    const std::vector<RecordedRequest> kept = service.RequestsTo("/api/kolt/drawRecord/upload");
    ASSERT_EQ(kept.size(), 2u);
    std::vector<std::size_t> counts;
    BoundBox rectangle;
    for (const RecordedRequest& request : kept) {
        // Exactly one file part is required before the first one is read.
        ASSERT_EQ(request.PartsNamed("file").size(), 1u);
        const CurveGroupMap drawn = PiecesOf(request.PartsNamed("file")[0]->contents);
        counts.push_back(drawn.size());
        // The opened drawing still has at least two pieces, so a drawing with one piece is the
        // rectangle's.
        if (drawn.size() == 1)
            rectangle = drawn.begin()->second.GetGroupMinBox();
    }
    // Sorting makes the check independent of which tab was uploaded first.
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, pieces - 2}));
    // 200 by 150 pixels of the canvas: a rectangle, not a line.
    const double width = rectangle.getMaxX() - rectangle.getMinX(), height = rectangle.getMaxY() - rectangle.getMinY();
    EXPECT_GT(height, 0.0);
    // Compares proportions, not sizes, so the canvas scale does not matter: 200 / 150 is about
    // 1.33, and 1.23 to 1.43 passes. The lower limit on the height avoids a division by zero,
    // since the check above does not stop the test.
    EXPECT_NEAR(width / std::max(height, 1e-9), 200.0 / 150.0, 0.1);
    EXPECT_EQ(service.Collection("history").size(), historyBefore + 2);

    // Started again, the history dialog offers them.
    service.ClearRequests();
    ASSERT_TRUE(desktop.StartProgram(install() / "ArdenixDudOD.exe",
                                     {"ARDENIX_SERVICE_BASE_URL=" + service.BaseUrl(),
                                      "ARDENIX_REGISTRY_DIR=" + (folder.path() / "registry").string(),
                                      "ARDENIX_RUNTIME_DIR=" + (folder.path() / "runtime").string()},
                                     folder.path(), errorsFile()));
    // Fills the window's rectangle anew, as the clicks below need the second program's position.
    ASSERT_TRUE(SignIn(main));
    ClickIn(main, 120, 185);
    Settle(1000);
    ClickIn(main, 1163, 125);
    ShownWindow history;
    ASSERT_TRUE(desktop.WaitForWindow("DesignHistoryDlg", history, kStepTime)) << "no history dialog";
    EXPECT_FALSE(service.RequestsTo("/api/kolt/drawRecord/list").empty());
    desktop.Shot(history.rect, "desktop-canvas-history.png");
    desktop.Key("Escape");
    ClickIn(history, 780, 15);
    Settle(500);
}
