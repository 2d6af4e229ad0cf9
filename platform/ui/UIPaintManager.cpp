/*
 * Runs one window's control tree: it turns window messages into control events, carries
 * notifications to listeners, and lays out and paints. A message passes the filters first, then
 * goes to the control under the pointer, the pressed one or the focused one. NeedUpdate and
 * Invalidate merely mark the window; the next WM_PAINT does the layout and draws into a raster
 * that the window's host presents. The manager holds raw pointers to controls in several places,
 * so ReapObjects must be called before a control goes away. Images, fonts, defaults and skin
 * resources are left to helper objects.
 */
#include "platform/ui/UIPaintManager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "platform/ui/UIContainer.h"
#include "platform/ui/UIResourceManager.h"
#include "platform/ui/WindowHost.h"
#include "platform/win32/ScreenDpi.h"

// Comes to 0xBF01, inside the WM_APP range of 0x8000 to 0xBFFF that Windows leaves to
// applications.
#define WM_UI_ASYNC_NOTIFY (0x8000 + 0x3F01)

namespace {

// Registration lists of the paint manager: each entry at most once.
template <class T> bool AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) != list.end())
        return false;
    list.push_back(item);
    return true;
}

template <class T> bool RemoveOnce(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}
std::mutex managersMutex;  // guards managers
// The managers that Init has registered, across all windows; FromWindow searches them by window
// handle.
std::vector<CPaintManagerUI*> managers;

std::function<void(const TNotifyUI&)> notifyObserver;  // UI thread only (set by the test driver)

std::vector<TNotifyUI> asyncNotifies;  // UI thread only

bool PointIn(const RECT& rc, POINT pt) {
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

// Tab and Shift+Tab: the focus goes to the next (or previous) shown, enabled control that
// takes the keyboard (its first control flag; a list's rows are not stops, the list is), in
// layout order, wrapping round.
bool MoveFocusByTab(CPaintManagerUI& manager, bool forward) {
    CControlUI* root = manager.GetRoot();
    if (root == nullptr)
        return false;
    std::vector<CControlUI*> stops;
    // Uses the search as a walk: the callback returns null each time, so it does not stop and the
    // stops are gathered on the way.
    root->FindControl(
        [](CControlUI* control, LPVOID data) -> CControlUI* {
            if ((control->GetControlFlags() & 1u) != 0 && control->GetInterface(L"ListItem") == nullptr)
                static_cast<std::vector<CControlUI*>*>(data)->push_back(control);
            return nullptr;
        },
        &stops, UIFIND_VISIBLE | UIFIND_ENABLED | UIFIND_ME_FIRST);
    if (stops.empty())
        return false;
    const auto at = std::find(stops.begin(), stops.end(), manager.GetFocus());
    std::size_t next = 0;
    // Focus outside the stops starts at the first going forward and at the last going back. With 4
    // stops and focus on 0, going back gives (0 + 4 - 1) % 4 = 3; adding the size first keeps the
    // unsigned value from dropping below zero.
    if (at == stops.end())
        next = forward ? 0 : stops.size() - 1;
    else if (forward)
        next = (static_cast<std::size_t>(at - stops.begin()) + 1) % stops.size();
    else
        next = (static_cast<std::size_t>(at - stops.begin()) + stops.size() - 1) % stops.size();
    manager.SetFocus(stops[next]);
    return true;
}
}  // namespace

CPaintManagerUI::CPaintManagerUI() = default;

CPaintManagerUI::~CPaintManagerUI() {
    // The timers are killed first. Leaving the registry comes next, so that FromWindow cannot hand
    // out a manager whose tree is being deleted.
    RemoveAllTimers();
    {
        std::lock_guard<std::mutex> lock(managersMutex);
        managers.erase(std::remove(managers.begin(), managers.end(), this), managers.end());
    }
    // The member is cleared before the tree is deleted, so calls made by dying controls find no
    // root to search.
    CControlUI* root = m_pRoot;
    m_pRoot = nullptr;
    delete root;
    RemoveAllImages();
}

void CPaintManagerUI::Init(HWND hWnd, LPCTSTR pstrName) {
    m_hWndPaint = hWnd;
    m_sName = pstrName ? pstrName : L"";
    std::lock_guard<std::mutex> lock(managersMutex);
    // A second Init replaces the window and the name but does not enter the manager twice.
    if (std::find(managers.begin(), managers.end(), this) == managers.end())
        managers.push_back(this);
}

HWND CPaintManagerUI::GetPaintWindow() const {
    return m_hWndPaint;
}
CDuiString CPaintManagerUI::GetName() const {
    return m_sName;
}

CPaintManagerUI* CPaintManagerUI::FromWindow(HWND hWnd) {
    std::lock_guard<std::mutex> lock(managersMutex);
    for (CPaintManagerUI* manager : managers)
        if (manager->m_hWndPaint == hWnd)
            return manager;
    return nullptr;
}

