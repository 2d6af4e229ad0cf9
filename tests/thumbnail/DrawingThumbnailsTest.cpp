#include "thumbnail/DrawingThumbnails.h"
#include "tests/support/TestFolder.h"
#include "tests/thumbnail/ThumbnailPicture.h"
#include "tests/view/ViewDrawingHelpers.h"
#include "tests/view/ViewSurfaceFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using thumbnail::GetUsefullDataSizeText;
using thumbnail::RenderCurveGroupsThumbnail;
using thumbnail::RenderProjectFileThumbnail;
using thumbnail::RenderThumbnailInCutView;
using thumbnail::RenderThumbnailInDesignView;
using thumbnail::ThumbnailColourOf;
using thumbnail::ThumbnailPolylinesOf;
using thumbnail::ThumbPolyline;

namespace {

class DrawingThumbnailsTest : public ViewSurfaceFixture {
protected:
    void SetUp() override { Open(400, 300, true); }
    CGLCurveModel& Model() { return *view.GetModel(); }

    void AddPiece(CGLCurveGroup piece, DomainClrEnum* colour = nullptr) {
        if (colour)
            piece.SetDomainClr(*colour);
        ASSERT_TRUE(Model().AddCurveGroup(piece, false));
    }
    BlockLoopWireMap FilmGroups() {
        BlockLoopWireMap groups;
        double area = 0.0;
        view.GetCurveGroupInCarFilm(groups, area, true);
        return groups;
    }
    std::string ProjectString() {
        std::string text;
        view.SaveProject2String(text, false, true);
        return text;
    }
};

TEST_F(DrawingThumbnailsTest, PiecesAreOutlinedInTheColourOfTheirClass) {
    struct Case {
        const char* name;
        bool front;
        int red, green, blue;
    };
    for (const Case& c : {Case{"class-front", true, 255, 120, 0}, Case{"class-none", false, 60, 60, 60}}) {
        SCOPED_TRACE(c.name);
        view.ClearScreen();
        DomainClrEnum front = DomainClrFront;
        AddPiece(RectPiece(0, 0, 200, 100), c.front ? &front : nullptr);
        AddPiece(RectPiece(300, 0, 400, 100), c.front ? &front : nullptr);
        std::string jpeg;
        RenderCurveGroupsThumbnail(FilmGroups(), jpeg);
        const cv::Mat image = DecodeThumbnail(jpeg, c.name);
        const Leaning leaning = LeaningOf(image, kGrey, Bgr(c.red, c.green, c.blue));
        EXPECT_GT(leaning.overall, 0.95);
        EXPECT_GT(leaning.lowest, 0.8);  // no pixel of another colour
    }
}

TEST_F(DrawingThumbnailsTest, APieceWithTwoHolesGivesThreePolylinesOfOneColour) {
    DomainClrEnum left = DomainClrLeft;
    AddPiece(RectPiece(0, 0, 300, 100, {Rect(20, 20, 80, 80), Rect(200, 20, 260, 80)}), &left);
    const std::vector<ThumbPolyline> lines = ThumbnailPolylinesOf(FilmGroups());
    ASSERT_EQ(lines.size(), 3u);
    for (const ThumbPolyline& line : lines)
        EXPECT_EQ(line.colour, 6216599u);
    EXPECT_NEAR(lines[0].box.getMaxX() - lines[0].box.getMinX(), 300, 1e-3);  // the outer loop first
    const float holeA = static_cast<float>(lines[1].box.getMinX());
    const float holeB = static_cast<float>(lines[2].box.getMinX());
    EXPECT_EQ(std::min(holeA, holeB), 20.0f);
    EXPECT_EQ(std::max(holeA, holeB), 200.0f);
    EXPECT_EQ(ThumbnailColourOf("6"), 3947580u);
    EXPECT_EQ(ThumbnailColourOf(""), 3947580u);
}

TEST_F(DrawingThumbnailsTest, CutViewDrawsTheRedFilmAroundTheBlackDrawingOnlyWithFilm) {
    AddPiece(RectPiece(0, 0, 200, 100));
    const std::string text = ProjectString();
    for (const bool withFilm : {false, true}) {
        SCOPED_TRACE(withFilm);
        CGLDrawView cutView;
        HWND cutWindow = CreateSurfaceWindow(300, 200);
        ASSERT_EQ(cutView.InitOpenGL(cutWindow, false, false, true, false), 1);
        double area = 0.0;
        std::string jpeg;
        RenderThumbnailInCutView(cutView, text, area, jpeg, withFilm);
        // An empty text pictures the drawing the preview holds.
        std::string again;
        double areaAgain = 0.0;
        RenderThumbnailInCutView(cutView, "", areaAgain, again, withFilm);
        EXPECT_EQ(areaAgain, area);
        EXPECT_EQ(again, jpeg);
        cutView.DestroyOpenGL();
        DestroySurfaceWindow(cutWindow);
        EXPECT_GT(area, 0.0);
        const cv::Mat image = DecodeThumbnail(jpeg, withFilm ? "cut-view-film" : "cut-view");
        const Ink ink = InkOf(image, kWhite);
        ASSERT_FALSE(ink.Empty());
        if (withFilm) {
            // The film is the outermost ink, red; the drawing inside it black.
            const cv::Mat edge = image(cv::Rect(ink.minCol, ink.minRow, 3, ink.maxRow - ink.minRow + 1));
            const cv::Mat inside = image(
                cv::Rect(ink.minCol + 10, ink.minRow + 10, ink.maxCol - ink.minCol - 20, ink.maxRow - ink.minRow - 20));
            EXPECT_GT(LeaningOf(edge, kWhite, kRed).overall, 0.9);
            EXPECT_FALSE(InkOf(inside, kWhite).Empty());
            EXPECT_GT(LeaningOf(inside, kWhite, kBlack).overall, 0.95);
        } else {
            EXPECT_GT(LeaningOf(image, kWhite, kBlack).overall, 0.95);
            EXPECT_EQ(ink.maxCol - ink.minCol + 1, 351);  // the drawing alone fills the width
        }
    }
}

TEST_F(DrawingThumbnailsTest, ProjectFileIsPicturedFromItsFilmGroupsAndGivesNoPictureWithoutAny) {
    TestFolder folder;
    const std::string offFilm = (folder.path() / "off-film.quorla").string();
    AddPiece(RectPiece(-9000, -9000, -8000, -8500));
    ASSERT_GE(view.SaveProjectFile(offFilm, false, false), 1);
    const std::string onFilm = (folder.path() / "on-film.quorla").string();
    AddPiece(RectPiece(0, 0, 200, 100));
    ASSERT_GE(view.SaveProjectFile(onFilm, false, false), 1);

    double area = -1.0;
    std::string jpeg = "kept";
    RenderProjectFileThumbnail(offFilm, area, jpeg, false);
    EXPECT_EQ(jpeg, "kept");

    jpeg.clear();
    RenderProjectFileThumbnail(onFilm, area, jpeg, false);
    EXPECT_NEAR(area, 0.02, 1e-6);
    const cv::Mat image = DecodeThumbnail(jpeg, "project-file");
    EXPECT_FALSE(InkOf(image, kGrey).Empty());
}

TEST_F(DrawingThumbnailsTest, UsedSizeTextIsInMillimetresAndZeroWithoutSelection) {
    AddPiece(RectPiece(0, 0, 120.5f, 60));
    std::string width, length;
    GetUsefullDataSizeText(view, width, length);
    EXPECT_EQ(width, "0.00mm");
    EXPECT_EQ(length, "0.00mm");

    view.SetUnit(1);  // inches on the rulers, millimetres in the text
    for (CGLCurveGroup* group : GroupsOf(Model()))
        group->SetSelected(true);
    GetUsefullDataSizeText(view, width, length);
    EXPECT_EQ(width, "120.50mm");
    EXPECT_EQ(length, "60.00mm");
}

TEST_F(DrawingThumbnailsTest, ScratchThumbnailsLeaveTheOpenDrawingItsHistoryAndSavedCarTypes) {
    AddPiece(RectPiece(0, 0, 200, 100));
    view.AddHistory(0);
    AddPiece(RectPiece(300, 0, 400, 80));
    view.AddHistory(0);
    CGLCurveGroup saved = RectPiece(0, 200, 50, 250);
    saved.SetGroupGuid("#A#F");
    Model().SetSaveCarTypeGroup({saved});
    const std::string before = ProjectString();
    const std::size_t history = view.GetHistory().size();

    // Another drawing, as a text and as a file.
    TestFolder folder;
    const std::string path = (folder.path() / "other.quorla").string();
    std::string other;
    {
        CGLDrawView second;
        HWND secondWindow = CreateSurfaceWindow(300, 200);
        ASSERT_EQ(second.InitOpenGL(secondWindow, false, true, true, false), 1);
        ASSERT_TRUE(second.GetModel()->AddCurveGroup(RectPiece(0, 0, 500, 100), false));
        second.SaveProject2String(other, false, false);
        ASSERT_GE(second.SaveProjectFile(path, false, false), 1);
        second.DestroyOpenGL();
        DestroySurfaceWindow(secondWindow);
    }

    const auto picture = [&](const char* name) {
        double area = 0.0;
        std::string fromText, fromFile;
        RenderThumbnailInDesignView(other, area, fromText, true);
        EXPECT_NEAR(area, 0.05, 1e-6);
        RenderProjectFileThumbnail(path, area, fromFile, false);
        EXPECT_FALSE(InkOf(DecodeThumbnail(fromText, std::string(name) + "-text"), kWhite).Empty());
        EXPECT_FALSE(InkOf(DecodeThumbnail(fromFile, std::string(name) + "-file"), kGrey).Empty());
    };
    picture("scratch-ui-thread");

    std::atomic<bool> done{false};
    std::thread pool([&] {
        picture("scratch-pool-thread");
        done = true;
    });
    while (!done)
        view.DrawScene();
    pool.join();

    EXPECT_EQ(ProjectString(), before);
    EXPECT_EQ(view.GetHistory().size(), history);
    EXPECT_TRUE(view.HasSaveCarTypeCurve());
}

}  // namespace
