// The screen's logical DPI and size. Headless: the values are settings, 96 DPI and 1920 x 1080
// unless a test or the environment (ARDENIX_SCREEN_DPI) changes them.
#pragma once

#include "platform/win32/WinDef.h"

#define HORZRES 8
#define VERTRES 10
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// Answers LOGPIXELSX, LOGPIXELSY, HORZRES and VERTRES for any device context (the screen);
// 0 for other indexes.
int GetDeviceCaps(HDC dc, int index);

// Declares the process DPI-aware; the values above do not depend on it here.
BOOL SetProcessDPIAware();

namespace ardenix {
struct ScreenDpi {
    UINT horizontal = 96;
    UINT vertical = 96;
};
ScreenDpi GetScreenDpi();
void SetScreenDpi(UINT horizontal, UINT vertical);
void SetScreenSize(int width, int height);
}  // namespace ardenix