// These resource calls all forward to one shared object, so a change holds for every manager in
// the process.
HINSTANCE CPaintManagerUI::GetInstance() {
    return CSkinResources::Shared().GetInstance();
}
void CPaintManagerUI::SetInstance(HINSTANCE hInst) {
    CSkinResources::Shared().SetInstance(hInst);
}
CDuiString CPaintManagerUI::GetResourcePath() {
    return CSkinResources::Shared().GetResourcePath();
}
void CPaintManagerUI::SetResourcePath(LPCTSTR pStrPath) {
    CSkinResources::Shared().SetResourcePath(pStrPath);
}
UILIB_RESOURCETYPE CPaintManagerUI::GetResourceType() {
    return CSkinResources::Shared().GetResourceType();
}
void CPaintManagerUI::SetResourceType(UILIB_RESOURCETYPE type) {
    CSkinResources::Shared().SetResourceType(type);
}
void CPaintManagerUI::SetResourceZip(LPCTSTR pstrZip, bool, LPCTSTR) {
    CSkinResources::Shared().SetResourceZip(pstrZip);
}
void CPaintManagerUI::SetResourceZip(LPVOID pVoid, unsigned int len, LPCTSTR) {
    CSkinResources::Shared().SetResourceZip(pVoid, len);
}
bool CPaintManagerUI::IsResourceZip() {
    return CSkinResources::Shared().IsResourceZip();
}
bool CPaintManagerUI::GetResourceBytes(LPCTSTR pstrName, std::vector<BYTE>& bytes) {
    return CSkinResources::Shared().GetResourceBytes(pstrName, bytes);
}

void CPaintManagerUI::Term() {
    // Clears resources that all managers share, so it belongs after the last use of any skin file,
    // not at the end of one window.
    CSkinResources::Shared().Clear();
    CResourceManager::GetInstance()->Release();
}

bool CPaintManagerUI::AttachDialog(CControlUI* pControl) {
    if (pControl == nullptr)
        return false;
    // Goes first because it sends the kill-focus event to the old control, which must still exist.
    // Hover and press are dropped as well before the old tree is deleted.
    SetFocus(nullptr);
    m_pEventHover = nullptr;
    m_pEventClick = nullptr;
    if (m_pRoot != nullptr && m_pRoot != pControl) {
        // Attaching the present root again skips the deletion and only sets the tree up anew.
        CControlUI* old = m_pRoot;
        m_pRoot = nullptr;
        delete old;
    }
    m_pRoot = pControl;
    m_bUpdateNeeded = true;
    m_bFirstLayout = true;
    // The manager is set and the names are registered before Init runs, so a control's Init can
    // already find others by name.
    InitControls(pControl, nullptr);
    pControl->Init();
    if (m_hWndPaint != nullptr)
        ::InvalidateRect(m_hWndPaint, nullptr, FALSE);
    return true;
}

bool CPaintManagerUI::InitControls(CControlUI* pControl, CControlUI* pParent) {
    if (pControl == nullptr)
        return false;
    // A given parent wins; without one the control keeps the parent it has.
    pControl->SetManager(this, pParent ? pParent : pControl->GetParent(), true);
    pControl->FindControl(FindControlFromNameHash, this, UIFIND_ALL);
    return true;
}

void CPaintManagerUI::RegisterName(CControlUI* pControl) {
    CDuiString name = pControl->GetName();
    if (name.IsEmpty())
        return;
    auto found = m_mNameHash.find(name);
    // The first control with a name keeps it. FindControl by name does not return a later one with
    // the same name, but FindSubControlByName can still reach it within a subtree.
    if (found == m_mNameHash.end())
        m_mNameHash[name] = pControl;
}

// Drops the manager's pointers to a control that is about to go. Unlike SetFocus it sends no
// kill-focus event, and it leaves m_pRoot alone.
void CPaintManagerUI::ReapObjects(CControlUI* pControl) {
    if (pControl == nullptr)
        return;
    if (pControl == m_pEventClick)
        m_pEventClick = nullptr;
    if (pControl == m_pEventHover)
        m_pEventHover = nullptr;
    if (pControl == m_pFocus)
        m_pFocus = nullptr;
    KillTimer(pControl);
    // Compares pointers, not names, so a control renamed since its registration is found too. The
    // whole map is walked because one control may stand under several names.
    for (auto it = m_mNameHash.begin(); it != m_mNameHash.end();) {
        if (it->second == pControl)
            it = m_mNameHash.erase(it);
        else
            ++it;
    }
    for (auto& [group, members] : m_mOptionGroup)
        members.erase(std::remove(members.begin(), members.end(), pControl), members.end());
    // Queued entries stay in place but lose their sender, and the handler of the posted message
    // skips entries without one.
    for (auto& notify : asyncNotifies)
        if (notify.pSender == pControl)
            notify.pSender = nullptr;
}

CControlUI* CPaintManagerUI::GetRoot() const {
    return m_pRoot;
}

CControlUI* CPaintManagerUI::FindControl(POINT pt) const {
    if (m_pRoot == nullptr)
        return nullptr;
    return m_pRoot->FindControl(FindControlFromPoint, &pt, UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST);
}

CControlUI* CPaintManagerUI::FindControl(LPCTSTR pstrName) const {
    if (pstrName == nullptr)
        return nullptr;
    auto found = m_mNameHash.find(pstrName);
    return found == m_mNameHash.end() ? nullptr : found->second;
}

CControlUI* CPaintManagerUI::FindSubControlByPoint(CControlUI* pParent, POINT pt) const {
    // A null parent means the whole tree, here and in the two searches that follow.
    if (pParent == nullptr)
        pParent = m_pRoot;
    if (pParent == nullptr)
        return nullptr;
    return pParent->FindControl(FindControlFromPoint, &pt, UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST);
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* pParent, LPCTSTR pstrName) const {
    if (pParent == nullptr)
        pParent = m_pRoot;
    if (pParent == nullptr || pstrName == nullptr)
        return nullptr;
    // The cast is there for the LPVOID parameter; FindControlFromName reads the text and does not
    // write to it.
    return pParent->FindControl(FindControlFromName, const_cast<LPTSTR>(pstrName), UIFIND_ALL);
}

