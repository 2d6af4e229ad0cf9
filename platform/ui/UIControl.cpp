/*
 * Base of the toolkit's controls: keeps position, size limits, look, visibility and focus state,
 * and takes part in layout, events and painting. Setters store unscaled values and either ask for
 * a repaint (look) or for a new layout of the parent (size and place); getters for measures scale
 * them through the manager. Layout comes back through SetPos, which clears the update flag. Events
 * enter at Event, pass the handlers and then DoEvent, and those left unhandled climb the parents.
 * Most functions work without a manager, but then nothing is scaled, repainted or notified.
 */
#include "platform/ui/UIControl.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UIRasterCanvas.h"

// In effect no upper limit until a layout sets one. Like the other measures these are scaled when
// read.
CControlUI::CControlUI() {
    m_cxyMax.cx = 9999;
    m_cxyMax.cy = 9999;
}

// OnDestroy runs while the manager is still attached. Parts of derived classes are already
// destroyed by now, so a handler can use the object only as a plain CControlUI. The manager is
// told last, so that it can drop its pointers to this control.
CControlUI::~CControlUI() {
    OnDestroy(this);
    if (m_pManager != nullptr)
        m_pManager->ReapObjects(this);
}

CDuiString CControlUI::GetName() const {
    return m_sName;
}

// With a manager attached, the new name has to be registered for lookups by name to follow it;
// without one it is only stored.
void CControlUI::SetName(LPCTSTR pstrName) {
    m_sName = pstrName;
    if (m_pManager != nullptr)
        m_pManager->RegisterName(this);
}

LPCTSTR CControlUI::GetClass() const {
    return L"ControlUI";
}

// Null means that the control does not offer the interface. Derived classes test their own names
// first and pass the rest down here.
LPVOID CControlUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"Control") == 0)
        return this;
    return nullptr;
}

UINT CControlUI::GetControlFlags() const {
    return 0;
}

bool CControlUI::Activate() {
    return IsVisible() && IsEnabled();
}

CPaintManagerUI* CControlUI::GetManager() const {
    return m_pManager;
}

// Init runs only for a control with a parent, so a root control attached with a null parent is not
// initialised here. Both pointers are set first because Init and its handlers may use them.
void CControlUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
    m_pManager = pManager;
    m_pParent = pParent;
    if (bInit && m_pParent != nullptr)
        Init();
}

CControlUI* CControlUI::GetParent() const {
    return m_pParent;
}

CDuiString CControlUI::GetText() const {
    return m_sText;
}

// The same text costs no repaint. A new text repaints but does not ask for a layout, so the
// control keeps its size.
void CControlUI::SetText(LPCTSTR pstrText) {
    if (m_sText == pstrText)
        return;
    m_sText = pstrText;
    Invalidate();
}

CDuiString CControlUI::GetToolTip() const {
    return m_sToolTip;
}
void CControlUI::SetToolTip(LPCTSTR pstrText) {
    m_sToolTip = pstrText;
}
void CControlUI::SetVirtualWnd(LPCTSTR pstrValue) {
    m_sVirtualWnd = pstrValue;
}
// An own value wins; otherwise the nearest ancestor that has one supplies it, and a root without
// one gives the empty string.
CDuiString CControlUI::GetVirtualWnd() const {
    if (!m_sVirtualWnd.IsEmpty() || m_pParent == nullptr)
        return m_sVirtualWnd;
    return m_pParent->GetVirtualWnd();
}

