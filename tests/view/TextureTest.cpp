/*
 * Checks the picture layer of a view: which images it accepts, what size their records get, and
 * how they are selected, moved, stretched, turned and drawn. Images enter through the layer itself
 * or through the view's import, and mouse and key input mostly goes through the view, so its
 * dispatch and its picture lock are tested too. The records are then read back from the layer.
 * Positions are given in world units and converted to window pixels for the clicks, which ties
 * them to the view's current projection. The interaction tests unlock the pictures first, because
 * a locked view does not pass clicks on.
 */
#include "view/Texture.h"

#include "ViewSurfaceFixture.h"
#include "drawframe/CGLDrawFrame.h"

#include "platform/gdi/WinGL.h"
#include "platform/ui/WinUser.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <stb/stb_image_write.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// These flags travel with a mouse message. The arrow keys look at the key state instead, which a
// test sets with SetKeyDown.
constexpr unsigned kShift = MK_SHIFT;
constexpr unsigned kControl = MK_CONTROL;

// Takes the width first, while cv::Mat takes the rows first; swapping them here would turn the
// sizes expected by the tests around.
cv::Mat Picture(int cols, int rows, int type = CV_8UC3) {
    return cv::Mat(rows, cols, type, cv::Scalar::all(200));
}

// Holds the frame and picture layer of a freshly opened view. Both pointers are borrowed from it
// and fetched again for each test.
class PictureLayerTest : public ViewSurfaceFixture {
protected:
    // Keys are released before the view opens, so that a modifier left down by an earlier test
    // cannot change this one.
    void SetUp() override {
        ReleaseAllKeys();
        Open(800, 600);
        frame = view.getGLDrawFrame();
        layer = GetPictureLayer(frame);
        ASSERT_NE(layer, nullptr);
    }

    void TearDown() override {
        ReleaseAllKeys();
        ViewSurfaceFixture::TearDown();
    }

    // Converts with the projection in force at the moment of the call, so a point must be taken
    // after any change to the view.
    CPoint Screen(double x, double y) {
        CPoint p;
        frame->WorldToScreen(Position3D(static_cast<float>(x), static_cast<float>(y), 0.01f, 1.0f), p);
        return p;
    }

    // A left click of the view's dispatch with the pictures unlocked.
    void Click(const CPoint& p, unsigned flags = 0) {
        view.LButtonDown(flags, p.x, p.y);
        view.LButtonUp(flags, p.x, p.y);
    }

    // One flag for each record in the layer's order, so a whole selection can be compared at once.
    std::vector<bool> Selected() const {
        std::vector<bool> out;
        for (const PictureRecord& p : layer->GetPictures())
            out.push_back(p.selected);
        return out;
    }

    CGLDrawFrame* frame = nullptr;
    Texture* layer = nullptr;
};

}  // namespace

// A record side is the pixel count divided by 4 without remainder, times 16: 7 pixels give 1 * 16
// = 16, and 750 give 187 * 16 = 2992. Three pixels would give 0, and such an image is refused.
TEST_F(PictureLayerTest, RecordSizesAndRefusals) {
    struct Case {
        const char* name;
        cv::Mat image;
        bool accepted;
        int width, height;
    };
    const Case cases[] = {
        {"7 by 5 pixels", Picture(7, 5), true, 16, 16},
        {"1000 by 750 pixels", Picture(1000, 750), true, 4000, 2992},
        {"grey", Picture(8, 4, CV_8UC1), true, 32, 16},
        {"with alpha", Picture(4, 8, CV_8UC4), true, 16, 32},
        {"3 pixels wide", Picture(3, 10), false, 0, 0},
        {"3 pixels high", Picture(10, 3), false, 0, 0},
        {"16-bit", Picture(8, 8, CV_16UC3), false, 0, 0},
        {"two channels", Picture(8, 8, CV_8UC2), false, 0, 0},
        {"empty", cv::Mat(), false, 0, 0},
    };
    std::size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layer->AddPicture(c.image), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(layer->GetPictures().size(), count);
            continue;
        }
        ++count;
        ASSERT_EQ(layer->GetPictures().size(), count);
        const PictureRecord& p = layer->GetPictures().back();
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        // The first picture gets slot 0 at (0, 0), the second slot 1 at (1, 1), so later pictures
        // are shifted by one unit each.
        EXPECT_EQ(p.textureSlot, static_cast<int>(count - 1));
        EXPECT_FLOAT_EQ(p.position.X(), static_cast<float>(count - 1));
        EXPECT_FLOAT_EQ(p.position.Y(), static_cast<float>(count - 1));
        EXPECT_FALSE(p.selected);
    }
    // The odd start values show that the call really wrote both sizes.
    int w = -7, h = -7;
    view.GetPictureSize(1, w, h);
    EXPECT_EQ(w, 4000);
    EXPECT_EQ(h, 2992);
    view.GetPictureSize(99, w, h);  // no such picture: untouched
    EXPECT_EQ(w, 4000);
    EXPECT_TRUE(view.HasTexture());
    view.ClearScreen();
    EXPECT_FALSE(view.HasTexture());
}

