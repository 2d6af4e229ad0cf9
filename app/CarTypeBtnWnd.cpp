#include "app/CarTypeBtnWnd.h"

#include "app/DrawViews.h"
#include "foundation/language/LanguagePack.h"
#include "platform/ui/UIButton.h"
#include "platform/win32/MessageBox.h"
#include "service/tasks/TaskMessage.h"

#include <memory>
#include <new>
#include <vector>

namespace {

constexpr DWORD kPopupClipChildren = WS_POPUP | WS_CLIPCHILDREN;
constexpr WPARAM kClearedWParam = 442;
constexpr LPARAM kClearedLParam = 443;
// The key under which the loaded pieces go into the design view.
constexpr const char* kLoadedPiecesKey = "111";

CButtonUI* FindButton(CPaintManagerUI& pm, LPCTSTR name, LPCTSTR tipKey) {
    auto* button = dynamic_cast<CButtonUI*>(pm.FindControl(name));
    if (button != nullptr) {
        button->SetText(L"");
        button->SetToolTip(GetLanguageText(tipKey).c_str());
    }
    return button;
}

}  // namespace

CarTypeBtnWnd::CarTypeBtnWnd() = default;

CarTypeBtnWnd::~CarTypeBtnWnd() = default;

CarTypeBtnWnd* CarTypeBtnWnd::CreateAndShow(HWND parent, bool show) {
    std::unique_ptr<CarTypeBtnWnd> bar(new (std::nothrow) CarTypeBtnWnd());
    if (!bar)
        return nullptr;
    if (bar->Create(parent, L"CarTypeBtnWnd", kPopupClipChildren, WS_EX_TOOLWINDOW) == nullptr)
        return nullptr;
    // From here the window owns the object: its final message deletes it.
    CarTypeBtnWnd* window = bar.release();
    window->CenterWindow();
    window->ApplyScreenDpi();
    window->AttachToOwner(parent, 0, 0);
    window->ShowWindow(show, true);
    return window;
}

LPCTSTR CarTypeBtnWnd::GetWindowClassName() const {
    return L"CarTypeBtnWnd";
}

CDuiString CarTypeBtnWnd::GetSkinFile() {
    return L"CarTypeBtnWnd.xml";
}

LRESULT CarTypeBtnWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return CToolWndBase::HandleMessage(uMsg, wParam, lParam);
}

LRESULT CarTypeBtnWnd::OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    return CToolWndBase::OnCreate(uMsg, wParam, lParam, bHandled);
}

void CarTypeBtnWnd::OnFinalMessage(HWND hWnd) {
    CToolWndBase::OnFinalMessage(hWnd);
    delete this;
}

void CarTypeBtnWnd::InitWindow() {
    fullScreenButton = FindButton(m_pm, L"CarTypeFullScreenBtn", L"CSM_FULL");
    clearButton = FindButton(m_pm, L"CarTypeClearBtn", L"CSM_CLEAR");
    loadButton = FindButton(m_pm, L"CarTypeLoadBtn", L"CSM_LOAD");
}

void CarTypeBtnWnd::Notify(TNotifyUI& msg) {
    if (msg.sType != DUI_MSGTYPE_CLICK || msg.pSender == nullptr)
        return;
    if (msg.pSender == fullScreenButton)
        OnFullScreen();
    else if (msg.pSender == clearButton)
        OnClear();
    else if (msg.pSender == loadButton)
        OnLoad();
}

void CarTypeBtnWnd::OnFullScreen() {
    CGLDrawView& pattern = GetPatternView();
    pattern.InitGLButtion();
    pattern.UpdateViewRect(false);
}

void CarTypeBtnWnd::OnClear() {
    CGLDrawView& pattern = GetPatternView();
    pattern.InitGLButtion();
    pattern.ClearScreen();
    ::PostMessageW(GetParent(m_hWnd), kTaskMessage, kClearedWParam, kClearedLParam);
}

void CarTypeBtnWnd::OnLoad() {
    CGLDrawView& pattern = GetPatternView();
    pattern.InitGLButtion();
    if (!pattern.IsGroupSelected()) {
        ::MessageBoxW(m_hWnd, GetLanguageText(L"MainWndCheckLoading").c_str(),
                      GetLanguageText(L"MainWndDesignPromptTips").c_str(), MB_OK);
        return;
    }
    std::vector<BlockLoopWire> loops;
    pattern.GetAllSelectdGLCurve(loops, false);
    BlockLoopWireMap pieces;
    pieces[kLoadedPiecesKey] = std::move(loops);
    GetDesignView().AddDemain2Model(pieces);
    pattern.CancelSelectedGroup(true);
}
