// The paint manager of one toolkit window: the control tree and its name table, notifiers
// and notifications, focus, mouse tracking, per-control timers, DPI and the window's messages
// turned into control events. It holds the window's images (CImageTable), fonts (CFontTable)
// and layout defaults and styles (CSkinDefaults), and answers for the skin resources shared
// by all windows (CSkinResources).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/UIControl.h"
#include "platform/ui/UIFontTable.h"
#include "platform/ui/UIImageTable.h"
#include "platform/ui/UIRasterCanvas.h"
#include "platform/ui/UIRender.h"
#include "platform/ui/UISkinDefaults.h"
#include "platform/ui/UISkinResources.h"

// Reflected messages: a child window's WM_COMMAND and colour requests come back to it with
// this base added.
#define OCM__BASE (WM_USER + 0x1c00)
#define OCM_COMMAND (OCM__BASE + WM_COMMAND)
#define OCM_CTLCOLOREDIT (OCM__BASE + WM_CTLCOLOREDIT)
#define OCM_CTLCOLORSTATIC (OCM__BASE + WM_CTLCOLORSTATIC)
#define SB_LINEUP 0
#define SB_LINEDOWN 1

class CPaintManagerUI {
public:
    CPaintManagerUI();
    ~CPaintManagerUI();

    void Init(HWND hWnd, LPCTSTR pstrName = nullptr);
    HWND GetPaintWindow() const;
    CDuiString GetName() const;
    // The paint manager of a window, or null.
    static CPaintManagerUI* FromWindow(HWND hWnd);

    // Skin resources, shared by every window of the process.
    static HINSTANCE GetInstance();
    static void SetInstance(HINSTANCE hInst);
    static CDuiString GetResourcePath();
    static void SetResourcePath(LPCTSTR pStrPath);
    static UILIB_RESOURCETYPE GetResourceType();
    static void SetResourceType(UILIB_RESOURCETYPE type);
    // The skin archive: a zip file (name relative to the resource path) or bytes in memory.
    static void SetResourceZip(LPCTSTR pstrZip, bool bCachedResourceZip = false, LPCTSTR password = nullptr);
    static void SetResourceZip(LPVOID pVoid, unsigned int len, LPCTSTR password = nullptr);
    static bool IsResourceZip();
    // The bytes of a skin file, from the folder or the archive; false when it is missing.
    static bool GetResourceBytes(LPCTSTR pstrName, std::vector<BYTE>& bytes);
    static void Term();

    // Control tree.
    bool AttachDialog(CControlUI* pControl);
    bool InitControls(CControlUI* pControl, CControlUI* pParent = nullptr);
    void ReapObjects(CControlUI* pControl);
    // Enters a control's name in the name table unless another control holds it.
    void RegisterName(CControlUI* pControl);
    CControlUI* GetRoot() const;
    CControlUI* FindControl(POINT pt) const;
    CControlUI* FindControl(LPCTSTR pstrName) const;
    CControlUI* FindSubControlByPoint(CControlUI* pParent, POINT pt) const;
    CControlUI* FindSubControlByName(CControlUI* pParent, LPCTSTR pstrName) const;
    CControlUI* FindSubControlByClass(CControlUI* pParent, LPCTSTR pstrClass, int iIndex = 0);
    void AddOptionGroup(LPCTSTR pStrGroupName, CControlUI* pControl);
    std::vector<CControlUI*>* GetOptionGroup(LPCTSTR pStrGroupName);
    void RemoveOptionGroup(LPCTSTR pStrGroupName, CControlUI* pControl);

    // Notifications.
    bool AddNotifier(INotifyUI* pControl);
    bool RemoveNotifier(INotifyUI* pControl);
    void SendNotify(TNotifyUI& Msg, bool bAsync = false);
    void SendNotify(CControlUI* pControl, LPCTSTR pstrMessage, WPARAM wParam = 0, LPARAM lParam = 0,
                    bool bAsync = false);
    // Sees every notification of every window before it is delivered (the test driver's record).
    static void SetNotifyObserver(std::function<void(const TNotifyUI&)> observer);
    bool AddPreMessageFilter(IMessageFilterUI* pFilter);
    bool RemovePreMessageFilter(IMessageFilterUI* pFilter);
    bool AddMessageFilter(IMessageFilterUI* pFilter);
    bool RemoveMessageFilter(IMessageFilterUI* pFilter);

    // Focus and capture.
    CControlUI* GetFocus() const;
    void SetFocus(CControlUI* pControl, bool bFocusWnd = true);
    void SetFocusNeeded(CControlUI* pControl);
    void SetCapture();
    void ReleaseCapture();
    bool IsCaptured();

    // Timers of controls; the event's wParam carries the control's own timer id.
    bool SetTimer(CControlUI* pControl, UINT nTimerID, UINT uElapse);
    bool KillTimer(CControlUI* pControl, UINT nTimerID);
    void KillTimer(CControlUI* pControl);
    void RemoveAllTimers();

    // Images.
    const TImageInfo* GetImage(LPCTSTR bitmap);
    // The image of that name, loaded from the skin resources when it is not in the table yet.
    const TImageInfo* GetImageEx(LPCTSTR bitmap, LPCTSTR type = nullptr, DWORD mask = 0);
    // Adds a bitmap under a name; the table owns it. Replaces nothing: remove the old one first.
    const TImageInfo* AddImage(LPCTSTR bitmap, HBITMAP hBitmap, int iWidth, int iHeight, bool bAlpha,
                               bool bShared = false);
    bool RemoveImage(LPCTSTR bitmap, bool bShared = false);
    void RemoveAllImages();
    int GetImageCount() const;