DWORD CControlUI::GetBkColor() const {
    return m_dwBackColor;
}
void CControlUI::SetBkColor(DWORD dwBackColor) {
    if (m_dwBackColor == dwBackColor)
        return;
    m_dwBackColor = dwBackColor;
    Invalidate();
}
DWORD CControlUI::GetBorderColor() const {
    return m_dwBorderColor;
}
void CControlUI::SetBorderColor(DWORD dwBorderColor) {
    m_dwBorderColor = dwBorderColor;
    Invalidate();
}
DWORD CControlUI::GetFocusBorderColor() const {
    return m_dwFocusBorderColor;
}
void CControlUI::SetFocusBorderColor(DWORD dwBorderColor) {
    m_dwFocusBorderColor = dwBorderColor;
    Invalidate();
}
int CControlUI::GetBorderSize() const {
    return Scale(m_nBorderSize);
}
void CControlUI::SetBorderSize(int nSize) {
    m_nBorderSize = nSize;
    Invalidate();
}
SIZE CControlUI::GetBorderRound() const {
    return SIZE{Scale(m_cxyBorderRound.cx), Scale(m_cxyBorderRound.cy)};
}
void CControlUI::SetBorderRound(SIZE cxyRound) {
    m_cxyBorderRound = cxyRound;
    Invalidate();
}
LPCTSTR CControlUI::GetBkImage() const {
    return m_sBkImage.GetData();
}
void CControlUI::SetBkImage(LPCTSTR pStrImage) {
    if (m_sBkImage == pStrImage)
        return;
    m_sBkImage = pStrImage;
    Invalidate();
}

// The control's rectangle is passed both times.
bool CControlUI::DrawImage(HDC hDC, LPCTSTR pStrImage, LPCTSTR pStrModify) {
    return CRenderEngine::DrawImageString(hDC, m_pManager, m_rcItem, m_rcItem, pStrImage, pStrModify);
}

const RECT& CControlUI::GetPos() const {
    return m_rcItem;
}

void CControlUI::SetPos(RECT rc, bool bNeedInvalidate) {
    // An inverted rectangle collapses to an empty one at its left or top edge, so GetWidth and
    // GetHeight do not go negative: left 8 and right 2 become 8 and 8.
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    // An OnSize handler that sets the position again would recurse without end; such a nested call
    // is dropped and the outer rectangle stays.
    if (m_bSetPos)
        return;
    m_bSetPos = true;
    m_rcItem = rc;
    // Cleared before the handler runs, so that an update requested from inside OnSize is not lost.
    m_bUpdateNeeded = false;
    OnSize(this);
    m_bSetPos = false;
    if (bNeedInvalidate)
        Invalidate();
}

int CControlUI::GetWidth() const {
    return m_rcItem.right - m_rcItem.left;
}
int CControlUI::GetHeight() const {
    return m_rcItem.bottom - m_rcItem.top;
}
int CControlUI::GetX() const {
    return m_rcItem.left;
}
int CControlUI::GetY() const {
    return m_rcItem.top;
}
RECT CControlUI::GetPadding() const {
    return ScaleRect(m_rcPadding);
}
// The padding is space that the parent leaves around this control, so it is the parent that has to
// be laid out again. The same goes for the fixed, minimum and maximum sizes below.
void CControlUI::SetPadding(RECT rcPadding) {
    m_rcPadding = rcPadding;
    NeedParentUpdate();
}
SIZE CControlUI::GetFixedXY() const {
    return SIZE{Scale(m_cXY.cx), Scale(m_cXY.cy)};
}
void CControlUI::SetFixedXY(SIZE szXY) {
    m_cXY = szXY;
    NeedParentUpdate();
}
int CControlUI::GetFixedWidth() const {
    return Scale(m_cxyFixed.cx);
}
// A negative width is ignored and the old one stays, as with the other size setters.
void CControlUI::SetFixedWidth(int cx) {
    if (cx < 0)
        return;
    m_cxyFixed.cx = cx;
    NeedParentUpdate();
}
int CControlUI::GetFixedHeight() const {
    return Scale(m_cxyFixed.cy);
}
void CControlUI::SetFixedHeight(int cy) {
    if (cy < 0)
        return;
    m_cxyFixed.cy = cy;
    NeedParentUpdate();
}
int CControlUI::GetMinWidth() const {
    return Scale(m_cxyMin.cx);
}
void CControlUI::SetMinWidth(int cx) {
    if (cx < 0)
        return;
    m_cxyMin.cx = cx;
    NeedParentUpdate();
}
int CControlUI::GetMaxWidth() const {
    return Scale(m_cxyMax.cx);
}
void CControlUI::SetMaxWidth(int cx) {
    if (cx < 0)
        return;
    m_cxyMax.cx = cx;
    NeedParentUpdate();
}
int CControlUI::GetMinHeight() const {
    return Scale(m_cxyMin.cy);
}
void CControlUI::SetMinHeight(int cy) {
    if (cy < 0)
        return;
    m_cxyMin.cy = cy;
    NeedParentUpdate();
}
int CControlUI::GetMaxHeight() const {
    return Scale(m_cxyMax.cy);
}
void CControlUI::SetMaxHeight(int cy) {
    if (cy < 0)
        return;
    m_cxyMax.cy = cy;
    NeedParentUpdate();
}

