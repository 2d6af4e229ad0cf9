// The import dialog over the main window's design page: opened by "FilesImportDrawing" and driven
// through its controls, the importer tests' fixtures chosen in the file dialog from a test folder;
// what lands on the real design view.
#include "MainWindowFixture.h"

#include "../../view/ViewDrawingHelpers.h"
#include "platform/ui/UIOption.h"
#include "platform/win32/MessageBox.h"
#include "tests/support/TestFolder.h"
#include "ui/design/DesignDialogLaunchers.h"
#include "ui/design/DesignImportFileUserWnd.h"
#include "ui/design/ImportDrawingFileByType.h"
#include "ui/design/ImportPictureRequest.h"

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(ARDENIX_SOURCE_DIR) / "tests" / "data";  // the importer tests' fixtures

class DesignImportTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        GetDesignView().ClearScreen();
        TipsLanguageMap texts;
        for (const wchar_t* key :
             {L"MainWndDesignPromptTips", L"MainWndDesignLoadFileFail", L"MainWndCloseTips", L"MainWndUserFileOpen",
              L"MainWndDesignOk", L"MainWndDesignCancel", L"MainWndUserFileSelectFilePath", L"MainWndUserFilePath",
              L"MainWndUserFileImportData", L"CSM_THETIPS", L"MainWndDesignLoadingDrawing"})
            texts[key] = key;
        UseLanguage(L"Keys", texts, true);
        OpenMainWindow();
        SetWindowPos(window->GetHWND(), nullptr, 0, 0, 1920, 1000, SWP_NOMOVE | SWP_NOZORDER);
        driver.SelectOption(L"DesignPlatform");
        GetDesignView().SetLockPicture(true);
        ImportPictureRequested = false;
        ImportPicturePath.clear();
        // An import's splash stays up until the drawing is placed; each text its label paints
        // on the way is kept.
        driver.OnModal(L"SplashWnd", [this](CUITestDriver& d, CWindowWnd*) {
            const HWND shown = d.Current();
            ++splashes;
            d.PumpUntil(
                [&] {
                    if (!IsWindow(shown))
                        return true;
                    if (CPaintManagerUI* manager = d.Manager()) {
                        manager->Invalidate();
                        d.PumpUntilIdle();
                    }
                    if (!IsWindow(shown))
                        return true;
                    const std::wstring text = d.PaintedText(d.Find(L"SplashLabel")).str();
                    if (splashTexts.empty() || splashTexts.back() != text)
                        splashTexts.push_back(text);
                    if (!splashPicture && !text.empty() && text.back() == L'%')
                        splashPicture = d.Screenshot(shown, CUITestDriver::ScreenshotFolder() + "/import-splash.png");
                    return false;
                },
                std::chrono::seconds(120));
        });
    }
    void TearDown() override {
        GetDesignView().ClearScreen();
        ImportPictureRequested = false;
        ImportPicturePath.clear();
        MainWindowFixture::TearDown();
    }

    static CGLDrawView& View() { return GetDesignView(); }
    static std::size_t Groups() { return GroupsOf(*View().GetModel()).size(); }
    static std::string DrawingText() {
        std::string out;
        View().SaveProject2String(out, false, false);
        return out;
    }

    // The pieces' boxes, in order: the same drawing whatever order its file keeps them in.
    static std::vector<std::vector<double>> PieceBoxes() {
        std::vector<std::vector<double>> boxes;
        for (CGLCurveGroup* group : GroupsOf(*GetDesignView().GetModel())) {
            const BoundBox box = group->GetGroupMinBox();
            boxes.push_back({box.getMinX(), box.getMinY(), box.getMaxX(), box.getMaxY()});
        }
        std::sort(boxes.begin(), boxes.end());
        return boxes;
    }

    // A drawing of one 300 by 200 piece at the origin, with its undo step.
    void DrawOnePiece() {
        std::vector<BlockLoopWire> piece{RectRecord(0, 0, 300, 200)};
        View().AddDemain2Model(piece, false);
        View().AddHistory(0);
        View().UpdateViewRect(true);
        driver.PumpUntilIdle();
    }

    // A fixture copied into the test folder under a name of the test's choice.
    std::wstring Copy(const fs::path& fixture, const fs::path& name) {
        const fs::path target = folder.path() / name;
        fs::create_directories(target.parent_path());
        fs::copy_file(fixture, target, fs::copy_options::overwrite_existing);
        return target.wstring();
    }

    // Clicks "FilesImportDrawing"; in the dialog, picks the path with its open button, then OK.
    // The dialog's result, as its launcher saw it, goes to `result`.
    void ImportThroughPlatform(const std::wstring& path) {
        driver.OnModal(L"DesignImportFileUserWnd", [&](CUITestDriver& d, CWindowWnd*) {
            d.AnswerNextFileDialog(path);
            d.Click(L"ImportDataUserFile_OpenBtn");
            d.Click(L"ImportDataUserFile_OkBtn");
        });
        driver.Click(L"FilesImportDrawing");
        driver.PumpUntilIdle();
    }

    // Runs the dialog alone over the main window with the handler driving it; its result.
    UINT RunDialog(const std::function<void(CUITestDriver&)>& drive) {
        driver.OnModal(L"DesignImportFileUserWnd", [&](CUITestDriver& d, CWindowWnd*) { drive(d); });
        return ShowImportFileDialog(window->GetHWND());
    }

    COptionUI* LockPictureOption() {
        CToolWndBase* bar = window->GetDesignBtnWnd();
        return bar ? dynamic_cast<COptionUI*>(bar->FindControl(L"ToolsLockPicture")) : nullptr;
    }

    TestFolder folder;
    int splashes = 0;
    std::vector<std::wstring> splashTexts;
    bool splashPicture = false;  // the first percentage's picture written
};