    // Fonts and default colours.
    HFONT AddFont(int id, LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic,
                  bool bShared = false);
    HFONT GetFont(int id);
    TFontInfo* GetFontInfo(int id);
    TFontInfo* GetDefaultFontInfo();
    void SetDefaultFont(LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic,
                        bool bShared = false);
    DWORD GetDefaultDisabledColor() const;
    void SetDefaultDisabledColor(DWORD dwColor);
    DWORD GetDefaultFontColor() const;
    void SetDefaultFontColor(DWORD dwColor);
    DWORD GetDefaultSelectedBkColor() const;

    // Default attribute lists per control class and named styles of the layout.
    void AddDefaultAttributeList(LPCTSTR pStrControlName, LPCTSTR pStrControlAttrList, bool bShared = false);
    LPCTSTR GetDefaultAttributeList(LPCTSTR pStrControlName) const;
    void AddStyle(LPCTSTR pName, LPCTSTR pStyle, bool bShared = false);
    LPCTSTR GetStyle(LPCTSTR pName) const;
    // Named texts of the skin (the resource texts some controls take their texts from).
    static void AddResourceText(LPCTSTR id, LPCTSTR text);
    static LPCTSTR GetResourceText(LPCTSTR id);

    // Window attributes of the layout.
    SIZE GetInitSize();
    void SetInitSize(int cx, int cy);
    SIZE GetMinInfo() const;
    void SetMinInfo(int cx, int cy);
    SIZE GetMaxInfo() const;
    void SetMaxInfo(int cx, int cy);
    RECT& GetCaptionRect();
    void SetCaptionRect(RECT& rcCaption);
    RECT& GetSizeBox();
    void SetSizeBox(RECT& rcSizeBox);
    SIZE GetRoundCorner() const;
    void SetRoundCorner(int cx, int cy);
    // The layout's "bktrans": a pass clears to transparent instead of the window colour, so
    // what the controls leave shows through where the window is composed over another.
    bool GetBackgroundTransparent() const;
    void SetBackgroundTransparent(bool transparent);
    SIZE GetClientSize() const;

    // DPI: sizes of the layout are given for 96 DPI and scaled by dpi / 96.
    UINT GetDPI() const;
    // Also scales the window's size by the change of DPI (not while it is maximised).
    void SetDPI(int iDPI);
    int GetScale() const;  // percent
    int ScaleValue(int value) const;
    static UINT GetMainMonitorDPI();

    // Layout and painting.
    void NeedUpdate();
    void Invalidate();
    void Invalidate(RECT& rcItem);
    bool IsUpdateNeeded() const;
    // Lays the tree out now when it needs it (painting does the same).
    void UpdateLayout();
    // What the last paint pass drew.
    const CPaintLog& GetPaintLog() const;
    // The window's pixels as last painted; null before the first pass.
    const CRasterCanvas* GetRaster() const;

    bool MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);
    bool PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);
    static bool TranslateMessage(const LPMSG pMsg);
    static void MessageLoop();
    // Runs at the start of every MessageLoop (the session player); null for none. UI thread only.
    static void SetMessageLoopHook(std::function<void()> hook);

private:
    struct TimerInfo {
        CControlUI* pSender = nullptr;
        UINT nLocalID = 0;
        UINT_PTR uWinTimer = 0;
        bool bKilled = false;
    };
    static CControlUI* CALLBACK FindControlFromName(CControlUI* pThis, LPVOID pData);
    static CControlUI* CALLBACK FindControlFromPoint(CControlUI* pThis, LPVOID pData);
    static CControlUI* CALLBACK FindControlFromNameHash(CControlUI* pThis, LPVOID pData);
    static CControlUI* CALLBACK FindControlFromUpdate(CControlUI* pThis, LPVOID pData);
    void DispatchMouse(int type, POINT pt, WPARAM wParam, LPARAM lParam, CControlUI* target);
    void Paint();

    HWND m_hWndPaint = nullptr;
    CDuiString m_sName;
    CControlUI* m_pRoot = nullptr;  // owned: deleted with the manager
    CControlUI* m_pFocus = nullptr;
    CControlUI* m_pEventHover = nullptr;
    CControlUI* m_pEventClick = nullptr;
    bool m_bMouseCapture = false;
    bool m_bUpdateNeeded = true;
    bool m_bFirstLayout = true;
    bool m_bInPaint = false;
    std::map<CDuiString, CControlUI*> m_mNameHash;
    std::map<CDuiString, std::vector<CControlUI*>> m_mOptionGroup;
    std::vector<INotifyUI*> m_aNotifiers;
    std::vector<IMessageFilterUI*> m_aPreMessageFilters;
    std::vector<IMessageFilterUI*> m_aMessageFilters;
    std::vector<TimerInfo> m_aTimers;
    UINT_PTR m_uTimerID = 0x1000;
    CImageTable m_images;
    CFontTable m_fonts;
    CSkinDefaults m_defaults;
    SIZE m_szInitWindowSize;
    SIZE m_szMinWindow;
    SIZE m_szMaxWindow;
    SIZE m_szRoundCorner;
    bool m_bBackgroundTransparent = false;
    RECT m_rcCaption;
    RECT m_rcSizeBox;
    UINT m_uDPI = 96;
    CPaintLog m_PaintLog;
    std::unique_ptr<CRasterCanvas> m_pRaster;
};
