/*
 * Lets the user compose a line of text and previews it in the design view. InitWindow binds the
 * skin's controls, sets the starting text and fills the typeface list, whose selection brings up
 * the first preview. From then on Notify routes the events: a field that loses focus is read into
 * its member, and Preview hands the members to the view. The members, not the fields, hold the
 * values in force. Every way of ending sets answered, so the platform is told only once how the
 * dialog ended.
 */
#include "ui/design/DesignCreateTextWnd.h"

#include "app/DrawViews.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/FormatDouble.h"
#include "foundation/text/TextConvert.h"
#include "geometry/Position3D.h"
#include "platform/gdi/FontFamilies.h"
#include "platform/ui/UICombo.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UIListLabelElement.h"
#include "platform/win32/MessageBox.h"
#include "service/tasks/TaskMessage.h"
#include "ui/design/DesignDialogMessages.h"
#include "ui/design/DialogFieldNumbers.h"

#include <algorithm>

namespace {

// Fallbacks for a height or spacing field that holds no number when it loses focus. They are
// separate from the starting values in the class: the dialog opens with height 200, while a
// cleared height field falls back to 60.
constexpr int kEmptyHeight = 60;
constexpr int kEmptySpacing = 20;
constexpr int kFontItemHeight = 23;
const wchar_t* const kPreferredFace = L"Times New Roman";

// Accepts null because FindControl gives null for a name the skin lacks; such a control is passed
// over.
void SetCreateTextOf(CControlUI* control, const std::wstring& text) {
    if (control != nullptr)
        control->SetText(text.c_str());
}

std::wstring IntText(int value) {
    return std::to_wstring(value);
}

std::wstring DoubleText(double value) {
    return Utf8ToUnicode(DoubleToString(value));
}

// Collects each face name, at most kMaxFaceNames of them.
int CollectFaceName(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM names) {
    // The callback's LPARAM carries the address of FillFontList's vector, which therefore has to
    // outlive the enumeration call.
    auto* collected = reinterpret_cast<std::vector<std::wstring>*>(names);
    if (collected->size() >= DesignCreateTextWnd::kMaxFaceNames)
        return 0;
    collected->emplace_back(font->lfFaceName);
    // A result of 0 ends the enumeration. With 3899 names held, this one is added, the size
    // becomes 3900 and 0 is returned at once. The check before the add keeps the limit even if a
    // call arrives with a full table.
    return collected->size() < DesignCreateTextWnd::kMaxFaceNames ? 1 : 0;
}

// 330 with lParam 0 tells the platform the dialog closed, as the size dialog's does.
constexpr WPARAM kTextClosed = kSizeWaitsPoint;

}  // namespace

DesignCreateTextWnd::DesignCreateTextWnd(double, double, double x, double y) : centerX(x), centerY(y) {
    CreateTextWndHandle = nullptr;
}

DesignCreateTextWnd::~DesignCreateTextWnd() = default;

LPCTSTR DesignCreateTextWnd::GetWindowClassName() const {
    return L"DesignCreateTextWndWnd";
}

CDuiString DesignCreateTextWnd::GetSkinFile() {
    return L"DesignCreateText.xml";
}

// A later text dialog may have taken the handle already.
void DesignCreateTextWnd::OnFinalMessage(HWND hWnd) {
    if (CreateTextWndHandle == hWnd)
        CreateTextWndHandle = nullptr;
    WndDPIBase::OnFinalMessage(hWnd);
    // The object must have been created with new, and nothing may touch it after this.
    delete this;
}

std::vector<std::wstring> DesignCreateTextWnd::OfferedFaceNames(std::vector<std::wstring> enumerated) {
    // The empty test comes first because front() on an empty string is undefined.
    std::erase_if(enumerated, [](const std::wstring& name) { return name.empty() || name.front() == L'@'; });
    std::sort(enumerated.begin(), enumerated.end(), Utf16Less{});  // by UTF-16 code units
    // unique removes only equal neighbours, so it depends on the sort before it. From B, @A, an
    // empty name, A, B the filter leaves B, A, B, the sort gives A, B, B and the result is A, B.
    enumerated.erase(std::unique(enumerated.begin(), enumerated.end()), enumerated.end());
    return enumerated;
}

