// Uploads render their thumbnails from what they are handed: the drawing open in the design
// view stays as it was through a save and an add.
#include "model/CGLCurveModel.h"
#include "model/archive/ArchiveStream.h"
#include "platform/gdi/WindowSurface.h"
#include "service/LibraryMaintenanceRequests.h"
#include "service/UserDrawRequests.h"
#include "tests/model/CurveShapes.h"
#include "tests/service/FailureTable.h"
#include "tests/service/RecordingThumbnailRenderer.h"
#include "tests/support/TestFolder.h"
#include "thumbnail/DesignThumbnailRenderer.h"
#include "view/CGLDrawView.h"

#include <fstream>
#include <sstream>

namespace {

// Checks that saving a user drawing and adding a library drawing, which both ask for thumbnails,
// leave the drawing in an open view unchanged. Each test signs in, puts a rectangle into a view
// with its own window, keeps the model's archive bytes, sends its requests and compares the bytes
// again. One test installs a recording renderer to see what it is handed; the other uses
// DesignThumbnailRenderer and also compares the length of the view's history.
class DesignViewUntouchedTest : public FailureTableFixture {
protected:
    void SetUp() override {
        FailureTableFixture::SetUp();
        SignIn();
        window = CreateSurfaceWindow(400, 300);
        ASSERT_EQ(view.InitOpenGL(window, false, true, true, false), 1);
        view.ResizeOpenGL(400, 300);
    }
    void TearDown() override {
        // The view lets go of its OpenGL context while the window it was set up on still exists.
        view.DestroyOpenGL();
        if (window) {
            DestroySurfaceWindow(window);
        }
        // The renderer is set outside the fixture, so it would otherwise stay in place for the
        // tests that follow.
        SetThumbnailRenderer(nullptr);
        FailureTableFixture::TearDown();
    }

    std::string ProjectString() {
        std::stringstream bytes(std::ios::in | std::ios::out | std::ios::binary);
        {
            // The writer's life ends with this block, before the bytes are read, so nothing it
            // might still hold back is missing.
            ArchiveWriter out(bytes);
            view.GetModel()->SaveArchive(out);
        }
        return bytes.str();
    }

    CGLDrawView view;
    HWND window = nullptr;
};

TEST_F(DesignViewUntouchedTest, SaveAndAddLeaveTheOpenDrawingAsItWas) {
    CGLCurveGroup piece;
    piece.AddDomain2Group(DomainOf(Rect(0, 0, 120, 60)));
    ASSERT_TRUE(view.GetModel()->AddCurveGroup(piece, false));
    const std::string open = ProjectString();
    const auto renderer = RecordingThumbnailRenderer::Install();

    UserDraw draw;
    draw.userFileName = L"Door";
    // The length of 16 counts the 15 letters and the zero after them; without it the text would
    // stop before the zero.
    draw.drawingText = std::string("another drawing\0", 16);
    std::wstring errorText;
    ASSERT_TRUE(RequestUserDrawSave(draw, errorText));

    TestFolder folder;
    CProjectData record;
    record.urlid = "D1";
    record.extraText = (folder.path() / "D1.quorla").string();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // request reads it.
    std::ofstream(record.extraText, std::ios::binary) << "file drawing";
    std::vector<std::string> refused;
    ASSERT_TRUE(RequestDrawAdd({{"D1", record}}, errorText, refused));

    EXPECT_EQ(ProjectString(), open);
    EXPECT_FALSE(view.IsEmpty());
    const std::vector<RecordingThumbnailRenderer::Call> calls = renderer->Calls();
    ASSERT_EQ(calls.size(), 2u);
    // The save hands the renderer the drawing's own bytes, zero included, whereas the add hands it
    // the path of the file.
    EXPECT_EQ(calls[0].input, draw.drawingText);
    EXPECT_EQ(calls[1].input, record.extraText);
}

TEST_F(DesignViewUntouchedTest, TheWorkspaceRendererPicturesTheSavedDrawingAndLeavesTheOpenOne) {
    CGLCurveGroup piece;
    piece.AddDomain2Group(DomainOf(Rect(0, 0, 120, 60)));
    ASSERT_TRUE(view.GetModel()->AddCurveGroup(piece, false));
    view.AddHistory(0);
    const std::string open = ProjectString();
    const std::size_t history = view.GetHistory().size();
    SetThumbnailRenderer(std::make_shared<DesignThumbnailRenderer>());

    UserDraw draw;
    draw.userFileName = L"Door";
    {
        // The second view and its window are gone before the save, so the picture can come only
        // from the bytes kept in `draw`.
        CGLDrawView second;
        HWND secondWindow = CreateSurfaceWindow(300, 200);
        ASSERT_EQ(second.InitOpenGL(secondWindow, false, true, true, false), 1);
        CGLCurveGroup other;
        other.AddDomain2Group(DomainOf(Rect(0, 0, 400, 100)));
        ASSERT_TRUE(second.GetModel()->AddCurveGroup(other, false));
        second.SaveProject2String(draw.drawingText, false, false);
        second.DestroyOpenGL();
        DestroySurfaceWindow(secondWindow);
    }

    // Drops the requests made so far, so that the single thumbnail upload counted below belongs to
    // this save.
    service.ClearRequests();
    std::wstring errorText;
    ASSERT_TRUE(RequestUserDrawSave(draw, errorText));
    const std::vector<RecordedRequest> thumbs = service.RequestsTo("/api/kolt/userdraw/uploadThumb");
    ASSERT_EQ(thumbs.size(), 1u);
    ASSERT_GE(thumbs[0].parts.size(), 2u);
    EXPECT_GT(thumbs[0].parts[1].contents.size(), 1000u);  // a real JPEG, not the sample
    EXPECT_EQ(ProjectString(), open);
    EXPECT_EQ(view.GetHistory().size(), history);
}

}  // namespace
