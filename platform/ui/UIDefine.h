// Shared definitions of the window toolkit: control events, notifications, the notification
// and builder interfaces, event sources, find flags, state bits and text styles.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/UIString.h"
#include "platform/ui/WinUser.h"

class CControlUI;
class CPaintManagerUI;

// Control events, in the order the toolkit delivers them. Mouse events lie between the markers.
enum EVENTTYPE_UI {
    UIEVENT__FIRST = 1,
    UIEVENT__KEYBEGIN,
    UIEVENT_KEYDOWN,
    UIEVENT_KEYUP,
    UIEVENT_CHAR,
    UIEVENT_SYSKEY,
    UIEVENT__KEYEND,
    UIEVENT__MOUSEBEGIN,
    UIEVENT_MOUSEMOVE,
    UIEVENT_MOUSELEAVE,
    UIEVENT_MOUSEENTER,
    UIEVENT_MOUSEHOVER,
    UIEVENT_BUTTONDOWN,
    UIEVENT_BUTTONUP,
    UIEVENT_RBUTTONDOWN,
    UIEVENT_RBUTTONUP,
    UIEVENT_DBLCLICK,
    UIEVENT_CONTEXTMENU,
    UIEVENT_SCROLLWHEEL,
    UIEVENT__MOUSEEND,
    UIEVENT_KILLFOCUS,
    UIEVENT_SETFOCUS,
    UIEVENT_WINDOWSIZE,
    UIEVENT_SETCURSOR,
    UIEVENT_TIMER,
    UIEVENT__LAST,
};