CControlUI* CPaintManagerUI::FindSubControlByClass(CControlUI* pParent, LPCTSTR pstrClass, int iIndex) {
    if (pParent == nullptr)
        pParent = m_pRoot;
    if (pParent == nullptr || pstrClass == nullptr)
        return nullptr;
    struct Search {
        LPCTSTR cls;
        int index;
    } search{pstrClass, iIndex};
    return pParent->FindControl(
        [](CControlUI* pThis, LPVOID pData) -> CControlUI* {
            auto s = static_cast<Search*>(pData);
            if (std::wcscmp(pThis->GetClass(), s->cls) != 0)
                return nullptr;
            // The index counts down over the matches: with 2, the first match sees 2, the second 1
            // and the third 0, which is returned. With fewer matches the search ends in null.
            return s->index-- == 0 ? pThis : nullptr;
        },
        &search, UIFIND_ALL);
}

CControlUI* CPaintManagerUI::FindControlFromName(CControlUI* pThis, LPVOID pData) {
    return pThis->GetName() == static_cast<LPCTSTR>(pData) ? pThis : nullptr;
}

CControlUI* CPaintManagerUI::FindControlFromPoint(CControlUI* pThis, LPVOID pData) {
    return PointIn(pThis->GetPos(), *static_cast<POINT*>(pData)) ? pThis : nullptr;
}

CControlUI* CPaintManagerUI::FindControlFromNameHash(CControlUI* pThis, LPVOID pData) {
    // Called for its side effect; the null result keeps the walk going through the whole tree.
    static_cast<CPaintManagerUI*>(pData)->RegisterName(pThis);
    return nullptr;
}

CControlUI* CPaintManagerUI::FindControlFromUpdate(CControlUI* pThis, LPVOID) {
    return pThis->IsUpdateNeeded() ? pThis : nullptr;
}

void CPaintManagerUI::AddOptionGroup(LPCTSTR pStrGroupName, CControlUI* pControl) {
    // The lookup creates the group on first use. A group that empties later stays in the map, so
    // GetOptionGroup can return an empty list as well as null.
    auto& members = m_mOptionGroup[pStrGroupName];
    if (std::find(members.begin(), members.end(), pControl) == members.end())
        members.push_back(pControl);
}

// The result points into the map, not to a copy, so a caller that loops over it must not add or
// remove members meanwhile.
std::vector<CControlUI*>* CPaintManagerUI::GetOptionGroup(LPCTSTR pStrGroupName) {
    auto found = m_mOptionGroup.find(pStrGroupName);
    return found == m_mOptionGroup.end() ? nullptr : &found->second;
}

void CPaintManagerUI::RemoveOptionGroup(LPCTSTR pStrGroupName, CControlUI* pControl) {
    auto found = m_mOptionGroup.find(pStrGroupName);
    if (found == m_mOptionGroup.end())
        return;
    auto& members = found->second;
    members.erase(std::remove(members.begin(), members.end(), pControl), members.end());
}

bool CPaintManagerUI::AddNotifier(INotifyUI* pControl) {
    return pControl != nullptr && AddOnce(m_aNotifiers, pControl);
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* pControl) {
    return RemoveOnce(m_aNotifiers, pControl);
}

void CPaintManagerUI::SetNotifyObserver(std::function<void(const TNotifyUI&)> observer) {
    notifyObserver = std::move(observer);
}

void CPaintManagerUI::SendNotify(TNotifyUI& Msg, bool bAsync) {
    Msg.ptMouse = POINT{};
    Msg.dwTimestamp = 0;
    // An async send only queues a copy and posts a message. The observer, the sender's OnNotify
    // and the notifiers get it when the queue is sent again with bAsync false.
    if (bAsync) {
        asyncNotifies.push_back(Msg);
        ::PostMessageW(m_hWndPaint, WM_UI_ASYNC_NOTIFY, 0, 0);
        return;
    }
    // The sender decides the virtual window; a value the caller filled in is overwritten.
    if (Msg.pSender != nullptr)
        Msg.sVirtualWnd = Msg.pSender->GetVirtualWnd();
    // Called before OnNotify, so the observer also sees notifications that the sender then stops.
    if (notifyObserver)
        notifyObserver(Msg);
    // The sender can stop a notification by returning false. Without a sender this step is skipped
    // and the notifiers are called directly.
    if (Msg.pSender != nullptr && !Msg.pSender->OnNotify(&Msg))
        return;
    // Loops over a copy, because a handler may add or remove notifiers. The check against the live
    // list skips one removed meanwhile, which may already be gone; one added meanwhile waits for
    // the next notification.
    auto notifiers = m_aNotifiers;
    for (INotifyUI* notifier : notifiers)
        if (std::find(m_aNotifiers.begin(), m_aNotifiers.end(), notifier) != m_aNotifiers.end())
            notifier->Notify(Msg);
}

void CPaintManagerUI::SendNotify(CControlUI* pControl, LPCTSTR pstrMessage, WPARAM wParam, LPARAM lParam, bool bAsync) {
    TNotifyUI msg;
    msg.pSender = pControl;
    msg.sType = pstrMessage;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendNotify(msg, bAsync);
}

bool CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* pFilter) {
    return AddOnce(m_aPreMessageFilters, pFilter);
}
bool CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* pFilter) {
    return RemoveOnce(m_aPreMessageFilters, pFilter);
}
bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* pFilter) {
    return AddOnce(m_aMessageFilters, pFilter);
}
bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* pFilter) {
    return RemoveOnce(m_aMessageFilters, pFilter);
}

CControlUI* CPaintManagerUI::GetFocus() const {
    return m_pFocus;
}