// A picture beyond the GL texture limit keeps its record's size; its texture is reduced.
TEST_F(PictureLayerTest, PictureBeyondTheTextureLimitIsReduced) {
    // GL answers a query only with a current context. The limit starts at 0, so a query that wrote
    // nothing is caught by the check below.
    ASSERT_TRUE(frame->MakeCurrent());
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    frame->ReleaseCurrent();
    ASSERT_GT(limit, 0);
    ASSERT_TRUE(layer->AddPicture(Picture(limit + 8, 8)));
    // With a limit of 16384, for example, the image is 16392 pixels wide and its record 4098 * 16
    // = 65568 units, while the texture stays at 16384.
    EXPECT_EQ(layer->GetPictures().back().width, (limit + 8) / 4 * 16);
    ASSERT_TRUE(frame->MakeCurrent());
    // The first picture has slot 0, which is also its index among the texture names. The binding
    // is undone after the query.
    glBindTexture(GL_TEXTURE_2D, frame->pictureLayer.textureNames[0]);
    GLint texWidth = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &texWidth);
    glBindTexture(GL_TEXTURE_2D, 0);
    frame->ReleaseCurrent();
    EXPECT_EQ(texWidth, limit);
}

// Slots are counted over the life of the frame and clearing does not give them back: 499 pictures
// use slots 0 to 498, the next takes 499, and from then on even an empty layer refuses.
TEST_F(PictureLayerTest, FiveHundredPicturesAFrameAlsoAfterClearing) {
    const cv::Mat small = Picture(4, 4);
    for (int i = 0; i < 499; ++i)
        ASSERT_TRUE(layer->AddPicture(small)) << i;
    layer->ClearPictures();
    ASSERT_TRUE(layer->AddPicture(small));
    EXPECT_EQ(layer->GetPictures().back().textureSlot, 499);
    EXPECT_FALSE(layer->AddPicture(small));
    layer->ClearPictures();
    EXPECT_FALSE(layer->AddPicture(small));
    EXPECT_TRUE(layer->GetPictures().empty());
}

// A key press stretches by 10 %, or by 1 % with Ctrl, and the fraction is dropped at each press,
// so errors build up and the order of the steps matters.
TEST_F(PictureLayerTest, ArrowKeysStretchTheSelectionTruncating) {
    ASSERT_TRUE(layer->AddPicture(Picture(7, 5)));
    layer->ScalePicture(0, 6.25, 0.5625, 0.0, 0.0);  // 16 by 16 to 100 by 9
    ASSERT_EQ(layer->GetPictures()[0].width, 100);
    ASSERT_EQ(layer->GetPictures()[0].height, 9);
    layer->UnselectAll();
    view.SetLockPicture(false);
    // The rectangle is in window pixels and covers the whole 800 by 600 window.
    ASSERT_TRUE(layer->SelectInRect(0, 0, 0, 799, 599));
    ASSERT_TRUE(layer->HasSelected());

    struct Step {
        unsigned key;
        bool control;
        int width, height;
    };
    // Traced from 100 by 9: 100 x 0.99 = 99, 99 x 1.1 = 108.9 gives 108, 8 x 1.01 = 8.08 stays 8,
    // and 108 x 0.9 = 97.2 gives 97.
    const Step steps[] = {
        {VK_LEFT, true, 99, 9},                               // Ctrl: 1 %
        {VK_RIGHT, false, 108, 9}, {VK_DOWN, false, 108, 8},  // 9 x 0.9 = 8.1
        {VK_UP, true, 108, 8},     {VK_LEFT, false, 97, 8},
    };
    for (const Step& s : steps) {
        // OnKeyDown gets no modifier flags, so Ctrl has to be set in the key state before the
        // call.
        SetKeyDown(VK_CONTROL, s.control);
        EXPECT_EQ(view.OnKeyDown(s.key, 1, 0), -1);
        EXPECT_EQ(layer->GetPictures()[0].width, s.width);
        EXPECT_EQ(layer->GetPictures()[0].height, s.height);
    }
    SetKeyDown(VK_CONTROL, false);

    // From 100 again: Left alone gives 90.
    layer->ScalePicture(0, 100.0 / 97.0 + 1e-9, 1.0, 0.0, 0.0);
    ASSERT_EQ(layer->GetPictures()[0].width, 100);
    view.OnKeyDown(VK_LEFT, 1, 0);
    EXPECT_EQ(layer->GetPictures()[0].width, 90);

    EXPECT_EQ(view.OnKeyDown(VK_DELETE, 1, 0), -1);
    EXPECT_TRUE(layer->GetPictures().empty());
}

