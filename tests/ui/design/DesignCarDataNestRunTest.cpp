// Runs of the nesting dialog through the real nxe: the ticks, Stop with its splash and pool
// task, a run left to its end, the refusals during a run, and OK taking the layout into the
// design drawing. The nested pieces are checked with GEOS, independently of engine and view.
#include "ui/design/DesignCarDataNest.h"

#include "platform/ui/UIDefine.h"
#include "platform/ui/UIProgress.h"
#include "tests/ui/design/NestDialogFixture.h"

#include <geos/geom/Geometry.h>
#include <geos/geom/GeometryFactory.h>
#include <geos/io/WKTReader.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <thread>

namespace {

constexpr double kGap = 2.0;         // the setting SpaceParts' default
constexpr double kTolerance = 0.01;  // mm
constexpr double kFilmWidth = 1520.0;
constexpr double kFilmLength = 15000.0;
// The run time typed: a budget the engine never uses up before the test stops it, so that what
// the preview shows depends on the layout, not on the machine's speed.
constexpr int kRunSeconds = 600;
// The run time of the run the test ticks to its end, tick by tick: its engine time is also the
// safety cap of the wait for the first whole layout.
constexpr int kTickedRunSeconds = 120;

XY Turned(XY ring, double degrees, float cx, float cy, float dx, float dy) {
    const double a = degrees * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
    for (auto& [x, y] : ring) {
        const double u = x - cx, v = y - cy;
        x = static_cast<float>(cx + c * u - s * v + dx);
        y = static_cast<float>(cy + s * u + c * v + dy);
    }
    return ring;
}

std::string RingWkt(const std::vector<Position3D>& points) {
    std::ostringstream out;
    out.precision(10);
    out << "(";
    for (const Position3D& p : points)
        out << p.X() << " " << p.Y() << ", ";
    out << points.front().X() << " " << points.front().Y() << ")";
    return out.str();
}

class DesignCarDataNestRun : public NestDialogFixture {
protected:
    void SetUp() override {
        NestDialogFixture::SetUp();
        testing::internal::CaptureStdout();  // the engine's progress lines, shown on failure
    }
    void TearDown() override {
        unsetenv("NXE_ALLOCATION_FAULT");
        NestDialogFixture::TearDown();
        const std::string printed = testing::internal::GetCapturedStdout();
        if (HasFailure())
            std::cerr << printed;
    }

    // Eight pieces above the film, three with holes, and a small one in another's hole that
    // travels with it.
    void DrawPieces() {
        const float up = 2000;
        AddPiece(Turned(RectXY(0, 0, 400, 400), 15, 200, 200, 0, up),
                 {Turned(RectXY(75, 75, 325, 325), 15, 200, 200, 0, up)});
        AddPiece(Turned(RectXY(0, 0, 300, 300), -10, 150, 150, 600, up),
                 {Turned(RectXY(90, 90, 210, 210), -10, 150, 150, 600, up)});
        AddPiece(Turned(RectXY(120, 120, 180, 180), -10, 150, 150, 600, up));
        AddPiece(Turned({{0, 0}, {320, 0}, {320, 90}, {90, 90}, {90, 260}, {0, 260}, {0, 0}}, 0, 0, 0, 1000, up),
                 {Turned(RectXY(20, 20, 60, 60), 0, 0, 0, 1000, up)});
        AddPiece(Turned(RectXY(0, 0, 350, 120), 33, 175, 60, 1500, up));
        AddPiece(Turned({{0, 0}, {300, 0}, {150, 200}, {0, 0}}, 0, 0, 0, 2000, up));
        AddPiece(Turned({{0, 0}, {400, 0}, {400, 60}, {230, 60}, {230, 220}, {170, 220}, {170, 60}, {0, 60}, {0, 0}}, 0,
                        0, 0, 2500, up));
        AddPiece(Turned(RectXY(0, 0, 200, 150), 0, 0, 0, 3000, up));
        AddPiece(
            Turned({{0, 0}, {260, 0}, {260, 50}, {110, 50}, {110, 180}, {0, 180}, {0, 0}}, -25, 130, 90, 3500, up));
    }

    int runSeconds = kRunSeconds;  // of the run started last

    size_t NestViewPieces() { return nesting.GetModel() ? nesting.GetModel()->GetGroupMap().size() : 0; }
    size_t DesignPieces() { return design.GetModel()->GetGroupMap().size(); }
    int Progress() { return driver.FindAs<CProgressUI>(L"NestingProgress")->GetValue(); }

