// The system settings page of project management, its cutting-machine models with their
// dialog and its update publishing page, in the main window from the program's skin, signed
// in against the test service with machine models seeded, driven through the test driver.
#include "ProjectPageFixture.h"

#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CFileListUI.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UIOption.h"
#include "tests/support/PaintedLayoutFaults.h"
#include "ui/project/ProjSetCuttingMechineWnd.h"
#include "ui/project/ProjSetUpdateSoftwareWnd.h"
#include "ui/project/ProjSystemSettingWnd.h"

#include <json/json.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Exercises the system settings of project management: the machine list with its add, edit and
// delete, the model dialog, and the update publishing page. Three machines are seeded at the
// service and loaded into the global list before the window opens, and the page shows that global
// list, not the service directly. Tests therefore compare three states that can differ: the rows
// on the page, the global list and the service's collection. A successful change goes to the
// service, is followed by a reload of the list, and ends with a message box. Dialog steps run
// inside InDialog, while Tick chooses the rows that edit and delete work on.
constexpr const char* kListPath = "/api/kolt/cutmacparam/list";
constexpr const char* kAddPath = "/api/kolt/cutmacparam/add";
constexpr const char* kEditPath = "/api/kolt/cutmacparam/edit";
constexpr const char* kRemovePath = "/api/kolt/cutmacparam/remove";
constexpr const wchar_t* kMachineList = L"CuttingMechineBody_List";
constexpr const wchar_t* kMachineDialogClass = L"CuttingMechineAddDlg";

// All values are stored as JSON strings, the model number included. The PID comes before the VID,
// in the order of the list's columns.
Json::Value Machine(const char* id, const char* name, const char* model, const char* pid, const char* vid,
                    const char* factory, const char* remark) {
    Json::Value machine;
    machine["paramid"] = id;
    machine["paramname"] = name;
    machine["model"] = model;
    machine["pid"] = pid;
    machine["vid"] = vid;
    machine["factoryname"] = factory;
    machine["remark"] = remark;
    return machine;
}

using Row = std::vector<std::wstring>;

// Adds seeded machines and page helpers to the project fixture. The base SetUp must run first
// because loading the list needs the signed-in service, and the page can be fetched only once
// OpenMainWindow has set the frame. The load's own request does not reach the tests' counts, as
// OpenMainWindow clears the record.
class SystemSettingTest : public ProjectPageTest {
protected:
    void SetUp() override {
        ProjectPageTest::SetUp();
        Json::Value machines(Json::arrayValue);
        // The ids 7, 9 and 12 differ from the row indexes 0, 1 and 2, so code that sent an index
        // instead of an id would be noticed.
        machines.append(Machine("7", "刻字机 A", "1", "0x7523", "0x1a86", "厂家甲", "串口"));
        machines.append(Machine("9", "Cutter B", "3", "0x0100", "0x0b4d", "Maker B", ""));
        machines.append(Machine("12", "刻字机 C", "5", "0x0200", "0x0b4d", "厂家丙", "USB"));
        service.SetCollection("machines", machines);
        std::wstring errorText;
        ASSERT_TRUE(GetAppGlobalData().cutMacParamList.Load(errorText)) << errorText;
        OpenMainWindow();
        page = frame->GetSystemSettingPage();
        ASSERT_NE(page, nullptr);
    }

    // Chooses the system settings in the page menu, from another page.
    void OpenSettings() {
        // Going to another page first makes the second click a change of page even when the
        // settings are already showing.
        driver.Click(L"CustomerManage");
        driver.Click(L"SystemSetting");
        driver.PumpUntilIdle();
    }
    // The cutting-machine page: the update page's option once, then the settings again.
    void OpenMachinePage() {
        OpenSettings();
        // The first opening lands on tab 1, the update page; once its option has been clicked,
        // opening the settings again leads to tab 0, the machines.
        driver.Click(L"UpdateSoftware");
        OpenSettings();
        ASSERT_EQ(SettingTab(), 0);
        service.ClearRequests();
    }
    // 0 is the cutting-machine page, 1 the update publishing page.
    int SettingTab() const { return driver.FindAs<CTabLayoutUI>(L"SystemSettingSwitch")->GetCurSel(); }

