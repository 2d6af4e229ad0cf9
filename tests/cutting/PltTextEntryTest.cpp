/*
 * Checks which curves of a film reach the plotter text generator, and in what order. The fixture
 * swaps a recording generator in for the eight dialects, so a test adds pieces, calls Write and
 * compares the left edges noted in the shared handed table. A scripted picker stands in for the
 * nearest-piece choice used with a negative segment. The table is global, so SetUp clears it, and
 * TearDown registers the real generators again. The last test goes through a real window and view
 * with the real generators instead.
 */
#include "cutting/PltTextEntry.h"

#include "cutting/PltDialectGenerators.h"

#include "../model/ModelFixture.h"
#include "platform/ui/WinUser.h"
#include "view/CGLDrawView.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<float, float>>;

// What the recording generator was handed.
struct HandedTable {
    // Points are copied out during the call, so the tests can compare them without relying on the
    // generator's curves still existing.
    std::vector<Points> curves;
    // Kept for comparing addresses only; the tests do not read through these after the call.
    std::vector<const CGLCurve*> pointers;
    int calls = 0;
};
HandedTable handed;

void RecordingGenerator(CGLCurveModel&, int, const std::vector<CGLCurve*>& curves, std::string& out, double,
                        const std::vector<BoxRecord>&, const Position3D&, double, double, double, double) {
    // The count adds up over calls, while the two lists are replaced and so describe the last call
    // only.
    ++handed.calls;
    handed.curves.clear();
    handed.pointers.clear();
    for (const CGLCurve* curve : curves) {
        handed.curves.push_back(PointsOf(*curve));
        handed.pointers.push_back(curve);
    }
    // A fixed text, different from the "untouched" that Write starts with, shows that the
    // generator was reached.
    out = "written";
}

// Takes the first candidate not yet used; reports the candidates of each call.
struct FirstCandidatePicker {
    // One list per call, including a call that finds nothing to pick.
    std::vector<std::vector<double>> keysSeen;
    // Entry keys whose pick reports the entries of these keys as lying in its holes.
    std::vector<std::pair<double, double>> nested;

    // A candidate pairs a used flag with an index into entries, so the order of candidates can
    // change without breaking the link to the entry. The pick is returned through index and end,
    // and the pieces to be cut along with it through inner.
    bool operator()(const Position3D&, Vector3D&, std::vector<std::pair<bool, int>>& candidates,
                    std::vector<PltDomainEntry>& entries, Position3D& end, int& index,
                    std::vector<PltDomainEntry>& inner) {
        std::vector<double> keys;
        for (const auto& [used, i] : candidates) {
            if (!used)
                keys.push_back(entries[static_cast<size_t>(i)].first);
        }
        // Noted before the pick, so the list still holds the key that this call is about to take.
        keysSeen.push_back(keys);
        for (auto& [used, i] : candidates) {
            // A piece listed as lying in a hole is never picked by itself, even when it comes
            // first; it leaves only through inner, together with the piece around it.
            if (used || LiesInAHole(entries[static_cast<size_t>(i)].first))
                continue;
            used = true;
            index = i;
            end = Position3D(static_cast<float>(entries[static_cast<size_t>(i)].first), 0.0f, 0.0f, 1.0f);
            for (const auto& [outer, hole] : nested) {
                if (outer != entries[static_cast<size_t>(i)].first)
                    continue;
                for (auto& [innerUsed, j] : candidates) {
                    if (!innerUsed && entries[static_cast<size_t>(j)].first == hole) {
                        // Marked here because the caller gets this entry through inner; left
                        // unused, it would show up again in the keys of later calls.
                        innerUsed = true;
                        inner.push_back(entries[static_cast<size_t>(j)]);
                    }
                }
            }
            return true;
        }
        // No candidate is left to pick; end, index and inner keep what the caller put in them.
        return false;
    }

    // Pieces are told apart by key alone, compared exactly, so a test using nested needs pieces
    // with different right edges.
    bool LiesInAHole(double key) const {
        for (const auto& [outer, hole] : nested) {
            if (hole == key)
                return true;
        }
        return false;
    }
};

class PltTextEntryTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        handed = HandedTable{};
        // The generators are set on the class, not on this test's model, so the replacement
        // outlasts the test until TearDown registers the real ones.
        for (int d = 0; d < 8; ++d)
            CGLCurveModel::SetPltGenerator(static_cast<PltDialect>(d), RecordingGenerator);
    }

    void TearDown() override {
        RegisterPltGenerators();
        ModelFixture::TearDown();
    }

    std::string AddDomainPiece(const CGLCurveDomain& domain) {
        CGLCurveGroup piece;
        piece.AddDomain2Group(domain);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(model->AddCurveGroup(piece, false));
        return piece.GetGroupGuid();
    }

    // Returns "written" if the generator ran and "untouched" if the writer left the text alone. A
    // segment of -1 together with a picker asks for the nearest order.
    std::string Write(double segment, const NearestDomainPicker& picker = nullptr) {
        std::string out = "untouched";
        WritePltTextOfFilm(model.get(), picker, 1, out, segment, 0.0, 0.0, 2, 1.0, 1.0);
        return out;
    }

    // The smallest x of each handed curve.
    std::vector<float> LeftEdges() const {
        // Each curve needs at least one point, as front() is read first. The test coordinates are
        // whole numbers that a float holds exactly, so the edges can be compared for equality.
        std::vector<float> edges;
        for (const Points& curve : handed.curves) {
            float x = curve.front().first;
            for (const auto& p : curve)
                x = std::min(x, p.first);
            edges.push_back(x);
        }
        return edges;
    }
};

// The holes are given right one first, so the expected 20, 200, 0 shows that they are sorted by x
// and not taken as stored.
TEST_F(PltTextEntryTest, HolesFromTheLeftBeforeTheOutline) {
    AddDomainPiece(DomainOf(Rect(0, 0, 300, 100), {Rect(200, 20, 250, 80), Rect(20, 20, 70, 80)}));
    EXPECT_EQ(Write(0.0), "written");
    EXPECT_EQ(LeftEdges(), (std::vector<float>{20, 200, 0}));
}

// The key is a piece's right edge: 50 comes before 100, so the piece starting at 10 precedes the
// one starting at 0. Both outline domains have key -7900 and stay in the order they were added,
// although they lie left of the film.
TEST_F(PltTextEntryTest, KeyOrderAndWholePiecesOnTheFilmOnly) {
    AddPiece(Rect(0, 0, 100, 10));
    AddPiece(Rect(10, 20, 50, 30));
    AddPiece(Rect(7400, 0, 7600, 100));  // crosses the film's end
    AddPiece(Rect(8000, 0, 8100, 100));  // off the film
    // Outline domains count without a film test; equal keys keep their order.
    model->outlineDomains.push_back(DomainOf(Rect(-8000, 0, -7900, 10)));
    model->outlineDomains.push_back(DomainOf(Rect(-7950, 20, -7900, 30)));
    const std::vector<Points> before{PointsOf(Rect(0, 0, 100, 10))};
    EXPECT_EQ(Write(0.0), "written");
    EXPECT_EQ(LeftEdges(), (std::vector<float>{-8000, -7950, 10, 0}));
    // Written whole: the curves as they are stored.
    EXPECT_EQ(handed.curves.back(), before[0]);
}

// The generator receives pointers to non-const curves. A different address with equal points shows
// that it works on copies, so nothing it does to them reaches the stored piece.
TEST_F(PltTextEntryTest, TextIsBuiltFromACopyOfTheCurves) {
    const std::string id = AddPiece(Rect(0, 0, 100, 10));
    Write(0.0);
    std::vector<CGLCurve*> stored;
    Piece(id).GetAllCurve(stored);
    ASSERT_EQ(handed.pointers.size(), 1u);
    EXPECT_NE(handed.pointers[0], stored[0]);
    EXPECT_EQ(handed.curves[0], PointsOf(*stored[0]));
}