    void StartRun(bool rotate, int seconds = kRunSeconds) {
        runSeconds = seconds;
        Retype(L"NestingTimeValueEdits", std::to_wstring(seconds));
        Unfocus();
        if (rotate)
            driver.SelectOption(L"NestingInitAngle");
        ardenix::ResetDialogScript();
        driver.Click(L"Nesting_StartBtn");
        driver.PumpUntilIdle();
        ASSERT_TRUE(driver.MessageBoxes().empty()) << driver.MessageBoxes()[0].text.size();
        ASSERT_FALSE(dialog->IsIdle());
        EXPECT_TRUE(driver.IsVisible(L"Nesting_StopBtn"));
        EXPECT_FALSE(driver.IsVisible(L"Nesting_StartBtn"));
        EXPECT_FALSE(driver.IsEnabled(L"Nesting_OkBtn"));
        EXPECT_FALSE(driver.IsEnabled(L"AutoMultiPart"));
    }

    // One tick of the progress timer, after some real time for the engine when asked.
    void Tick(int tick, std::chrono::milliseconds engineTime = std::chrono::milliseconds(0)) {
        std::this_thread::sleep_for(engineTime);
        driver.AdvanceClock(DesignCarDataNest::kProgressPeriod);
        driver.PumpUntilIdle();
        EXPECT_EQ(driver.Text(L"NestingPromptLab").str(), std::to_wstring(tick) + L"s");
    }

    // Waits (in real time, with a safety cap) until the engine has a layout placing every
    // piece, then ticks: the preview shows it. The tick count reached.
    int TickUntilALayout(int tick) {
        EXPECT_TRUE(nxetest::WaitForEveryCopyPlaced(8));
        Tick(++tick);
        EXPECT_EQ(Progress(), tick * 100 / runSeconds);
        EXPECT_EQ(NestViewPieces(), 8u);
        EXPECT_EQ(nxetest::PlacedCount(dialog->NestJob().Result()), 8);
        // A few more ticks: each better layout replaces the one shown.
        for (int more = 0; more < 3; ++more) {
            Tick(++tick, std::chrono::milliseconds(100));
            EXPECT_EQ(NestViewPieces(), 8u);
        }
        EXPECT_NE(driver.Text(L"NestingNewLength").str(), L"0.00" + MessageText(L"MainWndDesignM"));
        EXPECT_EQ(driver.Text(L"NestingNewWidth").str(), L"1.49" + MessageText(L"MainWndDesignM"));
        return tick;
    }

    // Stop: the splash stays up until the pool task's finish message closes it. The preview then
    // shows the pieces of the last layout.
    void StopRun(size_t shown = 8) {
        bool closedByFinish = false;
        driver.OnModal(L"SplashWnd", [&](CUITestDriver& d, CWindowWnd*) {
            const HWND shown = d.Current();                      // the splash may have freed itself already
            d.AdvanceClock(DesignCarDataNest::kProgressPeriod);  // the tick that queues the task
            closedByFinish = d.PumpUntil([&] { return !IsWindow(shown); });
        });
        driver.Click(L"Nesting_StopBtn");
        driver.PumpUntilIdle();
        EXPECT_TRUE(closedByFinish);
        EXPECT_TRUE(dialog->IsIdle());
        EXPECT_TRUE(driver.IsVisible(L"Nesting_StartBtn"));
        EXPECT_TRUE(driver.IsEnabled(L"Nesting_OkBtn"));
        EXPECT_TRUE(driver.IsVisible(L"NestingDelOldDraw"));
        EXPECT_FALSE(driver.IsSelected(L"NestingDelOldDraw"));  // KeepOldDraw 0
        // The next tick releases the job and stops the timer.
        driver.AdvanceClock(DesignCarDataNest::kProgressPeriod);
        driver.PumpUntilIdle();
        EXPECT_EQ(dialog->NestJob().Sheet(), nullptr);
        const CDuiString shownTime = driver.Text(L"NestingPromptLab");
        driver.AdvanceClock(3 * DesignCarDataNest::kProgressPeriod);
        driver.PumpUntilIdle();
        EXPECT_EQ(driver.Text(L"NestingPromptLab"), shownTime);
        EXPECT_EQ(NestViewPieces(), shown);  // the last layout stays
    }