    CFileListUI* List(const wchar_t* name = kMachineList) const { return driver.FindAs<CFileListUI>(name); }
    // The texts of the rows' label cells, after the check box.
    std::vector<Row> Rows() const {
        std::vector<Row> rows;
        CFileListUI* list = List();
        // A list that was not found gives no rows, so a comparison fails with a readable message
        // instead of a crash.
        for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
            auto* row = static_cast<CContainerUI*>(list->GetItemAt(i));
            Row texts;
            for (int cell = 1; cell < row->GetCount(); ++cell) {
                texts.push_back(row->GetItemAt(cell)->GetText().str());
            }
            rows.push_back(texts);
        }
        return rows;
    }
    // The id is not among the visible cells; it travels as the row's user data.
    std::vector<std::wstring> RowIds() const {
        std::vector<std::wstring> ids;
        for (int i = 0; i < List()->GetCount(); ++i) {
            ids.push_back(List()->GetItemAt(i)->GetUserData().str());
        }
        return ids;
    }
    // Ticks the rows' check boxes with clicks.
    void Tick(const std::vector<int>& rows) {
        // Clicks the centre of each box and does not clear earlier ticks. The final count covers
        // the whole list, so a caller first deselects what is ticked: Tick({1}) followed directly
        // by Tick({2}) would count 2 where 1 is expected.
        for (int row : rows) {
            COptionUI* box = List()->GetListItemAt(row)->GetCheckBox();
            ASSERT_NE(box, nullptr);
            const RECT rc = box->GetPos();
            driver.ClickAt(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        }
        ASSERT_EQ(List()->GetSelectedCount(), static_cast<int>(rows.size()));
    }
    // Clicks the button; the steps run in the model dialog, which must open.
    void InDialog(const wchar_t* button, const std::function<void(CUITestDriver&)>& steps) {
        bool opened = false;
        // Registered before the click because the dialog is run from within it. The handler refers
        // to locals of this method, so it has to finish before the method returns, and the steps
        // must therefore close the dialog.
        driver.OnModal(kMachineDialogClass, [&](CUITestDriver& d, CWindowWnd*) {
            opened = true;
            steps(d);
        });
        driver.Click(button);
        // The steps worked on the dialog's window; this points the driver back at the main window
        // before anything else is read.
        driver.Use(hwnd);
        driver.PumpUntilIdle();
        EXPECT_TRUE(opened);
        EXPECT_TRUE(driver.UnansweredModals().empty());
    }
    // Sends one backspace for each character now in the edit, then the new text: over "1", typing
    // "07" is one backspace and two characters.
    static void Retype(CUITestDriver& d, const wchar_t* edit, const std::wstring& text) {
        d.TypeText(edit, std::wstring(d.Text(edit).GetLength(), VK_BACK) + text);
    }
    // Gives an empty text when no box has appeared, as back() must not be called on an empty
    // record.
    std::wstring LastBox() const { return driver.MessageBoxes().empty() ? L"" : driver.MessageBoxes().back().text; }
    // Reads what the service holds, to be set against Rows and RowIds, which read what the page
    // shows.
    std::vector<std::string> ServiceIds() const {
        std::vector<std::string> ids;
        for (const Json::Value& machine : service.Collection("machines")) {
            ids.push_back(machine["paramid"].asString());
        }
        return ids;
    }

    ProjSystemSettingWnd* page = nullptr;
};

// Has to be kept in step with the machines seeded in SetUp. The ids 7, 9 and 12 are not columns,
// and the empty remark of "Cutter B" is still a cell.
const std::vector<Row> kSeededRows = {{L"刻字机 A", L"1", L"0x7523", L"0x1a86", L"厂家甲", L"串口"},
                                      {L"Cutter B", L"3", L"0x0100", L"0x0b4d", L"Maker B", L""},
                                      {L"刻字机 C", L"5", L"0x0200", L"0x0b4d", L"厂家丙", L"USB"}};

