// The drawing-history and open-shared-drawing dialogs, each opened from its layout through its
// launcher over the main window with the real design page, against the test service.
#include "DesignTabsFixture.h"

#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CFileListUI.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIEdit.h"
#include "platform/win32/MessageBox.h"
#include "ui/design/DesignDialogLaunchers.h"
#include "ui/design/DesignHistoryFileWnd.h"
#include "ui/design/DesignOpenFileShareWnd.h"

#include <json/json.h>

namespace {

constexpr const char* kHistoryListPath = "/api/kolt/drawRecord/list";
constexpr const char* kSharePath = "/api/kolt/share/getShare";

Json::Value HistoryRow(const std::string& id, const std::string& fileName, const std::string& time) {
    Json::Value row;
    row["id"] = id;
    if (!fileName.empty())
        row["filename"] = fileName;
    row["url"] = "file:history-" + id + ".quorla";
    row["type"] = "0";
    row["updateTime"] = time;
    return row;
}

}  // namespace

class CloudDialogsTest : public DesignTabsFixture {
protected:
    void SetUp() override {
        DesignTabsFixture::SetUp();
        ardenix::ResetDialogScript();
        service.ClearRequests();
    }

    // Four entries; the second has the first's service id and the fourth no file name.
    void ServeFourEntries() {
        Json::Value rows(Json::arrayValue);
        rows.append(HistoryRow("900", "车门.pdd", "2024-07-01"));
        rows.append(HistoryRow("900", "前挡.pdd", "2024-07-02"));
        rows.append(HistoryRow("902", "天窗.pdd", "2024-07-03"));
        rows.append(HistoryRow("903", "", "2024-07-04"));
        service.SetCollection("history", rows);
    }

    static CFileListUI* List(CUITestDriver& d) { return d.FindAs<CFileListUI>(L"DesignHistoryBody_List"); }

    // The rows' cells as (name, time).
    static std::vector<std::pair<std::wstring, std::wstring>> Rows(CUITestDriver& d) {
        std::vector<std::pair<std::wstring, std::wstring>> rows;
        CFileListUI* list = List(d);
        for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
            CFileListItemUI* row = list->GetListItemAt(i);
            if (row != nullptr && row->GetCount() == 2)
                rows.emplace_back(row->GetItemAt(0)->GetText().str(), row->GetItemAt(1)->GetText().str());
        }
        return rows;
    }

    // Clicks the row, as the user picks it.
    static void ClickRow(CUITestDriver& d, int index) {
        d.PumpUntilIdle();
        const RECT r = List(d)->GetListItemAt(index)->GetPos();
        d.ClickAt(POINT{r.left + 20, (r.top + r.bottom) / 2});
    }

    std::vector<std::wstring> BoxTexts() const {
        std::vector<std::wstring> texts;
        for (const ardenix::MessageBoxRecord& box : driver.MessageBoxes())
            texts.push_back(box.text);
        return texts;
    }

    // Fills the chosen records with values a reset must take away.
    static void SoilRecord(UserDraw& record) {
        record.pdrawId = 7;
        record.useStatus = 1;
        record.userId = 3;
        record.drawArea = 2.5;
        record.userUrlId = L"w9";
        record.fileUrl = L"link";
        record.userFileName = L"old";
        record.drawId = L"kept";
    }

    // Types the text into the edit and moves the focus on, as the user leaves the field.
    static void Enter(CUITestDriver& d, const wchar_t* edit, const std::wstring& text) {
        d.TypeText(edit, text);
        d.SendKey(VK_TAB);
        d.Click(L"OpenShareFileTitle");
        d.PumpUntilIdle();
    }
};

TEST_F(CloudDialogsTest, HistoryListsTheServiceOrderAndEachRowIsItsOwnChoice) {
    ServeFourEntries();
    std::vector<std::pair<std::wstring, std::wstring>> shown;
    driver.OnModal(L"DesignHistoryDlg", [&](CUITestDriver& d, CWindowWnd*) {
        shown = Rows(d);
        EXPECT_EQ(d.Text(L"DesignHistoryTitle").str(), GetLanguageText(L"MainWndHistoryFileHistory"));
        EXPECT_EQ(d.Text(L"DesignHistory_OkBtn").str(), GetLanguageText(L"MainWndDesignOk"));
        ClickRow(d, 1);
        EXPECT_TRUE(d.Screenshot(d.Current(), CUITestDriver::ScreenshotFolder() + "/history-dialog.png"));
        d.Click(L"DesignHistory_OkBtn");
    });
    EXPECT_EQ(ShowHistoryFileDialog(window->GetHWND()), 1u);
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        {L"车门.pdd", L"2024-07-01"},
        {L"前挡.pdd", L"2024-07-02"},
        {L"天窗.pdd", L"2024-07-03"},
        {GetLanguageText(L"MainWndHistoryFileHistory") + L"3", L"2024-07-04"},
    };
    EXPECT_EQ(shown, expected);
    // The second entry, not the first of the same service id: its position is its key.
    const UserDraw& chosen = DesignHistoryFileWnd::GetSelectedUserDraw();
    EXPECT_EQ(chosen.userUrlId, L"1");
    EXPECT_EQ(chosen.userFileName, L"前挡.pdd");
    EXPECT_EQ(chosen.drawId, L"900");
    EXPECT_FALSE(chosen.fileUrl.empty());
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_EQ(service.RequestsTo(kHistoryListPath).size(), 1u);
}