void DesignCreateTextWnd::InitWindow() {
    if (CControlUI* close = m_pm.FindControl(L"DesignCreateTextWndCloseBtn"))
        close->SetToolTip(GetLanguageText(L"MainWndCloseTips").c_str());
    if (CControlUI* preview = m_pm.FindControl(L"DesignCreateTextWnd_PreviewBtn"))
        preview->SetVisible(false);
    // Each cast gives null if the skin has no such control or one of another type, so the pointers
    // are checked or compared with a sender before use.
    textEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"DesignCreateTextEdits"));
    fontList = dynamic_cast<CComboUI*>(m_pm.FindControl(L"DesignCreateTextFontEdits"));
    heightEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"DesignCreateTextHeightEdits"));
    spaceEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"DesignCreateTextSpaceEdits"));
    xEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"DesignCreateTextXCenterEdits"));
    yEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"DesignCreateTextYCenterEdits"));

    // The prompt is the real starting text, not just a hint in the field: Preview draws it. It is
    // set before FillFontList because choosing a typeface there already causes a preview.
    text = GetLanguageText(L"MainWndDesignInputCreateFont");
    SetCreateTextOf(textEdit, text);
    FillFontList();
    ShowValues();
    CreateTextWndHandle = m_hWnd;

    SetCreateTextOf(m_pm.FindControl(L"DesignCreateTextCenterSelect"), GetLanguageText(L"MainWndCreateTextPickPoint"));
    SetCreateTextOf(m_pm.FindControl(L"DesignCreateTextWndTitle"), GetLanguageText(L"MainWndCreateTextCreateText"));
    SetCreateTextOf(m_pm.FindControl(L"DesignCreateTextLabel"), GetLanguageText(L"MainWndCreateTextText"));
    SetCreateTextOf(m_pm.FindControl(L"DesignCreateTextFontLabel"), GetLanguageText(L"MainWndCreateTextTextFont"));
    SetCreateTextOf(m_pm.FindControl(L"DesignCreateTextHeightLabel"), GetLanguageText(L"MainWndCreateTextTextHigh"));
    SetCreateTextOf(m_pm.FindControl(L"DesignCreateTextSpaceLabel"), GetLanguageText(L"MainWndCreateTextTextSpace"));
    SetCreateTextOf(m_pm.FindControl(L"DesignCreateTextPosLabel"), GetLanguageText(L"MainWndCreateTextTextPosition"));
    SetCreateTextOf(m_pm.FindControl(L"DesignCreateTextWnd_OkBtn"), GetLanguageText(L"MainWndDesignOk"));
    SetCreateTextOf(m_pm.FindControl(L"DesignCreateTextWnd_CancelBtn"), GetLanguageText(L"MainWndDesignCancel"));
}

// The faces of the window's device context; choosing the first one shows the preview.
void DesignCreateTextWnd::FillFontList() {
    std::vector<std::wstring> enumerated;
    const HDC dc = GetDC(m_hWnd);
    LOGFONTW wanted;
    wanted.lfCharSet = static_cast<BYTE>(DEFAULT_CHARSET);
    EnumFontFamiliesExW(dc, &wanted, CollectFaceName, reinterpret_cast<LPARAM>(&enumerated), 0);
    ReleaseDC(m_hWnd, dc);

    fontNames.clear();
    for (const std::wstring& name : OfferedFaceNames(std::move(enumerated))) {
        if (fontList != nullptr) {
            auto* item = new CListLabelElementUI;
            item->SetText(name.c_str());
            item->SetFixedHeight(kFontItemHeight);
            // The tag is the size before the push_back below, which is the index this name is
            // about to get: 0 for the first item, 1 for the second. Preview goes from item to name
            // through it, so the tag must be set before the name is added.
            item->SetTag(fontNames.size());
            fontList->Add(item);
        }
        fontNames.push_back(name);
    }
    if (fontList == nullptr || fontNames.empty())
        return;
    // With Arial, Tahoma and Times New Roman offered, the choice is index 2. Without the preferred
    // face it is 0, which exists because an empty list has already returned above.
    const auto preferred = std::find(fontNames.begin(), fontNames.end(), kPreferredFace);
    const int chosen = preferred == fontNames.end() ? 0 : static_cast<int>(preferred - fontNames.begin());
    fontList->SelectItem(chosen, false, true);
}

void DesignCreateTextWnd::ShowValues() {
    SetCreateTextOf(heightEdit, IntText(height));
    SetCreateTextOf(spaceEdit, IntText(spacing));
    SetCreateTextOf(xEdit, DoubleText(centerX));
    SetCreateTextOf(yEdit, DoubleText(centerY));
}

void DesignCreateTextWnd::Preview() {
    if (fontList == nullptr)
        return;
    // A negative index means that nothing is selected, and then there is no typeface to draw with.
    const int selected = fontList->GetCurSel();
    if (selected < 0)
        return;
    CControlUI* item = fontList->GetItemAt(selected);
    if (item == nullptr)
        return;
    const UINT_PTR index = item->GetTag();
    if (index >= fontNames.size())
        return;
    const Position3D position(static_cast<float>(centerX), static_cast<float>(centerY), 0.0f, 1.0f);
    GetDesignView().CrateText(height, spacing, fontNames[index], position, text);
}

void DesignCreateTextWnd::Notify(TNotifyUI& msg) {
    // A null sender must stop here or in the focus handlers: a field the skin lacks is null too,
    // so the two would compare equal and the null field would be used.
    if (msg.pSender == nullptr)
        return;
    if (msg.sType == DUI_MSGTYPE_CLICK)
        OnClick(msg.pSender->GetName());
    else if (msg.sType == DUI_MSGTYPE_SETFOCUS)
        OnSetFocus(msg.pSender);
    else if (msg.sType == DUI_MSGTYPE_KILLFOCUS)
        OnKillFocus(msg.pSender);
    else if (msg.sType == DUI_MSGTYPE_ITEMSELECT && msg.pSender == fontList)
        Preview();
}

