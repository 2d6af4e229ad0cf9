/*
 * Keeps six numbers as doubles, two ratios, two result sizes and two centre coordinates, with the
 * lengths in the display unit; the edits merely show them. Leaving a field, or pressing Return in
 * it, parses its text into its number, and FollowX or FollowY then works out the values that
 * depend on it. A centre can also arrive by message after the pick button has asked for one. OK
 * turns the centre back into model coordinates and posts it with the ratios to the parent window,
 * while the other exits post that no point is awaited.
 */
#include "ui/design/DesignModifyEditSizeWnd.h"

#include "app/DrawViews.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/FormatDouble.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UIOption.h"
#include "platform/win32/MessageBox.h"
#include "service/tasks/TaskMessage.h"
#include "ui/design/DesignDialogMessages.h"
#include "ui/design/DesignLengthUnit.h"
#include "ui/design/DesignRulerOrigin.h"
#include "ui/design/DialogFieldNumbers.h"

#include <cmath>
#include <optional>

namespace {

// The text of the refusal is fixed, not one of the language pack's.
const wchar_t* const kWrongValueText = L"请输入正确数值！";

void SetSizeTextOf(CControlUI* control, const std::wstring& text) {
    if (control != nullptr)
        control->SetText(text.c_str());
}

std::wstring SizeDoubleText(double value) {
    return Utf8ToUnicode(DoubleToString(value));
}

}  // namespace

// Sizes and centre are still in millimetres and model coordinates here; InitWindow converts them
// in place, so nothing may be shown before it has run. The shared handle names no window until
// InitWindow sets it.
DesignModifyEditSizeWnd::DesignModifyEditSizeWnd(double width, double height, double x, double y)
    : initW(width), initH(height), resultW(width), resultH(height), centerX(x), centerY(y) {
    ModifySizeWndHandle = nullptr;
}

DesignModifyEditSizeWnd::~DesignModifyEditSizeWnd() = default;

LPCTSTR DesignModifyEditSizeWnd::GetWindowClassName() const {
    return L"DesignModifyEditSizeWndWnd";
}

CDuiString DesignModifyEditSizeWnd::GetSkinFile() {
    return L"DesignModifyEditSizeWnd.xml";
}

// A later size dialog may have taken the handle already.
void DesignModifyEditSizeWnd::OnFinalMessage(HWND hWnd) {
    if (ModifySizeWndHandle == hWnd)
        ModifySizeWndHandle = nullptr;
    // The base class finishes first because the object is gone after the delete. The dialog must
    // therefore be created with new, and no member may be touched afterwards.
    WndDPIBase::OnFinalMessage(hWnd);
    delete this;
}