    // The design drawing's pieces checked with GEOS: inside the film, apart by the gap, the rider
    // in its parent's hole.
    void ExpectNestedPiecesApart() {
        design.SelectAllModelSelected();
        std::vector<BlockLoopWire> pieces;
        ASSERT_TRUE(design.GetAllSelectdGLCurve(pieces, true));
        ASSERT_EQ(pieces.size(), 8u);
        std::vector<Position3D> film;
        design.GetCarFilmPt(film);
        const BoundBox filmBox(film);

        const auto factory = geos::geom::GeometryFactory::create();
        geos::io::WKTReader reader(*factory);
        const auto polygon = [&](const BlockLoopWire& piece, bool withHoles) {
            std::string wkt = "POLYGON(" + RingWkt(piece.outerPts);
            for (const auto& [closed, hole] : piece.innerLoops) {
                if (closed && withHoles)
                    wkt += ", " + RingWkt(hole);
            }
            auto made = reader.read(wkt + ")");
            EXPECT_TRUE(made->isValid()) << wkt;
            return made;
        };
        const auto filmArea =
            reader
                .read("POLYGON((" + std::to_string(filmBox.getMinX()) + " " + std::to_string(filmBox.getMinY()) + ", " +
                      std::to_string(filmBox.getMinX() + kFilmLength) + " " + std::to_string(filmBox.getMinY()) + ", " +
                      std::to_string(filmBox.getMinX() + kFilmLength) + " " +
                      std::to_string(filmBox.getMinY() + kFilmWidth) + ", " + std::to_string(filmBox.getMinX()) + " " +
                      std::to_string(filmBox.getMinY() + kFilmWidth) + ", " + std::to_string(filmBox.getMinX()) + " " +
                      std::to_string(filmBox.getMinY()) + "))")
                ->buffer(kTolerance);

        std::vector<std::unique_ptr<geos::geom::Geometry>> shapes;
        std::vector<size_t> parentOf;
        int riders = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            shapes.push_back(polygon(pieces[i], true));
            parentOf.push_back(pieces.size());
        }
        for (size_t i = 0; i < pieces.size(); ++i) {
            for (const auto& [hole, inside] : pieces[i].children) {
                BlockLoopWire holeShape;
                holeShape.outerPts = pieces[i].innerLoops[static_cast<size_t>(hole)].second;
                const auto holeArea = polygon(holeShape, false)->buffer(kTolerance);
                for (const BlockLoopWire& rider : inside) {
                    auto riderShape = polygon(rider, true);
                    EXPECT_TRUE(holeArea->covers(riderShape.get())) << "rider of " << i;
                    shapes.push_back(std::move(riderShape));
                    parentOf.push_back(i);
                    ++riders;
                }
            }
        }
        EXPECT_EQ(riders, 1);
        for (size_t a = 0; a < shapes.size(); ++a) {
            EXPECT_TRUE(filmArea->covers(shapes[a].get())) << a;
            for (size_t b = a + 1; b < shapes.size(); ++b) {
                if (parentOf[b] == a)
                    continue;
                EXPECT_GE(shapes[a]->distance(shapes[b].get()), kGap - kTolerance) << a << " and " << b;
            }
        }
    }
};

// Quarter turns, then with the initial angle optimised (rotation mode 3).
class DesignCarDataNestStopRun : public DesignCarDataNestRun, public testing::WithParamInterface<bool> {};

TEST_P(DesignCarDataNestStopRun, StopAfterTheFirstLayoutThenOkTakesItIntoTheDrawing) {
    const bool rotate = GetParam();
    DrawPieces();
    ASSERT_EQ(DesignPieces(), 9u);
    OpenDialog();
    ASSERT_EQ(dialog->Parts().size(), 8u);
    const size_t undoSteps = design.GetHistory().size();

    StartRun(rotate);
    TickUntilALayout(0);
    StopRun();
    EXPECT_TRUE(driver.MessageBoxes().empty()) << "every piece placed: nothing to tell";
    if (!rotate) {
        EXPECT_TRUE(driver.Screenshot(dialogWindow, CUITestDriver::ScreenshotFolder() + "/nested-drawing.png"));
    }

    driver.Click(L"Nesting_OkBtn");
    driver.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(dialogWindow));
    dialog = nullptr;
    EXPECT_EQ(GetAppGlobalData().appSettings.GetKeepOldDraw(), 0);
    EXPECT_EQ(design.GetHistory().size(), undoSteps + 1);  // one undo step
    EXPECT_EQ(NestViewPieces(), 0u);
    // The nested pieces instead of their sources (the rider now a domain of its parent).
    EXPECT_EQ(DesignPieces(), 8u);
    ExpectNestedPiecesApart();

    // The engine's lines went to the program's log, not to standard output.
    const std::string printed = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    for (const char* line : {" threads.\n", "nxe nesting engine", "End!\n"})
        EXPECT_EQ(printed.find(line), std::string::npos) << line << " in " << printed;
}

