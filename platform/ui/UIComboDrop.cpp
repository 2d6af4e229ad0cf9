/*
 * Shows a combo's rows in a popup window with a paint manager of its own. Open creates the window,
 * whose WM_CREATE builds copies of the rows, and then places, shows and scrolls it. The copies
 * have the combo as their owner, and a press on one goes back to the combo as an index for
 * SelectItem. m_combo is the link that handlers must check: Dismiss clears it, yet the window
 * still receives messages until its posted WM_CLOSE is handled and OnFinalMessage frees the
 * object.
 */
#include "platform/ui/UIComboDrop.h"

#include <algorithm>

#include "platform/ui/Monitor.h"
#include "platform/ui/UICombo.h"
#include "platform/ui/UIListLabelElement.h"
#include "platform/ui/UIVerticalLayout.h"

namespace {

constexpr int kRowHeight = 24;  // at 96 DPI, for rows without a height of their own
constexpr DWORD kBorderColour = 0xFF808080;
constexpr int kTextIndent = 6;  // at 96 DPI

// A row of the list: drawn and chosen as the combo's own row, while the wheel scrolls the
// list instead of changing the choice.
class CDropRowUI : public CListLabelElementUI {
public:
    void DoEvent(TEventUI& event) override {
        // Passed to the layout, which scrolls; handled as a row's own event it would not move the
        // list.
        if (event.Type == UIEVENT_SCROLLWHEEL && GetParent() != nullptr) {
            GetParent()->DoEvent(event);
            return;
        }
        CListLabelElementUI::DoEvent(event);
    }
    void PaintText(HDC hDC) override {
        // Off the list's border when the combo gives its rows no padding of their own.
        TListInfoUI* info = m_pOwner ? m_pOwner->GetListInfo() : nullptr;
        // The rectangle is shifted only while the text is drawn and then restored, because it is
        // also the row's place in the layout.
        const RECT kept = m_rcItem;
        if (info == nullptr || info->rcTextPadding.left == 0)
            m_rcItem.left += Scale(kTextIndent);
        CListLabelElementUI::PaintText(hDC);
        m_rcItem = kept;
    }
};

}  // namespace

