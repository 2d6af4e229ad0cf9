// The shop's main road on a Linux desktop, played only with a person's mouse and keys on the
// shipped program as a new install has it (no setting written by the test): sign in, open a
// library drawing, import a DXF, nest, apply, save to the cloud, cut to a cutter on a serial
// port (a socat pseudo-terminal pair named in ARDENIX_SERIAL_PORTS), then open the cutting
// logs and the new log. Judged by what the user gets: the saved layout read back by the
// independent archive reader and checked with GEOS, the bytes at the cutter's end read back by
// hp2xx, the service's records.
#include <geos/geom/Geometry.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "foundation/settings/AppSettings.h"
#include "tests/desktop/DesktopProgramTest.h"
#include "tests/support/ArchivePieces.h"
#include "tests/support/Hp2xxPaths.h"
#include "tests/support/SocatSerialPair.h"

namespace shop_road {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int kScreenWidth = 1600, kScreenHeight = 1000;
const std::string kPrompt = "\xE6\x8F\x90\xE7\xA4\xBA";  // 提示
// The pieces' fill as a drawing is opened, and the start button while it is the stop button.
constexpr std::uint32_t kPieceBlue = 0x729CD2, kStopRed = 0xE64C51;
// Plotter units of the cutters' dialect: 40 a millimetre from the film's lower left corner.
constexpr double kPlotterUnits = 40.0;
constexpr double kPlotTolerance = 0.5 * kPlotterUnits;

// The film of a new install's settings; its lower left corner in `left`, `bottom`.
std::unique_ptr<geos::geom::Geometry> FilmOfANewInstall(double& left, double& bottom) {
    float width = 0, length = 0;
    AppSettings().GetFilmSize(width, length);
    left = -length / 2.0;
    bottom = -width / 2.0;
    return FilmShape(width, length);
}

// Every piece of the archive on the film, no two closer than `gap` (less a hundredth); what
// fails goes to the test's log.
void ExpectPiecesApartOnTheFilm(const ArchivePieces& layout, double gap) {
    double left = 0, bottom = 0;
    const auto film = FilmOfANewInstall(left, bottom);
    std::vector<const ArchivePiece*> shaped;
    for (const ArchivePiece& piece : layout.pieces) {
        if (!piece.shape)
            continue;  // open curves and texts alone: nothing to cut out
        EXPECT_TRUE(piece.shape->isValid()) << piece.group;
        EXPECT_TRUE(film->covers(piece.shape.get()))
            << "piece " << piece.group << " leaves the film: " << piece.shape->getEnvelopeInternal()->toString();
        shaped.push_back(&piece);
    }
    for (std::size_t i = 0; i < shaped.size(); ++i)
        for (std::size_t j = i + 1; j < shaped.size(); ++j)
            EXPECT_GE(shaped[i]->shape->distance(shaped[j]->shape.get()), gap - 0.01)
                << "pieces " << shaped[i]->group << " and " << shaped[j]->group << " meet";
}

// The cutting dialog's machine list: rows of 23 pixels.
constexpr int kMachineRowHeight = 23;

// The row of the list whose text is the port "cutter": of the names offered, the one of
// small letters without descenders, so its ink is the shortest ("ttyS0" has a capital, a
// digit and a "y").
int RowOfThePort(const TWindowImage& list) {
    int best = -1, bestHeight = 1000;
    for (int row = 0; (row + 1) * kMachineRowHeight <= list.height; ++row) {
        int top = -1, bottom = -1;
        for (int y = row * kMachineRowHeight + 2; y < (row + 1) * kMachineRowHeight - 2; ++y)
            for (int x = 4; x < list.width - 4; ++x)
                if ((list.argb[static_cast<std::size_t>(y) * list.width + x] & 0xFF) < 0x80) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
        if (top >= 0 && bottom - top < bestHeight) {
            best = row;
            bestHeight = bottom - top;
        }
    }
    return best;
}

// The plotter's paths against the layout: as many closed paths as closed outlines, and each
// outline's box met by a path's box within half a millimetre (plotter units from the film's
// lower left corner).
void ExpectPathsOfTheLayout(const PlottedPaths& plotted, const ArchivePieces& layout) {
    double left = 0, bottom = 0;
    FilmOfANewInstall(left, bottom);
    int closed = 0;
    for (const PlottedPath& path : plotted.paths)
        closed += path.Closed(2.0 * kPlotterUnits);  // the knife's overcut runs on past the start
    EXPECT_EQ(closed, static_cast<int>(layout.closedCurves.size())) << plotted.paths.size() << " paths";
    std::vector<bool> used(plotted.paths.size(), false);
    for (const ArchiveCurveBox& box : layout.closedCurves) {
        const double minX = (box.minX - left) * kPlotterUnits, maxX = (box.maxX - left) * kPlotterUnits;
        const double minY = (box.minY - bottom) * kPlotterUnits, maxY = (box.maxY - bottom) * kPlotterUnits;
        bool met = false;
        for (std::size_t i = 0; i < plotted.paths.size() && !met; ++i) {
            const PlottedPath& path = plotted.paths[i];
            met = !used[i] && std::fabs(path.minX - minX) <= kPlotTolerance &&
                  std::fabs(path.maxX - maxX) <= kPlotTolerance && std::fabs(path.minY - minY) <= kPlotTolerance &&
                  std::fabs(path.maxY - maxY) <= kPlotTolerance;
            used[i] = used[i] || met;
        }
        EXPECT_TRUE(met) << "no path for the outline " << minX << " " << minY << " " << maxX << " " << maxY;
    }
}

class ShopRoadOnDesktop : public DesktopProgramTest {
protected:
    void SetUp() override {
        StartDesktop(kScreenWidth, kScreenHeight);
        if (IsSkipped() || HasFatalFailure())
            return;
        std::string error;
        ASSERT_TRUE(cutter.Open(error)) << error;
        ASSERT_TRUE(StartProgram({"ARDENIX_SERIAL_PORTS=" + cutter.PortLink()}));
    }