void CPaintManagerUI::SetFocus(CControlUI* pControl, bool bFocusWnd) {
    // The window takes the system focus only when the focused control changes and the window does
    // not have it yet.
    if (bFocusWnd && m_hWndPaint != nullptr && ::GetFocus() != m_hWndPaint && pControl != m_pFocus)
        ::SetFocus(m_hWndPaint);
    if (pControl == m_pFocus)
        return;
    if (m_pFocus != nullptr) {
        CControlUI* old = m_pFocus;
        TEventUI event;
        event.Type = UIEVENT_KILLFOCUS;
        // The kill event names the control that is to gain the focus, which may be null, not the
        // one that loses it.
        event.pSender = pControl;
        // Cleared before the old control is told, so a handler that calls SetFocus again does not
        // send the old control a second kill event.
        m_pFocus = nullptr;
        old->Event(event);
        SendNotify(old, DUI_MSGTYPE_KILLFOCUS);
    }
    // A control that is hidden, disabled or of another manager is refused. The old focus has been
    // given up by then, so no control has it afterwards.
    if (pControl != nullptr && pControl->GetManager() == this && pControl->IsVisible() && pControl->IsEnabled()) {
        m_pFocus = pControl;
        TEventUI event;
        event.Type = UIEVENT_SETFOCUS;
        event.pSender = pControl;
        pControl->Event(event);
        // The handler may have moved the focus on (or away) already.
        if (m_pFocus == pControl)
            SendNotify(pControl, DUI_MSGTYPE_SETFOCUS);
    }
}

void CPaintManagerUI::SetFocusNeeded(CControlUI* pControl) {
    // Unlike SetFocus, this sends no control events or notifications and makes no check of the
    // control's state. A null control moves only the system focus and leaves m_pFocus as it was.
    if (m_hWndPaint != nullptr)
        ::SetFocus(m_hWndPaint);
    if (pControl == nullptr)
        return;
    m_pFocus = pControl;
}

void CPaintManagerUI::SetCapture() {
    ::SetCapture(m_hWndPaint);
    // The flag records this manager's own request; WM_CAPTURECHANGED resets it when the mouse goes
    // to another window.
    m_bMouseCapture = true;
}
void CPaintManagerUI::ReleaseCapture() {
    ::ReleaseCapture();
    m_bMouseCapture = false;
}
bool CPaintManagerUI::IsCaptured() {
    return m_bMouseCapture;
}

bool CPaintManagerUI::SetTimer(CControlUI* pControl, UINT nTimerID, UINT uElapse) {
    if (pControl == nullptr || m_hWndPaint == nullptr)
        return false;
    // The same control and ID restart their existing timer with the new interval and add no second
    // entry.
    for (auto& timer : m_aTimers) {
        if (timer.pSender == pControl && timer.nLocalID == nTimerID) {
            if (timer.bKilled) {
                timer.bKilled = false;
            }
            return ::SetTimer(m_hWndPaint, timer.uWinTimer, uElapse, nullptr) != 0;
        }
    }
    // Two controls may use the same ID, so Windows gets a number from this counter and WM_TIMER
    // maps it back. The numbers go up by one, and from 0xF000 the next is 0x1000.
    m_uTimerID = m_uTimerID >= 0xF000 ? 0x1000 : m_uTimerID + 1;
    if (::SetTimer(m_hWndPaint, m_uTimerID, uElapse, nullptr) == 0)
        return false;
    // Recorded only once Windows has accepted the timer, so a failed call leaves no entry behind.
    m_aTimers.push_back(TimerInfo{pControl, nTimerID, m_uTimerID, false});
    return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* pControl, UINT nTimerID) {
    for (auto it = m_aTimers.begin(); it != m_aTimers.end(); ++it) {
        if (it->pSender == pControl && it->nLocalID == nTimerID) {
            if (m_hWndPaint != nullptr)
                ::KillTimer(m_hWndPaint, it->uWinTimer);
            m_aTimers.erase(it);
            return true;
        }
    }
    return false;
}

// Ends all timers of one control; ReapObjects uses it so that no later tick goes to a control that
// is gone.
void CPaintManagerUI::KillTimer(CControlUI* pControl) {
    for (auto it = m_aTimers.begin(); it != m_aTimers.end();) {
        if (it->pSender == pControl) {
            if (m_hWndPaint != nullptr)
                ::KillTimer(m_hWndPaint, it->uWinTimer);
            // erase already returns the next entry, so the iterator is advanced only in the other
            // branch.
            it = m_aTimers.erase(it);
        } else {
            ++it;
        }
    }
}

void CPaintManagerUI::RemoveAllTimers() {
    for (auto& timer : m_aTimers)
        if (m_hWndPaint != nullptr)
            ::KillTimer(m_hWndPaint, timer.uWinTimer);
    m_aTimers.clear();
}

const TImageInfo* CPaintManagerUI::GetImage(LPCTSTR bitmap) {
    return m_images.Find(bitmap);
}

const TImageInfo* CPaintManagerUI::GetImageEx(LPCTSTR bitmap, LPCTSTR type, DWORD mask) {
    // Loads on demand. The cache is asked with the given name, while the bytes come from the path
    // the resource manager makes of it. A missing or empty resource gives null and adds nothing,
    // so the next call tries again.
    if (const TImageInfo* image = GetImage(bitmap))
        return image;
    std::vector<BYTE> bytes;
    CDuiString path = CResourceManager::GetInstance()->GetImagePath(bitmap);
    if (!GetResourceBytes(path, bytes) || bytes.empty())
        return nullptr;
    return m_images.AddPicture(bitmap, bytes, type, mask);
}

