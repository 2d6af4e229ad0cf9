#include "view/CCreateText.h"

#include "ViewSurfaceFixture.h"
#include "drawframe/CGLDrawFrame.h"
#include "view/TextGlyphOutline.h"

#include "model/CGLCurveDomain.h"
#include "model/CGLCurveGroup.h"
#include "model/CGLCurveModel.h"
#include "platform/gdi/WinGdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Box {
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    void Add(double x, double y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
};

Box BoxOf(const std::vector<CGLCurve>& curves) {
    Box box;
    for (const CGLCurve& c : curves) {
        const std::vector<float>& xyz = c.GetGeomCurve().GetPolyLine();
        for (std::size_t i = 0; i + 2 < xyz.size(); i += 3)
            box.Add(xyz[i], xyz[i + 1]);
    }
    return box;
}

// Shoelace area of a closed x, y, z float loop (sign by orientation).
double SignedArea(const std::vector<float>& xyz) {
    double sum = 0.0;
    const std::size_t n = xyz.size() / 3;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        sum += static_cast<double>(xyz[3 * i]) * xyz[3 * j + 1] - static_cast<double>(xyz[3 * j]) * xyz[3 * i + 1];
    }
    return sum / 2.0;
}

double NetArea(const std::vector<std::vector<float>>& loops) {
    double sum = 0.0;
    for (const auto& loop : loops)
        sum += SignedArea(loop);
    return std::fabs(sum);
}

// cairo's flattened "O" (tests/view/make_text_reference.py).
struct TextReference {
    Box box;
    double area = 0.0;
    int loops = 0;
};

TextReference ReadReference() {
    TextReference ref;
    std::ifstream in(std::filesystem::path(ARDENIX_SOURCE_DIR) / "tests" / "data" / "text" / "O-wqy-microhei-100.txt");
    std::string word;
    in >> word >> ref.box.x0 >> ref.box.y0 >> ref.box.x1 >> ref.box.y1 >> word >> ref.area >> word >> ref.loops;
    return ref;
}

class TextToolTest : public ViewSurfaceFixture {
protected:
    void SetUp() override {
        Open(400, 300);
        view.CreateGLCurve(CreateObject::Text);
        tool = dynamic_cast<CCreateText*>(view.GetCurrentTool());
        ASSERT_NE(tool, nullptr);
    }

    CCreateText* tool = nullptr;
};

}  // namespace

TEST_F(TextToolTest, TwoLettersOGiveFourCurvesAndOnePieceOfTwoDomainsWithAHoleEach) {
    view.CrateText(100, 0, L"Arial", Position3D(0.0f, 0.0f, 0.0f, 1.0f), L"oo");
    ASSERT_EQ(tool->GetPreviewCurves().size(), 4u);
    for (const CGLCurve& c : tool->GetPreviewCurves())
        EXPECT_TRUE(c.IsClosed());

    const std::size_t historyBefore = view.GetHistory().size();
    view.AcceptCrateText();
    EXPECT_EQ(view.GetCurrentTool(), nullptr);
    EXPECT_EQ(view.GetHistory().size(), historyBefore + 1);
    CGLCurveModel* model = view.GetModel();
    ASSERT_EQ(model->GetGroupMap().size(), 1u);
    CGLCurveGroup& piece = model->GetGroupMap().begin()->second;
    std::vector<CGLCurveDomain*> domains;
    piece.GetAllDomain(domains);
    ASSERT_EQ(domains.size(), 2u);
    for (CGLCurveDomain* domain : domains) {
        std::vector<CGLCurve*> holes;
        domain->GetHoleCurve(holes);
        EXPECT_EQ(holes.size(), 1u);
    }
    EXPECT_FALSE(piece.IsSelected());  // group mode: the new piece is not selected
}

TEST_F(TextToolTest, SpacingMovesEveryLaterCharacterFurther) {
    auto boxes = [&](int spacing) {
        view.CrateText(50, spacing, L"Arial", Position3D(10.0f, 20.0f, 0.0f, 1.0f), L"ooo");
        const std::vector<CGLCurve>& curves = tool->GetPreviewCurves();
        EXPECT_EQ(curves.size(), 6u);
        std::vector<Box> perLetter;
        for (std::size_t i = 0; i + 1 < curves.size(); i += 2)
            perLetter.push_back(BoxOf({curves[i], curves[i + 1]}));
        return perLetter;
    };
    const std::vector<Box> plain = boxes(0);
    const std::vector<Box> spaced = boxes(10);  // replaces the first preview
    ASSERT_EQ(tool->GetPreviewCurves().size(), 6u);
    ASSERT_EQ(plain.size(), 3u);
    ASSERT_EQ(spaced.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(spaced[i].x0 - plain[i].x0, 10.0 * i, 1e-3) << "letter " << i;
        EXPECT_NEAR(spaced[i].y0, plain[i].y0, 1e-4);
    }
    EXPECT_GE(plain[0].x0, 10.0);  // the text starts at the position and stands upright
    EXPECT_GT(plain[0].y1, 40.0);
}