TEST_F(PictureLayerTest, ClickSelectsShiftAddsControlKeeps) {
    ASSERT_TRUE(layer->AddPicture(Picture(100, 100)));  // 400 by 400 at (0, 0)
    ASSERT_TRUE(layer->AddPicture(Picture(100, 100)));
    // The second picture was added at (1, 1), hence the shift by 1999 and -1.
    layer->TranslatePicture(1, 1999.0, -1.0);  // the second at (2000, 0)
    EXPECT_FALSE(layer->ShowsHandles());
    layer->UnselectAll();
    view.SetLockPicture(false);

    double a = 0, b = 0, cx = 0, cy = 0;
    EXPECT_FALSE(view.GetSelectedTextureSize(a, b, cx, cy));
    // Without a selection the sizes are overwritten with -1, so a caller must look at the result
    // before using them.
    EXPECT_EQ((std::array<double, 4>{a, b, cx, cy}), (std::array<double, 4>{-1, -1, 0, 0}));

    Click(Screen(200, 200));
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false}));
    Click(Screen(2200, 200), kShift);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, true}));
    Click(Screen(1000, 5000), kControl);  // Ctrl: nothing changes
    EXPECT_EQ(Selected(), (std::vector<bool>{true, true}));
    // The first value is the height and the second the width: the box runs from 0 to 2400 across
    // and 0 to 400 up, with its centre at (1200, 200). The status line shows them in the same
    // order.
    ASSERT_TRUE(view.GetSelectedTextureSize(a, b, cx, cy));
    EXPECT_NEAR(a, 400.0, 1e-3);
    EXPECT_NEAR(b, 2400.0, 1e-3);
    EXPECT_NEAR(cx, 1200.0, 1e-3);
    EXPECT_NEAR(cy, 200.0, 1e-3);
    EXPECT_NE(view.BuildStatusLine().find(L"400.00 × 2400.00mm"), std::wstring::npos) << view.BuildStatusLine();
    Click(Screen(2200, 200));  // inside the selection box: a move that did not move
    EXPECT_EQ(Selected(), (std::vector<bool>{true, true}));
    Click(Screen(1000, 5000));  // without Shift, on nothing: nothing stays selected
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false}));
    // With nothing selected there is no box to drag, so the same click that kept both pictures
    // above now selects the one under it.
    Click(Screen(2200, 200));
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true}));
    layer->UnselectAll();

    // Locked again: the view deselects and the layer sees no clicks.
    view.SetLockPicture(true);
    Click(Screen(200, 200));
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false}));
}

TEST_F(PictureLayerTest, RectangleSelectsAndADragInsideMovesTheSelection) {
    ASSERT_TRUE(layer->AddPicture(Picture(100, 100)));
    ASSERT_TRUE(layer->AddPicture(Picture(100, 100)));
    layer->TranslatePicture(1, 1999.0, -1.0);
    layer->UnselectAll();
    view.SetLockPicture(false);

    // A press outside the selection and a release away from it: the rectangle's pictures.
    const CPoint from = Screen(-100, 500);
    const CPoint to = Screen(300, -100);
    view.LButtonDown(0, from.x, from.y);
    view.MouseMove(0, to.x, to.y);
    view.LButtonUp(0, to.x, to.y);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false}));

    // A drag that starts inside the selection box moves the selected pictures by it.
    const CPoint press = Screen(200, 200);
    const CPoint release(press.x + 40, press.y - 20);
    // The expected shift is worked out in world units before the drag. The first picture starts at
    // (0, 0), so its new position equals the shift.
    Position3D a, b;
    frame->ScreenToWorld(press, a, true);
    frame->ScreenToWorld(release, b, true);
    view.LButtonDown(0, press.x, press.y);
    // The area outline is switched off for the length of the drag and must be back after the
    // release.
    EXPECT_FALSE(frame->drawAreaOutline);
    view.MouseMove(0, press.x + 20, press.y - 10);
    view.MouseMove(0, release.x, release.y);
    // The release goes straight to the layer so that its return value can be checked.
    EXPECT_EQ(layer->OnLButtonUp(0, release), 1);
    EXPECT_TRUE(frame->drawAreaOutline);
    EXPECT_NEAR(layer->GetPictures()[0].position.X(), b.X() - a.X(), 1e-2);
    EXPECT_NEAR(layer->GetPictures()[0].position.Y(), b.Y() - a.Y(), 1e-2);
    EXPECT_FLOAT_EQ(layer->GetPictures()[1].position.X(), 2000.0f);
    EXPECT_NEAR(layer->GetSelectionBox().getMinX(), b.X() - a.X(), 1e-2);
}

