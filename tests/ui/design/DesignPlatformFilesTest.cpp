/*
 * The tests drive the design page's file commands (shared open, cutting, cloud save, remark)
 * through the UI driver and judge them by what they leave behind: message boxes, modals, requests
 * at the test service and the state of the view. Most first open a tab or add pieces, then clear
 * the recorded requests so that later checks see only the command's own traffic. Answers to
 * message boxes and modal handlers have to be registered before the click or key that needs them,
 * because the box or dialog appears while that input is being handled. Message boxes accumulate
 * within a test, so the looping tests compare against a count taken beforehand.
 */
#include "DesignTabsFixture.h"

#include "foundation/text/TextConvert.h"
#include "platform/win32/MessageBox.h"
#include "service/ThumbnailUpload.h"
#include "service/cache/AppGlobalData.h"
#include "thumbnail/DrawingThumbnails.h"

namespace {

// Each inner vector is one rectangle, passed to RectRecord as its four numbers. These two stay
// apart because the first ends at 400 and the second starts at 500.
const std::vector<std::vector<float>> kOnFilm = {{100, 100, 400, 400}, {500, 100, 800, 300}};
// The second rectangle starts at 300, before the first ends at 400, in both directions, so they
// share a 100 by 100 square.
const std::vector<std::vector<float>> kOverlapping = {{100, 100, 400, 400}, {300, 300, 600, 600}};
const std::vector<std::vector<float>> kOffFilm = {{-3000, -3000, -2000, -2000}};

}  // namespace

class DesignFilesTest : public DesignTabsFixture {
protected:
    // Opens the drawing in a design-list tab of the library drawing u1000, from the pool.
    void OpenDesignTab(const std::vector<std::vector<float>>& pieces, const std::string& urlid = "u1000") {
        const std::string link = Served("drawing.quorla", DrawingOf(pieces));
        // A failed ASSERT leaves only this helper, not the test that called it, and it compiles
        // only because the helper returns void.
        ASSERT_EQ(FromPool([&] { return tabs->OpenDesignDrawingTab(link, L"Door", urlid, Record(urlid, L"Door")); }),
                  1);
        service.ClearRequests();
    }

    // Keeps the order in which the boxes appeared. Comparing the result with a one-element vector
    // therefore checks both the text and that no other box was shown.
    std::vector<std::wstring> BoxTexts() const {
        std::vector<std::wstring> texts;
        for (const ardenix::MessageBoxRecord& box : driver.MessageBoxes())
            texts.push_back(box.text);
        return texts;
    }

    static bool AnyPieceMarkedModified() {
        CGLCurveModel* model = view().GetModel();
        for (CGLCurveGroup* group : GroupsOf(*model))
            if (group->IsModifyGroup())
                return true;
        return false;
    }
    // Sets the mark up front, so that a save which clears it can be told from one that leaves it.
    static void MarkEveryPieceModified() {
        for (CGLCurveGroup* group : GroupsOf(*view().GetModel()))
            group->SetModifyGroup(true);
    }

    // Any answer to the save question must be queued before this call, since the click raises the
    // question.
    void Save() {
        driver.Click(L"FilesCloudSave");
        driver.PumpUntilIdle();
    }
};

TEST_F(DesignFilesTest, CancellingTheSharedDialogQueuesNothingAndShowsNoSplash) {
    service.ClearRequests();
    bool dialogShown = false;
    driver.OnModal(L"DesignOpenFileShareWndWnd", [&](CUITestDriver&, CWindowWnd* dialog) {
        dialogShown = true;
        dialog->Close(0);
    });
    driver.Click(L"FilesShareOpen");
    driver.PumpUntilIdle();
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_TRUE(driver.UnansweredModals().empty());  // no splash
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_EQ(Tabs().size(), 1u);
}