INSTANTIATE_TEST_SUITE_P(RotationModes, DesignCarDataNestStopRun, testing::Bool());

// A film too short for some pieces (300 mm: the two slanted frames' boxes are longer in every
// quarter turn): the run stopped once it has a layout tells how many pieces it left out, the
// preview OK takes has on the film only the ones the engine placed, inside it and apart, and OK
// loses none.
TEST_F(DesignCarDataNestRun, PiecesLeftOutAreToldAndOkPutsOnlyThePlacedOnesOnTheFilm) {
    DrawPieces();
    OpenDialog();
    Retype(L"NestingLenValueEdits", L"300");
    StartRun(false);
    ASSERT_TRUE(nxetest::WaitForALayout(8));
    Tick(1);
    StopRun();
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].caption, MessageText(L"MainWndDesignPromptTips"));
    const std::wstring told = driver.MessageBoxes()[0].text;
    const std::wstring prefix = MessageText(L"MainWndCarDataNestUnplaced");
    ASSERT_EQ(told.substr(0, prefix.size()), prefix);
    const int leftOut = std::stoi(told.substr(prefix.size()));
    EXPECT_GE(leftOut, 2);
    EXPECT_LT(leftOut, 8);
    EXPECT_TRUE(driver.Screenshot(dialogWindow, CUITestDriver::ScreenshotFolder() + "/nest-pieces-left-out.png"));

    // The preview, which OK takes (checked with GEOS): on the 300 mm film exactly the placed
    // pieces, apart by the gap; the others wholly off it.
    nesting.SelectAllModelSelected();
    std::vector<BlockLoopWire> pieces;
    ASSERT_TRUE(nesting.GetAllSelectdGLCurve(pieces, true));
    ASSERT_EQ(pieces.size(), 8u);
    const BoundBox filmBox(dialog->FilmPoints());
    const auto factory = geos::geom::GeometryFactory::create();
    geos::io::WKTReader reader(*factory);
    const auto corner = [&](double x, double y) {
        return std::to_string(filmBox.getMinX() + x) + " " + std::to_string(filmBox.getMinY() + y);
    };
    const auto film = reader
                          .read("POLYGON((" + corner(0, 0) + ", " + corner(300, 0) + ", " + corner(300, kFilmWidth) +
                                ", " + corner(0, kFilmWidth) + ", " + corner(0, 0) + "))")
                          ->buffer(kTolerance);
    std::vector<std::unique_ptr<geos::geom::Geometry>> onFilm;
    for (const BlockLoopWire& piece : pieces) {
        auto outline = reader.read("POLYGON(" + RingWkt(piece.outerPts) + ")");
        if (film->covers(outline.get()))
            onFilm.push_back(std::move(outline));
        else
            EXPECT_FALSE(film->intersects(outline.get()))
                << "a piece left out lies off the film: " << outline->toString();
    }
    EXPECT_EQ(onFilm.size(), static_cast<size_t>(8 - leftOut));
    for (size_t a = 0; a < onFilm.size(); ++a) {
        for (size_t b = a + 1; b < onFilm.size(); ++b)
            EXPECT_GE(onFilm[a]->distance(onFilm[b].get()), kGap - kTolerance) << a << " and " << b;
    }

    driver.Click(L"Nesting_OkBtn");
    driver.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(dialogWindow));
    dialog = nullptr;
    EXPECT_EQ(DesignPieces(), 8u);  // the sources replaced, none lost
}

// A run the engine failed (its memory made to run out while it makes its no-fit polygons,
// through the engine's test seam): the dialog says so, shows no layout, and OK changes nothing.
TEST_F(DesignCarDataNestRun, AFailedRunIsToldAndOkTakesNothing) {
    DrawPieces();
    OpenDialog();
    const size_t undoSteps = design.GetHistory().size();
    setenv("NXE_ALLOCATION_FAULT", "preprocessing:1", 1);
    StartRun(false);
    unsetenv("NXE_ALLOCATION_FAULT");
    ASSERT_TRUE(nxetest::WaitClosed());
    Tick(1);
    EXPECT_EQ(NestViewPieces(), 0u);
    StopRun(0);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, MessageText(L"MainWndCarDataNestFailed"));
    EXPECT_EQ(driver.Text(L"NestingNewLength").str(), L"0.00" + MessageText(L"MainWndDesignM"));

    driver.Click(L"Nesting_OkBtn");
    driver.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(dialogWindow));
    dialog = nullptr;
    EXPECT_EQ(DesignPieces(), 9u);
    EXPECT_EQ(design.GetHistory().size(), undoSteps);
}