void DesignModifyEditSizeWnd::InitWindow() {
    const LengthUnitText unit = DesignLengthUnit();
    imperial = unit.imperial;
    unitScale = unit.scale;
    // The centre comes in the model's coordinates and shows as the rulers measure it.
    origin = DesignRulerOrigin();
    // The origin is in millimetres, so it is subtracted before the scaling. With an origin of 20
    // and a scale of 1/25.4, a model centre of 274 becomes 254 and shows as 10 inches.
    centerX -= origin.x;
    centerY -= origin.y;
    if (imperial) {
        initW *= unitScale;
        initH *= unitScale;
        centerX *= unitScale;
        centerY *= unitScale;
    }
    // Worked out again because the initial sizes may just have changed unit; the constructor's
    // results were in millimetres.
    resultW = initW * scaleX;
    resultH = initH * scaleY;

    if (CControlUI* close = m_pm.FindControl(L"DesignModifyEditSizeWndCloseBtn"))
        close->SetToolTip(GetLanguageText(L"MainWndCloseTips").c_str());
    const struct {
        Field field;
        const wchar_t* name;
    } fields[6] = {
        {Field::ScaleX, L"DesignModifyWndXScaleSizeEdits"},    {Field::ScaleY, L"DesignModifyWndYScaleSizeEdits"},
        {Field::ResultW, L"DesignModifyWndXResultSizeEdits"},  {Field::ResultH, L"DesignModifyWndYResultSizeEdits"},
        {Field::CenterX, L"DesignModifyWndXScaleCenterEdits"}, {Field::CenterY, L"DesignModifyWndYScaleCenterEdits"},
    };
    // ShowValue searches the whole array while it is still being filled. The entries not yet
    // reached read as ScaleX with a null edit, which SetSizeTextOf passes over.
    for (int i = 0; i < 6; ++i) {
        edits[i] = {fields[i].field, dynamic_cast<CEditUI*>(m_pm.FindControl(fields[i].name))};
        ShowValue(fields[i].field);
    }
    SetSizeTextOf(m_pm.FindControl(L"DesignModifyWndXInitSizeEdits"), SizeDoubleText(initW));
    SetSizeTextOf(m_pm.FindControl(L"DesignModifyWndYInitSizeEdits"), SizeDoubleText(initH));

    keepRatio = dynamic_cast<COptionUI*>(m_pm.FindControl(L"DesignModifyWndOneScaleOption"));
    if (keepRatio != nullptr) {
        keepRatio->Selected(true, true);
        keepRatio->SetText(GetLanguageText(L"MainWndModifyEditSizeScale").c_str());
    }
    // Published only now, when the edits exist and hold their values, so that a point sent to this
    // handle finds the origin and scale already set.
    ModifySizeWndHandle = m_hWnd;

    const struct {
        const wchar_t* control;
        const wchar_t* key;
    } texts[] = {
        {L"DesignModifyEditSizeWndTitle", L"MainWndModifyEditSizeModifySize"},
        {L"DesignModifyWndOneScaleDirectLabel", L"MainWndModifyEditSizeDirection"},
        {L"DesignModifyWndOneScaleInitSizeLabel", L"MainWndModifyEditSizeInitSize"},
        {L"DesignModifyWndOneScaleRatioLabel", L"MainWndModifyEditSizeScalingRatio"},
        {L"DesignModifyWndOneScaleResultLabel", L"MainWndModifyEditSizeResultSize"},
        {L"DesignModifyWndOneScaleCenterLabel", L"MainWndModifyEditSizeScaleCenter"},
        {L"DesignModifyWndScaleCenterSelect", L"MainWndModifyEditSizePickPoint"},
        {L"DesignModifyEditSizeWnd_OkBtn", L"MainWndDesignOk"},
        {L"DesignModifyEditSizeWnd_CancelBtn", L"MainWndDesignCancel"},
    };
    for (const auto& t : texts)
        SetSizeTextOf(m_pm.FindControl(t.control), GetLanguageText(t.key));

    // The labels go by the view's unit number, where 0 means millimetres, and the values by the
    // imperial flag; the two have to agree for the labels to be true.
    const bool inches = GetDesignView().GetUnit() != 0;
    SetSizeTextOf(m_pm.FindControl(L"DesignModifyWndXLabel"), inches ? L"X(in)" : L"X(mm)");
    SetSizeTextOf(m_pm.FindControl(L"DesignModifyWndYLabel"), inches ? L"Y(in)" : L"Y(mm)");
    SetSizeTextOf(m_pm.FindControl(L"DesignModifyScaleCenterXLabel"), inches ? L"X(in)" : L"X(mm)");
    SetSizeTextOf(m_pm.FindControl(L"DesignModifyScaleCenterYLabel"), inches ? L"Y(in)" : L"Y(mm)");
}

// Hands out the member itself, so OnKillFocus can store a parsed number through the reference.
// CenterY leaves the switch to reach the final return, which gives every path a result.
double& DesignModifyEditSizeWnd::ValueOf(Field field) {
    switch (field) {
    case Field::ScaleX:
        return scaleX;
    case Field::ScaleY:
        return scaleY;
    case Field::ResultW:
        return resultW;
    case Field::ResultH:
        return resultH;
    case Field::CenterX:
        return centerX;
    case Field::CenterY:
        break;
    }
    return centerY;
}

void DesignModifyEditSizeWnd::ShowValue(Field field) {
    for (const FieldEdit& e : edits)
        if (e.field == field)
            SetSizeTextOf(e.edit, SizeDoubleText(ValueOf(field)));
}

bool DesignModifyEditSizeWnd::KeepsRatio() const {
    return keepRatio != nullptr && keepRatio->IsSelected();
}

