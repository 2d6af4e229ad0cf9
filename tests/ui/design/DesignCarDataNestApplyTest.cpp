// A real drawing nested through the dialog and applied with OK: a library drawing, a DXF of
// another program, a rectangle, a triangle, a line and a text. What the user gets is checked
// with GEOS: every piece inside the film and apart from the others by the gap, exactly where the
// preview showed it, the cut's overlap check finding nothing, and undo bringing the drawing back.
#include "ui/design/DesignCarDataNest.h"

#include "foundation/text/TextConvert.h"
#include "tests/ui/design/NestDialogFixture.h"
#include "ui/design/ImportDrawingFileByType.h"
#include "view/DrawViewTypes.h"

#include <geos/geom/Geometry.h>
#include <geos/geom/GeometryFactory.h>
#include <geos/io/WKTReader.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <iostream>
#include <sstream>
#include <thread>

namespace nest_apply {

constexpr double kGap = 2.0;         // the setting SpaceParts' default
constexpr double kTolerance = 0.01;  // mm

std::string RingWkt(const std::vector<Position3D>& points) {
    std::ostringstream out;
    out.precision(10);
    out << "(";
    for (const Position3D& p : points)
        out << p.X() << " " << p.Y() << ", ";
    out << points.front().X() << " " << points.front().Y() << ")";
    return out.str();
}

// The outer curves' boxes of a view's pieces, sorted.
std::vector<std::array<float, 4>> OuterBoxes(CGLDrawView& view) {
    std::vector<std::array<float, 4>> boxes;
    for (auto& [id, group] : view.GetModel()->GetGroupMap()) {
        std::vector<CGLCurveDomain*> domains;
        group.GetAllDomain(domains);
        for (CGLCurveDomain* domain : domains) {
            const BoundBox box = domain->GetOuterCurve().GetGLCurveMinBox();
            boxes.push_back({static_cast<float>(box.getMinX()), static_cast<float>(box.getMinY()),
                             static_cast<float>(box.getMaxX()), static_cast<float>(box.getMaxY())});
        }
    }
    std::sort(boxes.begin(), boxes.end());
    return boxes;
}

class DesignCarDataNestApply : public NestDialogFixture {
protected:
    void SetUp() override {
        NestDialogFixture::SetUp();
        testing::internal::CaptureStdout();  // the engine's progress lines, shown on failure
    }
    void TearDown() override {
        NestDialogFixture::TearDown();
        const std::string printed = testing::internal::GetCapturedStdout();
        if (HasFailure())
            std::cerr << printed;
    }

    // The drawing: a library drawing, a DXF written by another program, a rectangle, a
    // triangle, a frame with a piece in its hole, a line and a text; everything selected.
    void DrawTheShopsDrawing() {
        ASSERT_TRUE(design.OpenProjectFile(std::string(ARDENIX_SOURCE_DIR) +
                                               "/tests/support/service-data/sample/files/bmw-x5-full.pdd",
                                           false, false));
        ASSERT_TRUE(ImportDrawingFileByType(
            Utf8ToUnicode(std::string(ARDENIX_SOURCE_DIR) + "/tests/data/drawings/dxf/polylines.dxf"), false, 0));
        AddPiece(RectXY(-1000, 200, -700, 500));
        AddPiece({{-600, 200}, {-300, 200}, {-450, 450}, {-600, 200}});
        AddPiece(RectXY(-1000, -600, -700, -300), {RectXY(-910, -510, -790, -390)});
        AddPiece(RectXY(-880, -480, -820, -420));
        CGLCurveGroup line;
        line.AddDomain2Group(DomainOf(Polyline({{0, 300}, {400, 350}})));
        ASSERT_TRUE(design.GetModel()->AddCurveGroup(line, false));
        design.CreateGLCurve(CreateObject::Text);
        design.CrateText(100, 0, L"Arial", Position3D(500.0f, 300.0f, 0.0f, 1.0f), L"Ab");
        design.AcceptCrateText();
        design.SelectAllModelSelected();
    }

    // Runs for a few seconds of the engine and stops; the preview then holds the last layout.
    void NestAndStop(const std::wstring& cutWidth) {
        Retype(L"NestingWidthValueEdits", cutWidth);
        Retype(L"NestingTimeValueEdits", L"30");
        Unfocus();
        ardenix::ResetDialogScript();
        driver.Click(L"Nesting_StartBtn");
        driver.PumpUntilIdle();
        ASSERT_TRUE(driver.MessageBoxes().empty()) << UnicodeToUtf8(driver.MessageBoxes()[0].text);
        ASSERT_FALSE(dialog->IsIdle());
        // Some ticks with real time for the engine, until a layout shows and a little longer.
        for (int tick = 0; tick < 25 && (tick < 8 || NestViewPieces() == 0); ++tick) {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            driver.AdvanceClock(DesignCarDataNest::kProgressPeriod);
            driver.PumpUntilIdle();
        }
        ASSERT_GT(NestViewPieces(), 0u);
        dialog->NestJob().EngineApi().Stop();
        ASSERT_TRUE(nxetest::WaitClosed(10000));
        for (int tick = 0; tick < 40 && !dialog->IsIdle(); ++tick) {
            driver.AdvanceClock(DesignCarDataNest::kProgressPeriod);
            driver.PumpUntilIdle();
        }
        ASSERT_TRUE(dialog->IsIdle());
    }