TEST_F(CloudDialogsTest, HistoryOkNeedsExactlyOneRowAndADoubleClickActsAsOk) {
    ServeFourEntries();
    int boxesWithNone = -1, boxesWithTwo = -1;
    bool openAfterRefusals = false;
    driver.OnModal(L"DesignHistoryDlg", [&](CUITestDriver& d, CWindowWnd*) {
        d.Click(L"DesignHistory_OkBtn");
        d.PumpUntilIdle();
        boxesWithNone = static_cast<int>(d.MessageBoxes().size());
        CFileListUI* list = List(d);
        list->SelectMultiItem(list->GetListItemAt(0), true);
        list->SelectMultiItem(list->GetListItemAt(2), true);
        d.Click(L"DesignHistory_OkBtn");
        d.PumpUntilIdle();
        boxesWithTwo = static_cast<int>(d.MessageBoxes().size());
        openAfterRefusals = IsWindow(d.Current()) && IsWindowVisible(d.Current());
        d.PumpUntilIdle();
        const RECT r = list->GetListItemAt(2)->GetPos();
        d.DoubleClickAt(POINT{r.left + 20, (r.top + r.bottom) / 2});
    });
    EXPECT_EQ(ShowHistoryFileDialog(window->GetHWND()), 1u);
    EXPECT_EQ(boxesWithNone, 1);
    EXPECT_EQ(boxesWithTwo, 2);
    EXPECT_TRUE(openAfterRefusals);
    for (const ardenix::MessageBoxRecord& box : driver.MessageBoxes()) {
        EXPECT_EQ(box.text, GetLanguageText(L"MainWndDesignChooseOnceFile"));
        EXPECT_EQ(box.caption, GetLanguageText(L"MainWndDesignPromptTips"));
    }
    EXPECT_EQ(DesignHistoryFileWnd::GetSelectedUserDraw().userUrlId, L"2");
    EXPECT_EQ(DesignHistoryFileWnd::GetSelectedUserDraw().userFileName, L"天窗.pdd");
}

TEST_F(CloudDialogsTest, CancellingOrClosingTheHistoryLeavesTheChosenRecordReset) {
    ServeFourEntries();
    for (const wchar_t* button : {L"DesignHistory_CancelBtn", L"DesignHistoryCloseBtn"}) {
        SoilRecord(DesignHistoryFileWnd::GetSelectedUserDraw());
        driver.OnModal(L"DesignHistoryDlg", [&](CUITestDriver& d, CWindowWnd*) {
            ClickRow(d, 0);
            d.Click(button);
        });
        EXPECT_EQ(ShowHistoryFileDialog(window->GetHWND()), 0u);
        const UserDraw& record = DesignHistoryFileWnd::GetSelectedUserDraw();
        EXPECT_EQ(record.pdrawId, -1);
        EXPECT_EQ(record.useStatus, -1);
        EXPECT_EQ(record.userId, -1);
        EXPECT_EQ(record.drawArea, 0.0);
        EXPECT_TRUE(record.userUrlId.empty());
        EXPECT_TRUE(record.fileUrl.empty());
        EXPECT_TRUE(record.userFileName.empty());
        EXPECT_EQ(record.drawId, L"kept");  // the record's id is not the dialog's to reset
    }
}