// Recomputes what depends on scaleX. For an initial 200 by 100, a scaleX of 1.5 gives a width of
// 300 and, with the ratio kept, a scaleY of 1.5 and a height of 150. The Y values are set here
// directly, since calling FollowY would lead back to FollowX without end.
void DesignModifyEditSizeWnd::FollowX() {
    resultW = scaleX * initW;
    ShowValue(Field::ResultW);
    if (KeepsRatio()) {
        scaleY = scaleX;
        resultH = scaleY * initH;
        ShowValue(Field::ScaleY);
        ShowValue(Field::ResultH);
    }
}

// The mirror of FollowX: with the ratio kept, the Y ratio overwrites the X one, so the axis edited
// last decides.
void DesignModifyEditSizeWnd::FollowY() {
    resultH = scaleY * initH;
    ShowValue(Field::ResultH);
    if (KeepsRatio()) {
        scaleX = scaleY;
        resultW = scaleX * initW;
        ShowValue(Field::ScaleX);
        ShowValue(Field::ResultW);
    }
}

void DesignModifyEditSizeWnd::Notify(TNotifyUI& msg) {
    if (msg.pSender == nullptr)
        return;
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        OnClick(msg.pSender->GetName());
        return;
    }
    // Return only reads the field that has the focus; it does not act as OK.
    if (msg.sType == DUI_MSGTYPE_RETURN) {
        TakeFocusedField();
        return;
    }
    const bool setFocus = msg.sType == DUI_MSGTYPE_SETFOCUS;
    if (!setFocus && msg.sType != DUI_MSGTYPE_KILLFOCUS)
        return;
    // Gaining the focus rewrites the edit from its number, which also replaces a text refused
    // earlier. Losing it reads the text, whether or not it was changed.
    for (const FieldEdit& e : edits) {
        if (e.edit == nullptr || msg.pSender != e.edit)
            continue;
        if (setFocus)
            ShowValue(e.field);
        else
            OnKillFocus(e.field, e.edit);
        return;
    }
}

// Asks the paint manager which control has the focus, because neither Return nor the window's own
// loss of focus names an edit. The null test keeps a missing edit from matching when no control is
// focused.
void DesignModifyEditSizeWnd::TakeFocusedField() {
    CControlUI* focused = m_pm.GetFocus();
    for (const FieldEdit& e : edits)
        if (e.edit != nullptr && e.edit == focused)
            OnKillFocus(e.field, e.edit);
}

// Ratios and result sizes take the magnitude, centres their sign; a wrong text changes nothing.
void DesignModifyEditSizeWnd::OnKillFocus(Field field, CEditUI* edit) {
    // The refusal box takes the focus, which can bring the same field here again while its wrong
    // text is still in place; without this test it would be refused a second time.
    if (reading)
        return;
    reading = true;
    // Clears the flag on every way out, including the early return after a refusal. Were it left
    // set, no field would be read again.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{reading};
    const std::wstring typed = edit->GetText().GetData();
    const bool centre = field == Field::CenterX || field == Field::CenterY;
    double& value = ValueOf(field);
    // An emptied field falls back to a neutral value: ratio 1, centre 0 (the rulers' origin), or
    // the result size that the current ratio gives. With an initial width of 200 and a ratio of
    // 1.5, an emptied width returns to 300.
    if (typed.empty()) {
        switch (field) {
        case Field::ScaleX:
        case Field::ScaleY:
            value = 1.0;
            break;
        case Field::ResultW:
            value = scaleX * initW;
            break;
        case Field::ResultH:
            value = scaleY * initH;
            break;
        case Field::CenterX:
        case Field::CenterY:
            value = 0.0;
            break;
        }
    } else {
        const std::optional<float> number = ReadWholeFloat(typed);
        if (!number) {
            ShowWrongValue();
            return;
        }
        value = centre ? static_cast<double>(*number) : std::fabs(static_cast<double>(*number));
    }
    ShowValue(field);
    switch (field) {
    case Field::ScaleX:
        FollowX();
        break;
    case Field::ScaleY:
        FollowY();
        break;
    case Field::ResultW:
        // Of a size of 0 no ratio can be told: the ratio stays and so does its size.
        if (initW != 0.0)
            scaleX = resultW / initW;
        // FollowX shows the result and the Y values but not scaleX itself, so that is shown here.
        // A typed width of 300 over an initial 200 gives the ratio 1.5.
        ShowValue(Field::ScaleX);
        FollowX();
        break;
    case Field::ResultH:
        if (initH != 0.0)
            scaleY = resultH / initH;
        ShowValue(Field::ScaleY);
        FollowY();
        break;
    case Field::CenterX:
    case Field::CenterY:
        break;
    }
}