    size_t NestViewPieces() { return nesting.GetModel() ? nesting.GetModel()->GetGroupMap().size() : 0; }

    // Every closed piece of the design drawing, as GEOS polygons with their holes.
    std::vector<std::unique_ptr<geos::geom::Geometry>> ClosedPieces() {
        const auto factory = geos::geom::GeometryFactory::create();
        geos::io::WKTReader reader(*factory);
        std::vector<std::unique_ptr<geos::geom::Geometry>> shapes;
        for (auto& [id, group] : design.GetModel()->GetGroupMap()) {
            std::vector<CGLCurveDomain*> domains;
            group.GetAllDomain(domains);
            for (CGLCurveDomain* domain : domains) {
                if (!domain->GetOuterCurve().IsClosed())
                    continue;
                std::string wkt = "POLYGON(" + RingWkt(domain->GetOuterCurve().GetGeomCurve().GetPolyLine1());
                std::vector<CGLCurve*> holes;
                domain->GetHoleCurve(holes);
                for (CGLCurve* hole : holes)
                    wkt += ", " + RingWkt(hole->GetGeomCurve().GetPolyLine1());
                shapes.push_back(reader.read(wkt + ")"));
                EXPECT_TRUE(shapes.back()->isValid()) << wkt;
            }
        }
        return shapes;
    }

    std::unique_ptr<geos::geom::Geometry> FilmArea() {
        std::vector<Position3D> film;
        design.GetCarFilmPt(film);
        BlockLoopWire outline;
        outline.outerPts.assign(film.begin(), film.end() - 1);
        const auto factory = geos::geom::GeometryFactory::create();
        return geos::io::WKTReader(*factory).read("POLYGON(" + RingWkt(outline.outerPts) + ")")->buffer(kTolerance);
    }
};

// The settings' cut width, which keeps 15 mm off each long edge; the film's own width, which
// lays pieces flush with its edges; a narrower film than the usual roll, which the layout keeps to.
struct FilmAndCut {
    float filmWidth;
    const wchar_t* cutWidth;
};
class DesignCarDataNestApplyWidths : public DesignCarDataNestApply, public testing::WithParamInterface<FilmAndCut> {};

TEST_P(DesignCarDataNestApplyWidths, TheLayoutLandsOnTheFilmWhereThePreviewShowedItAndTheCutTakesIt) {
    design.SetCarFilmSize(GetParam().filmWidth, 15000);
    DrawTheShopsDrawing();
    const auto before = OuterBoxes(design);
    OpenDialog();
    // The line stays where it is and is not counted; the rider travels in its frame's hole.
    EXPECT_EQ(dialog->Parts().size(), before.size() - 2);
    NestAndStop(GetParam().cutWidth);
    const auto preview = OuterBoxes(nesting);
    ASSERT_EQ(preview.size(), before.size() - 1);

    driver.Click(L"Nesting_OkBtn");
    driver.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(dialogWindow));
    dialog = nullptr;

    // Exactly what the preview showed, and the line where it was.
    auto expected = preview;
    expected.push_back({0, 300, 400, 350});
    std::sort(expected.begin(), expected.end());
    const auto after = OuterBoxes(design);
    ASSERT_EQ(after.size(), expected.size());
    for (size_t i = 0; i < after.size(); ++i) {
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(after[i][k], expected[i][k], kTolerance) << i;
    }

    // Inside the film and apart by the gap (the rider against everything but its frame).
    const auto pieces = ClosedPieces();
    ASSERT_EQ(pieces.size(), before.size() - 1);
    const auto film = FilmArea();
    for (size_t a = 0; a < pieces.size(); ++a) {
        EXPECT_TRUE(film->covers(pieces[a].get())) << pieces[a]->toString();
        for (size_t b = a + 1; b < pieces.size(); ++b) {
            if (pieces[a]->getEnvelopeInternal()->contains(pieces[b]->getEnvelopeInternal()) ||
                pieces[b]->getEnvelopeInternal()->contains(pieces[a]->getEnvelopeInternal())) {
                EXPECT_FALSE(pieces[a]->overlaps(pieces[b].get()));
                continue;
            }
            EXPECT_GE(pieces[a]->distance(pieces[b].get()), kGap - kTolerance) << a << " and " << b;
        }
    }
    // The cut finds no overlapping piece.
    EXPECT_FALSE(design.hasOverlap());

    // Undo brings back the drawing from before the nest.
    design.UnDo();
    const auto undone = OuterBoxes(design);
    ASSERT_EQ(undone.size(), before.size());
    for (size_t i = 0; i < undone.size(); ++i) {
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(undone[i][k], before[i][k], kTolerance) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(CutWidths, DesignCarDataNestApplyWidths,
                         testing::Values(FilmAndCut{1520, L"1490"}, FilmAndCut{1520, L"1520"},
                                         FilmAndCut{1220, L"1200"}));

}  // namespace nest_apply