TEST_F(CloudDialogsTest, ARefusedHistoryRequestIsToldAndNotShownAsAnEmptyHistory) {
    struct Case {
        AnswerFault fault;
        std::wstring text;
    } cases[] = {
        {AnswerFault::ServerError, Utf8ToUnicode(WebTestService::kServerErrorMessage)},
        {AnswerFault::HtmlPage, L""},  // no text of its own
    };
    for (const Case& c : cases) {
        ardenix::ResetDialogScript();
        service.FailNext(kHistoryListPath, c.fault);
        std::size_t rows = 99;
        driver.OnModal(L"DesignHistoryDlg", [&](CUITestDriver& d, CWindowWnd* dialog) {
            rows = Rows(d).size();
            dialog->Close(0);
        });
        EXPECT_EQ(ShowHistoryFileDialog(window->GetHWND()), 0u);
        EXPECT_EQ(rows, 0u);
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        const std::wstring expected = c.text.empty() ? GetLanguageText(L"MainWndDesignGetErrorMessage") : c.text;
        if (!c.text.empty())
            EXPECT_EQ(driver.MessageBoxes()[0].text, expected);
        else
            EXPECT_FALSE(driver.MessageBoxes()[0].text.empty());
        EXPECT_EQ(driver.MessageBoxes()[0].caption, GetLanguageText(L"MainWndDesignErrorTips"));
    }
}

TEST_F(CloudDialogsTest, SharedOkWithAFieldEmptyDoesNothingAndSendsNothing) {
    struct Case {
        const wchar_t* id;
        const wchar_t* code;
    } cases[] = {{L"", L""}, {L"S5", L""}, {L"", L"film 55"}};
    for (const Case& c : cases) {
        bool stillOpen = false;
        driver.OnModal(L"DesignOpenFileShareWndWnd", [&](CUITestDriver& d, CWindowWnd* dialog) {
            if (*c.id)
                Enter(d, L"OpenShareFileIdEdits", c.id);
            if (*c.code)
                Enter(d, L"OpenShareFilePasswordEdits", c.code);
            d.Click(L"OpenShareFile_OkBtn");
            d.PumpUntilIdle();
            stillOpen = IsWindow(d.Current());
            dialog->Close(0);
        });
        EXPECT_EQ(ShowOpenFileShareDialog(window->GetHWND()), 0u);
        EXPECT_TRUE(stillOpen);
        EXPECT_TRUE(driver.MessageBoxes().empty());
        EXPECT_TRUE(service.RequestsTo(kSharePath).empty());
    }
}

TEST_F(CloudDialogsTest, SharedValuesCountOnceTheirEditLostTheFocusAndGoAsTyped) {
    // Texts put into the edits without the user leaving them are not the dialog's values.
    driver.OnModal(L"DesignOpenFileShareWndWnd", [&](CUITestDriver& d, CWindowWnd* dialog) {
        d.FindAs<CEditUI>(L"OpenShareFileIdEdits")->SetText(L"S5");
        d.FindAs<CEditUI>(L"OpenShareFilePasswordEdits")->SetText(L"film 55");
        d.Click(L"OpenShareFile_OkBtn");
        d.PumpUntilIdle();
        dialog->Close(0);
    });
    EXPECT_EQ(ShowOpenFileShareDialog(window->GetHWND()), 0u);
    EXPECT_TRUE(service.RequestsTo(kSharePath).empty());

    // Typed and left: sent as typed, the space inside the code kept.
    driver.OnModal(L"DesignOpenFileShareWndWnd", [&](CUITestDriver& d, CWindowWnd*) {
        Enter(d, L"OpenShareFileIdEdits", L"S5");
        Enter(d, L"OpenShareFilePasswordEdits", L"film 55");
        EXPECT_TRUE(d.Screenshot(d.Current(), CUITestDriver::ScreenshotFolder() + "/open-shared-dialog.png"));
        d.Click(L"OpenShareFile_OkBtn");
    });
    EXPECT_EQ(ShowOpenFileShareDialog(window->GetHWND()), 1u);
    const std::vector<RecordedRequest> sent = service.RequestsTo(kSharePath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Param("sharenum"), "S5");
    EXPECT_EQ(sent[0].Param("password"), "film 55");
    const UserDraw& shared = DesignOpenFileShareWnd::GetSharedUserDraw();
    EXPECT_EQ(shared.userFileName, L"我的2019 宝马 X5 xDrive30i 侧窗.pdd");
    EXPECT_FALSE(shared.fileUrl.empty());
    // The number and the code stay with the dialog.
    EXPECT_TRUE(shared.shareNumber.empty());
    EXPECT_TRUE(shared.sharePassword.empty());
    for (const std::string& line : service.LogLines()) {
        EXPECT_EQ(line.find("film 55"), std::string::npos) << line;
        EXPECT_EQ(line.find("film%2055"), std::string::npos) << line;
        EXPECT_EQ(line.find("film+55"), std::string::npos) << line;
        EXPECT_EQ(line.find("sharenum=S5"), std::string::npos) << line;
    }

    // Trailing spaces are not trimmed either: the service does not know that number.
    ardenix::ResetDialogScript();
    driver.OnModal(L"DesignOpenFileShareWndWnd", [&](CUITestDriver& d, CWindowWnd* dialog) {
        Enter(d, L"OpenShareFileIdEdits", L"S5 ");
        Enter(d, L"OpenShareFilePasswordEdits", L"film 55");
        d.Click(L"OpenShareFile_OkBtn");
        d.PumpUntilIdle();
        dialog->Close(0);
    });
    EXPECT_EQ(ShowOpenFileShareDialog(window->GetHWND()), 0u);
    ASSERT_EQ(service.RequestsTo(kSharePath).size(), 2u);
    EXPECT_EQ(service.RequestsTo(kSharePath)[1].Param("sharenum"), "S5 ");
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"分享码或密码错误"});
}