// The available size is ignored here: a plain control wants just its fixed size. Controls that
// measure their content override this.
SIZE CControlUI::EstimateSize(SIZE) {
    return SIZE{GetFixedWidth(), GetFixedHeight()};
}

bool CControlUI::IsFloat() const {
    return m_bFloat;
}
// Switching this moves the control into or out of the parent's flow, so its siblings may shift as
// well.
void CControlUI::SetFloat(bool bFloat) {
    if (m_bFloat == bFloat)
        return;
    m_bFloat = bFloat;
    NeedParentUpdate();
}

CDuiString CControlUI::GetUserData() const {
    return m_sUserData;
}
void CControlUI::SetUserData(LPCTSTR pstrText) {
    m_sUserData = pstrText;
}
UINT_PTR CControlUI::GetTag() const {
    return m_pTag;
}
void CControlUI::SetTag(UINT_PTR pTag) {
    m_pTag = pTag;
}

// Two flags are kept apart: m_bVisible is the control's own setting, m_bInternVisible is what its
// ancestors allow. That way a child hidden on its own stays hidden when its container is shown
// again.
bool CControlUI::IsVisible() const {
    return m_bVisible && m_bInternVisible;
}

void CControlUI::SetVisible(bool bVisible) {
    if (m_bVisible == bVisible)
        return;
    // Taken before the flag changes, because only a change in effect needs a layout. Under a
    // hidden parent the control is invisible before and after, so the flag is stored and nothing
    // else happens.
    bool wasVisible = IsVisible();
    m_bVisible = bVisible;
    // A control that has just vanished must not keep the keyboard.
    if (!IsVisible() && m_pManager != nullptr && m_pManager->GetFocus() == this)
        m_pManager->SetFocus(nullptr);
    if (IsVisible() != wasVisible)
        NeedParentUpdate();
}

// Called by the container for its children. No layout is asked for here, as the container does
// that itself when it changes its visibility or adds a child.
void CControlUI::SetInternVisible(bool bVisible) {
    m_bInternVisible = bVisible;
    if (!bVisible && m_pManager != nullptr && m_pManager->GetFocus() == this)
        m_pManager->SetFocus(nullptr);
}

bool CControlUI::IsEnabled() const {
    return m_bEnabled;
}
void CControlUI::SetEnabled(bool bEnable) {
    if (m_bEnabled == bEnable)
        return;
    m_bEnabled = bEnable;
    Invalidate();
}
bool CControlUI::IsMouseEnabled() const {
    return m_bMouseEnabled;
}
void CControlUI::SetMouseEnabled(bool bEnable) {
    m_bMouseEnabled = bEnable;
}
bool CControlUI::IsKeyboardEnabled() const {
    return m_bKeyboardEnabled;
}
void CControlUI::SetKeyboardEnabled(bool bEnable) {
    m_bKeyboardEnabled = bEnable;
}
bool CControlUI::IsFocused() const {
    return m_bFocused;
}
void CControlUI::SetFocus() {
    if (m_pManager != nullptr)
        m_pManager->SetFocus(this);
}
bool CControlUI::IsContextMenuUsed() const {
    return m_bMenuUsed;
}
void CControlUI::SetContextMenuUsed(bool bMenuUsed) {
    m_bMenuUsed = bMenuUsed;
}

