/*
 * Gathers six text fields into a CutMacParam and sends it to the service as an addition or an
 * edit. The table in fields ties each layout control to its prompt and its member, and filling,
 * checking and collecting all go through it. InitWindow looks up the edits, Notify routes clicks
 * and losses of focus, and OnOk checks, sends and closes with 1 on success. The object must come
 * from new, since it deletes itself in OnFinalMessage.
 */
#include "ui/project/ProjSetCuttingMechineAddWnd.h"

#include "foundation/language/LanguagePack.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UILabel.h"
#include "service/CuttingRequests.h"

namespace {

constexpr DWORD kFramedPopupStyle = 0x96C80000;  // popup, visible, clip siblings and children, frame, system menu
constexpr DWORD kWindowEdgeExStyle = 0x100;
constexpr DWORD kPromptColour = 0xFFAAAAAA;
constexpr DWORD kMissingColour = 0xFFFF0000;
// The first five entries of fields are required, so this number is also the index of the remark,
// the sixth entry.
constexpr std::size_t kRequiredFields = 5;
constexpr std::size_t kModelField = 1;

// The model is the machine type the cutting dialog reads as a decimal integer to choose its
// plotter language: 0 to 7, digits only.
constexpr int kLastMachineType = 7;
// Nine digits reach 999999999 at most, which fits a 32-bit int, so the sum in IsMachineType cannot
// overflow.
constexpr std::size_t kLongestMachineType = 9;

// Leading zeros pass, since only the value counts: "07" gives 0 * 10 + 7 = 7. "8" and "12" are too
// large, and "-1" fails on its sign.
bool IsMachineType(const std::wstring& text) {
    if (text.empty() || text.size() > kLongestMachineType)
        return false;
    int value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return false;
        value = value * 10 + (c - L'0');
    }
    return value <= kLastMachineType;
}

}  // namespace

// In add mode a given model is ignored. In edit mode the caller's object stays as it was, even
// after saving. The order of the table matters: OnOk checks the first five in turn and finds the
// model and the remark by index.
ProjSetCuttingMechineAddWnd::ProjSetCuttingMechineAddWnd(std::wstring title, const CutMacParam* model, bool edit)
    : title(std::move(title)), editMode(edit), machine(edit && model != nullptr ? *model : CutMacParam{}),
      fields{{L"CuttingMacAdd_Name", L"请输入名称", &CutMacParam::paramname},
             {L"CuttingMacAdd_Type", L"请输入型号", &CutMacParam::model},
             {L"CuttingMacAdd_PID", L"请输入PID", &CutMacParam::pid},
             {L"CuttingMacAdd_VID", L"请输入VID", &CutMacParam::vid},
             {L"CuttingMacAdd_Factory", L"请输入厂家", &CutMacParam::factoryname},
             {L"CuttingMacAdd_Remarks", L"选填", &CutMacParam::remark}} {}

ProjSetCuttingMechineAddWnd::~ProjSetCuttingMechineAddWnd() = default;

// The dialog must not be touched after ShowModal, because it has deleted itself by then; the
// result comes only through the return value. A null title becomes empty text, as a std::wstring
// cannot be built from null.
int ProjSetCuttingMechineAddWnd::ShowAddDialog(HWND owner, const wchar_t* title, const CutMacParam* model, bool edit) {
    auto* dialog = new ProjSetCuttingMechineAddWnd(title != nullptr ? title : L"", model, edit);
    // A window that fails in its creation has ended, and the dialog with it.
    if (dialog->Create(owner, L"CuttingMechineAddDlg", kFramedPopupStyle, kWindowEdgeExStyle) == nullptr)
        return 0;
    dialog->CenterWindow();
    return dialog->ShowModal() == 1 ? 1 : 0;
}

LPCTSTR ProjSetCuttingMechineAddWnd::GetWindowClassName() const {
    return L"CuttingMechineAddDlg";
}

CDuiString ProjSetCuttingMechineAddWnd::GetSkinFile() {
    return L"XML_CUTMACADD";
}

void ProjSetCuttingMechineAddWnd::OnFinalMessage(HWND hWnd) {
    WindowImplBase::OnFinalMessage(hWnd);
    // This has to stay the last statement, since no member exists after it.
    delete this;
}