    // The drawing a request served from the service's files (a library drawing).
    std::string ServedDrawing() const {
        for (const RecordedRequest& request : service.Requests())
            if (request.path.rfind("/files/", 0) == 0 && request.path.size() > 4 &&
                request.path.compare(request.path.size() - 4, 4, ".pdd") == 0)
                return request.path;
        return "";
    }

    SocatSerialPair cutter{folder.path()};
};

TEST_F(ShopRoadOnDesktop, ALibraryDrawingAndADxfNestedSavedCutToASerialCutterAndItsLogOpened) {
    ShownWindow main;
    ASSERT_TRUE(SignInToMainWindow("demo", "demo-pass-1", main)) << "no main window after the sign-in";

    // The car-film page, a keyword search, the first tile opened with a double click: its
    // pieces come on the canvas of a design tab.
    ClickIn(main, 120, 145);
    ASSERT_TRUE(WaitForColour(main, RECT{236, 146, 356, 174}, 0x454545, 24, 1000, kStepTime))
        << "the car-film page does not show";
    const RECT firstTile{240, 225, 740, 425};
    const TWindowImage page = desktop.Shot(main.rect);
    TypeIntoField(main, 1104, 160, "X5", 40);
    ClickIn(main, 1234, 160);  // search
    ASSERT_TRUE(WaitForChange(main, page, firstTile, 5000, kWindowTime)) << "the search shows no tiles";
    desktop.DoubleClick(main.rect.left + 330, main.rect.top + 300);
    ASSERT_TRUE(desktop.WaitUntil([&] { return !ServedDrawing().empty(); }, kWindowTime))
        << "the double click fetches no drawing";
    const RECT canvas{240, 250, 1270, 690};
    ASSERT_TRUE(WaitForColour(main, canvas, kPieceBlue, 30, 8000, kWindowTime))
        << "the canvas does not show the opened drawing";
    desktop.Shot(main.rect, "shop-road-opened.png");
    // The drawing's record, asked for by its link id before its file.
    std::string drawingId;
    for (const RecordedRequest& request : service.RequestsTo("/api/kolt/url/getInfo"))
        if (!request.Param("urlid").empty())
            drawingId = request.Param("urlid");
    ASSERT_FALSE(drawingId.empty()) << "the drawing's record is not asked for";
    const ArchivePieces library = ReadArchivePieces(fs::path(ARDENIX_SOURCE_DIR) / "tests/support/service-data/sample" /
                                                    ServedDrawing().substr(1));
    ASSERT_EQ(library.error, "");

    // A DXF of two ellipses through the import dialog and the file dialog, its name typed.
    fs::copy_file(fs::path(ARDENIX_SOURCE_DIR) / "tests/data/drawings/dxf/ellipse.dxf", folder.path() / "ellipse.dxf");
    ClickIn(main, 463, 120);
    ShownWindow dialog;
    ASSERT_TRUE(desktop.WaitForWindow("DesignImportFileUserWnd", dialog, kStepTime)) << "no import dialog";
    ClickIn(dialog, 348, 90);
    ShownWindow files;
    ASSERT_TRUE(desktop.WaitForWindow("Open", files, kStepTime)) << "no file dialog";
    Settle();
    ClickIn(files, 300, 360);  // the name field
    desktop.Type("ellipse.dxf");
    ClickIn(files, 367, 395);  // OK
    ASSERT_TRUE(desktop.WaitUntil([&] { return CountTitled("Open") == 0; }, kStepTime)) << "the file dialog stays";
    Settle();
    ClickIn(dialog, 210, 166);  // OK
    ASSERT_TRUE(desktop.WaitUntil([&] { return CountTitled("DesignImportFileUserWnd") == 0; }, kStepTime))
        << "the import dialog stays";
    Settle(1000);  // the ellipses are a few pixels at this zoom: the saved layout tells where they went
    desktop.Shot(main.rect, "shop-road-imported.png");

    // Everything selected (a click on the canvas gives it the keyboard), nested in the nesting
    // dialog to the end of its shortest run, applied.
    ClickIn(main, 1250, 300);
    desktop.Key("ctrl+a");
    Settle();
    ClickIn(main, 1210, 125);
    ShownWindow nest;
    ASSERT_TRUE(desktop.WaitForWindow("CarDataNestWnd", nest, kStepTime)) << "no nesting dialog";
    Settle();
    ClickIn(nest, 726, 292);  // the run's time: the shortest allowed
    desktop.Key("End BackSpace BackSpace BackSpace BackSpace");
    desktop.Type("30");
    ClickIn(nest, 599, 407);  // start
    const RECT startButton{556, 393, 644, 423};
    ASSERT_TRUE(WaitForColour(nest, startButton, kStopRed, 30, 100, kStepTime)) << "the run does not start";
    desktop.Shot(nest.rect, "shop-road-nesting.png");
    // The run ends by its time limit; its start button comes back.
    ASSERT_TRUE(desktop.WaitUntil(
        [&] { return PixelsOfColour(desktop.Shot(nest.rect), startButton, kStopRed, 30) < 100; }, milliseconds(180000)))
        << "the run does not end";
    Settle(1000);
    desktop.Shot(nest.rect, "shop-road-nested.png");
    ClickIn(nest, 700, 407);  // 确定
    ASSERT_TRUE(desktop.WaitUntil([&] { return CountTitled("CarDataNestWnd") == 0; }, kStepTime))
        << "the nesting dialog stays";
    Settle(1000);
    desktop.Shot(main.rect, "shop-road-applied.png");
    EXPECT_EQ(CountTitled(kPrompt), 0);

    // Saved to the cloud under a typed name: the service keeps the project file.
    const std::size_t savedBefore = service.Collection("userDraws").size();
    ClickIn(main, 245, 120);
    ShownWindow save;
    ASSERT_TRUE(desktop.WaitForWindow("DesignSaveCustomerFileWnd", save, kStepTime)) << "no save dialog";
    TypeIntoField(save, 238, 68, "road-layout", 100);
    ClickIn(save, 228, 170);  // save
    ASSERT_TRUE(desktop.WaitUntil([&] { return CountTitled("DesignSaveCustomerFileWnd") == 0; }, kWindowTime))
        << "the save dialog stays open";
    const Json::Value saved = service.Collection("userDraws");
    ASSERT_EQ(saved.size(), savedBefore + 1);
    const Json::Value& savedRow = saved[saved.size() - 1];
    EXPECT_EQ(savedRow["filename"].asString(), "road-layout");
    const std::optional<std::string> project = service.StoredFile("userdraw-" + savedRow["id"].asString() + ".quorla");
    ASSERT_TRUE(project.has_value());
    const ArchivePieces layout = ReadArchivePieces(folder.path(), "road-layout.quorla", *project);
    ASSERT_EQ(layout.error, "");

    // The applied layout: the library's pieces and the DXF's two ellipses, every piece on the
    // film, apart by the set gap.
    EXPECT_EQ(layout.pieces.size(), library.pieces.size() + 2) << layout.listing;
    ExpectPiecesApartOnTheFilm(layout, AppSettings().GetSpaceParts());

    // The cut: the cutting dialog, the cutter's port chosen in its machine list, 确定.
    ClickIn(main, 330, 120);
    ShownWindow cutting;
    const bool cuttingShown = desktop.WaitUntil(
        [&] {
            ShownWindow box;
            if (CountTitled(kPrompt) > 0 && desktop.WaitForWindow(kPrompt, box, milliseconds(500))) {
                desktop.Shot(box.rect, "shop-road-cut-box.png");
                ADD_FAILURE() << "a box shows before the cutting dialog (shop-road-cut-box.png)";
                desktop.Key("Return");
            }
            return CountTitled("DesignCuttingWnd") > 0;
        },
        kWindowTime);
    ASSERT_TRUE(cuttingShown) << "no cutting dialog";
    ASSERT_TRUE(desktop.WaitForWindow("DesignCuttingWnd", cutting, kStepTime));
    Settle();
    desktop.Shot(cutting.rect, "shop-road-cutting.png");
    std::vector<ShownWindow> before = desktop.Windows();
    ClickIn(cutting, 265, 392);
    ShownWindow drop;
    ASSERT_TRUE(desktop.WaitUntil([&] { return NewUntitledWindow(before, drop); }, kStepTime)) << "no machine list";
    Settle();
    const TWindowImage machines = desktop.Shot(drop.rect, "shop-road-machines.png");
    const int row = RowOfThePort(machines);
    ASSERT_GE(row, 0) << "no row for the port (shop-road-machines.png)";
    ClickIn(drop, 60, row * kMachineRowHeight + kMachineRowHeight / 2);
    EXPECT_TRUE(desktop.WaitUntil([&] { return !NewUntitledWindow(before, drop); }, kStepTime));
    Settle();
    desktop.Shot(cutting.rect, "shop-road-cutting-port.png");
    const std::size_t cutsBefore = service.Collection("cutLogs").size();
    const std::vector<ShownWindow> beforeSend = desktop.Windows();
    ClickIn(cutting, 630, 460);  // 确定
    // The bytes come to the cutter's end; the dialog tells the send's outcome in a box.
    ShownWindow told;
    const bool boxShown = desktop.WaitUntil(
        [&] {
            for (const ShownWindow& w : desktop.Windows()) {
                const bool known = std::any_of(beforeSend.begin(), beforeSend.end(),
                                               [&](const ShownWindow& b) { return b.id == w.id; });
                if (!known && WidthOf(w.rect) > 100) {
                    told = w;
                    return true;
                }
            }
            return false;
        },
        milliseconds(180000));
    Settle();
    desktop.Shot(boxShown ? told.rect : RECT{0, 0, kScreenWidth, kScreenHeight}, "shop-road-cut-sent.png");
    const std::string bytes = cutter.Settled(milliseconds(2000), milliseconds(10000));
    std::ofstream(folder.path() / "cutter-received.plt", std::ios::binary) << bytes;
    ASSERT_NE(bytes.find("IN;"), std::string::npos)
        << "no plotter text came to the cutter's end (shop-road-cut-sent.png)";
    ASSERT_TRUE(boxShown) << "the cut tells nothing";
    EXPECT_EQ(told.title, kPrompt) << "the cut's box is not the success box (shop-road-cut-sent.png)";
    desktop.Key("Return");
    EXPECT_TRUE(desktop.WaitUntil([&] { return CountTitled("DesignCuttingWnd") == 0; }, kStepTime));

    // hp2xx reads the bytes as one closed path a closed outline of the layout, each within
    // half a millimetre of its outline's box on the film.
    const PlottedPaths plotted = ReadPlotWithHp2xx(folder.path(), bytes);
    ASSERT_EQ(plotted.error, "");
    ExpectPathsOfTheLayout(plotted, layout);

    // The service holds the new log with the drawing's id.
    const Json::Value cuts = service.Collection("cutLogs");
    ASSERT_EQ(cuts.size(), cutsBefore + 1);
    const Json::Value& log = cuts[cuts.size() - 1];
    EXPECT_EQ(log["cutUrlId"].asString(), drawingId);
    EXPECT_EQ(log["cutMac"].asString(), "cutter");

    // The cutting logs page, the new log found by the drawing's saved name and opened by a
    // double click: its drawing comes on the canvas.
    ClickIn(main, 120, 265);
    const RECT firstLog{190, 150, 680, 340};
    ASSERT_TRUE(WaitForColour(main, firstLog, 0x3C3C3C, 4, 20000, kWindowTime)) << "the cutting logs show no tiles";
    const TWindowImage logs = desktop.Shot(main.rect, "shop-road-logs.png");
    TypeIntoField(main, 1104, 120, log["filename"].asString(), 90);
    ClickIn(main, 1240, 120);  // 搜索
    ShownWindow found;
    ASSERT_TRUE(desktop.WaitForWindow(kPrompt, found, kWindowTime)) << "the search tells nothing";
    desktop.Shot(main.rect, "shop-road-log-found.png");
    desktop.Key("Return");
    ASSERT_TRUE(desktop.WaitUntil([&] { return CountTitled(kPrompt) == 0; }, kStepTime));
    EXPECT_TRUE(WaitForChange(main, logs, RECT{190, 150, 1200, 670}, 5000, kWindowTime))
        << "the search does not change the logs";
    service.ClearRequests();
    desktop.DoubleClick(main.rect.left + 560, main.rect.top + 250);
    ASSERT_TRUE(desktop.WaitUntil([&] { return Requested("/api/kolt/cut/detail"); }, kWindowTime))
        << "the double click asks for no log";
    const std::vector<RecordedRequest> details = service.RequestsTo("/api/kolt/cut/detail");
    EXPECT_EQ(details.at(0).Param("id"), log["cutid"].asString());
    const std::string logDrawing = "/files/" + log["cuturl"].asString().substr(log["cuturl"].asString().find(':') + 1);
    EXPECT_TRUE(desktop.WaitUntil([&] { return Requested(logDrawing); }, kWindowTime))
        << "the log's drawing " << logDrawing << " is not fetched";
    // Its tab shows it, in a view of its own pieces.
    EXPECT_TRUE(WaitForColour(main, canvas, kPieceBlue, 30, 8000, kWindowTime))
        << "the canvas does not show the log's drawing (shop-road-log-opened.png)";
    desktop.Shot(main.rect, "shop-road-log-opened.png");
    EXPECT_EQ(CountTitled(kPrompt), 0);

    ClickIn(main, 1260, 45);  // close
    EXPECT_EQ(desktop.WaitForExit(kWindowTime), 0);
}

}  // namespace shop_road