void DesignCreateTextWnd::OnSetFocus(const CControlUI* sender) {
    if (sender == nullptr)
        return;
    // Each field is refilled from its member, so editing starts from the value in force.
    if (sender == textEdit)
        textEdit->SetText(text.c_str());
    else if (sender == heightEdit)
        heightEdit->SetText(IntText(height).c_str());
    else if (sender == spaceEdit)
        spaceEdit->SetText(IntText(spacing).c_str());
    else if (sender == xEdit)
        xEdit->SetText(DoubleText(centerX).c_str());
    else if (sender == yEdit)
        yEdit->SetText(DoubleText(centerY).c_str());
}

// Height and spacing take their magnitude; a position is kept for the next preview.
void DesignCreateTextWnd::OnKillFocus(const CControlUI* sender) {
    if (sender == nullptr)
        return;
    if (sender == textEdit) {
        text = textEdit->GetText().GetData();
        Preview();
    } else if (sender == heightEdit) {
        // The number is written back so that the field shows what is really used: after typing -35
        // the height is 35 and the field says 35.
        height = ReadLeadingIntMagnitude(heightEdit->GetText().GetData(), kEmptyHeight);
        heightEdit->SetText(IntText(height).c_str());
        Preview();
    } else if (sender == spaceEdit) {
        spacing = ReadLeadingIntMagnitude(spaceEdit->GetText().GetData(), kEmptySpacing);
        spaceEdit->SetText(IntText(spacing).c_str());
        Preview();
    } else if (sender == xEdit) {
        centerX = ReadLeadingFloat(xEdit->GetText().GetData(), 0.0);
        xEdit->SetText(DoubleText(centerX).c_str());
    } else if (sender == yEdit) {
        centerY = ReadLeadingFloat(yEdit->GetText().GetData(), 0.0);
        yEdit->SetText(DoubleText(centerY).c_str());
    }
}

void DesignCreateTextWnd::OnClick(const CDuiString& name) {
    CGLDrawView& view = GetDesignView();
    if (name == L"DesignCreateTextWndCloseBtn") {
        EndWithoutText();
        Close(16);
    } else if (name == L"DesignCreateTextWnd_OkBtn") {
        // With no text there is nothing to place, so the dialog stays open and neither the view
        // nor the platform hears of the click.
        if (text.empty()) {
            ::MessageBoxW(m_hWnd, GetLanguageText(L"MainWndDesignInputCreateFont").c_str(),
                          GetLanguageText(L"MainWndDesignPromptTips").c_str(), MB_OK);
            return;
        }
        // Accepting must come before CancelCrateText, which drops the preview that is to become
        // part of the drawing.
        view.AcceptCrateText();
        view.CancelCrateText();
        // Set before Close: a WM_CLOSE with answered still false would run EndWithoutText and
        // report the accepted text as dropped.
        answered = true;
        PostToPlatform(kTextAccepted, 0);
        Close(1);
    } else if (name == L"DesignCreateTextWnd_CancelBtn") {
        EndWithoutText();
        Close(0);
    } else if (name == L"DesignCreateTextCenterSelect") {
        // The dialog stays open while the user picks; the point arrives later in
        // HandleCustomMessage.
        PostToPlatform(kTextWaitsPoint, 1);
    }
}

// The text is dropped and the platform stops waiting for a point.
void DesignCreateTextWnd::EndWithoutText() {
    // Keeps the WM_CLOSE that follows a button click from ending the dialog a second time.
    answered = true;
    PostToPlatform(kTextClosed, 0);
    GetDesignView().CancelCrateText();
}

void DesignCreateTextWnd::PostToPlatform(WPARAM code, LPARAM value) const {
    // The message is posted, not sent, so the call returns without waiting for the platform to
    // act. With no parent window nothing is posted.
    if (const HWND platform = GetParent(m_hWnd))
        ::PostMessageW(platform, kTaskMessage, code, value);
}

LRESULT DesignCreateTextWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    bHandled = FALSE;
    // Closed otherwise than by its buttons (Alt+F4, the desktop): as its close button.
    if (uMsg == WM_CLOSE && !answered)
        EndWithoutText();
    if (uMsg == kPickedPointMessage && wParam == kPickedPointForText && lParam != 0) {
        // lParam is the address of two doubles, x then y, which this window has to free. Both are
        // copied first, since the pointer is dead after FreeDialogRecord. A record of 120.5 and 80
        // moves the text there, and the preview follows at once.
        const auto* point = reinterpret_cast<const double*>(lParam);
        centerX = point[0];
        centerY = point[1];
        FreeDialogRecord(lParam);
        SetCreateTextOf(xEdit, DoubleText(centerX));
        SetCreateTextOf(yEdit, DoubleText(centerY));
        Preview();
        return 0;
    }
    return WndDPIBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}