TEST_F(PltTextEntryTest, NothingWrittenWithoutFilmOrPieces) {
    EXPECT_EQ(Write(0.0), "untouched");
    AddPiece(Rect(8000, 0, 8100, 100));
    EXPECT_EQ(Write(0.0), "untouched");
    AddPiece(Rect(0, 0, 100, 10));
    // The piece just added does lie on the film, so from here the missing film rectangle alone
    // keeps the text from being written, in each segment mode.
    frame->carFilmRect.reset();
    for (double segment : {-1.0, 0.0, 500.0})
        EXPECT_EQ(Write(segment, FirstCandidatePicker{}), "untouched") << segment;
    EXPECT_EQ(handed.calls, 0);
    std::string out = "untouched";
    WritePltTextOfFilm(nullptr, nullptr, 1, out, 0.0, 0.0, 0.0, 2, 1.0, 1.0);
    EXPECT_EQ(out, "untouched");
}

TEST_F(PltTextEntryTest, NearestModeGoesSegmentBySegment) {
    // Keys -6000 and -5500 (on the first boundary) lie in (-7500, -5500], -5000 in the next.
    AddPiece(Rect(-5100, 0, -5000, 10));
    AddPiece(Rect(-5600, 0, -5500, 10));
    AddPiece(Rect(-6100, 0, -6000, 10));
    FirstCandidatePicker picker;
    // std::ref keeps the calls on this picker; a plain copy inside the function object would
    // collect the keys where the test cannot see them.
    NearestDomainPicker call = std::ref(picker);
    EXPECT_EQ(Write(-1.0, call), "written");
    // Three pieces take three calls: two in the first segment, with the shrinking list -6000,
    // -5500 and then -5500, and one in the second. No call is made with an empty list.
    ASSERT_EQ(picker.keysSeen.size(), 3u);
    EXPECT_EQ(picker.keysSeen[0], (std::vector<double>{-6000, -5500}));
    EXPECT_EQ(picker.keysSeen[1], (std::vector<double>{-5500}));
    EXPECT_EQ(picker.keysSeen[2], (std::vector<double>{-5000}));
    EXPECT_EQ(LeftEdges(), (std::vector<float>{-6100, -5600, -5100}));
    // The film segment positions are those of the 2000 step.
    EXPECT_EQ(model->segmentPositions.size(), 9u);
}

// In key order the piece in the hole (-6950) is offered first, then the one around it (-6500),
// then -6000. The picker passes over the first, takes -6500 and reports -6950 as inner. The inner
// piece is cut first, then the hole at -7300, the outline at -7400 and last the piece at -7000.
TEST_F(PltTextEntryTest, NestedPieceIsCutBeforeThePieceAroundIt) {
    AddPiece(Rect(-7000, 0, -6000, 500));
    AddDomainPiece(DomainOf(Rect(-7400, 0, -6500, 400), {Rect(-7300, 100, -6900, 300)}));
    AddPiece(Rect(-7250, 150, -6950, 250));  // in the hole
    FirstCandidatePicker picker;
    // The piece with the hole is picked first and reports the one inside it.
    picker.nested = {{-6500, -6950}};
    NearestDomainPicker call = std::ref(picker);
    EXPECT_EQ(Write(-1.0, call), "written");
    EXPECT_EQ(LeftEdges(), (std::vector<float>{-7250, -7300, -7400, -7000}));
}