// The flags rule the control out first; only then is Proc asked, and its answer is the result, so
// Proc can still refuse by returning null. With UIFIND_HITTEST pData must point to a POINT.
CControlUI* CControlUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) {
    if ((uFlags & UIFIND_VISIBLE) && !IsVisible())
        return nullptr;
    if ((uFlags & UIFIND_ENABLED) && !IsEnabled())
        return nullptr;
    if (uFlags & UIFIND_HITTEST) {
        auto pt = static_cast<POINT*>(pData);
        if (!m_bMouseEnabled)
            return nullptr;
        // Right and bottom edges are outside: of two neighbours spanning 0 to 50 and 50 to 100, x
        // = 50 hits only the second.
        if (pt->x < m_rcItem.left || pt->x >= m_rcItem.right || pt->y < m_rcItem.top || pt->y >= m_rcItem.bottom)
            return nullptr;
    }
    if ((uFlags & UIFIND_UPDATETEST) && !m_bUpdateNeeded)
        return nullptr;
    return Proc(this, pData);
}

// A hidden control asks for nothing, so hiding one is repainted through the parent's layout that
// SetVisible requests, not from here.
void CControlUI::Invalidate() {
    if (!IsVisible() || m_pManager == nullptr)
        return;
    m_pManager->Invalidate(m_rcItem);
}

bool CControlUI::IsUpdateNeeded() const {
    return m_bUpdateNeeded;
}

// The flag marks which control needs the layout and is what UIFIND_UPDATETEST looks for; the call
// tells the manager that there is work. SetPos clears the flag.
void CControlUI::NeedUpdate() {
    m_bUpdateNeeded = true;
    if (m_pManager != nullptr)
        m_pManager->NeedUpdate();
}

// A change of size, padding or place matters to whoever places the control. A root has no parent
// and marks itself.
void CControlUI::NeedParentUpdate() {
    if (m_pParent != nullptr)
        m_pParent->NeedUpdate();
    else
        NeedUpdate();
}

// The class's own set-up comes before the handlers, so that they find a finished control.
void CControlUI::Init() {
    DoInit();
    OnInit(this);
}

void CControlUI::DoInit() {}

// The handlers are asked first, and if they give false the event ends here without reaching
// DoEvent. Events climbing from a child arrive at the parent's DoEvent directly and do not pass
// the parent's handlers.
void CControlUI::Event(TEventUI& event) {
    if (OnEvent(&event))
        DoEvent(event);
}

// A return means that the event is used up; a break lets it climb to the parent. Derived classes
// handle their own types and call this for the rest, so leaving that call out would also stop the
// climb.
void CControlUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
    // Stops here so that the parent does not set its own cursor over this control.
    case UIEVENT_SETCURSOR:
        return;
    case UIEVENT_SETFOCUS:
        m_bFocused = true;
        Invalidate();
        return;
    case UIEVENT_KILLFOCUS:
        m_bFocused = false;
        Invalidate();
        return;
    case UIEVENT_TIMER:
        if (m_pManager != nullptr)
            m_pManager->SendNotify(this, DUI_MSGTYPE_TIMER, event.wParam, event.lParam);
        return;
    case UIEVENT_CONTEXTMENU:
        // Without a menu of its own the control lets the request climb, so the nearest ancestor
        // that uses one sends the notification, with itself as the sender.
        if (IsContextMenuUsed() && m_pManager != nullptr) {
            m_pManager->SendNotify(this, DUI_MSGTYPE_MENU, event.wParam, event.lParam);
            return;
        }
        break;
    default:
        break;
    }
    if (m_pParent != nullptr)
        m_pParent->DoEvent(event);
}

