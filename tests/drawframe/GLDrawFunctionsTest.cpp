#include "drawframe/GLDrawFunctions.h"

#include "FrameFixture.h"

namespace {

using GLDrawFunctionsTest = FrameFixture;

int CountColour(const std::vector<std::uint8_t>& rgba, int r, int g, int b) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        if (rgba[i] == r && rgba[i + 1] == g && rgba[i + 2] == b)
            ++n;
    return n;
}

TEST_F(GLDrawFunctionsTest, ReducedPointsKeepTheExactEnds) {
    ASSERT_TRUE(frame->MakeCurrent());
    // Within 10 pixels (25 units): only the first pixel survives, the ends come back exact.
    const std::vector<float> small{1.3f, 2.7f, 0, 5, 5, 0, 11.1f, 9.9f, 0};
    std::vector<float> out;
    GLReduceCurvePts(small, out, frame.get());
    ASSERT_EQ(out.size(), 9u);
    EXPECT_FLOAT_EQ(out[0], 1.3f);
    EXPECT_FLOAT_EQ(out[1], 2.7f);
    EXPECT_FLOAT_EQ(out[6], 11.1f);
    EXPECT_FLOAT_EQ(out[7], 9.9f);
    EXPECT_EQ(out[8], 5.0f);

    // A long straight curve keeps about one point per 10 pixels.
    std::vector<float> longLine;
    for (int i = 0; i <= 400; ++i)
        longLine.insert(longLine.end(), {-500.0f + 2.5f * i, 0.0f, 0.0f});
    GLReduceCurvePts(longLine, out, frame.get());
    EXPECT_GE(out.size() / 3, 38u);
    EXPECT_LE(out.size() / 3, 44u);
    EXPECT_FLOAT_EQ(out[out.size() - 3], 500.0f);
    frame->ReleaseCurrent();
}

TEST_F(GLDrawFunctionsTest, LineStripOfOnePointAndOutOfRangeTrianglesDrawNothing) {
    BeginScene();
    frame->ApplyWorldTransform();
    const std::vector<float> one{0, 0, 0};
    GLDrawLineStrip(1, one.data(), RGB(255, 0, 0), 10.0f);
    // Two triangles: one valid, one naming vertex 4 of a 4-vertex list.
    const std::vector<float> quad{-100, -100, 0, 100, -100, 0, 100, 100, 0, -100, 100, 0};
    GLDrawTriMesh(quad, Vector3D(0, 0, 1, 0), {0, 1, 2, 0, 2, 4}, RGB(0, 255, 0), 255);
    glPopMatrix();
    EndScene();
    EXPECT_EQ(CountColour(pixels, 255, 0, 0), 0);
    // Only the lower-right half of the 80 x 80 pixel square is filled.
    const int green = CountColour(pixels, 0, 255, 0);
    EXPECT_NEAR(green, 80 * 80 / 2, 120);
    EXPECT_EQ(At(215, 215).g, 255);  // below the diagonal (world y < x)
    EXPECT_EQ(At(185, 185).g, 0);
}

TEST_F(GLDrawFunctionsTest, CurveWithPointsMarksBothEndsGreen) {
    BeginScene();
    frame->ApplyWorldTransform();
    const std::vector<float> curve{-200, 0, 0, 0, 100, 0, 200, 0, 0};
    GLDrawCurveLine(curve, RGB(255, 0, 0), RGB(0, 0, 255), 2.0f, 6.0f, frame.get(), true);
    glPopMatrix();
    EndScene();
    EXPECT_GT(CountColour(pixels, 255, 0, 0), 100);
    // End points: pixel (120, 200) and (280, 200) are green; the middle vertex (200, 160) blue-ish.
    EXPECT_EQ(At(120, 200).g, 255);
    EXPECT_EQ(At(280, 200).g, 255);
    EXPECT_GT(At(200, 160).b, 128);
}

}  // namespace

namespace {

GLCurveSegData Record(std::vector<float> pts, bool selected) {
    GLCurveSegData record;
    record.SetSegPoints(pts);
    record.selected = selected;
    return record;
}

TEST_F(GLDrawFunctionsTest, SegmentRecordsShowTheSelectionInRedAndTheRestJoinedInBlue) {
    // An open curve along y = 0 from x -400 to 400 (pixels 40..360 on row 200), cut in
    // three records; the middle one is selected.
    const std::vector<GLCurveSegData> records{Record({-400, 0, 0, -150, 0, 0}, false),
                                              Record({-150, 0, 0, 150, 0, 0}, true),
                                              Record({150, 0, 0, 400, 0, 0}, false)};
    BeginScene();
    frame->ApplyWorldTransform();
    GLDrawCurveSegData(records, 3.0f, 4.0f, frame.get(), false, false);
    glPopMatrix();
    EndScene();
    EXPECT_EQ(At(200, 200).r, 205);  // selected middle
    EXPECT_EQ(At(100, 200).b, 155);  // unselected ends, joined to the middle
    EXPECT_EQ(At(300, 200).b, 155);
    EXPECT_EQ(At(140, 200).r, 255);  // red end dot of the selection at x -150
    EXPECT_EQ(At(260, 197).r, 255);  // above the next record's line, which is drawn later

    // Without a selected record everything is drawn in the selection red.
    BeginScene();
    frame->ApplyWorldTransform();
    std::vector<GLCurveSegData> none = records;
    none[1].selected = false;
    GLDrawCurveSegData(none, 3.0f, 4.0f, frame.get(), false, false);
    glPopMatrix();
    EndScene();
    EXPECT_EQ(At(100, 200).r, 205);
    EXPECT_EQ(At(100, 200).b, 0);
}

}  // namespace