TEST_F(PltTextEntryTest, NearestOrderDroppedWhenADomainLiesInNoSegment) {
    AddPiece(Rect(-6100, 0, -6000, 10));
    AddPiece(Rect(-6600, 0, -6500, 10));
    // An outline domain ending on the film's left edge lies in no segment.
    model->outlineDomains.push_back(DomainOf(Rect(-7600, 0, -7500, 10)));
    // Picks in reverse key order would differ from the key order.
    FirstCandidatePicker picker;
    NearestDomainPicker call = [&picker](const Position3D& from, Vector3D& dir,
                                         std::vector<std::pair<bool, int>>& candidates,
                                         std::vector<PltDomainEntry>& entries, Position3D& end, int& index,
                                         std::vector<PltDomainEntry>& inner) {
        // Turns the picks round: with keys -6500 and -6000 the picker now takes -6000 first, which
        // the plain key order would never do.
        std::reverse(candidates.begin(), candidates.end());
        return picker(from, dir, candidates, entries, end, index, inner);
    };
    // The outline domain's key is -7500, the open end of the first segment, so no segment takes
    // it. The whole film then falls back to key order, and the reversed picks leave no trace.
    EXPECT_EQ(Write(-1.0, call), "written");
    EXPECT_EQ(LeftEdges(), (std::vector<float>{-7600, -6600, -6100}));

    // Without the stray domain the same picker decides again, which shows that it was the domain
    // that caused the fallback.
    model->outlineDomains.clear();
    Write(-1.0, call);
    EXPECT_EQ(LeftEdges(), (std::vector<float>{-6100, -6600}));
}

}  // namespace

// The writer is tried in each state of the view: before it has a model, with an empty film, with
// one piece, and with no writer registered. The output must stay as it was in all but the third.
TEST(ViewPltText, TheViewWritesItsFilmThroughTheRegisteredWriter) {
    RegisterPltGenerators();
    WNDCLASSEXW wc{};
    wc.lpfnWndProc = &DefWindowProcW;
    wc.lpszClassName = L"PltTextTestCanvas";
    RegisterClassExW(&wc);
    HWND canvas =
        CreateWindowExW(0, L"PltTextTestCanvas", L"", WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(canvas, nullptr);
    CGLDrawView view;
    std::string out = "untouched";
    RegisterViewPltText();
    view.Curve2PLTString(1, out, 0.0, 0.0, 0.0, 2, 1.0, 1.0);  // no model editor yet
    EXPECT_EQ(out, "untouched");
    ASSERT_EQ(view.InitOpenGL(canvas, false, true, true, false), 1);
    view.Curve2PLTString(1, out, 0.0, 0.0, 0.0, 2, 1.0, 1.0);  // nothing on the film
    EXPECT_EQ(out, "untouched");

    CGLCurveGroup piece;
    piece.AddDomain2Group(DomainOf(Rect(-100, -50, 100, 50), {Rect(-20, -20, 20, 20)}));
    ASSERT_TRUE(view.GetModel()->AddCurveGroup(piece, false));
    for (double segment : {0.0, -1.0}) {
        std::string direct;
        // The direct call has no picker, so for segment -1 it gives the key order to compare the
        // view's nearest order with.
        WritePltTextOfFilm(view.GetModel(), nullptr, 1, direct, segment, 0.0, 0.0, 2, 1.0, 1.0);
        out.clear();
        view.Curve2PLTString(1, out, segment, 0.0, 0.0, 2, 1.0, 1.0);
        EXPECT_FALSE(out.empty()) << segment;
        if (segment == 0.0) {
            EXPECT_EQ(out, direct);
            continue;
        }
        // The nearest order of the view enters each loop at its own start point: the same
        // cuts, started elsewhere.
        const auto count = [](const std::string& text, const std::string& what) {
            std::size_t n = 0;
            for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
                ++n;
            return n;
        };
        // Equal numbers of pen-up and pen-down commands stand for the same cuts, while the texts
        // must still differ because the start points do.
        EXPECT_EQ(count(out, "PU"), count(direct, "PU"));
        EXPECT_EQ(count(out, "PD"), count(direct, "PD"));
        EXPECT_NE(out, direct);
    }

    CGLDrawView::SetPltTextWriter(nullptr);
    out = "untouched";
    view.Curve2PLTString(1, out, 0.0, 0.0, 0.0, 2, 1.0, 1.0);
    EXPECT_EQ(out, "untouched");
    // The view lets go of its OpenGL state while the window it was set up on still exists.
    view.DestroyOpenGL();
    DestroyWindow(canvas);
}