// The first case is both a car-type outline and overlapping, yet expects the uneditable text,
// which pins that check ahead of the overlap check.
TEST_F(DesignFilesTest, CuttingRefusesInOrderAndOpensNoDialog) {
    struct Case {
        const char* name;
        std::vector<std::vector<float>> pieces;
        bool carType;  // the pieces become the car-type outline
        const wchar_t* refusal;
    } cases[] = {
        {"car-type outline on the film, overlapping", kOverlapping, true, L"MainWndCannotCutUneditable"},
        {"empty drawing", {}, false, L"MainWndDesignCuttingDataNull"},
        {"off the film", kOffFilm, false, L"MainWndDesignCuttingDataNull"},
        {"overlapping pieces", kOverlapping, false, L"MainWndDesignOverlapsGraphically"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one tab, so the pieces of the previous case have to go first.
        view().ClearScreen();
        for (const std::vector<float>& r : c.pieces) {
            std::vector<BlockLoopWire> piece{RectRecord(r[0], r[1], r[2], r[3])};
            view().AddDemain2Model(piece, false);
        }
        view().UpadteAllGroupStatic(false);  // overlapping pieces are marked as an open does
        if (c.carType) {
            view().SelectAllModelSelected();
            view().BuildCarTypeCurvePt();
        }
        // Boxes from earlier cases stay in the list, so each case expects exactly one more than
        // this count.
        const std::size_t boxes = driver.MessageBoxes().size();
        driver.Click(L"FilesDataCutting");
        driver.PumpUntilIdle();
        ASSERT_EQ(driver.MessageBoxes().size(), boxes + 1);
        const ardenix::MessageBoxRecord box = driver.MessageBoxes().back();
        EXPECT_EQ(box.text, GetLanguageText(c.refusal));
        EXPECT_EQ(box.caption, GetLanguageText(L"MainWndDesignPromptTips"));
        EXPECT_EQ(box.owner, window->GetHWND());
        EXPECT_TRUE(driver.UnansweredModals().empty());
    }
}

TEST_F(DesignFilesTest, CuttingAnAcceptedDrawingDeselectsAndOpensTheCuttingDialog) {
    OpenDesignTab(kOnFilm);
    view().SelectAllModelSelected();
    // Selection and tool state start out set, so the checks below pass only if the command resets
    // them.
    GetAppGlobalData().designPickState.activeToolState = 1;
    driver.Click(L"FilesDataCutting");
    driver.PumpUntilIdle();
    EXPECT_TRUE(driver.MessageBoxes().empty());
    ASSERT_EQ(driver.UnansweredModals().size(), 1u);  // closed with 0 by the driver
    EXPECT_EQ(driver.UnansweredModals()[0].str(), L"DesignCuttingWnd");
    EXPECT_FALSE(view().IsGroupSelected());
    EXPECT_EQ(GetAppGlobalData().designPickState.activeToolState, 0);
    EXPECT_EQ(driver.Text(L"OperatingPromptLabel").str(), GetLanguageText(L"CSM_THETIPS"));
}

TEST_F(DesignFilesTest, SavingInReviewShareAndTestTabsDoesNothing) {
    const std::string link = Served("drawing.quorla", DrawingOf(kOnFilm));
    using OpenTab =
        int (PlatformTabGroup::*)(const std::string&, const std::wstring&, const std::string&, const CProjectData&);
    // Runs the same steps through three member function pointers with one signature; the tabs are
    // not closed between passes.
    for (OpenTab open : {&PlatformTabGroup::OpenReviewDrawingTab, &PlatformTabGroup::OpenShareDrawingTab,
                         &PlatformTabGroup::OpenTestDrawingTab}) {
        ASSERT_EQ(FromPool([&] { return (tabs->*open)(link, L"Door", "u1000", Record("u1000", L"Door")); }), 1);
        service.ClearRequests();
        // The selection proves that Ctrl+S arrived: without it, the checks for no boxes and no
        // requests would also pass if the key were lost.
        view().SelectAllModelSelected();
        // The review and share tabs hide the button; Ctrl+S still reaches the command.
        driver.HoldKey(VK_CONTROL, true);
        driver.SendKey('S');
        driver.HoldKey(VK_CONTROL, false);
        driver.PumpUntilIdle();
        EXPECT_TRUE(driver.MessageBoxes().empty());
        EXPECT_TRUE(service.Requests().empty());
        EXPECT_FALSE(view().IsGroupSelected());  // the selection is cleared first
    }
}

TEST_F(DesignFilesTest, ADesignTabWithoutAnIdIsRefusedWithoutAsking) {
    OpenDesignTab(kOnFilm, "");
    Save();
    // The refusal is the only box, so the save question was never asked, and no answer is queued
    // for it.
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{GetLanguageText(L"MainWndDesignProjectFileError")});
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(DesignFilesTest, NoToTheQuestionLeavesTheDrawingAndTheServiceAlone) {
    OpenDesignTab(kOnFilm);
    const std::string before = Shown();
    driver.AnswerNextMessageBox(IDNO);
    Save();
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    const ardenix::MessageBoxRecord question = driver.MessageBoxes()[0];
    // The question is the prompt followed by the tab's name, here "Door", and " ?".
    EXPECT_EQ(question.text, GetLanguageText(L"MainWndDesignIsSaveDesignData") + L"Door ?");
    // Masking ignores icon and other flags: MB_YESNO is 0x4, so a type of 0x24 with a question
    // icon still passes.
    EXPECT_EQ(question.type & MB_YESNO, static_cast<UINT>(MB_YESNO));
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_EQ(Shown(), before);
}

TEST_F(DesignFilesTest, RefusalsAfterYesSendNothing) {
    struct Case {
        const char* name;
        std::vector<std::vector<float>> pieces;
        std::wstring text;
    } cases[] = {
        {"empty drawing", {}, GetLanguageText(L"MainWndDesignNoDataCannotSave")},
        {"nothing on the film", kOffFilm, L"版型图不存在或者画布内图块不存在无法生成缩略图"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDesignTab(kOnFilm);
        // Opening a normal drawing and then replacing its pieces keeps the tab's id and name, so
        // the save gets past the missing-id refusal.
        view().ClearScreen();
        for (const std::vector<float>& r : c.pieces) {
            std::vector<BlockLoopWire> piece{RectRecord(r[0], r[1], r[2], r[3])};
            view().AddDemain2Model(piece, false);
        }
        const std::size_t boxes = driver.MessageBoxes().size();
        driver.AnswerNextMessageBox(IDYES);
        Save();
        // Two boxes per case, the question and then the refusal: the count goes from 0 to 2, then
        // from 2 to 4.
        ASSERT_EQ(driver.MessageBoxes().size(), boxes + 2);
        EXPECT_EQ(driver.MessageBoxes().back().text, c.text);
        EXPECT_TRUE(service.RequestsTo("/api/kolt/url/editdraw").empty());
        // Lets the next case open the same drawing afresh.
        CloseTab(L"Door");
    }
}

TEST_F(DesignFilesTest, ADrawingWithoutCarTypeGroupsIsSentWithThePiecesOnTheFilm) {
    OpenDesignTab(kOnFilm);
    MarkEveryPieceModified();
    // The expected thumbnail is rendered before saving, from the pieces on the film, for
    // comparison with the uploaded one.
    BlockLoopWireMap onFilm;
    double area = 0;
    view().GetCurveGroupInCarFilm(onFilm, area, true);
    std::string thumbnail;
    thumbnail::RenderCurveGroupsThumbnail(onFilm, thumbnail);
    // An empty rendering would make the later comparison meaningless, so the test stops here.
    ASSERT_FALSE(thumbnail.empty());

    driver.AnswerNextMessageBox(IDYES);
    Save();
    EXPECT_EQ(driver.MessageBoxes().size(), 1u);  // the question only
    ASSERT_EQ(service.RequestsTo("/api/kolt/url/editdraw").size(), 1u);
    EXPECT_FALSE(AnyPieceMarkedModified());
    // The drawing went as the view holds it now, with the ids on its curves.
    EXPECT_EQ(service.StoredFile("draw-u1000.quorla").value_or(""), Shown());
    // A file that was never stored turns into an empty string and fails the comparison instead of
    // throwing.
    EXPECT_EQ(service.StoredFile("draw-u1000.kimg").value_or(""), ThumbnailBase64(thumbnail));
    std::map<std::wstring, std::vector<std::wstring>> texts;
    ASSERT_TRUE(view().GetDrawMess(texts));
    ASSERT_FALSE(texts.empty());
    // The first text entry in the view now carries the drawing's id and name, in that order.
    EXPECT_EQ(texts.begin()->second, (std::vector<std::wstring>{L"u1000", L"Door"}));
}

TEST_F(DesignFilesTest, ARefusedUploadShowsItsTextAndKeepsTheModifiedMark) {
    OpenDesignTab(kOnFilm);
    MarkEveryPieceModified();
    // Set after the tab is open, so the fault meets the save's upload.
    service.FailNext("/api/kolt/url/editdraw", AnswerFault::ServerError);
    driver.AnswerNextMessageBox(IDYES);
    Save();
    ASSERT_EQ(driver.MessageBoxes().size(), 2u);
    EXPECT_EQ(driver.MessageBoxes().back().text, Utf8ToUnicode(WebTestService::kServerErrorMessage));
    // The counterpart of the successful save, which clears the mark: after a failed upload the
    // pieces must still count as modified.
    EXPECT_TRUE(AnyPieceMarkedModified());
    EXPECT_FALSE(service.StoredFile("draw-u1000.quorla").has_value());
}

TEST_F(DesignFilesTest, AnUntitledTabGoesToTheSaveCustomerFileDialog) {
    std::vector<BlockLoopWire> piece{RectRecord(100, 100, 400, 400)};
    // With a piece present, the save cannot be turned away for an empty drawing.
    view().AddDemain2Model(piece, false);
    service.ClearRequests();
    bool dialogShown = false;
    driver.OnModal(L"DesignSaveCustomerFileWnd", [&](CUITestDriver&, CWindowWnd* dialog) {
        dialogShown = true;
        dialog->Close(16);
    });
    Save();
    // Neither the design-list question nor a refusal: the save dialog has the drawing.
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(DesignFilesTest, TheRemarkOfALibraryTabGoesToItsDialogAndOfAnUntitledTabIsRefused) {
    OpenDesignTab(kOnFilm);
    std::string shownNumber;
    driver.OnModal(L"DesignDataMarkWnd", [&](CUITestDriver& d, CWindowWnd* dialog) {
        // The number has to be read while the dialog is still open, so this comes before Close.
        shownNumber = UnicodeToUtf8(d.Text(L"DesignDataMarkUrlId").str());
        dialog->Close(0);
    });
    // A cancelled remark: no refusal, no result.
    EXPECT_FALSE(designPage->RemarkDrawing());
    EXPECT_EQ(shownNumber, "u1000");
    // RemarkDrawing returns false both when cancelled and when refused; only the absence of a box
    // tells this case from the one below.
    EXPECT_TRUE(driver.MessageBoxes().empty());
    // Switches to the untitled tab by its default name, which makes it the one the next remark
    // applies to.
    ClickTab(GetLanguageText(L"MainWndDesignDefaultDrawingName"));
    EXPECT_FALSE(designPage->RemarkDrawing());
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{GetLanguageText(L"MainWndDesignCannotMarkDrawing")});
}