CComboDropWnd* CComboDropWnd::Open(CComboUI* combo) {
    CPaintManagerUI* owner = combo ? combo->GetManager() : nullptr;
    if (owner == nullptr || owner->GetPaintWindow() == nullptr)
        return nullptr;
    HWND top = owner->GetPaintWindow();
    // A popup is owned by a top-level window, so the climb goes from the paint window past every
    // child window to the first that is not one.
    while (GetWindowLongPtrW(top, GWL_STYLE) & WS_CHILD)
        top = GetParent(top);
    auto* drop = new CComboDropWnd(combo);
    // Created hidden at 1 by 1, since the real size depends on the rows. Creation runs Build
    // through WM_CREATE before it returns, so the layout exists when PlaceBelowCombo measures it.
    if (drop->Create(top, L"", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, 0, 0, 1, 1) == nullptr) {
        delete drop;
        return nullptr;
    }
    const RECT at = drop->PlaceBelowCombo();
    // Shown without activation, so that the combo's window keeps the focus; losing it would make
    // the combo close the list at once.
    SetWindowPos(drop->GetHWND(), nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    drop->FollowSelection();
    return drop;
}

LPCTSTR CComboDropWnd::GetWindowClassName() const {
    return L"ComboDropWnd";
}

void CComboDropWnd::Build() {
    CPaintManagerUI* owner = m_combo->GetManager();
    m_pm.Init(m_hWnd);
    // The popup's manager starts out without the owner's settings, so DPI, default font and text
    // colour are copied for the rows to look as they would there.
    m_pm.SetDPI(static_cast<int>(owner->GetDPI()));
    if (TFontInfo* font = owner->GetDefaultFontInfo())
        m_pm.SetDefaultFont(font->sFontName.GetData(), font->iSize, font->bBold, font->bUnderline, font->bItalic);
    m_pm.SetDefaultFontColor(owner->GetDefaultFontColor());
    TListInfoUI* info = m_combo->GetListInfo();
    if (info->nFont >= 0)
        if (TFontInfo* font = owner->GetFontInfo(info->nFont))
            m_pm.AddFont(info->nFont, font->sFontName.GetData(), font->iSize, font->bBold, font->bUnderline,
                         font->bItalic);
    m_layout = new CVerticalLayoutUI;
    m_layout->SetBkColor(0xFFFFFFFF);
    m_layout->SetBorderSize(1);
    m_layout->SetBorderColor(kBorderColour);
    m_layout->SetInset(RECT{1, 1, 1, 1});
    m_layout->EnableScrollBar(true, false);
    const UINT dpi = owner->GetDPI() == 0 ? 96 : owner->GetDPI();
    // Each item gets a copy, hidden ones too, so a row's place in the layout equals its index in
    // the combo. FollowSelection relies on that.
    for (int i = 0; i < m_combo->GetCount(); ++i) {
        CControlUI* item = m_combo->GetItemAt(i);
        auto* row = new CDropRowUI;
        row->SetText(item->GetText().GetData());
        row->SetEnabled(item->IsEnabled());
        row->SetVisible(item->IsVisible());
        // The item's height is brought back to 96 DPI, the unit of kRowHeight, because the new row
        // is scaled by its own manager: 36 at 144 DPI gives 36 * 96 / 144 = 24.
        const int height =
            item->GetFixedHeight() > 0 ? static_cast<int>(item->GetFixedHeight() * 96 / dpi) : kRowHeight;
        row->SetFixedHeight(height);
        m_layout->Add(row);
        row->SetOwner(m_combo);  // chosen through the combo, drawn with its list colours
        row->SetIndex(i);
    }
    m_pm.AttachDialog(m_layout);
    ardenix::SetClosesOnOutsidePress(m_hWnd, true);
}

// Gives the popup's rectangle in screen coordinates. It needs the rows made by Build, as their
// heights set the size.
RECT CComboDropWnd::PlaceBelowCombo() const {
    CPaintManagerUI* owner = m_combo->GetManager();
    const RECT combo = m_combo->GetPos();
    POINT below{combo.left, combo.bottom}, above{combo.left, combo.top};
    ClientToScreen(owner->GetPaintWindow(), &below);
    ClientToScreen(owner->GetPaintWindow(), &above);
    const SIZE box = m_combo->GetDropBoxSize();
    const int width = box.cx > 0 ? box.cx : combo.right - combo.left;
    // Starts at 2 for one pixel of border above and below. Three visible rows of 24 give 74, which
    // fits under a box height of 150 and is used as it is; ten give 242 and are cut to 150,
    // leaving the rest to the scroll bar.
    int rows = 2;  // the border
    for (int i = 0; i < m_layout->GetCount(); ++i)
        if (m_layout->GetItemAt(i)->IsVisible())
            rows += m_layout->GetItemAt(i)->GetFixedHeight();
    const int height = box.cy > 0 ? std::min(rows, static_cast<int>(box.cy)) : rows;
    MONITORINFO monitor;
    // For example, with a work area from 0 to 1040 and a combo from 970 to 1000, a list of 150
    // would end at 1150. There are 970 pixels above against 40 below, so it goes from 820 to 970.
    GetMonitorInfoW(MonitorFromWindow(owner->GetPaintWindow(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    // Above the combo when the work area ends below it and there is more room above.
    if (below.y + height > monitor.rcWork.bottom && above.y - monitor.rcWork.top > monitor.rcWork.bottom - below.y)
        return RECT{above.x, above.y - height, above.x + width, above.y};
    return RECT{below.x, below.y, below.x + width, below.y + height};
}

void CComboDropWnd::FollowSelection() {
    if (m_combo == nullptr || m_layout == nullptr)
        return;
    const int current = m_combo->GetCurSel();
    for (int i = 0; i < m_layout->GetCount(); ++i)
        if (auto* row = static_cast<IListItemUI*>(m_layout->GetItemAt(i)->GetInterface(L"ListItem")))
            row->Select(i == current);
    // With no current row the marks are cleared but the scroll position is left alone.
    if (current < 0 || current >= m_layout->GetCount())
        return;
    // Positions must be up to date before they are compared; just after opening, the rows have not
    // been laid out for the new size.
    m_pm.UpdateLayout();
    // Scrolled so that the row shows whole.
    const RECT row = m_layout->GetItemAt(current)->GetPos();
    const RECT view = m_layout->GetPos();
    // The border pixel is left out of the view on both edges. With a view from 0 to 150 and a row
    // from 144 to 168, the list scrolls down by 168 - 149 = 19.
    SIZE pos = m_layout->GetScrollPos();
    if (row.top < view.top + 1)
        pos.cy -= view.top + 1 - row.top;
    else if (row.bottom > view.bottom - 1)
        pos.cy += row.bottom - (view.bottom - 1);
    m_layout->SetScrollPos(pos);
}

void CComboDropWnd::Dismiss() {
    // Cleared first, so that messages caused by hiding the window no longer reach the combo, which
    // may be in its destructor.
    m_combo = nullptr;
    ardenix::SetClosesOnOutsidePress(m_hWnd, false);
    ::ShowWindow(m_hWnd, SW_HIDE);
    ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);  // not destroyed under its own handlers
}

LRESULT CComboDropWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_CREATE:
        Build();
        return 0;
    case WM_CANCELMODE:
        // A press elsewhere: on the combo itself it only closes the list.
        if (m_combo != nullptr) {
            // Held in a local because CloseDrop leads to Dismiss, which clears m_combo.
            CComboUI* combo = m_combo;
            // A nonzero wParam means that lParam holds the press in screen coordinates; it is
            // turned into the combo's client coordinates to test for a hit. Otherwise the list
            // just closes.
            if (wParam != 0 && combo->GetManager() != nullptr) {
                POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                ScreenToClient(combo->GetManager()->GetPaintWindow(), &at);
                const RECT rc = combo->GetPos();
                if (at.x >= rc.left && at.x < rc.right && at.y >= rc.top && at.y < rc.bottom)
                    combo->IgnoreNextPress();
            }
            combo->CloseDrop();
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        // Chosen here, not through the paint manager: the keyboard focus stays in the combo's window.
        if (m_combo != nullptr && (uMsg == WM_LBUTTONDOWN || uMsg == WM_LBUTTONDBLCLK)) {
            CControlUI* row = m_pm.FindControl(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            auto* item = row ? static_cast<IListItemUI*>(row->GetInterface(L"ListItem")) : nullptr;
            // A press on a disabled row, or on no row, is swallowed and the list stays open.
            if (item != nullptr && row->IsEnabled()) {
                // SelectItem dismisses this window and so clears m_combo; the local is used again
                // only if m_combo still matches it.
                CComboUI* combo = m_combo;
                const int index = item->GetIndex();
                combo->SelectItem(index, true);
                if (m_combo == combo)
                    combo->CloseDrop();  // the row that was current already
            }
        }
        return 0;
    default:
        break;
    }
    if (m_combo == nullptr && uMsg >= WM_MOUSEFIRST && uMsg <= WM_MOUSELAST)
        return 0;  // closing: the combo is no longer ours to choose in
    LRESULT result = 0;
    if (m_pm.MessageHandler(uMsg, wParam, lParam, result))
        return result;
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

void CComboDropWnd::OnFinalMessage(HWND) {
    // Still set only when the window was destroyed without Dismiss, for instance along with its
    // owner window. The combo must then drop its pointer before this object is freed.
    if (m_combo != nullptr)
        m_combo->DropWindowGone(this);
    delete this;
}