// Beside a library drawing laid on the film: every file's pieces on the film to the drawing's
// right, at the size an independent reader finds (ezdxf, svgelements, the PLT's units), holes
// included, none overlapping; one undo step takes the import back out.
TEST_F(DesignImportTest, DrawingsLandOnTheFilmBesideTheDrawingWithOneUndoStep) {
    struct Case {
        fs::path fixture;
        fs::path name;
        double width, height;  // of the file's outlines
        int holes;             // closed outlines inside others, by the boxes ezdxf lists; -1 not known
    };
    const std::vector<Case> cases = {
        {kData / "dxf" / "fixture_r12.dxf", "fixture.dxf", 203.7141, 92.5, 3},
        {kData / "dxf" / "fixture_r2018.dxf", "UPPER.DXF", 203.7141, 216.6753, 3},
        {kData / "drawings" / "dxf" / "polylines.dxf", "polylines.dxf", 442.6739, 60.0 + 0.9823, -1},
        {kData / "drawings" / "svg" / "rects.svg", "rects.svg", 500.0, 300.0, 0},
        {kData / "plt" / "square.plt", "square.plt", 100.0, 100.0, 0},
    };
    const std::string library =
        std::string(ARDENIX_SOURCE_DIR) + "/tests/support/service-data/sample/files/bmw-x5-full.pdd";
    std::vector<Position3D> filmPoints;
    View().GetCarFilmPt(filmPoints);
    const BoundBox film(filmPoints);
    const auto holes = [] {
        int count = 0;
        for (CGLCurveGroup* group : GroupsOf(*View().GetModel())) {
            std::vector<CGLCurve*> curves;
            group->GetHoleCurve(curves);
            count += static_cast<int>(curves.size());
        }
        return count;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.string());
        View().ClearScreen();
        ASSERT_TRUE(View().OpenProjectFile(library, false, false));
        View().AddHistory(0);
        const auto before = PieceBoxes();
        const int holesBefore = holes();
        const std::size_t entries = View().GetHistory().size();
        const BoundBox drawing = View().GetModelMinBox();

        ImportThroughPlatform(Copy(c.fixture, c.name));

        ASSERT_GT(Groups(), before.size());
        EXPECT_EQ(View().GetHistory().size(), entries + 1);
        BoundBox imported;
        for (CGLCurveGroup* group : GroupsOf(*View().GetModel())) {
            const BoundBox box = group->GetGroupMinBox();
            EXPECT_EQ(group->IsInCarFilmRect(View().getGLDrawFrame()), 1);
            if (box.getMinX() > drawing.getMaxX())
                imported += box;
        }
        EXPECT_NEAR(imported.getMinX(), drawing.getMaxX() + 50.0, 1e-2);
        EXPECT_NEAR(imported.getMinY(), film.getMinY(), 1e-2);
        EXPECT_NEAR(imported.Width(), c.width, 0.05);
        EXPECT_NEAR(imported.Length(), c.height, 0.05);
        if (c.holes >= 0) {
            EXPECT_EQ(holes() - holesBefore, c.holes);
        }
        EXPECT_FALSE(View().hasOverlap());
        EXPECT_TRUE(driver.MessageBoxes().empty());
        EXPECT_FALSE(ImportPictureRequested);
        EXPECT_EQ(View().UnDo(), 1);
        EXPECT_EQ(PieceBoxes(), before);
    }
    EXPECT_TRUE(driver.UnansweredModals().empty());
}