// A right drag turns the selected images a step at every repaint while the button is held.
TEST_F(PictureLayerTest, RightDragTurnsTheSelectedImagesWhileHeld) {
    ASSERT_TRUE(layer->AddPicture(Picture(100, 100)));
    ASSERT_TRUE(layer->AddPicture(Picture(100, 100)));
    layer->TranslatePicture(1, 1999.0, -1.0);
    layer->UnselectAll();
    view.SetLockPicture(false);
    Click(Screen(200, 200));
    const CPoint press = Screen(400, 200);
    view.RButtonDown(0, press.x, press.y);
    view.MouseMove(0, press.x, press.y - 40);
    ASSERT_EQ(view.DrawScene(), 1);
    // A copy, not a reference, since the next repaint changes the record it is compared with.
    const Matrix4D once = layer->GetPictures()[0].transform;
    EXPECT_NE(once, Matrix4D());
    ASSERT_EQ(view.DrawScene(), 1);
    EXPECT_NE(layer->GetPictures()[0].transform, once);        // still turning
    EXPECT_EQ(layer->GetPictures()[1].transform, Matrix4D());  // not selected: not turned
    view.RButtonUp(0, press.x, press.y - 40);
    const Matrix4D released = layer->GetPictures()[0].transform;
    // One more repaint after the release shows that the turning has stopped.
    ASSERT_EQ(view.DrawScene(), 1);
    EXPECT_EQ(layer->GetPictures()[0].transform, released);
}

// The argument type picks the import: a C string names a file, a std::string holds the encoded
// bytes. Dropping c_str() from a path would have the path itself read as picture data.
TEST_F(PictureLayerTest, ImportFromFileAndFromBytes) {
    const char* tmp = std::getenv("ARDENIX_TEST_TMP");
    // The process id keeps test runs that share the temporary folder apart.
    const std::filesystem::path folder =
        std::filesystem::path(tmp ? tmp : "/tmp") / ("texture-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string png = (folder / "photo.png").string();
    ASSERT_TRUE(cv::imwrite(png, Picture(20, 12)));
    EXPECT_TRUE(view.ImportPicture(png.c_str()));
    EXPECT_FALSE(view.ImportPicture((folder / "missing.png").string().c_str()));
    std::filesystem::remove_all(folder);

    std::vector<uchar> jpeg;
    ASSERT_TRUE(cv::imencode(".jpg", Picture(40, 8), jpeg));
    EXPECT_TRUE(view.ImportPicture(std::string(jpeg.begin(), jpeg.end())));
    EXPECT_FALSE(view.ImportPicture(std::string("not a picture")));
    EXPECT_FALSE(view.ImportPicture(std::string()));
    // Two of the five imports succeed, and the refused ones leave no record behind. The widths
    // follow the same rule: 20 / 4 * 16 = 80 and 40 / 4 * 16 = 160.
    ASSERT_EQ(layer->GetPictures().size(), 2u);
    EXPECT_EQ(layer->GetPictures()[0].width, 80);
    EXPECT_EQ(layer->GetPictures()[1].width, 160);
    EXPECT_EQ(layer->GetPictures()[1].height, 32);
}

// Bytes and files are held to the program's picture limits before anything is decoded: a side
// past 8192 pixels, or a format other than PNG, JPEG and BMP, adds nothing.
TEST_F(PictureLayerTest, PicturesBeyondTheLimitsAreRefusedFromBytesAndFiles) {
    struct Case {
        const char* extension;
        cv::Mat picture;
        bool added;
    };
    const Case cases[] = {
        {".png", Picture(8192, 4), true}, {".png", Picture(8193, 4), false}, {".jpg", Picture(4, 8200), false},
        {".bmp", Picture(12, 8), true},   {".tiff", Picture(12, 8), false},
    };
    const char* tmp = std::getenv("ARDENIX_TEST_TMP");
    const std::filesystem::path folder =
        std::filesystem::path(tmp ? tmp : "/tmp") / ("texture-limits-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::size_t pictures = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + " " + std::to_string(c.picture.cols) + "x" +
                     std::to_string(c.picture.rows));
        std::vector<uchar> encoded;
        // The encoding must succeed first, so that a refusal comes from the limits and not from
        // missing data.
        ASSERT_TRUE(cv::imencode(c.extension, c.picture, encoded));
        EXPECT_EQ(view.ImportPicture(std::string(encoded.begin(), encoded.end())), c.added);
        const std::string file = (folder / (std::string("picture") + c.extension)).string();
        ASSERT_TRUE(cv::imwrite(file, c.picture));
        EXPECT_EQ(view.ImportPicture(file.c_str()), c.added);
        // An accepted case adds two pictures, one from the bytes and one from the file; a refused
        // case must leave the count as it was.
        pictures += c.added ? 2 : 0;
        EXPECT_EQ(layer->GetPictures().size(), pictures);
    }
    std::filesystem::remove_all(folder);
}

