#include "app/splash/CSplashWnd.h"

#include <utility>

CSplashWnd::CSplashWnd(std::wstring text) : splashText(std::move(text)) {}

void CSplashWnd::SetSplashText(const std::wstring& text) {
    splashText = text;
    if (CControlUI* label = m_pm.FindControl(L"SplashLabel")) {
        label->SetText(splashText.c_str());
    }
}

void CSplashWnd::InitWindow() {
    SetSplashText(splashText);
}

CDuiString CSplashWnd::GetSkinFile() {
    return LR"(<Window size="900,600"><VerticalLayout bkcolor="#FFFFFFFF">)"
           LR"(<Label name="SplashLabel" align="center" textcolor="#FF333333"/>)"
           LR"(</VerticalLayout></Window>)";
}

LPCTSTR CSplashWnd::GetWindowClassName() const {
    return L"SplashWnd";
}