const TImageInfo* CPaintManagerUI::AddImage(LPCTSTR bitmap, HBITMAP hBitmap, int iWidth, int iHeight, bool bAlpha,
                                            bool bShared) {
    return m_images.Add(bitmap, hBitmap, iWidth, iHeight, bAlpha, bShared);
}

bool CPaintManagerUI::RemoveImage(LPCTSTR bitmap, bool) {
    return m_images.Remove(bitmap);
}
void CPaintManagerUI::RemoveAllImages() {
    m_images.RemoveAll();
}
int CPaintManagerUI::GetImageCount() const {
    return m_images.Count();
}

HFONT CPaintManagerUI::AddFont(int id, LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic,
                               bool) {
    return m_fonts.Add(id, pStrFontName, nSize, bBold, bUnderline, bItalic, m_uDPI);
}

HFONT CPaintManagerUI::GetFont(int id) {
    TFontInfo* info = GetFontInfo(id);
    return info ? info->hFont : nullptr;
}

TFontInfo* CPaintManagerUI::GetFontInfo(int id) {
    // Font calls pass the present DPI, so the first lookup after SetDPI already asks for the new
    // resolution.
    return m_fonts.Find(id, m_uDPI);
}
TFontInfo* CPaintManagerUI::GetDefaultFontInfo() {
    return m_fonts.Default(m_uDPI);
}

void CPaintManagerUI::SetDefaultFont(LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic, bool) {
    m_fonts.SetDefault(pStrFontName, nSize, bBold, bUnderline, bItalic, m_uDPI);
}

DWORD CPaintManagerUI::GetDefaultDisabledColor() const {
    return m_defaults.GetDisabledColor();
}
void CPaintManagerUI::SetDefaultDisabledColor(DWORD dwColor) {
    m_defaults.SetDisabledColor(dwColor);
}
DWORD CPaintManagerUI::GetDefaultFontColor() const {
    return m_defaults.GetFontColor();
}
void CPaintManagerUI::SetDefaultFontColor(DWORD dwColor) {
    m_defaults.SetFontColor(dwColor);
}
DWORD CPaintManagerUI::GetDefaultSelectedBkColor() const {
    return m_defaults.GetSelectedBkColor();
}

void CPaintManagerUI::AddDefaultAttributeList(LPCTSTR pStrControlName, LPCTSTR pStrControlAttrList, bool) {
    m_defaults.AddAttributeList(pStrControlName, pStrControlAttrList);
}
LPCTSTR CPaintManagerUI::GetDefaultAttributeList(LPCTSTR pStrControlName) const {
    return m_defaults.GetAttributeList(pStrControlName);
}
void CPaintManagerUI::AddStyle(LPCTSTR pName, LPCTSTR pStyle, bool) {
    m_defaults.AddStyle(pName, pStyle);
}
LPCTSTR CPaintManagerUI::GetStyle(LPCTSTR pName) const {
    return m_defaults.GetStyle(pName);
}

void CPaintManagerUI::AddResourceText(LPCTSTR id, LPCTSTR text) {
    CSkinResources::Shared().AddResourceText(id, text);
}
LPCTSTR CPaintManagerUI::GetResourceText(LPCTSTR id) {
    return CSkinResources::Shared().GetResourceText(id);
}