// A 1000 by 750 photo: a record 4000 by 2992 units, drawn upright under the drawing.
TEST_F(PictureLayerTest, PhotoIsDrawnUprightAndShownInAPicture) {
    // Four differently coloured quarters reveal a picture that is flipped, mirrored or has red and
    // blue exchanged. Row 0 of the image is its top, while world y grows upwards.
    cv::Mat photo(750, 1000, CV_8UC3);
    for (int y = 0; y < photo.rows; ++y) {
        for (int x = 0; x < photo.cols; ++x) {
            const bool top = y < photo.rows / 2;
            const bool left = x < photo.cols / 2;
            // BGR: red top left, green top right, blue bottom left, yellow bottom right.
            const cv::Vec3b colour = top ? (left ? cv::Vec3b(0, 0, 255) : cv::Vec3b(0, 255, 0))
                                         : (left ? cv::Vec3b(255, 0, 0) : cv::Vec3b(0, 255, 255));
            photo.at<cv::Vec3b>(y, x) = colour;
        }
    }
    std::vector<uchar> encoded;
    // PNG is lossless, so the colours can be compared exactly later on.
    ASSERT_TRUE(cv::imencode(".png", photo, encoded));
    ASSERT_TRUE(view.ImportPicture(std::string(encoded.begin(), encoded.end())));
    const PictureRecord& record = layer->GetPictures()[0];
    ASSERT_EQ(record.width, 4000);
    ASSERT_EQ(record.height, 2992);
    // The view is settled before drawing, and the sample points are converted afterwards, so both
    // use the same projection.
    view.SetCarFilmSize(0.0, 0.0);
    view.UpdateViewRect(true);
    ASSERT_EQ(view.DrawScene(), 1);

    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(ReadWindowPixels(window, w, h, rgba));
    // Reads red, green and blue from rows of w pixels at four bytes each. There is no bounds
    // check, so the point must lie inside the window.
    auto at = [&](const CPoint& p) {
        const std::uint8_t* px = &rgba[(static_cast<std::size_t>(p.y) * w + p.x) * 4];
        return std::array<int, 3>{px[0], px[1], px[2]};
    };
    // The samples sit at the middle of the quarters, away from their borders: 4000 / 4 = 1000
    // across, and 2992 * 3 / 4 = 2244 or 2992 / 4 = 748 up.
    const CPoint topLeft = Screen(1000, 2244);
    const CPoint topRight = Screen(3000, 2244);
    const CPoint bottomLeft = Screen(1000, 748);
    const CPoint bottomRight = Screen(3000, 748);
    ASSERT_LT(topLeft.x, topRight.x);
    ASSERT_LT(topLeft.y, bottomLeft.y);  // window y runs down
    EXPECT_EQ(at(topLeft), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(at(topRight), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(at(bottomLeft), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(at(bottomRight), (std::array<int, 3>{255, 255, 0}));
    EXPECT_EQ(at(Screen(-3000, 1500)), (std::array<int, 3>{128, 128, 128}));  // beside it, the background
    std::filesystem::create_directories("view_pictures");
    EXPECT_NE(stbi_write_png("view_pictures/Pictures.png", w, h, 4, rgba.data(), w * 4), 0);
}