TEST_F(SystemSettingTest, TheFirstOpeningShowsUpdatePublishingAndAfterItsClickTheMachinesNothingLoaded) {
    OpenSettings();
    EXPECT_EQ(SettingTab(), 1);
    // On the first opening the machine option is already marked though hidden, while the switch
    // shows the update page, so option and tab are checked separately.
    EXPECT_TRUE(driver.IsSelected(L"CuttingMechineManage"));
    EXPECT_FALSE(driver.IsVisible(L"CuttingMechineManage"));
    EXPECT_TRUE(driver.IsVisible(L"UpdateSoftwareAdd"));
    driver.Click(L"UpdateSoftware");
    EXPECT_EQ(SettingTab(), 1);
    EXPECT_TRUE(driver.IsSelected(L"UpdateSoftware"));
    OpenSettings();
    EXPECT_EQ(SettingTab(), 0);
    EXPECT_TRUE(driver.IsSelected(L"CuttingMechineManage"));
    EXPECT_TRUE(driver.IsVisible(L"CuttingMechineAdd"));
    // The rows appear with no request recorded since the window opened: they come from the list
    // loaded in SetUp.
    EXPECT_EQ(Rows(), kSeededRows);
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(SystemSettingTest, OpeningTheSettingsShowsTheGlobalListWithoutARequest) {
    // What the service holds now differs from the global list loaded before.
    service.RemoveRows("machines", [](const Json::Value&) { return true; });
    OpenMachinePage();
    // The service's collection is empty by now, so a page that asked it would show no rows.
    EXPECT_EQ(Rows(), kSeededRows);
    EXPECT_EQ(RowIds(), (std::vector<std::wstring>{L"7", L"9", L"12"}));
    const std::vector<CDuiString> headers = {L"名称", L"型号", L"PID", L"VID", L"厂家", L"备注信息"};
    auto* header = List()->GetHeader();
    ASSERT_NE(header, nullptr);
    for (std::size_t i = 0; i < headers.size(); ++i) {
        // The check-box column comes first, so title i belongs to header item i + 1.
        EXPECT_EQ(header->GetItemAt(static_cast<int>(i) + 1)->GetText(), headers[i]);
    }
    EXPECT_TRUE(driver.Screenshot(hwnd, CUITestDriver::ScreenshotFolder() + "/machine-list.png"));
    const std::string faults = PaintedLayoutReport(*driver.Manager());
    EXPECT_TRUE(faults.empty()) << faults;
    // Opened again, the page shows the global list once more, still without a request.
    OpenSettings();
    EXPECT_EQ(Rows(), kSeededRows);
    EXPECT_TRUE(service.RequestsTo(kListPath).empty());
}

TEST_F(SystemSettingTest, EditAndDeleteNeedExactlyOneTickedRow) {
    OpenMachinePage();
    // None and two ticked rows are the cases on either side of the one allowed; with two buttons
    // this makes four passes.
    for (const std::vector<int>& ticked : {std::vector<int>{}, std::vector<int>{0, 2}}) {
        for (const wchar_t* button : {L"CuttingMechineEdit", L"CuttingMechineDel"}) {
            // The two ticks of the previous pass would otherwise remain, and clicking the same
            // boxes again would take them off.
            List()->SelectAllItems(false);
            Tick(ticked);
            const std::size_t boxes = driver.MessageBoxes().size();
            driver.Click(button);
            // Compared with the count before the click, so exactly one new box must appear on each
            // pass.
            ASSERT_EQ(driver.MessageBoxes().size(), boxes + 1) << ticked.size() << " rows";
            EXPECT_EQ(driver.MessageBoxes().back().text, L"请选择一个文档");
            EXPECT_EQ(driver.MessageBoxes().back().caption, L"提示");
            EXPECT_EQ(driver.MessageBoxes().back().owner, hwnd);
        }
    }
    EXPECT_TRUE(driver.UnansweredModals().empty());  // no dialog opened
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_EQ(ServiceIds(), (std::vector<std::string>{"7", "9", "12"}));
    EXPECT_EQ(Rows(), kSeededRows);
}

TEST_F(SystemSettingTest, DeleteSendsTheOneTickedIdAndReportsEachOutcome) {
    OpenMachinePage();
    // Refused: its text; nothing changes.
    service.FailNext(kRemovePath, AnswerFault::ServerError);
    // Row 1 is the machine with id 9. It stays ticked after the refusal, which lets the second
    // attempt below go ahead without another tick.
    Tick({1});
    driver.Click(L"CuttingMechineDel");
    EXPECT_EQ(LastBox(), L"服务器内部错误");
    EXPECT_EQ(driver.MessageBoxes().back().caption, L"提示");
    EXPECT_EQ(Rows(), kSeededRows);
    EXPECT_TRUE(service.RequestsTo(kListPath).empty());

    // Removed, but the reload fails: its text, and the list keeps its rows.
    service.FailNext(kListPath, AnswerFault::ServerError);
    driver.Click(L"CuttingMechineDel");
    EXPECT_EQ(LastBox(), L"服务器内部错误");
    // The service has dropped 9 while the page still lists all three machines, because its rows
    // are replaced only by a reload that succeeds.
    EXPECT_EQ(ServiceIds(), (std::vector<std::string>{"7", "12"}));
    EXPECT_EQ(Rows(), kSeededRows);

    // Removed and reloaded: the service's list and "删除成功".
    List()->SelectAllItems(false);
    // Row 2 is still id 12, since the page has the old three rows; after a successful reload in
    // the step before it would have been row 1.
    Tick({2});
    driver.Click(L"CuttingMechineDel");
    EXPECT_EQ(LastBox(), L"删除成功");
    EXPECT_EQ(driver.MessageBoxes().back().caption, L"提示");
    EXPECT_EQ(ServiceIds(), std::vector<std::string>{"7"});
    EXPECT_EQ(Rows(), std::vector<Row>{kSeededRows[0]});
    // The global list must have been reloaded as well, not just the rows on the page, since the
    // page is filled from it on the next opening.
    std::vector<CutMacParam> global;
    GetAppGlobalData().cutMacParamList.GetList(global);
    ASSERT_EQ(global.size(), 1u);
    EXPECT_EQ(global[0].paramid, L"7");
    EXPECT_EQ(frame->GetSystemSettingPage()->GetCuttingMechinePage()->GetOperationMsg(), UnicodeToAnsi(L"删除成功"));

    const std::vector<RecordedRequest> removes = service.RequestsTo(kRemovePath);
    // Three clicks gave three requests, the refused one included. The body is the bare id without
    // JSON around it.
    ASSERT_EQ(removes.size(), 3u);
    EXPECT_EQ(removes[0].body, "9");
    EXPECT_EQ(removes[1].body, "9");
    EXPECT_EQ(removes[2].body, "12");
}

// The remove request carries comma-separated ids: a listed id holding a comma is not sent.
TEST_F(SystemSettingTest, AnIdHoldingACommaIsNeverSentForDeletion) {
    Json::Value machines = service.Collection("machines");
    // Split at the comma, this id would name the seeded machines 7 and 9, so sending it could
    // remove two other rows.
    machines.append(Machine("7,9", "Odd", "1", "0x1", "0x2", "X", ""));
    service.SetCollection("machines", machines);
    std::wstring errorText;
    // SetUp loaded the list before this machine was added, so it must be loaded again for the page
    // to show a fourth row.
    ASSERT_TRUE(GetAppGlobalData().cutMacParamList.Load(errorText)) << errorText;
    OpenMachinePage();
    ASSERT_EQ(RowIds().back(), L"7,9");
    Tick({3});
    driver.Click(L"CuttingMechineDel");
    EXPECT_EQ(LastBox(), L"发生未知错误");
    EXPECT_TRUE(service.RequestsTo(kRemovePath).empty());
    // 7 and 9 have to survive along with the odd id itself.
    EXPECT_EQ(ServiceIds(), (std::vector<std::string>{"7", "9", "12", "7,9"}));
}

TEST_F(SystemSettingTest, AddChecksTheRequiredFieldsShowsARefusalInTheDialogAndReloadsAfterSuccess) {
    OpenMachinePage();
    // The refusal arrives with HTTP status 200 and is told by the code 400 in the body, so the
    // dialog must read the body. It is queued for one add; the next one reaches the service's
    // normal handling.
    service.AnswerNext(kAddPath, 200, "application/json", R"({"code":400,"msg":"型号已存在"})");
    InDialog(L"CuttingMechineAdd", [&](CUITestDriver& d) {
        EXPECT_EQ(d.Text(L"CuttingMacAddTitle").str(), L"切割机添加");
        EXPECT_EQ(d.Text(L"CuttingMacAddMess").str(), L"");
        EXPECT_FALSE(d.IsVisible(L"CuttingMacAddGif"));
        EXPECT_EQ(d.Text(L"CuttingMacAdd_Name").str(), L"");
        // The four texts typed here leave the PID as the one empty required field, so the prompt
        // below can concern nothing else.
        d.TypeText(L"CuttingMacAdd_Name", L"新刻字机");
        d.TypeText(L"CuttingMacAdd_Type", L"2");
        d.TypeText(L"CuttingMacAdd_VID", L"0x1a86");
        d.TypeText(L"CuttingMacAdd_Factory", L"厂家丁");
        // The empty PID: its prompt in red, the focus there, nothing sent.
        d.Click(L"CuttingMacAdd_OkBtn");
        auto* pid = d.FindAs<CEditUI>(L"CuttingMacAdd_PID");
        ASSERT_NE(pid, nullptr);
        EXPECT_EQ(pid->GetTipValueColor(), 0xFFFF0000u);
        EXPECT_EQ(std::wstring(pid->GetTipValue()), L"请输入PID");
        EXPECT_TRUE(d.IsFocused(L"CuttingMacAdd_PID"));
        EXPECT_TRUE(service.RequestsTo(kAddPath).empty());
        d.PumpUntilIdle();
        EXPECT_TRUE(d.Screenshot(d.Current(), CUITestDriver::ScreenshotFolder() + "/machine-dialog.png"));
        const std::string faults = PaintedLayoutReport(*d.Manager());
        EXPECT_TRUE(faults.empty()) << faults;
        // Refused: the text in the dialog, which stays.
        d.TypeText(L"CuttingMacAdd_PID", L"0x7524");
        d.Click(L"CuttingMacAdd_OkBtn");
        EXPECT_EQ(d.Text(L"CuttingMacAddMess").str(), L"型号已存在");
        EXPECT_FALSE(d.IsVisible(L"CuttingMacAddGif"));
        // The refused dialog must still be open with its typed texts, because the next click sends
        // them again unchanged.
        EXPECT_TRUE(IsWindow(d.Current()));
        // Accepted: the dialog closes.
        d.Click(L"CuttingMacAdd_OkBtn");
    });
    const std::vector<RecordedRequest> adds = service.RequestsTo(kAddPath);
    // The click with the empty PID sent nothing; the refused and the accepted one each sent a
    // request, and adds[1] is the accepted one.
    ASSERT_EQ(adds.size(), 2u);
    Json::Value body;
    ASSERT_TRUE(Json::Reader().parse(adds[1].body, body));
    EXPECT_EQ(body["paramname"].asString(), "新刻字机");
    EXPECT_EQ(body["model"].asString(), "2");
    EXPECT_EQ(body["pid"].asString(), "0x7524");
    EXPECT_EQ(body["vid"].asString(), "0x1a86");
    EXPECT_EQ(body["factoryname"].asString(), "厂家丁");
    EXPECT_FALSE(body.isMember("remark"));  // the empty optional remark is not sent
    EXPECT_FALSE(body.isMember("paramid"));
    // Reloaded in the service's order, the new model last, then the message.
    EXPECT_EQ(service.RequestsTo(kListPath).size(), 1u);
    const std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3], (Row{L"新刻字机", L"2", L"0x7524", L"0x1a86", L"厂家丁", L""}));
    // The new machine's id is given by the service, one above the highest seeded id: 12 becomes
    // 13.
    EXPECT_EQ(RowIds().back(), L"13");
    EXPECT_EQ(LastBox(), L"添加成功");
    EXPECT_EQ(driver.MessageBoxes().back().caption, L"提示");
    // The refusal was shown inside the dialog, so the success message is the only box.
    EXPECT_EQ(driver.MessageBoxes().size(), 1u);
}