void ProjSetCuttingMechineAddWnd::InitWindow() {
    if (!title.empty()) {
        if (CControlUI* titleLabel = m_pm.FindControl(L"CuttingMacAddTitle"))
            titleLabel->SetText(title.c_str());
    }
    // An edit the layout lacks stays null. Later code skips it, and OnOk then sends the value that
    // machine already holds.
    for (Field& field : fields)
        field.edit = dynamic_cast<CEditUI*>(m_pm.FindControl(field.name));
    messageLabel = dynamic_cast<CLabelUI*>(m_pm.FindControl(L"CuttingMacAddMess"));
    loadingAnimation = m_pm.FindControl(L"CuttingMacAddGif");
    if (messageLabel != nullptr)
        messageLabel->SetText(L"");
    if (loadingAnimation != nullptr)
        loadingAnimation->SetVisible(false);
    if (editMode) {
        for (const Field& field : fields) {
            if (field.edit != nullptr)
                field.edit->SetText((machine.*field.member).c_str());
        }
    }
}

// Entering an edit keeps what was typed there: nothing is put back on the focus.
void ProjSetCuttingMechineAddWnd::Notify(TNotifyUI& msg) {
    if (msg.pSender != nullptr) {
        if (msg.sType == DUI_MSGTYPE_CLICK) {
            const CDuiString name = msg.pSender->GetName();
            if (name == L"CuttingMacAddCloseBtn" || name == L"CuttingMacAdd_CancelBtn")
                Close(0);
            else if (name == L"CuttingMacAdd_OkBtn")
                OnOk();
        } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS) {
            // A match implies that field->edit is not null. Leaving the field empty also turns a
            // red prompt set by OnOk back to grey.
            const Field* field = FieldOf(msg.pSender);
            if (field != nullptr && field->edit->GetText().IsEmpty()) {
                field->edit->SetTipValueColor(kPromptColour);
                field->edit->SetTipValue(field->prompt);
            }
        }
    }
    // This also runs after Close, which in DuiLib only posts the message that ends the window. If
    // the window were destroyed at once, this object would already be deleted here.
    WindowImplBase::Notify(msg);
}

void ProjSetCuttingMechineAddWnd::OnOk() {
    // Input is collected in a copy, so a failed check or a refused request leaves machine
    // unchanged.
    CutMacParam sent = machine;
    for (std::size_t i = 0; i < kRequiredFields; ++i) {
        const Field& field = fields[i];
        if (field.edit == nullptr)
            continue;
        // One field is reported for each press: with PID and VID both empty, PID turns red and
        // takes the focus, and VID waits for the next OK.
        if (field.edit->GetText().IsEmpty()) {
            field.edit->SetTipValueColor(kMissingColour);
            field.edit->SetTipValue(field.prompt);
            field.edit->SetFocus();
            return;
        }
        sent.*field.member = field.edit->GetText().GetData();
    }
    // An empty model has already been reported in the loop, so this concerns only text that is not
    // a number from 0 to 7.
    if (CEditUI* model = fields[kModelField].edit; model != nullptr && !IsMachineType(sent.model)) {
        if (messageLabel != nullptr)
            messageLabel->SetText(GetLanguageText(L"MainWndDesignMachineModelNumber").c_str());
        model->SetFocus();
        return;
    }
    const Field& remark = fields[kRequiredFields];
    if (remark.edit != nullptr && !remark.edit->GetText().IsEmpty())
        sent.remark = remark.edit->GetText().GetData();

    std::wstring errorText;
    const bool saved = editMode ? RequestCutMacParamEdit(sent, errorText) : RequestCutMacParamAdd(sent, errorText);
    if (!saved) {
        if (messageLabel != nullptr)
            messageLabel->SetText(errorText.c_str());
        return;
    }
    machine = sent;
    Close(1);
}

const ProjSetCuttingMechineAddWnd::Field* ProjSetCuttingMechineAddWnd::FieldOf(const CControlUI* control) const {
    // The control is tested as well, because a missing edit is null and would otherwise match a
    // null control.
    for (const Field& field : fields) {
        if (control != nullptr && field.edit == control)
            return &field;
    }
    return nullptr;
}
