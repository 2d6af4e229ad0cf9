#include "thumbnail/ThumbnailRenderer.h"
#include "tests/thumbnail/ThumbnailPicture.h"

#include <gtest/gtest.h>

using thumbnail::ThumbPointList;
using thumbnail::ThumbPolyline;

namespace {

ThumbPointList ListOf(const std::vector<float>& xyz) {
    return {BoundBox(xyz), xyz};
}

std::vector<float> Rectangle(float x0, float y0, float x1, float y1) {
    return {x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0, x0, y0, 0};
}

std::string RenderPoints(const std::vector<ThumbPointList>& lists, bool markLast) {
    std::string jpeg;
    thumbnail::ThumbnailRenderer().RenderPointsToJpg(lists, jpeg, 350, 180, markLast);
    return jpeg;
}

TEST(ThumbnailRenderer, WideDrawingIsHalvedFillsTheWidthAndIsCentred) {
    const cv::Mat image = DecodeThumbnail(RenderPoints({ListOf(Rectangle(0, 0, 700, 180))}, false), "wide-drawing");
    ASSERT_EQ(image.cols, 385);
    ASSERT_EQ(image.rows, 198);
    const Ink ink = InkOf(image, kWhite);
    ASSERT_FALSE(ink.Empty());
    EXPECT_EQ(ink.maxCol - ink.minCol + 1, 351);  // 350 pixels wide and both edges
    EXPECT_GE(ink.minCol, 17);
    EXPECT_LE(ink.minCol, 18);
    EXPECT_GE(384 - ink.maxCol, 17);
    EXPECT_LE(384 - ink.maxCol, 18);
    EXPECT_NEAR(ink.maxRow - ink.minRow, 90, 1);  // 180 high at scale 0.5
    EXPECT_NEAR((ink.maxRow + ink.minRow) / 2.0, 99, 1);
}

TEST(ThumbnailRenderer, OneXValueLetsYSetTheScale) {
    const cv::Mat image = DecodeThumbnail(RenderPoints({ListOf({10, 0, 0, 10, 90, 0})}, false), "one-x-value");
    const Ink ink = InkOf(image, kWhite);
    ASSERT_FALSE(ink.Empty());
    EXPECT_NEAR(ink.maxRow - ink.minRow, 180, 1);  // 90 high at scale 2
    EXPECT_NEAR(ink.minCol, 192, 1);
    EXPECT_LE(ink.maxCol - ink.minCol, 1);
}

TEST(ThumbnailRenderer, DrawingWithoutExtentIsDrawnAtScaleOneCentred) {
    const cv::Mat image = DecodeThumbnail(RenderPoints({ListOf({5, 5, 0, 5, 5, 0})}, false), "no-extent");
    ASSERT_EQ(image.cols, 385);
    const Ink ink = InkOf(image, kWhite, 60);
    ASSERT_FALSE(ink.Empty());
    EXPECT_NEAR(ink.minCol, 192, 1);
    EXPECT_NEAR(ink.minRow, 99, 1);
    EXPECT_LE(ink.maxCol - ink.minCol, 2);
}

TEST(ThumbnailRenderer, OnePointWidensTheBoundsButDrawsNothing) {
    const std::string jpeg = RenderPoints({ListOf({10, 20, 0})}, false);
    ASSERT_FALSE(jpeg.empty());
    const cv::Mat image = DecodeThumbnail(jpeg, "one-point");
    EXPECT_EQ(image.cols, 385);
    EXPECT_EQ(image.rows, 198);
    EXPECT_TRUE(InkOf(image, kWhite, 30).Empty());
}

TEST(ThumbnailRenderer, MarkLastPaintsTheLastListRedEvenWhenItIsTheOnlyOne) {
    const cv::Mat only = DecodeThumbnail(RenderPoints({ListOf(Rectangle(0, 0, 100, 50))}, true), "mark-last-only");
    EXPECT_GT(LeaningOf(only, kWhite, kRed).overall, 0.9);  // black would lean 0.82
    EXPECT_EQ(CountLeaning(only, kWhite, kBlack, kRed), 0);

    const cv::Mat plain = DecodeThumbnail(RenderPoints({ListOf(Rectangle(0, 0, 100, 50))}, false), "mark-last-off");
    EXPECT_GT(LeaningOf(plain, kWhite, kBlack).overall, 0.95);

    // A drawing and a film around it: the drawing stays black, the film is red.
    const cv::Mat two = DecodeThumbnail(
        RenderPoints({ListOf(Rectangle(20, 20, 80, 30)), ListOf(Rectangle(0, 0, 100, 50))}, true), "mark-last-film");
    const Ink ink = InkOf(two, kWhite);
    const cv::Mat edge = two(cv::Rect(ink.minCol, ink.minRow, 3, ink.maxRow - ink.minRow + 1));
    const cv::Mat middle =
        two(cv::Rect(ink.minCol + 10, ink.minRow + 10, ink.maxCol - ink.minCol - 20, ink.maxRow - ink.minRow - 20));
    EXPECT_GT(LeaningOf(edge, kWhite, kRed).overall, 0.9);
    EXPECT_GT(LeaningOf(middle, kWhite, kBlack).overall, 0.95);
}

TEST(ThumbnailRenderer, CurvesAreColouredOnGreyAndTheCanvasDropsTheFractions) {
    struct Case {
        std::uint32_t colour;
        int red, green, blue;
    };
    for (const Case& c : {Case{30975, 255, 120, 0}, Case{16085067, 75, 112, 245}, Case{3947580, 60, 60, 60}}) {
        const std::vector<float> xyz = Rectangle(0, 0, 200, 100);
        std::string jpeg;
        thumbnail::ThumbnailRenderer().RenderCurvesToJpg({ThumbPolyline{BoundBox(xyz), c.colour, xyz}}, jpeg, 350, 180,
                                                         false);
        const cv::Mat image = DecodeThumbnail(jpeg, "curves-" + std::to_string(c.colour));
        ASSERT_EQ(image.cols, 385);
        ASSERT_EQ(image.rows, 198);
        const cv::Vec3b corner = image.at<cv::Vec3b>(2, 2);
        EXPECT_LE(Distance(corner, kGrey), 6);
        EXPECT_GT(LeaningOf(image, kGrey, Bgr(c.red, c.green, c.blue)).overall, 0.95) << c.colour;
    }
}

TEST(ThumbnailRenderer, EmptyListLeavesTheOutputUntouched) {
    std::string jpeg = "kept";
    thumbnail::ThumbnailRenderer().RenderPointsToJpg({}, jpeg, 350, 180, true);
    thumbnail::ThumbnailRenderer().RenderCurvesToJpg({}, jpeg, 350, 180, false);
    EXPECT_EQ(jpeg, "kept");
}

TEST(ThumbnailRenderer, OpenCvErrorLeavesTheOutputUntouched) {
    std::string jpeg = "kept";
    // A canvas without columns: OpenCV refuses to encode it.
    thumbnail::ThumbnailRenderer().RenderPointsToJpg({ListOf(Rectangle(0, 0, 10, 10))}, jpeg, 0.5, 180, false);
    EXPECT_EQ(jpeg, "kept");
}

}  // namespace
