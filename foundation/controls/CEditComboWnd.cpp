/*
 * Runs the life of the system edit window from creation to self-deletion. Init builds the window
 * hidden, fills it from the owner and then shows it; from then on HandleMessage passes edits,
 * Return and colour requests between window and owner. Losing the focus posts a close, and the
 * final message detaches the object from its owner and deletes it. The owner pointer is used
 * without a null check throughout, so the owner must outlive the window.
 */
#include "foundation/controls/CEditComboWnd.h"

#include <algorithm>

#include "foundation/controls/CEditComboUI.h"
#include "platform/gdi/WinGdi.h"
#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UIRender.h"

namespace {
constexpr DWORD kSystemColours = 0xFFFFFFFF;

// ARGB to the system's 0x00BBGGRR order.
COLORREF ToColorRef(DWORD argb) {
    // Alpha is dropped: 0xFF112233 becomes 0x00332211.
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}
}  // namespace

CEditComboWnd::CEditComboWnd() {}

LPCTSTR CEditComboWnd::GetWindowClassName() const {
    return L"EditComboWnd";
}
LPCTSTR CEditComboWnd::GetSuperClassName() const {
    return L"Edit";
}

// Returns an empty rectangle when a parent is hidden or nothing remains after clipping.
RECT CEditComboWnd::CalPos() {
    RECT pos = m_pOwner->GetPos();
    RECT pad = m_pOwner->GetTextPadding();
    pos.left += pad.left;
    pos.top += pad.top;
    pos.right -= pad.right;
    pos.bottom -= pad.bottom;
    CPaintManagerUI* manager = m_pOwner->GetManager();
    int fontHeight = manager ? manager->GetFontInfo(m_pOwner->GetFont())->iHeight : 0;
    // Centres the band: an area 30 high with a font of 16 moves top down by 7 and ends 16 below
    // it. Without a manager the height counts as 0 and the band is empty. A font taller than the
    // area leaves the area as it is.
    if (fontHeight < pos.bottom - pos.top) {
        pos.top += (pos.bottom - pos.top - fontHeight) / 2;
        pos.bottom = pos.top + fontHeight;
    }
    for (CControlUI* parent = m_pOwner->GetParent(); parent != nullptr; parent = parent->GetParent()) {
        if (!parent->IsVisible())
            return RECT{};
        const RECT& clip = parent->GetPos();
        pos.left = std::max(pos.left, clip.left);
        pos.top = std::max(pos.top, clip.top);
        pos.right = std::min(pos.right, clip.right);
        pos.bottom = std::min(pos.bottom, clip.bottom);
        if (pos.right <= pos.left || pos.bottom <= pos.top)
            return RECT{};
    }
    return pos;
}