TEST_F(CloudDialogsTest, SharedFailuresAreToldAndTheDialogStaysOpen) {
    struct Case {
        const char* name;
        int status;
        std::string body;  // none: the service's own failure
        std::wstring shown;
    } cases[] = {
        {"wrong code", 200, R"({"code":400,"msg":"密码错误"})", L"MainWndDesignDrawSignError"},
        {"no text", 200, R"({"code":400})", L"MainWndDesignDrawSignError"},
        {"server error", 500, R"({"code":500,"msg":"服务器内部错误"})", L"服务器内部错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ardenix::ResetDialogScript();
        service.AnswerNext(kSharePath, c.status, "application/json", c.body);
        bool stillOpen = false;
        driver.OnModal(L"DesignOpenFileShareWndWnd", [&](CUITestDriver& d, CWindowWnd* dialog) {
            Enter(d, L"OpenShareFileIdEdits", L"S5");
            Enter(d, L"OpenShareFilePasswordEdits", L"film 55");
            d.Click(L"OpenShareFile_OkBtn");
            d.PumpUntilIdle();
            stillOpen = IsWindow(d.Current());
            dialog->Close(0);
        });
        EXPECT_EQ(ShowOpenFileShareDialog(window->GetHWND()), 0u);
        EXPECT_TRUE(stillOpen);
        const std::wstring expected = c.shown.rfind(L"MainWnd", 0) == 0 ? GetLanguageText(c.shown.c_str()) : c.shown;
        ASSERT_EQ(BoxTexts(), std::vector<std::wstring>{expected});
        EXPECT_EQ(driver.MessageBoxes()[0].caption, GetLanguageText(L"MainWndDesignErrorTips"));
    }
}

TEST_F(CloudDialogsTest, SharedFixedTextsFollowTheLanguageFlagAndTheCloseButtonAnswers16) {
    struct Case {
        bool english;
        std::vector<std::wstring> texts;  // title, two labels, two buttons, two placeholders
    } cases[] = {
        {true,
         {L"OpenShare", L"ShareId:", L"SharePwd:", L"OK", L"CANCEL", L"Please input shareid",
          L"Please input Password"}},
        {false, {L"打开共享", L"文件编号：", L"识别码：", L"确定", L"取消", L"请输入文件编号", L"请设置识别码"}},
    };
    for (const Case& c : cases) {
        SetEnglishLanguage(c.english);
        std::vector<std::wstring> shown;
        std::wstring placeholderAfterLeaving;
        driver.OnModal(L"DesignOpenFileShareWndWnd", [&](CUITestDriver& d, CWindowWnd*) {
            for (const wchar_t* name : {L"OpenShareFileTitle", L"OpenShareFileIdLabel", L"OpenShareFilePwdLabel",
                                        L"OpenShareFile_OkBtn", L"OpenShareFile_CancelBtn"})
                shown.push_back(d.Text(name).str());
            for (const wchar_t* name : {L"OpenShareFileIdEdits", L"OpenShareFilePasswordEdits"})
                shown.push_back(d.FindAs<CEditUI>(name)->GetTipValue());
            // Left empty, an edit takes the pack's placeholder in every language.
            d.Click(L"OpenShareFileIdEdits");
            d.Click(L"OpenShareFileTitle");
            d.PumpUntilIdle();
            placeholderAfterLeaving = d.FindAs<CEditUI>(L"OpenShareFileIdEdits")->GetTipValue();
            d.Click(L"OpenShareFileCloseBtn");
        });
        EXPECT_EQ(ShowOpenFileShareDialog(window->GetHWND()), 16u);
        EXPECT_EQ(shown, c.texts);
        EXPECT_EQ(placeholderAfterLeaving, GetLanguageText(L"MainWndDesignEnterFileId"));
    }
}