struct TEventUI {
    int Type = 0;
    CControlUI* pSender = nullptr;
    DWORD dwTimestamp = 0;
    POINT ptMouse;
    TCHAR chKey = 0;
    WORD wKeyState = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

struct TNotifyUI {
    CDuiString sType;
    CDuiString sVirtualWnd;
    CControlUI* pSender = nullptr;
    DWORD dwTimestamp = 0;
    POINT ptMouse;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Notification type texts.
#define DUI_MSGTYPE_CLICK L"click"
#define DUI_MSGTYPE_SELECTCHANGED L"selectchanged"
#define DUI_MSGTYPE_SETFOCUS L"setfocus"
#define DUI_MSGTYPE_KILLFOCUS L"killfocus"
#define DUI_MSGTYPE_TEXTCHANGED L"textchanged"
#define DUI_MSGTYPE_RETURN L"return"
#define DUI_MSGTYPE_ITEMSELECT L"itemselect"
#define DUI_MSGTYPE_ITEMCLICK L"itemclick"
#define DUI_MSGTYPE_ITEMDBCLICK L"itemdbclick"
#define DUI_MSGTYPE_ITEMACTIVATE L"itemactivate"
#define DUI_MSGTYPE_DROPDOWN L"dropdown"
#define DUI_MSGTYPE_PREDROPDOWN L"predropdown"
#define DUI_MSGTYPE_WINDOWINIT L"windowinit"
#define DUI_MSGTYPE_TABSELECT L"tabselect"
#define DUI_MSGTYPE_SCROLL L"scroll"
#define DUI_MSGTYPE_VALUECHANGED L"valuechanged"
#define DUI_MSGTYPE_HEADERCLICK L"headerclick"
#define DUI_MSGTYPE_TIMER L"timer"
#define DUI_MSGTYPE_MENU L"menu"

class INotifyUI {
public:
    virtual ~INotifyUI() = default;
    virtual void Notify(TNotifyUI& msg) = 0;
};

class IMessageFilterUI {
public:
    virtual ~IMessageFilterUI() = default;
    virtual LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) = 0;
};

class IDialogBuilderCallback {
public:
    virtual ~IDialogBuilderCallback() = default;
    virtual CControlUI* CreateControl(LPCTSTR pstrClass) = 0;
};

class IQueryControlText {
public:
    virtual ~IQueryControlText() = default;
    virtual LPCTSTR QueryControlText(LPCTSTR lpstrId, LPCTSTR lpstrType) = 0;
};

// A list of handlers of one kind of event of a control; the parameter is the TEventUI or
// TNotifyUI concerned. Calling it runs every handler and answers false when one of them did.
class CEventSource {
public:
    using Handler = std::function<bool(void*)>;
    void operator+=(const Handler& handler) { handlers_.push_back(handler); }
    bool operator()(void* param) {
        bool result = true;
        auto handlers = handlers_;
        for (auto& handler : handlers)
            if (handler && !handler(param))
                result = false;
        return result;
    }
    bool IsEmpty() const { return handlers_.empty(); }
    void Clear() { handlers_.clear(); }

private:
    std::vector<Handler> handlers_;
};

template <typename Object, typename Result>
CEventSource::Handler MakeDelegate(Object* object, Result (Object::*method)(void*)) {
    return [object, method](void* param) { return static_cast<bool>((object->*method)(param)); };
}
inline CEventSource::Handler MakeDelegate(bool (*function)(void*)) {
    return function;
}

// Control search.
using FINDCONTROLPROC = CControlUI* (*)(CControlUI*, LPVOID);
#define UIFIND_ALL 0x00000000
#define UIFIND_VISIBLE 0x00000001
#define UIFIND_ENABLED 0x00000002
#define UIFIND_HITTEST 0x00000004
#define UIFIND_UPDATETEST 0x00000008
#define UIFIND_TOP_FIRST 0x00000010
#define UIFIND_ME_FIRST 0x80000000

// Control state bits.
#define UISTATE_FOCUSED 0x00000001
#define UISTATE_SELECTED 0x00000002
#define UISTATE_DISABLED 0x00000004
#define UISTATE_HOT 0x00000008
#define UISTATE_PUSHED 0x00000010
#define UISTATE_READONLY 0x00000020
#define UISTATE_CAPTURED 0x00000040

// Text styles.
#ifndef DT_LEFT
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_NOPREFIX 0x00000800
#define DT_END_ELLIPSIS 0x00008000
#endif

// Window styles used by toolkit windows.
#define UI_WNDSTYLE_CONTAINER (0)
#define UI_WNDSTYLE_FRAME (WS_VISIBLE | WS_OVERLAPPEDWINDOW)
#define UI_WNDSTYLE_CHILD (WS_VISIBLE | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN)
#define UI_WNDSTYLE_DIALOG (WS_VISIBLE | WS_POPUPWINDOW | WS_CAPTION | WS_DLGFRAME | WS_CLIPSIBLINGS | WS_CLIPCHILDREN)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define UI_WNDSTYLE_EX_FRAME (WS_EX_WINDOWEDGE)
#define UI_WNDSTYLE_EX_DIALOG (WS_EX_TOOLWINDOW)
#define UI_CLASSSTYLE_FRAME (CS_DBLCLKS)
#define UI_CLASSSTYLE_DIALOG (CS_DBLCLKS)

// Parsing of attribute values.
namespace UIAttr {
// "true" (as the toolkit compares it) gives true.
bool ParseBool(LPCTSTR value);
// "#AARRGGBB", "AARRGGBB" or "0xAARRGGBB" to an ARGB value; six digits get an opaque alpha.
DWORD ParseColor(LPCTSTR value);
// Integer attributes are clamped to this magnitude, so that sums and differences of positions,
// sizes and ranges stay within int.
constexpr int kMaxIntAttribute = 100000;
// A decimal integer (leading text of the value), clamped to +-kMaxIntAttribute; 0 when none.
int ParseInt(LPCTSTR value);
// Up to four comma-separated integers, each read as ParseInt reads one; missing ones stay 0.
// Returns how many were read.
int ParseInts(LPCTSTR value, long* out, int count);
RECT ParseRect(LPCTSTR value);
SIZE ParseSize(LPCTSTR value);
// Splits an attribute list of the form name="value" name2='value2' ... and calls back per pair.
void ForEachAttribute(LPCTSTR list, const std::function<void(const CDuiString&, const CDuiString&)>& callback);
// The file part of an image description: the whole text, or the value of its file='...' entry.
CDuiString ImageFileName(LPCTSTR description);
}  // namespace UIAttr