// The owner must already have a manager, since its paint window becomes the parent. If creation
// fails, m_bInit stays false and nothing more is set up.
void CEditComboWnd::Init(CEditComboUI* pOwner) {
    m_pOwner = pOwner;
    UINT textStyle = pOwner->GetTextStyle();
    // WS_VISIBLE is left out so that the window appears only once font, text and styles are in
    // place.
    DWORD style = WS_CHILD | ES_AUTOHSCROLL;
    if (textStyle & DT_CENTER)
        style |= ES_CENTER;
    else if (textStyle & DT_RIGHT)
        style |= ES_RIGHT;
    if (pOwner->IsPasswordMode())
        style |= ES_PASSWORD;
    RECT pos = CalPos();
    Create(pOwner->GetManager()->GetPaintWindow(), nullptr, style, 0, pos);
    if (m_hWnd == nullptr)
        return;
    CPaintManagerUI* manager = pOwner->GetManager();
    if (const TFontInfo* font = manager->GetFontInfo(pOwner->GetFont()); font != nullptr && font->hFont != nullptr)
        SendMessageW(WM_SETFONT, reinterpret_cast<WPARAM>(font->hFont), FALSE);
    // The limit binds what the user types, not the text set below, so a longer owner text still
    // arrives whole.
    SendMessageW(EM_LIMITTEXT, pOwner->GetMaxChar());
    if (pOwner->IsPasswordMode())
        SendMessageW(EM_SETPASSWORDCHAR, pOwner->GetPasswordChar());
    // Setting the text raises EN_CHANGE. m_bInit is still false here, so the owner is not told of
    // a change that it supplied itself.
    SetWindowTextW(m_hWnd, pOwner->GetText());
    SendMessageW(EM_SETMODIFY, FALSE);
    SendMessageW(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    EnableWindow(m_hWnd, pOwner->IsEnabled() ? TRUE : FALSE);
    SendMessageW(EM_SETREADONLY, pOwner->IsReadOnly() ? TRUE : FALSE);
    LONG_PTR styleNow = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
    // The owner's extra styles are added to those the window has by now; none are removed.
    SetWindowLongPtrW(m_hWnd, GWL_STYLE, styleNow | pOwner->GetWindowStyls());
    ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    m_bInit = true;
}

// Runs as the last message of the window. The owner's pointer must be cleared before the delete,
// or the owner would keep the address of a dead editor.
void CEditComboWnd::OnFinalMessage(HWND) {
    CPaintManagerUI* manager = m_pOwner->GetManager();
    // Only the owner's own focus is cleared: the click that closed the editor may already have
    // focused another control.
    if (manager != nullptr && manager->GetFocus() == m_pOwner)
        manager->SetFocus(nullptr, false);
    m_pOwner->Invalidate();
    if (m_hBkBrush != nullptr)
        CRenderEngine::DeleteBrush(m_hBkBrush);
    m_pOwner->m_pWindow = nullptr;
    delete this;
}

LRESULT CEditComboWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_KILLFOCUS: {
        LRESULT result = CWindowWnd::HandleMessage(uMsg, wParam, lParam);
        // Posted rather than sent, so the window is not destroyed, and this object not deleted,
        // while the focus message is still being handled.
        PostMessageW(WM_CLOSE);
        return result;
    }
    // The parent's WM_COMMAND, reflected back to the control that caused it; the notification code
    // is in the high word.
    case OCM_COMMAND: {
        WORD code = HIWORD(wParam);
        if (code == EN_CHANGE) {
            if (!m_bInit)
                return 0;
            int length = GetWindowTextLengthW(m_hWnd);
            // One extra character holds the terminator that GetWindowTextW writes, and the resize
            // drops it again: "abc" needs a buffer of 4 and ends with length 3.
            std::wstring text(static_cast<size_t>(length) + 1, L'\0');
            GetWindowTextW(m_hWnd, text.data(), length + 1);
            text.resize(static_cast<size_t>(length));
            // Written straight to the field, so the owner's SetText does not run for each
            // keystroke. The field is current before listeners hear of the change.
            m_pOwner->m_sText = text.c_str();
            if (CPaintManagerUI* manager = m_pOwner->GetManager())
                manager->SendNotify(m_pOwner, DUI_MSGTYPE_TEXTCHANGED);
            return 0;
        }
        if (code == EN_UPDATE) {
            m_pOwner->Invalidate();
            InvalidateRect(m_hWnd, nullptr, FALSE);
            return 0;
        }
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            if (CPaintManagerUI* manager = m_pOwner->GetManager())
                manager->SendNotify(m_pOwner, DUI_MSGTYPE_RETURN);
            // The edit window does not see this key press; the other keys go on to the shared case
            // below.
            return 0;
        }
        [[fallthrough]];
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE: {
        // The owner paints the text, so it shows where the caret and the selection went.
        LRESULT result = CWindowWnd::HandleMessage(uMsg, wParam, lParam);
        // The default handling has already run, so the owner repaints with the new caret and
        // selection. A move without the left button cannot extend the selection and needs no
        // repaint.
        if (uMsg != WM_MOUSEMOVE || (wParam & MK_LBUTTON))
            m_pOwner->Invalidate();
        return result;
    }
    case OCM_CTLCOLOREDIT:
    // A read-only or disabled edit asks for its colours with the static message, so both are
    // answered alike.
    case OCM_CTLCOLORSTATIC: {
        if (m_pOwner->GetNativeEditBkColor() == kSystemColours) {
            m_dwAppliedBkColor = kSystemColours;
            return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
        }
        auto dc = reinterpret_cast<HDC>(wParam);
        DWORD textColor = m_pOwner->GetNativeEditTextColor();
        if (textColor == 0)
            textColor = m_pOwner->GetTextColor();
        if (dc != nullptr) {
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, ToColorRef(textColor));
        }
        m_dwAppliedTextColor = textColor;
        m_dwAppliedBkColor = m_pOwner->GetNativeEditBkColor();
        // The system paints with the brush after this returns, so it is kept for later requests
        // and freed only in OnFinalMessage.
        if (m_hBkBrush == nullptr)
            m_hBkBrush = CRenderEngine::CreateSolidBrush(m_pOwner->GetNativeEditBkColor());
        return reinterpret_cast<LRESULT>(m_hBkBrush);
    }
    default:
        break;
    }
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}