TEST_F(TextToolTest, EmptyTextLeavesNoPreviewAndCancelAddsNothing) {
    view.CrateText(100, 0, L"Arial", Position3D(0.0f, 0.0f, 0.0f, 1.0f), L"x");
    EXPECT_FALSE(tool->GetPreviewCurves().empty());
    view.CrateText(100, 0, L"Arial", Position3D(0.0f, 0.0f, 0.0f, 1.0f), L"");
    EXPECT_TRUE(tool->GetPreviewCurves().empty());
    view.CrateText(100, 0, L"Arial", Position3D(0.0f, 0.0f, 0.0f, 1.0f), L" x");  // a space adds no curve
    EXPECT_EQ(tool->GetPreviewCurves().size(), 1u);
    view.CancelCrateText();
    EXPECT_EQ(view.GetCurrentTool(), nullptr);
    EXPECT_TRUE(view.GetModel()->GetGroupMap().empty());
}

// The frame's device context keeps the fonts it held: only the text's own font is made
// and deleted.
TEST_F(TextToolTest, FontsOfTheDeviceContextSurvive) {
    const int before = GdiLiveObjectCount();
    view.CrateText(30, 0, L"Arial", Position3D(0.0f, 0.0f, 0.0f, 1.0f), L"Ab");
    EXPECT_EQ(GdiLiveObjectCount(), before);
    EXPECT_FALSE(tool->GetPreviewCurves().empty());
}

// The sampled outline of "O" at height 100 against cairo's flattening of the same font and
// size: the box within 0.2 mm and the area within 0.3 %; the control polygon of the same
// outline misses the area by more.
TEST_F(TextToolTest, SampledLetterOMatchesCairosFlattenedPath) {
    const TextReference ref = ReadReference();
    ASSERT_EQ(ref.loops, 2);
    view.CrateText(100, 0, L"Arial", Position3D(0.0f, 0.0f, 0.0f, 1.0f), L"O");
    const std::vector<CGLCurve>& curves = tool->GetPreviewCurves();
    ASSERT_EQ(curves.size(), 2u);
    const Box box = BoxOf(curves);
    EXPECT_NEAR(box.x0, ref.box.x0, 0.2);
    EXPECT_NEAR(box.y0, ref.box.y0, 0.2);
    EXPECT_NEAR(box.x1, ref.box.x1, 0.2);
    EXPECT_NEAR(box.y1, ref.box.y1, 0.2);
    std::vector<std::vector<float>> loops;
    for (const CGLCurve& c : curves)
        loops.push_back(c.GetGeomCurve().GetPolyLine());
    const double sampled = NetArea(loops);
    EXPECT_NEAR(sampled / ref.area, 1.0, 0.003) << sampled << " against " << ref.area;

    // The same glyph as its control polygon: the spans' control points joined.
    std::vector<TextGlyph> glyphs;
    ASSERT_TRUE(GetTextGlyphContours(view.getGLDrawFrame()->deviceContext, 100, 0, L"Arial", L"O", glyphs));
    ASSERT_EQ(glyphs.size(), 1u);
    std::vector<std::vector<float>> polygon;
    for (const GlyphContour& contour : glyphs[0]) {
        std::vector<float> xyz;
        for (const GlyphCurveRecord& record : contour) {
            for (const Position3D& p : record.points) {
                xyz.push_back(p.X());
                xyz.push_back(-p.Y());
                xyz.push_back(0.0f);
            }
        }
        polygon.push_back(xyz);
    }
    EXPECT_GT(std::fabs(NetArea(polygon) / ref.area - 1.0), 0.005);
}

TEST(TextGlyphOutline, LoopsCloseAndMirrorToThePosition) {
    GlyphContour contour(2);
    contour[0].type = GlyphCurveRecord::kPolyline;
    contour[0].points = {{0, 0, 0, 1}, {10, 0, 0, 1}};
    contour[1].type = GlyphCurveRecord::kCubic;
    // A straight cubic back up the y axis: sampled to its end point only.
    contour[1].points = {{10, -3, 0, 1}, {10, -6, 0, 1}, {10, -10, 0, 1}};
    std::vector<Position3D> loop;
    GlyphContourToLoop(contour, loop);
    ASSERT_EQ(loop.size(), 4u);
    EXPECT_TRUE(loop.back().isEqual(loop.front()));
    std::vector<float> xyz;
    GlyphLoopToFloats(Position3D(100, 50, 0, 1), loop, xyz);
    ASSERT_EQ(xyz.size(), 12u);
    EXPECT_FLOAT_EQ(xyz[6], 110.0f);
    EXPECT_FLOAT_EQ(xyz[7], 60.0f);  // y downwards in the glyph, upwards in the drawing

    // A quadratic run adds nothing; a polyline that already ends on the start is not closed twice.
    GlyphContour closed(2);
    closed[0].type = GlyphCurveRecord::kPolyline;
    closed[0].points = {{0, 0, 0, 1}, {5, 0, 0, 1}, {5, 5, 0, 1}, {0, 0, 0, 1}};
    closed[1].type = GlyphCurveRecord::kQuadratic;
    closed[1].points = {{7, 7, 0, 1}, {9, 9, 0, 1}};
    loop.clear();
    GlyphContourToLoop(closed, loop);
    EXPECT_EQ(loop.size(), 4u);
}