// Each pair goes through the virtual SetAttribute, so a list can also carry the attributes of
// derived classes, such as those of a container.
void CControlUI::SetAttributeList(LPCTSTR pstrList) {
    UIAttr::ForEachAttribute(pstrList,
                             [this](const CDuiString& name, const CDuiString& value) { SetAttribute(name, value); });
}

namespace {
// The styles being applied on this thread, innermost last: a style may name another, but one
// that names itself, directly or through others, is applied only once.
thread_local std::vector<CDuiString> stylesApplied;
}  // namespace

void CControlUI::ApplyStyle(LPCTSTR pstrName) {
    // Styles live in the manager. A control that has none yet ignores the style, so it must be
    // attached before the attribute is set; an unknown style is ignored as well.
    if (m_pManager == nullptr)
        return;
    LPCTSTR style = m_pManager->GetStyle(pstrName);
    if (style == nullptr)
        return;
    CDuiString name(pstrName);
    // If style A names B and B names A, the list holds A and B when A comes up again; it is found
    // here and the chain ends, with the other attributes of both still applied.
    if (std::find(stylesApplied.begin(), stylesApplied.end(), name) != stylesApplied.end())
        return;
    stylesApplied.push_back(name);
    // Applied from a string of its own, so that the walk does not depend on the manager's buffer
    // while attributes are being set.
    SetAttributeList(CDuiString(style));
    stylesApplied.pop_back();
}

// Each attribute takes effect at once, so one set after a style overrides what the style gave, and
// one set before it can be overridden.
void CControlUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    CDuiString name(pstrName);
    if (name == L"pos") {
        // The four numbers are edges, not sizes: 10,20,110,50 gives the position 10,20 and a fixed
        // size of 100 by 30.
        RECT rc = UIAttr::ParseRect(pstrValue);
        m_cXY = SIZE{rc.left, rc.top};
        m_cxyFixed = SIZE{rc.right - rc.left, rc.bottom - rc.top};
        NeedParentUpdate();
    } else if (name == L"padding")
        SetPadding(UIAttr::ParseRect(pstrValue));
    else if (name == L"bkcolor" || name == L"bkcolor1")
        SetBkColor(UIAttr::ParseColor(pstrValue));
    else if (name == L"bordercolor")
        SetBorderColor(UIAttr::ParseColor(pstrValue));
    else if (name == L"focusbordercolor")
        SetFocusBorderColor(UIAttr::ParseColor(pstrValue));
    else if (name == L"bordersize")
        SetBorderSize(UIAttr::ParseInt(pstrValue));
    else if (name == L"borderround")
        SetBorderRound(UIAttr::ParseSize(pstrValue));
    else if (name == L"bkimage")
        SetBkImage(pstrValue);
    else if (name == L"width")
        SetFixedWidth(UIAttr::ParseInt(pstrValue));
    else if (name == L"height")
        SetFixedHeight(UIAttr::ParseInt(pstrValue));
    else if (name == L"minwidth")
        SetMinWidth(UIAttr::ParseInt(pstrValue));
    else if (name == L"minheight")
        SetMinHeight(UIAttr::ParseInt(pstrValue));
    else if (name == L"maxwidth")
        SetMaxWidth(UIAttr::ParseInt(pstrValue));
    else if (name == L"maxheight")
        SetMaxHeight(UIAttr::ParseInt(pstrValue));
    else if (name == L"name")
        SetName(pstrValue);
    else if (name == L"text")
        SetText(pstrValue);
    else if (name == L"tooltip")
        SetToolTip(pstrValue);
    else if (name == L"userdata")
        SetUserData(pstrValue);
    else if (name == L"tag")
        SetTag(static_cast<UINT_PTR>(std::wcstoull(pstrValue, nullptr, 10)));
    else if (name == L"enabled")
        SetEnabled(UIAttr::ParseBool(pstrValue));
    else if (name == L"mouse")
        SetMouseEnabled(UIAttr::ParseBool(pstrValue));
    else if (name == L"keyboard")
        SetKeyboardEnabled(UIAttr::ParseBool(pstrValue));
    else if (name == L"visible")
        SetVisible(UIAttr::ParseBool(pstrValue));
    else if (name == L"float")
        SetFloat(UIAttr::ParseBool(pstrValue));
    else if (name == L"menu")
        SetContextMenuUsed(UIAttr::ParseBool(pstrValue));
    else if (name == L"virtualwnd")
        SetVirtualWnd(pstrValue);
    else if (name == L"style")
        ApplyStyle(pstrValue);
    // Unknown attributes are ignored, as a layout may carry attributes of other toolkit versions.
}