// A drawing of 60,000 entities (10 mm squares, half polylines, half lines): the splash over the
// dialog shows the loading text with the read's rising percentage while the window thread is
// free, and closes once the pieces are on the canvas.
TEST_F(DesignImportTest, ALargeDxfShowsTheReadsPercentageOnTheSplashUntilItsPiecesLand) {
    const fs::path path = folder.path() / "large.dxf";
    {
        std::ofstream out(path, std::ios::binary);
        out << "0\nSECTION\n2\nENTITIES\n";
        const int squares = 15000;
        for (int i = 0; i < squares; ++i) {
            const double x = (i % 150) * 20.0;
            const double y = (i / 150) * 20.0;
            if (i % 2 == 0) {
                out << "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n"
                    << x << "\n20\n"
                    << y << "\n10\n"
                    << x + 10 << "\n20\n"
                    << y << "\n10\n"
                    << x + 10 << "\n20\n"
                    << y + 10 << "\n10\n"
                    << x << "\n20\n"
                    << y + 10 << "\n";
                continue;
            }
            const double corners[5][2] = {{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}, {x, y}};
            for (int side = 0; side < 4; ++side)
                out << "0\nLINE\n8\n0\n10\n"
                    << corners[side][0] << "\n20\n"
                    << corners[side][1] << "\n30\n0\n11\n"
                    << corners[side + 1][0] << "\n21\n"
                    << corners[side + 1][1] << "\n31\n0\n";
        }
        out << "0\nENDSEC\n0\nEOF\n";
    }
    ImportThroughPlatform(path.wstring());

    EXPECT_EQ(Groups(), 15000u);
    EXPECT_EQ(splashes, 1);
    std::vector<int> percentages;
    for (const std::wstring& text : splashTexts) {
        const std::wstring prefix = L"MainWndDesignLoadingDrawing ";
        if (text.rfind(prefix, 0) == 0 && text.size() > prefix.size() + 1 && text.back() == L'%')
            percentages.push_back(std::stoi(text.substr(prefix.size())));
        else
            EXPECT_EQ(text, L"MainWndDesignLoadingDrawing");
    }
    ASSERT_FALSE(percentages.empty());
    EXPECT_TRUE(splashPicture);
    EXPECT_TRUE(std::is_sorted(percentages.begin(), percentages.end()));
    EXPECT_GE(percentages.front(), 0);
    EXPECT_LE(percentages.back(), 100);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_TRUE(driver.UnansweredModals().empty());
}