// The model is the machine type the cutting dialog reads as a number from 0 to 7: any other
// text is refused in the dialog, the focus on the model, nothing sent.
TEST_F(SystemSettingTest, AModelThatIsNotAMachineTypeIsRefusedInTheDialog) {
    OpenMachinePage();
    InDialog(L"CuttingMechineAdd", [&](CUITestDriver& d) {
        d.TypeText(L"CuttingMacAdd_Name", L"新刻字机");
        d.TypeText(L"CuttingMacAdd_PID", L"0x7524");
        d.TypeText(L"CuttingMacAdd_VID", L"0x1a86");
        d.TypeText(L"CuttingMacAdd_Factory", L"厂家丁");
        // The texts cover a name, a fraction, the values just outside either end of 0 to 7, a
        // leading blank that a lenient parser would skip to read 3, and a number too large for a
        // 32-bit integer.
        for (const wchar_t* model : {L"GS-24", L"2.5", L"-1", L"8", L" 3", L"99999999999"}) {
            Retype(d, L"CuttingMacAdd_Type", model);
            d.Click(L"CuttingMacAdd_OkBtn");
            EXPECT_EQ(d.Text(L"CuttingMacAddMess").str(), L"型号须为 0 到 7 的整数") << model;
            EXPECT_TRUE(d.IsFocused(L"CuttingMacAdd_Type")) << model;
            EXPECT_TRUE(IsWindow(d.Current())) << model;
        }
        EXPECT_TRUE(service.RequestsTo(kAddPath).empty());
        // A leading zero is allowed: "07" has the value 7, which is in range, and it is sent as
        // typed, not shortened to "7".
        Retype(d, L"CuttingMacAdd_Type", L"07");
        d.Click(L"CuttingMacAdd_OkBtn");
    });
    const std::vector<RecordedRequest> adds = service.RequestsTo(kAddPath);
    ASSERT_EQ(adds.size(), 1u);
    Json::Value body;
    ASSERT_TRUE(Json::Reader().parse(adds[0].body, body));
    EXPECT_EQ(body["model"].asString(), "07");
    EXPECT_EQ(LastBox(), L"添加成功");
}