SIZE CPaintManagerUI::GetInitSize() {
    // Window sizes are stored unscaled and scaled on reading, so they follow a later SetDPI
    // without being set again.
    return SIZE{ScaleValue(m_szInitWindowSize.cx), ScaleValue(m_szInitWindowSize.cy)};
}
void CPaintManagerUI::SetInitSize(int cx, int cy) {
    m_szInitWindowSize = SIZE{cx, cy};
    // Resizes the window only while no dialog is attached; afterwards the new size is merely
    // stored.
    if (m_pRoot == nullptr && m_hWndPaint != nullptr)
        ::SetWindowPos(m_hWndPaint, nullptr, 0, 0, ScaleValue(cx), ScaleValue(cy),
                       SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}
SIZE CPaintManagerUI::GetMinInfo() const {
    return SIZE{ScaleValue(m_szMinWindow.cx), ScaleValue(m_szMinWindow.cy)};
}
void CPaintManagerUI::SetMinInfo(int cx, int cy) {
    m_szMinWindow = SIZE{cx, cy};
}
SIZE CPaintManagerUI::GetMaxInfo() const {
    return SIZE{ScaleValue(m_szMaxWindow.cx), ScaleValue(m_szMaxWindow.cy)};
}
void CPaintManagerUI::SetMaxInfo(int cx, int cy) {
    m_szMaxWindow = SIZE{cx, cy};
}
RECT& CPaintManagerUI::GetCaptionRect() {
    return m_rcCaption;
}
void CPaintManagerUI::SetCaptionRect(RECT& rcCaption) {
    m_rcCaption = rcCaption;
}
RECT& CPaintManagerUI::GetSizeBox() {
    return m_rcSizeBox;
}
void CPaintManagerUI::SetSizeBox(RECT& rcSizeBox) {
    m_rcSizeBox = rcSizeBox;
}
bool CPaintManagerUI::GetBackgroundTransparent() const {
    return m_bBackgroundTransparent;
}
void CPaintManagerUI::SetBackgroundTransparent(bool transparent) {
    m_bBackgroundTransparent = transparent;
}
SIZE CPaintManagerUI::GetRoundCorner() const {
    return m_szRoundCorner;
}
void CPaintManagerUI::SetRoundCorner(int cx, int cy) {
    m_szRoundCorner = SIZE{cx, cy};
}
SIZE CPaintManagerUI::GetClientSize() const {
    RECT rc{};
    ::GetClientRect(m_hWndPaint, &rc);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

UINT CPaintManagerUI::GetDPI() const {
    return m_uDPI;
}
void CPaintManagerUI::SetDPI(int iDPI) {
    // Zero and negative values are ignored; a stored 0 would become the divisor at the next
    // change.
    if (iDPI <= 0)
        return;
    const UINT previous = m_uDPI;
    m_uDPI = static_cast<UINT>(iDPI);
    // The window keeps its place and takes its size by the change, unless it is maximised.
    if (m_hWndPaint != nullptr && previous != m_uDPI && !::IsZoomed(m_hWndPaint)) {
        RECT rc{};
        ::GetWindowRect(m_hWndPaint, &rc);
        // The product is formed in 64 bits so that it cannot overflow. A width of 800 going from
        // 96 to 144 DPI gives 800 * 144 / 96 = 1200.
        const auto scaled = [&](LONG extent) { return static_cast<int>(std::int64_t{extent} * m_uDPI / previous); };
        const int cx = scaled(rc.right - rc.left);
        const int cy = scaled(rc.bottom - rc.top);
        ::SetWindowPos(m_hWndPaint, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    }
    // Needed also where the window keeps its size, as a maximised one does, because scaled
    // measures inside it have changed.
    NeedUpdate();
}
int CPaintManagerUI::GetScale() const {
    // Percent with 96 DPI as 100, rounded down: 120 gives 125 and 144 gives 150.
    return static_cast<int>(m_uDPI * 100 / 96);
}
int CPaintManagerUI::ScaleValue(int value) const {
    return ScaleForDpi(value, m_uDPI);
}

// Asks for a new layout and a repaint, whereas Invalidate asks for the repaint alone. Nothing is
// laid out before the next paint or UpdateLayout call.
void CPaintManagerUI::NeedUpdate() {
    m_bUpdateNeeded = true;
    if (m_hWndPaint != nullptr)
        ::InvalidateRect(m_hWndPaint, nullptr, FALSE);
}
void CPaintManagerUI::Invalidate() {
    if (m_hWndPaint != nullptr)
        ::InvalidateRect(m_hWndPaint, nullptr, FALSE);
}
void CPaintManagerUI::Invalidate(RECT& rcItem) {
    if (m_hWndPaint != nullptr)
        ::InvalidateRect(m_hWndPaint, &rcItem, FALSE);
}
bool CPaintManagerUI::IsUpdateNeeded() const {
    return m_bUpdateNeeded;
}

void CPaintManagerUI::UpdateLayout() {
    if (m_pRoot == nullptr)
        return;
    bool needed = m_bUpdateNeeded || m_pRoot->IsUpdateNeeded();
    // The tree is searched only when neither flag is set, since a control deep inside may want a
    // layout that the root does not know of.
    if (!needed) {
        CControlUI* pending =
            m_pRoot->FindControl(FindControlFromUpdate, nullptr, UIFIND_VISIBLE | UIFIND_ME_FIRST | UIFIND_UPDATETEST);
        needed = pending != nullptr;
    }
    if (!needed)
        return;
    // Cleared before the controls are placed, so a NeedUpdate made during placement survives and
    // leads to another round.
    m_bUpdateNeeded = false;
    RECT client{};
    ::GetClientRect(m_hWndPaint, &client);
    m_pRoot->SetPos(client, false);
    m_bFirstLayout = false;
}

const CPaintLog& CPaintManagerUI::GetPaintLog() const {
    return m_PaintLog;
}

const CRasterCanvas* CPaintManagerUI::GetRaster() const {
    return m_pRaster.get();
}

void CPaintManagerUI::Paint() {
    // The flag turns away a nested call, which would otherwise draw into the raster while the
    // outer paint is still using it.
    if (m_pRoot == nullptr || m_bInPaint)
        return;
    m_bInPaint = true;
    RECT area{};
    bool partial = ::GetUpdateRect(m_hWndPaint, &area, FALSE) != FALSE;
    // Must be worked out before UpdateLayout, which resets the flag tested here. A relayout can
    // move controls outside the waiting area, so it forces a full paint.
    bool relayout = m_bUpdateNeeded || m_pRoot->IsUpdateNeeded() ||
                    m_pRoot->FindControl(FindControlFromUpdate, nullptr,
                                         UIFIND_VISIBLE | UIFIND_ME_FIRST | UIFIND_UPDATETEST) != nullptr;
    UpdateLayout();
    m_PaintLog.Clear();
    RECT client{};
    ::GetClientRect(m_hWndPaint, &client);
    // The raster is made at the first paint and kept, so a partial paint can leave the pixels
    // outside its area as they were.
    if (!m_pRaster)
        m_pRaster = std::make_unique<CRasterCanvas>();
    // A new size or layout paints everything; otherwise only the area that waits.
    if (m_pRaster->Resize(client.right, client.bottom) || relayout || !partial)
        area = client;
    m_pRaster->BeginPaint(area, m_bBackgroundTransparent ? 0 : CRasterCanvas::kWindowColor);
    // The canvas is lent to the log while the controls draw and is taken back before the paint
    // ends.
    m_PaintLog.canvas = m_pRaster.get();
    if (m_pRoot->IsVisible())
        m_pRoot->DoPaint(m_PaintLog.GetDC(), client);
    m_PaintLog.canvas = nullptr;
    m_pRaster->EndPaint();
    m_bInPaint = false;
    // The picture is copied out of the raster, child window surfaces are composed into the copy,
    // and the copy is moved to the host. Without a host nothing is presented, but the log and the
    // raster are still up to date.
    if (auto host = ardenix::HostOf(m_hWndPaint)) {
        TWindowImage image;
        m_pRaster->CopyTo(image);
        ardenix::ComposeChildSurfaces(m_hWndPaint, image);
        host->Present(m_hWndPaint, std::move(image));
    }
    // A paint step that changed the layout (a drag rectangle, a scroll) paints again later.
    if (m_bUpdateNeeded)
        ::InvalidateRect(m_hWndPaint, nullptr, FALSE);
    else
        ::ValidateRect(m_hWndPaint, nullptr);
}

// A null target is ignored, so callers can pass the hover or press pointer without a check of
// their own. The low word of wParam becomes the key state.
void CPaintManagerUI::DispatchMouse(int type, POINT pt, WPARAM wParam, LPARAM lParam, CControlUI* target) {
    if (target == nullptr)
        return;
    TEventUI event;
    event.Type = type;
    event.pSender = target;
    event.ptMouse = pt;
    event.wParam = wParam;
    event.lParam = lParam;
    event.wKeyState = static_cast<WORD>(wParam);
    target->Event(event);
}

bool CPaintManagerUI::PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
    // Runs over a copy, so a filter that registers or removes one does not upset the loop. The
    // first filter that reports the message handled ends it and supplies the result.
    auto filters = m_aPreMessageFilters;
    for (IMessageFilterUI* filter : filters) {
        bool handled = false;
        LRESULT result = filter->MessageHandler(uMsg, wParam, lParam, handled);
        if (handled) {
            lRes = result;
            return true;
        }
    }
    return false;
}

bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
    if (m_hWndPaint == nullptr)
        return false;
    // Filters come before the built-in handling, and one that takes the message keeps it from the
    // controls altogether.
    auto filters = m_aMessageFilters;
    for (IMessageFilterUI* filter : filters) {
        bool handled = false;
        LRESULT result = filter->MessageHandler(uMsg, wParam, lParam, handled);
        if (handled) {
            lRes = result;
            return true;
        }
    }
    // The signed macros matter, since a captured mouse left of or above the window gives negative
    // coordinates. The value has meaning only for messages that carry a point in lParam.
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (uMsg) {
    case WM_UI_ASYNC_NOTIFY: {
        auto pending = std::move(asyncNotifies);
        asyncNotifies.clear();
        for (auto& msg : pending)
            if (msg.pSender != nullptr)
                SendNotify(msg, false);
        return true;
    }
    case WM_PAINT:
        Paint();
        lRes = 0;
        return true;
    case WM_SIZE:
        if (m_pFocus != nullptr) {
            TEventUI event;
            event.Type = UIEVENT_WINDOWSIZE;
            event.pSender = m_pFocus;
            m_pFocus->Event(event);
        }
        // The new layout is only asked for here and done at the next paint; returning false leaves
        // WM_SIZE open to further handling.
        if (m_pRoot != nullptr)
            m_pRoot->NeedUpdate();
        NeedUpdate();
        return false;
    case WM_TIMER:
        for (auto& timer : m_aTimers) {
            // wParam is the number given to Windows in SetTimer; the control gets its own ID back
            // in the event.
            if (timer.uWinTimer != wParam || timer.bKilled)
                continue;
            TEventUI event;
            event.Type = UIEVENT_TIMER;
            event.pSender = timer.pSender;
            event.wParam = timer.nLocalID;
            event.dwTimestamp = 0;
            timer.pSender->Event(event);
            // The loop must end here, because the handler may have set or killed timers and so
            // changed the list being walked.
            break;
        }
        return true;
    case WM_MOUSEMOVE: {
        CControlUI* newHover = FindControl(pt);
        if (newHover != nullptr && newHover->GetManager() != this)
            break;
        if (newHover != m_pEventHover) {
            CControlUI* oldHover = m_pEventHover;
            m_pEventHover = newHover;
            DispatchMouse(UIEVENT_MOUSELEAVE, pt, wParam, lParam, oldHover);
            DispatchMouse(UIEVENT_MOUSEENTER, pt, wParam, lParam, newHover);
        }
        // While a button is held, the pressed control gets the moves wherever the pointer is, as
        // dragging needs. The hover still follows the pointer.
        if (m_pEventClick != nullptr)
            DispatchMouse(UIEVENT_MOUSEMOVE, pt, wParam, lParam, m_pEventClick);
        else
            DispatchMouse(UIEVENT_MOUSEMOVE, pt, wParam, lParam, newHover);
        return true;
    }
    case WM_MOUSELEAVE:
        if (m_pEventHover != nullptr) {
            CControlUI* oldHover = m_pEventHover;
            m_pEventHover = nullptr;
            DispatchMouse(UIEVENT_MOUSELEAVE, pt, wParam, lParam, oldHover);
        }
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        ::SetFocus(m_hWndPaint);
        CControlUI* control = FindControl(pt);
        if (control == nullptr || control->GetManager() != this)
            break;
        // Set before the focus step so that ReapObjects can clear it if that step destroys the
        // control. The comparison further down then tells whether the control is still there to
        // get the press.
        m_pEventClick = control;
        control->SetFocus();
        SetCapture();
        // The focus step may have removed the control.
        if (m_pEventClick == control)
            DispatchMouse(uMsg == WM_LBUTTONDOWN ? UIEVENT_BUTTONDOWN : UIEVENT_DBLCLICK, pt, wParam, lParam, control);
        return true;
    }
    case WM_LBUTTONUP: {
        // The release goes to the control that took the press, not to the one under the pointer.
        // It is kept in a local because ReleaseCapture brings WM_CAPTURECHANGED, which clears
        // m_pEventClick.
        CControlUI* control = m_pEventClick;
        m_pEventClick = nullptr;
        ReleaseCapture();
        DispatchMouse(UIEVENT_BUTTONUP, pt, wParam, lParam, control);
        return true;
    }
    case WM_RBUTTONDOWN: {
        ::SetFocus(m_hWndPaint);
        CControlUI* control = FindControl(pt);
        if (control == nullptr || control->GetManager() != this)
            break;
        control->SetFocus();
        SetCapture();
        DispatchMouse(UIEVENT_RBUTTONDOWN, pt, wParam, lParam, control);
        m_pEventClick = control;
        return true;
    }
    case WM_RBUTTONUP: {
        // As with the left button, the pressed control gets the release. A context menu event
        // follows if the control uses one, with the control itself in lParam.
        CControlUI* control = m_pEventClick;
        m_pEventClick = nullptr;
        ReleaseCapture();
        if (control != nullptr) {
            DispatchMouse(UIEVENT_RBUTTONUP, pt, wParam, lParam, control);
            if (control->IsContextMenuUsed())
                DispatchMouse(UIEVENT_CONTEXTMENU, pt, wParam, reinterpret_cast<LPARAM>(control), control);
        }
        return true;
    }
    case WM_MOUSEWHEEL: {
        // Wheel messages carry screen coordinates, unlike the button and move messages, so the
        // point is converted before the search.
        POINT at = pt;
        ::ScreenToClient(m_hWndPaint, &at);
        CControlUI* control = FindControl(at);
        if (control == nullptr || control->GetManager() != this)
            break;
        // Only the direction counts: a delta of -120 and one of -240 both become a single line
        // down.
        int delta = GET_WHEEL_DELTA_WPARAM(wParam);
        DispatchMouse(UIEVENT_SCROLLWHEEL, at, MAKEWPARAM(delta < 0 ? SB_LINEDOWN : SB_LINEUP, 0), lParam, control);
        return true;
    }
    case WM_SETCURSOR:
        if (m_pEventHover != nullptr)
            DispatchMouse(UIEVENT_SETCURSOR, pt, wParam, lParam, m_pEventHover);
        return true;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: {
        // GetKeyState is negative while the key is held, so a value of 0 or more means Tab without
        // Shift. When there is no stop to go to, Tab goes on to the focused control like any other
        // key.
        if (uMsg == WM_KEYDOWN && wParam == VK_TAB && MoveFocusByTab(*this, ::GetKeyState(VK_SHIFT) >= 0))
            return true;
        if (m_pFocus == nullptr)
            break;
        TEventUI event;
        event.Type = uMsg == WM_KEYDOWN ? UIEVENT_KEYDOWN : uMsg == WM_KEYUP ? UIEVENT_KEYUP : UIEVENT_CHAR;
        event.pSender = m_pFocus;
        event.chKey = static_cast<TCHAR>(wParam);
        event.wParam = wParam;
        event.lParam = lParam;
        m_pFocus->Event(event);
        return true;
    }
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
        // Reflect the message to the child window that sent it.
        auto child = reinterpret_cast<HWND>(lParam);
        if (child == nullptr || !::IsWindow(child))
            break;
        // The added base marks the message as reflected, and the child's answer becomes the result
        // of the original message.
        lRes = ::SendMessageW(child, OCM__BASE + uMsg, wParam, lParam);
        return true;
    }
    case WM_CAPTURECHANGED:
        // A press that lost the mouse (its release will not come here) ends without a click.
        if (reinterpret_cast<HWND>(lParam) != m_hWndPaint) {
            m_pEventClick = nullptr;
            m_bMouseCapture = false;
        }
        break;
    case WM_CLOSE:
        // Passing false keeps a closing window from drawing the system focus to itself, while the
        // focused control still gets its kill event.
        SetFocus(nullptr, false);
        m_pEventHover = nullptr;
        m_pEventClick = nullptr;
        break;
    case WM_DESTROY:
        // The timers end while the window handle still exists; the later call in the destructor
        // then finds an empty list.
        RemoveAllTimers();
        break;
    default:
        break;
    }
    return false;
}