// EndWithoutScale comes before Close so that answered is already set if WM_CLOSE follows;
// otherwise the platform would be told twice.
void DesignModifyEditSizeWnd::OnClick(const CDuiString& name) {
    if (name == L"DesignModifyEditSizeWndCloseBtn") {
        EndWithoutScale();
        Close(16);
    } else if (name == L"DesignModifyEditSizeWnd_CancelBtn") {
        EndWithoutScale();
        Close(0);
    } else if (name == L"DesignModifyEditSizeWnd_OkBtn") {
        OnOk();
    } else if (name == L"DesignModifyWndScaleCenterSelect") {
        // 1 asks the platform to wait for a point on the canvas, and EndWithoutScale's 0 ends
        // that. The dialog stays open meanwhile and gets the point in HandleCustomMessage.
        PostToPlatform(kSizeWaitsPoint, 1);
    }
}

// A ratio of 0 would collapse the selection to a point: refused, the dialog stays.
void DesignModifyEditSizeWnd::OnOk() {
    if (scaleX == 0.0 || scaleY == 0.0) {
        ShowWrongValue();
        return;
    }
    // Undoes InitWindow's conversion in reverse order, dividing first and adding the origin after:
    // 10 inches at 1/25.4 is 254, plus an origin of 20 gives 274. The ratios have no unit and go
    // as they are.
    const double toMillimetres = imperial ? unitScale : 1.0;
    answered = true;
    PostToPlatform(kSizeAccepted, NewSizeScaleRecord(scaleX, scaleY, centerX / toMillimetres + origin.x,
                                                     centerY / toMillimetres + origin.y));
    Close(1);
}

void DesignModifyEditSizeWnd::EndWithoutScale() {
    answered = true;
    PostToPlatform(kSizeWaitsPoint, 0);
}

void DesignModifyEditSizeWnd::ShowWrongValue() const {
    ::MessageBoxW(m_hWnd, kWrongValueText, GetLanguageText(L"MainWndDesignErrorTips").c_str(), MB_OK);
}

// A record that was posted belongs to the receiver, so it is freed here only when there is no
// parent or the post failed. Other codes carry a plain 0 or 1, which must not be freed.
void DesignModifyEditSizeWnd::PostToPlatform(WPARAM code, LPARAM value) const {
    const HWND platform = GetParent(m_hWnd);
    if (platform != nullptr && ::PostMessageW(platform, kTaskMessage, code, value))
        return;
    if (code == kSizeAccepted)
        FreeDialogRecord(value);  // nobody will
}

LRESULT DesignModifyEditSizeWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    bHandled = FALSE;
    // Closed otherwise than by its buttons (Alt+F4, the desktop): as its close button.
    if (uMsg == WM_CLOSE && !answered)
        EndWithoutScale();
    // A click on the canvas or another window leaves the field as Tab does.
    if (uMsg == WM_KILLFOCUS)
        TakeFocusedField();
    // The message passes ownership of a record that starts with two doubles, x and then y, in
    // model coordinates. Both are read before it is freed, and converted just as InitWindow
    // converts the first centre.
    if (uMsg == kPickedPointMessage && wParam == kPickedPointForSize && lParam != 0) {
        const auto* point = reinterpret_cast<const double*>(lParam);
        const double toDisplay = imperial ? unitScale : 1.0;
        centerX = (point[0] - origin.x) * toDisplay;
        centerY = (point[1] - origin.y) * toDisplay;
        FreeDialogRecord(lParam);
        ShowValue(Field::CenterX);
        ShowValue(Field::CenterY);
        return 0;
    }
    return WndDPIBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}
