// Export of the design view's drawing to a project file (the hidden "FileExportOdb" command)
// on the main window's real design page, the save dialog answered by the dialog script.
#include "MainWindowFixture.h"

#include "../../view/ViewDrawingHelpers.h"
#include "foundation/text/TextConvert.h"
#include "platform/win32/CodePage.h"
#include "tests/support/TestFolder.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DesignExportTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        GetDesignView().ClearScreen();
        TipsLanguageMap texts;
        for (const wchar_t* key :
             {L"MainWndDesignPromptTips", L"MainWndDesignExportProjectFileNull", L"MainWndDesignSaveFaileFile"})
            texts[key] = key;
        UseLanguage(L"Keys", texts, true);
        OpenMainWindow();
        driver.SelectOption(L"DesignPlatform");
        std::vector<BlockLoopWire> first{RectRecord(0, 0, 300, 200)};
        std::vector<BlockLoopWire> second{RectRecord(500, 0, 800, 260)};
        GetDesignView().AddDemain2Model(first, false);
        GetDesignView().AddDemain2Model(second, false);
        driver.PumpUntilIdle();
    }
    void TearDown() override {
        GetDesignView().ClearScreen();
        MainWindowFixture::TearDown();
    }

    std::vector<std::wstring> MessageTexts() const {
        std::vector<std::wstring> texts;
        for (const ardenix::MessageBoxRecord& box : driver.MessageBoxes())
            texts.push_back(box.caption + L": " + box.text);
        return texts;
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

    TestFolder folder;
};

// The first untitled tab has the id "0", which names the file (the time-stamped name is for a
// tab without id, see the file dialogs' tests).
TEST_F(DesignExportTest, CancelOfTheDialogSaysThereIsNothingToExport) {
    driver.CancelNextFileDialog();
    EXPECT_FALSE(designPage->ExportProjectFile());
    const auto dialogs = driver.FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, ardenix::FileDialogKind::Save);
    EXPECT_EQ(dialogs[0].owner, window->GetHWND());
    EXPECT_EQ(dialogs[0].initialName, L"0.quorla");
    EXPECT_EQ(dialogs[0].title, L"New Project");
    EXPECT_EQ(MessageTexts(),
              std::vector<std::wstring>{L"MainWndDesignPromptTips: MainWndDesignExportProjectFileNull"});
}

// A tab's id comes from the web service: it names the file only as a plain file name.
TEST_F(DesignExportTest, ATabsIdIsOfferedAsASafeFileName) {
    ASSERT_NE(designPage->m_pTabGroup, nullptr);
    designPage->m_pTabGroup->OpenNewDrawingTab(L"shared", "../up/7");
    driver.PumpUntilIdle();
    driver.CancelNextFileDialog();
    EXPECT_FALSE(designPage->ExportProjectFile());
    const auto dialogs = driver.FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].initialName, L"__up_7.quorla");
}

TEST_F(DesignExportTest, TheChosenFileOpensAgainAsTheSameDrawing) {
    const auto drawn = PieceBoxes();
    const fs::path file = folder.path() / "exported.quorla";
    driver.AnswerNextFileDialog(file.wstring());
    EXPECT_TRUE(designPage->ExportProjectFile());
    EXPECT_TRUE(driver.MessageBoxes().empty());
    ASSERT_TRUE(fs::exists(file));

    GetDesignView().ClearScreen();
    ASSERT_TRUE(GetDesignView().OpenProjectFile(file.string(), false, false));
    EXPECT_EQ(GroupsOf(*GetDesignView().GetModel()).size(), 2u);
    EXPECT_EQ(PieceBoxes(), drawn);
}

// The chosen name is kept whatever the ANSI code page: Chinese, and a letter CP936 lacks.
TEST_F(DesignExportTest, AChosenNameBeyondAsciiIsTheExportedFilesNameInEitherCodePage) {
    struct CodePageKept {
        UINT saved = GetACP();
        ~CodePageKept() { ardenix::SetAnsiCodePage(saved); }
    } kept;
    const auto drawn = PieceBoxes();
    for (const UINT codePage : {CP_UTF8, CP_GBK}) {
        ASSERT_TRUE(ardenix::SetAnsiCodePage(codePage));
        const std::wstring wide =
            Utf8ToUnicode(folder.path().string()) + L"/前挡 Ü" + std::to_wstring(codePage) + L"ḱ.quorla";
        ASSERT_EQ(AnsiToUnicode(UnicodeToAnsi(wide)) == wide, codePage == CP_UTF8);  // CP936 lacks ḱ
        const fs::path file(UnicodeToUtf8(wide));
        driver.AnswerNextFileDialog(wide);
        EXPECT_TRUE(designPage->ExportProjectFile()) << codePage;
        EXPECT_TRUE(driver.MessageBoxes().empty()) << codePage;
        EXPECT_TRUE(fs::exists(file)) << codePage;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 1) << codePage;

        GetDesignView().ClearScreen();
        ASSERT_TRUE(GetDesignView().OpenProjectFile(wide, false, false)) << codePage;
        EXPECT_EQ(PieceBoxes(), drawn) << codePage;
        fs::remove(file);
    }
}

TEST_F(DesignExportTest, AFileThatCannotBeWrittenIsNotPassedOffAsExported) {
    driver.AnswerNextFileDialog((folder.path() / "missing" / "exported.quorla").wstring());
    EXPECT_FALSE(designPage->ExportProjectFile());
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"MainWndDesignPromptTips: MainWndDesignSaveFaileFile"});
}

}  // namespace