TEST_F(SystemSettingTest, EditSendsTheModelWithItsIdKeepsAnEmptiedRemarkAndTypedTexts) {
    OpenMachinePage();
    // One tick serves all three dialogs below, so leaving the dialog must not clear the selection.
    Tick({0});
    // Cancel and the close button change nothing and reload nothing.
    for (const wchar_t* leave : {L"CuttingMacAdd_CancelBtn", L"CuttingMacAddCloseBtn"}) {
        InDialog(L"CuttingMechineEdit", [&](CUITestDriver& d) {
            // The abandoned name must not stick: the third dialog below has to open with "刻字机 A"
            // again.
            Retype(d, L"CuttingMacAdd_Name", L"不要");
            d.Click(leave);
        });
    }
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_TRUE(driver.MessageBoxes().empty());

    InDialog(L"CuttingMechineEdit", [&](CUITestDriver& d) {
        EXPECT_EQ(d.Text(L"CuttingMacAddTitle").str(), L"切割机添加");
        const std::vector<std::pair<const wchar_t*, const wchar_t*>> filled = {
            {L"CuttingMacAdd_Name", L"刻字机 A"},  {L"CuttingMacAdd_Type", L"1"},
            {L"CuttingMacAdd_PID", L"0x7523"},     {L"CuttingMacAdd_VID", L"0x1a86"},
            {L"CuttingMacAdd_Factory", L"厂家甲"}, {L"CuttingMacAdd_Remarks", L"串口"}};
        for (const auto& [edit, text] : filled) {
            EXPECT_EQ(d.Text(edit).str(), text) << edit;
        }
        // Entering an edit again keeps what was typed there.
        Retype(d, L"CuttingMacAdd_Name", L"刻字机 A2");
        d.Click(L"CuttingMacAdd_Type");
        d.Click(L"CuttingMacAdd_Name");
        EXPECT_EQ(d.Text(L"CuttingMacAdd_Name").str(), L"刻字机 A2");
        // An emptied remark leaves the earlier one; its prompt comes back when it is left.
        Retype(d, L"CuttingMacAdd_Remarks", L"");
        // Moving to another edit takes the focus off the remark, which is when its prompt is put
        // back.
        d.Click(L"CuttingMacAdd_Type");
        EXPECT_EQ(std::wstring(d.FindAs<CEditUI>(L"CuttingMacAdd_Remarks")->GetTipValue()), L"选填");
        EXPECT_EQ(d.FindAs<CEditUI>(L"CuttingMacAdd_Remarks")->GetTipValueColor(), 0xFFAAAAAAu);
        d.Click(L"CuttingMacAdd_OkBtn");
    });
    const std::vector<RecordedRequest> edits = service.RequestsTo(kEditPath);
    ASSERT_EQ(edits.size(), 1u);
    Json::Value body;
    ASSERT_TRUE(Json::Reader().parse(edits[0].body, body));
    // An edit names its machine by paramid, while an add sends none.
    EXPECT_EQ(body["paramid"].asString(), "7");
    EXPECT_EQ(body["paramname"].asString(), "刻字机 A2");
    // The remark was emptied in the dialog, yet the request carries the earlier text.
    EXPECT_EQ(body["remark"].asString(), "串口");
    EXPECT_EQ(LastBox(), L"编辑成功");
    EXPECT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(Rows()[0], (Row{L"刻字机 A2", L"1", L"0x7523", L"0x1a86", L"厂家甲", L"串口"}));
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(SystemSettingTest, TheFindBoxesKeepTheirTextAndFilterNothing) {
    // Typed, then left empty: the search text follows the box, which shows the grey find prompt.
    const auto typeThenEmpty = [&](const wchar_t* editName, const wchar_t* button, const std::wstring& text,
                                   const std::function<std::wstring()>& searchText) {
        auto* edit = driver.FindAs<CEditUI>(editName);
        ASSERT_NE(edit, nullptr);
        driver.TypeText(editName, text);
        driver.Click(button);
        // The search text is passed in as a function so that it is read anew after each click, not
        // once before typing.
        EXPECT_EQ(searchText(), text);
        EXPECT_EQ(std::wstring(edit->GetTipValue()), L"请输入关键字");  // the layout's, until left empty
        // One backspace for each typed character, so "V1.2" takes four to leave the box empty.
        driver.TypeText(editName, std::wstring(text.size(), VK_BACK));
        driver.Click(button);
        EXPECT_EQ(searchText(), L"");
        EXPECT_EQ(std::wstring(edit->GetTipValue()), L"请输入查找信息");
        EXPECT_EQ(edit->GetTipValueColor(), 0xFFAAAAAAu);
    };
    // The update page is tested first because the first opening of the settings lands on it; the
    // machine page needs the longer way through OpenMachinePage.
    OpenSettings();
    ProjSetUpdateSoftwareWnd* updates = page->GetUpdateSoftwarePage();
    typeThenEmpty(L"UpdateSoftwareFindEdit", L"UpdateSoftwareFindBtn", L"V1.2",
                  [&] { return updates->GetSearchText(); });
    EXPECT_TRUE(updates->IsSearchAsked());
    EXPECT_EQ(List(L"UpdateSoftwareBody_List")->GetCount(), 0);

    OpenMachinePage();
    ProjSetCuttingMechineWnd* machines = page->GetCuttingMechinePage();
    typeThenEmpty(L"CuttingMechineFindEdit", L"CuttingMechineFindBtn", L"Cutter",
                  [&] { return machines->GetSearchText(); });
    EXPECT_TRUE(machines->IsSearchAsked());
    // Compared after the box has been emptied again; that neither find click on this page asked
    // the service follows from the record, which OpenMachinePage cleared.
    EXPECT_EQ(Rows(), kSeededRows);
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(SystemSettingTest, UpdatePublishingRefusesEveryAddAndLeavesItsListEmpty) {
    OpenSettings();
    ASSERT_EQ(SettingTab(), 1);
    service.ClearRequests();
    // Asked twice, so the refusal is shown not to be limited to the first click: one box after the
    // first pass, two after the second.
    for (int i = 0; i < 2; ++i) {
        driver.Click(L"UpdateSoftwareAdd");
        ASSERT_EQ(driver.MessageBoxes().size(), static_cast<std::size_t>(i + 1));
        EXPECT_EQ(driver.MessageBoxes().back().text, L"您无权执行该操作");
        EXPECT_EQ(driver.MessageBoxes().back().caption, L"提示");
        EXPECT_EQ(driver.MessageBoxes().back().owner, hwnd);
    }
    // These three buttons must do nothing at all, so the box count below stays at the two refusals
    // from the loop above.
    for (const wchar_t* button : {L"UpdateSoftwareEdit", L"UpdateSoftwareDel", L"UpdateSoftwareFindBtn"}) {
        driver.Click(button);
    }
    EXPECT_EQ(List(L"UpdateSoftwareBody_List")->GetCount(), 0);
    EXPECT_EQ(driver.MessageBoxes().size(), 2u);
    EXPECT_TRUE(driver.UnansweredModals().empty());
    EXPECT_TRUE(service.Requests().empty());
}

}  // namespace