// Paints from back to front: colour, image, state image, text, and the border last so that nothing
// of the control covers it. Derived classes override the single steps and leave the order alone.
void CControlUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    CPaintLog* log = CPaintLog::FromDC(hDC);
    // The log names the control being painted. The previous one is kept and put back at the end,
    // so that a control painted from within another does not leave the wrong name behind.
    CControlUI* outer = log ? log->current : nullptr;
    if (log)
        log->current = this;
    (void)rcPaint;
    // Rounded corners clip everything the control draws.
    SIZE round = GetBorderRound();
    CRasterCanvas* canvas = log ? log->canvas : nullptr;
    // Both radii must be above 0; with just one of them the corners stay square and no clip is
    // set. The flag makes sure that the pop below matches the push.
    bool clipped = canvas != nullptr && round.cx > 0 && round.cy > 0;
    if (clipped)
        canvas->PushRoundClip(m_rcItem, round);
    PaintBkColor(hDC);
    PaintBkImage(hDC);
    PaintStatusImage(hDC);
    PaintText(hDC);
    PaintBorder(hDC);
    if (clipped)
        canvas->PopClip();
    // The handler runs after the clip is gone, so what it draws is not cut at the rounded corners,
    // but while the log still names this control.
    OnPaint(this);
    if (log)
        log->current = outer;
}

// Colour 0 means that no background is set, so whatever lies behind the control shows through.
void CControlUI::PaintBkColor(HDC hDC) {
    if (m_dwBackColor != 0)
        CRenderEngine::DrawColor(hDC, m_rcItem, m_dwBackColor);
}

void CControlUI::PaintBkImage(HDC hDC) {
    if (m_sBkImage.IsEmpty())
        return;
    DrawImage(hDC, m_sBkImage);
}

// Empty steps for derived classes to fill, called by DoPaint between the background and the
// border.
void CControlUI::PaintStatusImage(HDC) {}
void CControlUI::PaintText(HDC) {}

void CControlUI::PaintBorder(HDC hDC) {
    if (m_nBorderSize <= 0)
        return;
    // The focus colour counts only if one is set; otherwise a focused control keeps its normal
    // border. If the chosen colour is 0 too, no border is drawn although it has a size.
    DWORD color = (IsFocused() && m_dwFocusBorderColor != 0) ? m_dwFocusBorderColor : m_dwBorderColor;
    if (color != 0)
        CRenderEngine::DrawRoundRect(hDC, m_rcItem, GetBorderSize(), GetBorderRound().cx, GetBorderRound().cy, color);
}

void CControlUI::DoPostPaint(HDC, const RECT&) {}

// Without a manager values come back unscaled, so a measure read before the control is attached
// can differ from the same one read afterwards. As the fields hold unscaled values, a new scale
// needs no setter to be called again.
int CControlUI::Scale(int value) const {
    return m_pManager ? m_pManager->ScaleValue(value) : value;
}

RECT CControlUI::ScaleRect(const RECT& rc) const {
    return RECT{Scale(rc.left), Scale(rc.top), Scale(rc.right), Scale(rc.bottom)};
}