bool CPaintManagerUI::TranslateMessage(const LPMSG pMsg) {
    if (pMsg == nullptr)
        return false;
    // Climbs from the target window through its parents, so a message for a native child also
    // meets the pre-filters of the managed window around it. Windows without a manager are passed
    // over.
    for (HWND w = pMsg->hwnd; w != nullptr; w = ::GetParent(w)) {
        CPaintManagerUI* manager = FromWindow(w);
        if (manager == nullptr)
            continue;
        LRESULT result = 0;
        if (manager->PreMessageHandler(pMsg->message, pMsg->wParam, pMsg->lParam, result))
            return true;
    }
    return false;
}

namespace {
std::function<void()> messageLoopHook;  // UI thread only
}  // namespace

void CPaintManagerUI::SetMessageLoopHook(std::function<void()> hook) {
    messageLoopHook = std::move(hook);
}

void CPaintManagerUI::MessageLoop() {
    // Runs once, before the first message is fetched.
    if (messageLoopHook)
        messageLoopHook();
    MSG msg;
    // WM_QUIT makes GetMessageW return 0, which ends the loop.
    while (::GetMessageW(&msg, nullptr, 0, 0)) {
        // A message taken by a pre-filter is neither translated nor dispatched, so a key it
        // swallows produces no WM_CHAR either.
        if (!TranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

UINT CPaintManagerUI::GetMainMonitorDPI() {
    return ardenix::GetScreenDpi().horizontal;
}