// The owner closing while the stop's splash shows takes the dialog's window with it (the
// program closing all its windows): the dialog goes once its click is handled, and touches
// nothing of itself after the splash.
TEST_F(DesignCarDataNestRun, ItsWindowDestroyedUnderTheStopSplashTheDialogGoesAfterTheClick) {
    DrawPieces();
    OpenDialog();
    StartRun(false);
    TickUntilALayout(0);
    bool splashShown = false;
    driver.OnModal(L"SplashWnd", [&](CUITestDriver& d, CWindowWnd*) {
        splashShown = true;
        DestroyWindow(dialogWindow);
        d.PumpUntilIdle();
    });
    driver.Click(L"Nesting_StopBtn");
    driver.PumpUntilIdle();
    EXPECT_TRUE(splashShown);
    EXPECT_FALSE(IsWindow(dialogWindow));
    dialog = nullptr;
    driver.AdvanceClock(3 * DesignCarDataNest::kProgressPeriod);
    driver.PumpUntilIdle();
}

TEST_F(DesignCarDataNestRun, ARunLeftToItsEndKeepsTheLastLayoutAndRefusesToCloseMeanwhile) {
    DrawPieces();
    OpenDialog();
    StartRun(false, kTickedRunSeconds);
    int tick = TickUntilALayout(0);

    // During the run OK, Cancel and closing are refused with their messages.
    struct Refusal {
        std::function<void()> act;
        const wchar_t* key;
    } refusals[] = {
        {[&] { driver.Manager()->SendNotify(driver.Find(L"Nesting_OkBtn"), DUI_MSGTYPE_CLICK); },
         L"MainWndDesignStopOK"},
        {[&] { driver.Manager()->SendNotify(driver.Find(L"Nesting_CancelBtn"), DUI_MSGTYPE_CLICK); },
         L"MainWndDesignStopCANCEL"},
        {[&] { driver.Click(L"NestingCloseBtn"); }, L"MainWndDesignStopExit"},
        {[&] { PostMessageW(dialogWindow, WM_SYSCOMMAND, SC_CLOSE, 0); }, L"MainWndDesignStopExit"},
    };
    for (const Refusal& refusal : refusals) {
        ardenix::ResetDialogScript();
        refusal.act();
        driver.PumpUntilIdle();
        ASSERT_EQ(driver.MessageBoxes().size(), 1u) << refusal.key;
        EXPECT_EQ(driver.MessageBoxes()[0].text, MessageText(refusal.key));
        EXPECT_EQ(driver.MessageBoxes()[0].caption, MessageText(L"MainWndDesignPromptTips"));
        ASSERT_TRUE(IsWindow(dialogWindow));
    }
    ardenix::ResetDialogScript();
    // The selection changes during the run: the sources stay on OK.
    design.GetModel()->UnSelectAllGroup();

    while (tick < kTickedRunSeconds - 1)
        Tick(++tick);
    // The engine's own time is up: it has ended by the tick after the run time.
    dialog->NestJob().EngineApi().Stop();
    ASSERT_TRUE(nxetest::WaitClosed());
    Tick(kTickedRunSeconds);
    EXPECT_EQ(Progress(), 100);
    EXPECT_FALSE(dialog->IsIdle());
    Tick(kTickedRunSeconds + 1);
    EXPECT_EQ(Progress(), 100);
    EXPECT_TRUE(dialog->IsIdle());
    EXPECT_TRUE(driver.MessageBoxes().empty()) << "every piece placed: nothing to tell";
    EXPECT_EQ(dialog->NestJob().Sheet(), nullptr);  // released in that tick
    EXPECT_EQ(NestViewPieces(), 8u);
    EXPECT_TRUE(driver.IsVisible(L"NestingDelOldDraw"));
    EXPECT_TRUE(driver.IsEnabled(L"Nesting_CancelBtn"));
    driver.AdvanceClock(2 * DesignCarDataNest::kProgressPeriod);
    driver.PumpUntilIdle();
    EXPECT_EQ(driver.Text(L"NestingPromptLab").str(), std::to_wstring(kTickedRunSeconds + 1) + L"s");

    driver.Click(L"Nesting_OkBtn");
    driver.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(dialogWindow));
    dialog = nullptr;
    EXPECT_EQ(GetAppGlobalData().appSettings.GetKeepOldDraw(), 1);
    EXPECT_EQ(DesignPieces(), 17u);  // the sources and the nested pieces
}

}  // namespace
