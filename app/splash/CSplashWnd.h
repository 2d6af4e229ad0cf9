// The wait splash: a toolkit window that shows one text in its label "SplashLabel" while a
// task runs; it closes on WM_CLOSE. UI thread only.
#pragma once

#include "platform/ui/UIWindowImplBase.h"

#include <string>

class CSplashWnd : public WindowImplBase {
public:
    explicit CSplashWnd(std::wstring text);

    // Keeps the text and shows it in "SplashLabel" when the window has that label.
    void SetSplashText(const std::wstring& text);
    void InitWindow() override;

protected:
    CDuiString GetSkinFile() override;
    LPCTSTR GetWindowClassName() const override;

private:
    std::wstring splashText;
};
