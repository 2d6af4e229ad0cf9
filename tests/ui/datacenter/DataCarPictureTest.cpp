// The car picture viewer over the real car picture view (OSMesa) and its host, opened over the
// main window as its callers open it, against the test service: the canvas's content and
// layout, the folder choice of edit mode with the pictures' upload, the wheel, the window
// buttons, and the car-film page's picture button.
#include "ui/datacenter/DataCarPicture.h"
#include "app/DrawViews.h"
#include "drawframe/CGLDrawFrame.h"
#include "foundation/text/TextConvert.h"
#include "model/CGLCurveGroup.h"
#include "model/CGLCurveModel.h"
#include "platform/ui/UIEdit.h"
#include "service/cache/DownloadCarDataList.h"
#include "tests/support/TestFolder.h"
#include "tests/ui/datacenter/CarSelectorSteps.h"
#include "tests/view/ViewDrawingHelpers.h"
#include "thumbnail/ScratchDrawingView.h"
#include "view/Texture.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <filesystem>
#include <fstream>

namespace {

// The tests count requests to these two service paths: the upload when the viewer's OK button is
// clicked, the query when the page's picture button asks for a drawing's attachments.
constexpr const char* kUploadAttach = "/api/kolt/draw/uploadAttach";
constexpr const char* kSelectAttach = "/api/kolt/draw/selectAttach";

// A picture of the size with a colour gradient, encoded by OpenCV (".png", ".jpg").
std::string Picture(int width, int height, const char* extension) {
    // The matrix is made as rows by columns, so height comes before width, and at() below likewise
    // takes y before x. The remainder by 256 keeps a channel within a byte for pictures larger
    // than that, such as the 400 wide one.
    cv::Mat image(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at<cv::Vec3b>(y, x) = cv::Vec3b(static_cast<uchar>(x % 256), static_cast<uchar>(y % 256), 90);
    // The codec follows from the extension, and the string is built from the byte range rather
    // than from a C string because encoded pictures contain zero bytes.
    std::vector<uchar> bytes;
    cv::imencode(extension, image, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// Creates the parent folders first, so a test can lay out a nested tree with one call per file.
// The stream is a temporary that closes at the end of its statement, so the file is complete on
// disk when this returns; binary mode keeps line-end bytes inside a picture unchanged.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test on the
// PNG signature; empty or shorter bytes give false.
bool IsPng(const std::string& bytes) {
    return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0;
}

// Bytes that do not decode leave an empty matrix, whose size is 0 by 0 and so matches no size
// expected here. The result is width first, unlike the matrix constructor.
cv::Size DecodedSize(const std::string& bytes) {
    const cv::Mat image = cv::imdecode(std::vector<uchar>(bytes.begin(), bytes.end()), cv::IMREAD_COLOR);
    return image.size();
}

// The car picture view's pictures; none once its host has gone with its GL state.
std::vector<PictureRecord> Pictures() {
    // The list is returned by value and is a snapshot: ask again after each step that may load or
    // place pictures.
    CGLDrawFrame* frame = GetCarPictureView().getGLDrawFrame();
    return frame != nullptr ? GetPictureLayer(frame)->GetPictures() : std::vector<PictureRecord>{};
}

// A view without a model and a model without groups both give an empty list. The pointers are not
// freed here and should be used before the view is cleared.
std::vector<CGLCurveGroup*> ShownGroups() {
    std::vector<CGLCurveGroup*> groups;
    if (CGLCurveModel* model = GetCarPictureView().GetModel())
        model->GetAllGroup(groups);
    return groups;
}

// A project text with two car-type pieces ("#" ids, together 0..2000 by 0..2000) and one
// plain piece far left of them.
std::string DrawingWithCarTypePieces() {
    // The pieces go into a scratch view, not the viewer's own, so what the viewer shows later can
    // come only from the served text. The checks are EXPECT because gtest's ASSERT needs a
    // function that returns void.
    thumbnail::ScratchDrawingView scratch;
    EXPECT_TRUE(scratch.Ready());
    CGLDrawView& view = scratch.View();
    BlockLoopWireMap carType;
    carType["#front"] = {RectRecord(0, 0, 900, 2000)};
    carType["#rear"] = {RectRecord(1100, 0, 2000, 2000)};
    view.AddSaveCarType2Model(carType, true);
    // This piece is placed to betray itself. Were it counted, the box would run from x -6000 to
    // 2000, with centre -2000 and width 8000, and the pictures would start at -2000 + 0.6 * 8000 =
    // 2800 instead of 2200.
    std::vector<BlockLoopWire> plain{RectRecord(-6000, 0, -5000, 500)};
    view.AddDemain2Model(plain, false);
    std::string text;
    EXPECT_NE(view.SaveProject2String(text, false, false), 0);
    return text;
}

// The open viewer and the car picture view are reached through static or global functions, so they
// are shared by all tests in the process. TearDown therefore has to leave no viewer open and the
// view cleared, or the next test would start with this one's content.
class DataCarPictureTest : public CarFilmPageTest {
protected:
    // The dialog script is emptied so that a folder choice left unused elsewhere cannot answer
    // this test's dialog. The page opens with an empty catalogue, as these tests need it only as
    // the window under the viewer.
    void SetUp() override {
        CarFilmPageTest::SetUp();
        ardenix::ResetDialogScript();
        OpenPage({});
    }
    // The order matters: the viewer goes first, then the driver returns to the main window, since
    // Open left it on the one just destroyed, and only after the pending messages are handled is
    // the view cleared. It also runs after a failed ASSERT, when a viewer may still be open.
    void TearDown() override {
        if (DataCarPicture* viewer = DataCarPicture::OpenViewer())
            DestroyWindow(viewer->GetHWND());
        driver.Use(hwnd);
        driver.PumpUntilIdle();
        GetCarPictureView().ClearScreen();
        ardenix::ResetDialogScript();
        CarFilmPageTest::TearDown();
    }

    // Opens the viewer over the main window and drives it.
    DataCarPicture* Open(const CProjectData& record, const std::string& first, const std::string& second, bool edit,
                         const std::string& drawingId = "") {
        // A return of 1 does not prove that a new viewer was made, because a launch while one is
        // open gives 1 too. The viewer is therefore looked up separately, and if there is none the
        // driver stays where it was and the caller gets null.
        EXPECT_EQ(DataCarPicture::CreateAndShow(hwnd, record, first, second, edit, drawingId), 1);
        driver.PumpUntilIdle();
        DataCarPicture* viewer = DataCarPicture::OpenViewer();
        if (viewer != nullptr)
            driver.Use(viewer->GetHWND());
        driver.PumpUntilIdle();
        return viewer;
    }
    // Chooses the folder with the open button.
    void ChooseFolder(const std::filesystem::path& folder) {
        // The choice is queued before the click, because the dialog is answered from the script
        // while the click is being handled. The driver must already be on the viewer, so Open
        // comes first.
        ardenix::ScriptFileDialogChoice(folder.wstring());
        driver.Click(L"DataCarPicture_OpenBtn");
        driver.PumpUntilIdle();
    }
    // Gives the canvas relative to the viewer's outer top left corner, not its client area, so
    // margins can be compared directly. With the window at x 100 and the host's left edge at 115,
    // left is 15.
    static RECT HostRect(const DataCarPicture* viewer) {
        RECT host{}, outer{};
        GetWindowRect(viewer->HostWindow(), &host);
        GetWindowRect(viewer->GetHWND(), &outer);
        return RECT{host.left - outer.left, host.top - outer.top, host.right - outer.left, host.bottom - outer.top};
    }
    static SIZE OuterSize(HWND window) {
        RECT outer{};
        GetWindowRect(window, &outer);
        return SIZE{outer.right - outer.left, outer.bottom - outer.top};
    }

    // gtest builds a new fixture object for each test, so each gets its own folder object, which
    // lives until after TearDown.
    TestFolder folder;
};

TEST_F(DataCarPictureTest, AnEmptyRecordPlacesThePicturesAroundTheDefaultBox) {
    DataCarPicture* viewer = Open(CProjectData{}, Picture(400, 300, ".png"), Picture(200, 500, ".jpg"), false);
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(Pictures().size(), 2u);
    // Each 0.46 of the 7000 high default box, right of it at 0.6 of its 5000 width.
    EXPECT_NEAR(Pictures()[0].position.X(), 3000.0, 1.0);
    // The default box is centred on the origin, so its bottom is at -7000 / 2 = -3500 and its
    // centre line at 0. The first picture spans -3500 to -280 and the second starts at 0, so they
    // do not overlap.
    EXPECT_NEAR(Pictures()[0].position.Y(), -3500.0, 1.0);
    // The picture layer puts its second picture one unit up and right of the first, scaled with it.
    EXPECT_NEAR(Pictures()[1].position.X(), 3000.0, 2.0);
    EXPECT_NEAR(Pictures()[1].position.Y(), 0.0, 2.0);
    // Both heights are 0.46 * 7000 = 3220 although the sources are 300 and 500 pixels high: the
    // height follows the box, not the picture.
    EXPECT_NEAR(Pictures()[0].height, 3220, 1);
    EXPECT_NEAR(Pictures()[1].height, 3220, 1);
    // The record has no drawing address, so no pieces are shown and the default box applies.
    EXPECT_TRUE(ShownGroups().empty());
    // View mode: no path row, and the canvas 20 above the bottom.
    EXPECT_FALSE(driver.IsVisible(L"DataCarPictureHor"));
    const SIZE size = OuterSize(viewer->GetHWND());
    const RECT host = HostRect(viewer);
    EXPECT_EQ(host.left, 15);
    EXPECT_EQ(host.top, 60);
    // Right and bottom are checked against the window's own size, so the margins hold whatever
    // size it opens at.
    EXPECT_EQ(host.right, size.cx - 15);
    EXPECT_EQ(host.bottom, size.cy - 20);
    EXPECT_FALSE(driver.IsVisible(L"DataCarPictureMinbtn"));
}

TEST_F(DataCarPictureTest, OnlyTheCarTypePiecesOfTheServedDrawingAreShownWithThePicturesBesideThem) {
    CProjectData record;
    // The address returned by the service goes into the record, which is how the viewer finds the
    // drawing to download.
    record.url = service.AddLinkFile("car-type.quorla", DrawingWithCarTypePieces());
    DataCarPicture* viewer = Open(record, Picture(400, 400, ".png"), Picture(400, 400, ".png"), false);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(service.RequestsTo("/files/car-type.quorla").size(), 1u);
    const std::vector<CGLCurveGroup*> groups = ShownGroups();
    // Three pieces were saved and two come back: the plain one is left out. This is an ASSERT
    // because the positions below mean nothing with other pieces.
    ASSERT_EQ(groups.size(), 2u);
    for (const CGLCurveGroup* group : groups)
        EXPECT_TRUE(group->IsCarTypeCurve()) << group->GetGroupGuid();
    // The pieces' box is 2000 by 2000 around (1000, 1000): the pictures start at x 2200, from
    // its bottom edge and from its centre line, each 920 high.
    ASSERT_EQ(Pictures().size(), 2u);
    // The start is the box's centre plus 0.6 of its width, 1000 + 0.6 * 2000 = 2200, and the
    // height is 0.46 * 2000 = 920.
    EXPECT_NEAR(Pictures()[0].position.X(), 2200.0, 1.0);
    EXPECT_NEAR(Pictures()[0].position.Y(), 0.0, 1.0);
    EXPECT_NEAR(Pictures()[1].position.Y(), 1000.0, 1.0);
    EXPECT_NEAR(Pictures()[0].height, 920, 1);
    EXPECT_TRUE(driver.Screenshot(viewer->GetHWND(), CUITestDriver::ScreenshotFolder() + "/car-picture-viewer.png"));
}

TEST_F(DataCarPictureTest, AFolderWithExactlyTwoPicturesLoadsBothAsPngAndAnyOtherChangesOnlyThePath) {
    const std::filesystem::path root = folder.path();
    // The second picture lies in a subfolder, so loading this folder needs a search that descends,
    // and the text file beside the first must not count as a third.
    WriteFile(root / "two" / "front.png", Picture(320, 240, ".png"));
    WriteFile(root / "two" / "side" / "rear.jpeg", Picture(160, 400, ".jpg"));
    WriteFile(root / "two" / "notes.txt", "not a picture");
    WriteFile(root / "one" / "front.PNG", Picture(320, 240, ".png"));
    // Three pictures with extensions in mixed case: a search that missed just one of them would
    // count two, load them and fail the test.
    WriteFile(root / "three" / "a.png", Picture(64, 64, ".png"));
    WriteFile(root / "three" / "b.JPG", Picture(64, 64, ".jpg"));
    WriteFile(root / "three" / "c.Jpeg", Picture(64, 64, ".jpg"));
    // Two files count as pictures by name, but one holds plain text, so this folder passes the
    // count and fails at decoding.
    WriteFile(root / "broken" / "a.png", Picture(64, 64, ".png"));
    WriteFile(root / "broken" / "b.jpg", "JFIF? no, plain text");

    DataCarPicture* viewer = Open(CProjectData{}, "", "", true, "u1000");
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(driver.IsVisible(L"DataCarPictureHor"));
    // Edit mode keeps 70 free below the canvas instead of view mode's 20, which makes room for the
    // path row.
    EXPECT_EQ(HostRect(viewer).bottom, OuterSize(viewer->GetHWND()).cy - 70);
    EXPECT_TRUE(Pictures().empty());
    // The field left empty tells what it is for, in the pack's words.
    TNotifyUI left;
    // The notification is built by hand and given straight to the viewer, so the check does not
    // depend on moving the real focus.
    left.sType = DUI_MSGTYPE_KILLFOCUS;
    left.pSender = driver.Find(L"DataCarPictureEdits");
    viewer->Notify(left);
    EXPECT_EQ(driver.Find(L"DataCarPictureEdits")->GetToolTip().str(), L"请选择路径");

    struct Case {
        const char* folder;
        bool loads;
    };
    // The folder that loads has to come last. Loaded pictures stay when a later folder is refused,
    // so with "two" earlier the cases after it would not find the viewer empty.
    for (const Case& c : {Case{"one", false}, Case{"three", false}, Case{"broken", false}, Case{"two", true}}) {
        const std::filesystem::path chosen = root / c.folder;
        ChooseFolder(chosen);
        const std::wstring field = driver.Text(L"DataCarPictureEdits").str();
        // Only the beginning is compared, because after a failed load the field carries the file
        // name and the message behind the path.
        EXPECT_EQ(field.rfind(chosen.wstring(), 0), 0u) << c.folder;
        EXPECT_EQ(!viewer->FirstPicture().empty(), c.loads) << c.folder;
        EXPECT_EQ(Pictures().size(), c.loads ? 2u : 0u) << c.folder;
    }
    // The broken folder named its file and the failure in the field (seen before "two").
    ChooseFolder(root / "broken");
    EXPECT_NE(driver.Text(L"DataCarPictureEdits").str().find(L"b.jpg  文件加载失败！"), std::wstring::npos);
    EXPECT_EQ(Pictures().size(), 2u);  // the two loaded before stay
    EXPECT_TRUE(
        driver.Screenshot(viewer->GetHWND(), CUITestDriver::ScreenshotFolder() + "/car-picture-viewer-edit.png"));
    // One source was a JPEG, so the PNG signature on both shows that pictures are converted on
    // loading and not passed on as read.
    ASSERT_TRUE(IsPng(viewer->FirstPicture()));
    ASSERT_TRUE(IsPng(viewer->SecondPicture()));
    // Listing order is the file system's: the two sizes, in either slot.
    std::vector<cv::Size> sizes{DecodedSize(viewer->FirstPicture()), DecodedSize(viewer->SecondPicture())};
    // cv::Size has no ordering of its own, hence the comparison by width; 160 and 320 differ, so
    // the sorted order is definite.
    std::sort(sizes.begin(), sizes.end(), [](cv::Size a, cv::Size b) { return a.width < b.width; });
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(sizes, (std::vector<cv::Size>{cv::Size(160, 400), cv::Size(320, 240)}));
}

TEST_F(DataCarPictureTest, OkUploadsTwoPicturesForTheDrawingAndNeedsBoth) {
    WriteFile(folder.path() / "one" / "front.png", Picture(64, 64, ".png"));
    WriteFile(folder.path() / "two" / "front.png", Picture(64, 48, ".png"));
    WriteFile(folder.path() / "two" / "rear.jpg", Picture(48, 64, ".jpg"));
    DataCarPicture* viewer = Open(CProjectData{}, "", "", true, "u1000");
    ASSERT_NE(viewer, nullptr);
    // The handle is kept because a successful OK closes the window, after which the viewer pointer
    // must not be used.
    const HWND window = viewer->GetHWND();
    ChooseFolder(folder.path() / "one");
    driver.Click(L"DataCarPicture_OkBtn");
    driver.PumpUntilIdle();
    // A folder with one picture loads nothing, so OK neither uploads nor closes the window, and
    // the user can choose again.
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(service.RequestsTo(kUploadAttach).empty());

    ChooseFolder(folder.path() / "two");
    // Copies are taken before the click, since the viewer that holds the pictures is gone once OK
    // has succeeded.
    const std::string first = viewer->FirstPicture(), second = viewer->SecondPicture();
    driver.Click(L"DataCarPicture_OkBtn");
    driver.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(DataCarPicture::OpenViewer(), nullptr);
    const auto uploads = service.RequestsTo(kUploadAttach);
    // One request per picture, not one for both; each has to carry the drawing's id itself.
    ASSERT_EQ(uploads.size(), 2u);
    std::vector<std::string> sent;
    for (const RecordedRequest& upload : uploads) {
        EXPECT_EQ(upload.DataPart()[0]["drawid"].asString(), "u1000");
        const auto files = upload.PartsNamed("file");
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0]->fileName, "NoName.limg");
        sent.push_back(files[0]->contents);
    }
    // The order is compared as well as the contents: the first picture is uploaded before the
    // second.
    EXPECT_EQ(sent, (std::vector<std::string>{first, second}));
}

TEST_F(DataCarPictureTest, TheWheelZoomsOnlyInsideTheCanvasMargins) {
    struct Case {
        bool edit;
        int x, y;  // from the window's top left; y < 0 counts from its bottom
        bool zooms;
    };
    // The points lie 5 units to either side of the margins: left 15 (20 in, 10 out), top 60 (65
    // in, 55 out), right 15 (10 from the edge is out) and bottom 20 (25 in, 15 out). With edit
    // mode's bottom margin of 70, 75 is in, and the 25 that zooms in view mode no longer does.
    const Case cases[] = {
        {false, 20, 65, true},    {false, 10, 300, false},  {false, 300, 55, false}, {false, 300, -25, true},
        {false, -10, 300, false}, {false, 300, -15, false}, {true, 300, -75, true},  {true, 300, -25, false},
    };
    for (const Case& c : cases) {
        DataCarPicture* viewer = Open(CProjectData{}, Picture(64, 64, ".png"), Picture(64, 64, ".png"), c.edit);
        ASSERT_NE(viewer, nullptr);
        const SIZE size = OuterSize(viewer->GetHWND());
        RECT outer{};
        GetWindowRect(viewer->GetHWND(), &outer);
        // Negative values count back from the far edge on both axes: in a window 1280 wide, x -10
        // becomes 1270 from its left. The sum is a screen position, converted to client
        // coordinates next for the driver.
        POINT point{outer.left + (c.x < 0 ? size.cx + c.x : c.x), outer.top + (c.y < 0 ? size.cy + c.y : c.y)};
        ScreenToClient(viewer->GetHWND(), &point);
        driver.MouseMove(POINT{size.cx / 2, size.cy / 2});  // the zoom's centre
        CPoint before, after;
        // The zoom is detected by where a fixed world point lands on the screen before and after.
        // A point exactly at the zoom's centre would not move, so any other probe must also lie
        // off that centre.
        GetCarPictureView().getGLDrawFrame()->WorldToScreen(Position3D(3000, 0, 0, 1), before);
        driver.Wheel(point, 2);
        driver.PumpUntilIdle();
        GetCarPictureView().getGLDrawFrame()->WorldToScreen(Position3D(3000, 0, 0, 1), after);
        EXPECT_EQ(before.x != after.x || before.y != after.y, c.zooms) << c.edit << " " << c.x << "," << c.y;
        // Each case needs a viewer of its own, and a launch while one is open would keep the old
        // one in its old mode. So it is destroyed here and the driver goes back to the main window
        // before the next round.
        DestroyWindow(viewer->GetHWND());
        driver.Use(hwnd);
        driver.PumpUntilIdle();
    }
}

TEST_F(DataCarPictureTest, MaximiseAndRestoreSwapTheirButtonsAndASecondLaunchKeepsTheOpenViewer) {
    DataCarPicture* viewer = Open(CProjectData{}, "", "", false);
    ASSERT_NE(viewer, nullptr);
    const HWND window = viewer->GetHWND();
    EXPECT_TRUE(driver.IsVisible(L"DataCarPictureMaxbtn"));
    EXPECT_FALSE(driver.IsVisible(L"DataCarPictureRestorebtn"));
    driver.Click(L"DataCarPictureMaxbtn");
    driver.PumpUntilIdle();
    EXPECT_TRUE(IsZoomed(window));
    EXPECT_FALSE(driver.IsVisible(L"DataCarPictureMaxbtn"));
    EXPECT_TRUE(driver.IsVisible(L"DataCarPictureRestorebtn"));
    EXPECT_FALSE(driver.IsVisible(L"DataCarPictureMinbtn"));
    // The canvas follows the window.
    EXPECT_EQ(HostRect(viewer).right, OuterSize(window).cx - 15);
    // The margins are the same as before maximising, so the canvas has grown with the window
    // rather than kept its size.
    EXPECT_EQ(HostRect(viewer).bottom, OuterSize(window).cy - 20);
    driver.Click(L"DataCarPictureRestorebtn");
    driver.PumpUntilIdle();
    EXPECT_FALSE(IsZoomed(window));
    EXPECT_TRUE(driver.IsVisible(L"DataCarPictureMaxbtn"));
    EXPECT_FALSE(driver.IsVisible(L"DataCarPictureRestorebtn"));
    EXPECT_FALSE(driver.IsVisible(L"DataCarPictureMinbtn"));
    EXPECT_EQ(OuterSize(window).cx, 1280);

    // The second launch asks for edit mode and another drawing, yet it reports 1 and the first
    // viewer remains. The driver was not moved, so the close button clicked below is the first
    // viewer's.
    EXPECT_EQ(DataCarPicture::CreateAndShow(hwnd, CProjectData{}, "", "", true, "u1"), 1);
    driver.PumpUntilIdle();
    EXPECT_EQ(DataCarPicture::OpenViewer(), viewer);
    driver.Click(L"DataCarPictureCloseBtn");
    driver.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(window));
}

// The car-film page's hidden picture button, over the sample library.
class CarFilmPictureButtonTest : public CarSelectorTest {
protected:
    void SetUp() override {
        CarSelectorTest::SetUp();
        // A second service is created only to copy its drawings into the fixture's own. This has
        // to precede the catalogue download, which reads them from there.
        const WebTestService sample;
        service.SetCollection("drawings", sample.Collection("drawings"));
        std::vector<CProjectData> catalogue;
        ASSERT_TRUE(DownloadCarDataList(catalogue));
        OpenPage(catalogue);
        // The selectors are set from the brand downwards until the tile list is filled. Go by the
        // values and not the control names: CarFilmYear takes the model here and CarFilmCheXi the
        // year.
        ChooseBrand(L"宝马");
        Choose(L"CarFilmYear", L"X5");
        Choose(L"CarFilmCheXi", L"2019");
        Choose(L"CarFilmCheXing", L"XDRIVE30I");
        ASSERT_FALSE(Tiles(L"tilelist").empty());
        // The tests tick tile 0 and serve attachments for u1000, so the first tile has to be that
        // drawing. A failed ASSERT here ends SetUp, and gtest then skips the test body.
        ASSERT_EQ(Tiles(L"tilelist").front(), L"u1000");
        // Forgets the requests made by the setup, so the counts in the tests cover only what
        // happens from here on.
        service.ClearRequests();
    }
    // The tests of this fixture never point the driver at the viewer, so it need not be moved back
    // before the messages are pumped.
    void TearDown() override {
        if (DataCarPicture* viewer = DataCarPicture::OpenViewer())
            DestroyWindow(viewer->GetHWND());
        driver.PumpUntilIdle();
        GetCarPictureView().ClearScreen();
        CarSelectorTest::TearDown();
    }
    // `count` picture attachments of u1000, after one that is no picture when asked.
    void ServeAttachments(int count, bool withText = false) {
        // Calling this again replaces the attachments instead of adding to them, and a count of 0
        // without the text serves an empty list.
        Json::Value rows(Json::arrayValue);
        // The text comes first in the list, so code that simply took the first two rows would pick
        // it up.
        if (withText) {
            Json::Value row;
            row["drawid"] = "u1000";
            row["fileName"] = "NoName.limg";
            row["id"] = "t";
            row["link"] = "file:u1000-text.limg";
            rows.append(row);
            service.AddLinkFile("u1000-text.limg", "front windscreen, see the drawing");
        }
        for (int i = 0; i < count; ++i) {
            Json::Value row;
            row["drawid"] = "u1000";
            row["fileName"] = "NoName.limg";
            row["id"] = "a" + std::to_string(i);
            row["link"] = "file:u1000-" + std::to_string(i) + ".limg";
            rows.append(row);
            // The widths tell the pictures apart after decoding: picture 0 is 200 wide and picture
            // 1 is 300.
            service.AddLinkFile("u1000-" + std::to_string(i) + ".limg", Picture(200 + 100 * i, 300, ".jpg"));
        }
        service.SetCollection("attachments", rows);
    }
    // The hidden button's click, as the page receives it.
    void ClickPictureButton() {
        // The click is sent as a notification through the window's manager because the button is
        // not visible. A failed ASSERT leaves only this helper, and the calling test goes on.
        CControlUI* button = driver.Find(L"CarFilmOpenPictureBtn");
        ASSERT_NE(button, nullptr);
        ASSERT_FALSE(button->IsVisible());
        driver.Manager()->SendNotify(button, DUI_MSGTYPE_CLICK);
        driver.PumpUntilIdle();
    }
};

TEST_F(CarFilmPictureButtonTest, TheTickedDrawingOpensInTheViewerWithItsTwoAttachedPictures) {
    // The sample's full kit of the BMW X5 has its windscreen's and side windows' pictures.
    ClickControl(TileControl(L"tilelist", 0, L"btn_check"));
    ClickPictureButton();
    EXPECT_TRUE(driver.MessageBoxes().empty());
    const auto asked = service.RequestsTo(kSelectAttach);
    // One query for the ticked drawing has to be enough; its rows lead to the two downloads
    // checked below.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Param("drawid"), "u1000");
    EXPECT_EQ(service.RequestsTo("/files/bmw-x5-windscreen-attachment.jpg").size(), 1u);
    EXPECT_EQ(service.RequestsTo("/files/bmw-x5-sides-attachment.jpg").size(), 1u);
    DataCarPicture* viewer = DataCarPicture::OpenViewer();
    ASSERT_NE(viewer, nullptr);
    // Both attachments have the same size, so this shows that they arrived and decode, not which
    // came first.
    EXPECT_EQ(DecodedSize(viewer->FirstPicture()), cv::Size(385, 198));
    EXPECT_EQ(DecodedSize(viewer->SecondPicture()), cv::Size(385, 198));
    EXPECT_EQ(Pictures().size(), 2u);
    EXPECT_EQ(service.RequestsTo("/files/bmw-x5-full.pdd").size(), 1u);  // the drawing, for its car-type pieces
}

TEST_F(CarFilmPictureButtonTest, AnAttachmentThatIsNoPictureIsPassedOver) {
    ServeAttachments(2, true);
    ClickControl(TileControl(L"tilelist", 0, L"btn_check"));
    ClickPictureButton();
    EXPECT_TRUE(driver.MessageBoxes().empty());
    DataCarPicture* viewer = DataCarPicture::OpenViewer();
    ASSERT_NE(viewer, nullptr);
    // The rows are text, 200 wide, 300 wide. The text is dropped and the others move up, keeping
    // their order.
    EXPECT_EQ(DecodedSize(viewer->FirstPicture()), cv::Size(200, 300));
    EXPECT_EQ(DecodedSize(viewer->SecondPicture()), cv::Size(300, 300));
}

TEST_F(CarFilmPictureButtonTest, FewerThanTwoPicturesOrNoTickedTileIsTold) {
    // Nothing is ticked yet, so this click gives the first message box, which asks for a drawing
    // to be selected.
    ClickPictureButton();
    ServeAttachments(1, true);  // a text file does not count as the second picture
    ClickControl(TileControl(L"tilelist", 0, L"btn_check"));
    ClickPictureButton();
    const auto boxes = driver.MessageBoxes();
    // The boxes of both clicks are gathered in order, and their number is asserted before they are
    // indexed.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, GetLanguageText(L"MainWndDesignSelectDraw"));
    EXPECT_EQ(boxes[1].text, L"图片暂未上传，敬请期待！");
    EXPECT_EQ(boxes[1].caption, GetLanguageText(L"MainWndDesignPromptTips"));
    // Neither refusal may leave a viewer behind.
    EXPECT_EQ(DataCarPicture::OpenViewer(), nullptr);
}

}  // namespace