// A splash closed as soon as it shows (the program closing its windows), whether before the read
// has ended or after: the drawing still lands, with its undo step.
TEST_F(DesignImportTest, ASplashClosedBeforeTheReadEndsStillPlacesTheDrawing) {
    driver.OnModal(L"SplashWnd", [](CUITestDriver& d, CWindowWnd*) { PostMessageW(d.Current(), WM_CLOSE, 0, 0); });
    const std::size_t entries = View().GetHistory().size();
    ImportThroughPlatform(Copy(kData / "drawings" / "dxf" / "polylines.dxf", "polylines.dxf"));
    EXPECT_GT(Groups(), 0u);
    EXPECT_EQ(View().GetHistory().size(), entries + 1);
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(DesignImportTest, ExtensionsDecideTheImportAndTheDialogClosesWithOne) {
    DrawOnePiece();
    const std::string before = DrawingText();
    const fs::path dxf = kData / "dxf" / "fixture_r12.dxf";
    // None of these is read: the extension is unknown, or there is none although a folder has a dot.
    for (const fs::path& name : {fs::path("photo.jpeg"), fs::path("a.b") / "file", fs::path("drawing.txt")}) {
        SCOPED_TRACE(name.string());
        const std::wstring path = Copy(dxf, name);
        EXPECT_EQ(RunDialog([&](CUITestDriver& d) {
                      d.AnswerNextFileDialog(path);
                      d.Click(L"ImportDataUserFile_OpenBtn");
                      d.Click(L"ImportDataUserFile_OkBtn");
                  }),
                  1u);
        EXPECT_EQ(DrawingText(), before);
        EXPECT_FALSE(ImportPictureRequested);
        EXPECT_TRUE(driver.MessageBoxes().empty());
    }
    // OK without a path, or with the instruction text never replaced, does nothing; Cancel and
    // the close button end it with 0 and 16.
    EXPECT_EQ(RunDialog([&](CUITestDriver& d) {
                  EXPECT_EQ(d.Text(L"ImportDataUserFileComputerEdits").str(), L"MainWndUserFileSelectFilePath");
                  d.Click(L"ImportDataUserFile_OkBtn");
                  EXPECT_TRUE(IsWindow(d.Current()));
                  d.Click(L"ImportDataUserFile_CancelBtn");
              }),
              0u);
    EXPECT_EQ(RunDialog([&](CUITestDriver& d) { d.Click(L"ImportDataUserFileCloseBtn"); }), 16u);
    // A typed path counts as a chosen one.
    const std::wstring typed = Copy(dxf, "typed.dxf");
    EXPECT_EQ(RunDialog([&](CUITestDriver& d) {
                  d.TypeText(L"ImportDataUserFileComputerEdits", typed);
                  d.Click(L"ImportDataUserFile_OkBtn");
              }),
              1u);
    EXPECT_GT(Groups(), 1u);
    EXPECT_TRUE(driver.UnansweredModals().empty());
}

TEST_F(DesignImportTest, APictureIsPlacedByTheCommandAndALaterDrawingLeavesItsPathEmpty) {
    const fs::path png = folder.path() / "PHOTO.PNG";
    ASSERT_TRUE(cv::imwrite(png.string(), cv::Mat(12, 20, CV_8UC3, cv::Scalar(30, 120, 220)), std::vector<int>{}));
    COptionUI* lock = LockPictureOption();
    ASSERT_NE(lock, nullptr);
    lock->Selected(false, false);

    ImportThroughPlatform(png.wstring());
    EXPECT_TRUE(ImportPictureRequested);
    EXPECT_EQ(ImportPicturePath, png.string());
    EXPECT_TRUE(View().HasTexture());
    EXPECT_TRUE(lock->IsSelected());
    EXPECT_EQ(Groups(), 0u);

    // The next dialog empties the path: a drawing import places no picture again.
    View().ClearScreen();
    ImportThroughPlatform(Copy(kData / "plt" / "square.plt", "square.plt"));
    EXPECT_TRUE(ImportPictureRequested);
    EXPECT_EQ(ImportPicturePath, "");
    EXPECT_FALSE(View().HasTexture());
    EXPECT_EQ(Groups(), 1u);
}

TEST_F(DesignImportTest, AFileWithoutOutlinesOrRefusedSaysWhyAndLeavesTheDrawing) {
    DrawOnePiece();
    const std::string before = DrawingText();
    const std::size_t entries = View().GetHistory().size();
    // Only a text and a point: nothing to cut.
    const fs::path empty = folder.path() / "nothing.dxf";
    std::ofstream(empty) << "0\nSECTION\n2\nENTITIES\n0\nPOINT\n10\n1.0\n20\n2.0\n0\nTEXT\n10\n0\n20\n0\n40\n5\n1\nhi\n"
                            "0\nENDSEC\n0\nEOF\n";
    std::ofstream(folder.path() / "empty.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    std::ofstream(folder.path() / "pen-up.plt") << "IN;PU100,100;";
    // 22 KB of fine circles: 2.2 million points.
    std::string circles = "IN;PU400,400;";
    for (int i = 0; i < 3000; ++i)
        circles += "CI1,0.5;";
    std::ofstream(folder.path() / "circles.plt") << circles;
    const std::wstring nothing = L"MainWndDesignLoadFileFail The file holds no lines that can be imported.";
    const std::pair<const char*, std::wstring> cases[] = {
        {"nothing.dxf", nothing},
        {"empty.svg", nothing},
        {"pen-up.plt", nothing},
        {"circles.plt",
         L"MainWndDesignLoadFileFail The drawing has more than 2000000 points; the file cannot be imported."},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        ardenix::ResetDialogScript();
        const std::wstring path = (folder.path() / name).wstring();
        EXPECT_EQ(RunDialog([&](CUITestDriver& d) {
                      d.AnswerNextFileDialog(path);
                      d.Click(L"ImportDataUserFile_OpenBtn");
                      d.Click(L"ImportDataUserFile_OkBtn");
                  }),
                  1u);
        const auto boxes = driver.MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, text);
        EXPECT_EQ(boxes[0].caption, L"MainWndDesignPromptTips");
        EXPECT_NE(boxes[0].owner, window->GetHWND());  // over the dialog
        EXPECT_EQ(DrawingText(), before);
        EXPECT_EQ(View().GetHistory().size(), entries);
    }
}

TEST_F(DesignImportTest, ImportByTypeRefusesAnUnknownKindAndAnEmptyPath) {
    DrawOnePiece();
    const std::string before = DrawingText();
    const std::wstring dxf = Copy(kData / "dxf" / "fixture_r12.dxf", "fixture.dxf");
    DesignImportFileUserWnd* dialog = new DesignImportFileUserWnd();
    for (bool clear : {false, true}) {
        EXPECT_FALSE(ImportDrawingFileByType(dxf, clear, 5));
        EXPECT_FALSE(dialog->ImportFileByType(dxf, clear, -1));
        EXPECT_FALSE(ImportDrawingFileByType(L"", clear, kImportKindDxf));
        EXPECT_EQ(DrawingText(), before);
    }
    delete dialog;
    // The kind decides, not the name: a DXF read as PLT yields nothing.
    EXPECT_FALSE(ImportDrawingFileByType(dxf, false, kImportKindPlt));
    EXPECT_EQ(DrawingText(), before);
    // clear replaces the drawing.
    EXPECT_TRUE(ImportDrawingFileByType(Copy(kData / "plt" / "square.plt", "square.plt"), true, kImportKindPlt));
    EXPECT_EQ(Groups(), 1u);
}

TEST_F(DesignImportTest, DialogShowsThePackTextsAndTheChosenPath) {
    UseChinesePack();
    const std::wstring dxf = Copy(kData / "dxf" / "fixture_r12.dxf", "fixture.dxf");
    RunDialog([&](CUITestDriver& d) {
        d.AnswerNextFileDialog(dxf);
        d.Click(L"ImportDataUserFile_OpenBtn");
        const auto dialogs = d.FileDialogs();
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].owner, d.Current());
        EXPECT_EQ(dialogs[0].filters.front().second, L"*.plt");
        EXPECT_EQ(d.Text(L"ImportDataUserFileComputerEdits").str(), dxf);
        EXPECT_EQ(d.Text(L"ImportDataUserFileTitle").str(), GetLanguageText(L"MainWndUserFileImportData"));
        EXPECT_TRUE(
            d.Screenshot(d.Current(), (fs::path(CUITestDriver::ScreenshotFolder()) / "import-dialog.png").string()));
        d.Click(L"ImportDataUserFile_CancelBtn");
    });
}

}  // namespace
