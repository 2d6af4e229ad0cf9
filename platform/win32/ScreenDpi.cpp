/*
 * Answers device queries from four process-wide atomics. The DPI pair starts from the environment,
 * the size from constants, and the setters replace them for later calls. Each value is stored on
 * its own, so a reader may briefly see a new horizontal value beside an old vertical one.
 */
#include "platform/win32/ScreenDpi.h"

#include <atomic>
#include <cstdlib>

namespace {

UINT StartDpi() {
    if (const char* text = std::getenv("ARDENIX_SCREEN_DPI")) {
        const unsigned long value = std::strtoul(text, nullptr, 10);
        // Text without leading digits parses as 0 and falls back to 96, as does 10000; "144" gives
        // 144.
        if (value > 0 && value < 10000)
            return static_cast<UINT>(value);
    }
    return 96;
}

// Atomics: set by tests on one thread, read by windows on another.
std::atomic<UINT> horizontalDpi{StartDpi()};
// Must stay below horizontalDpi, since initialisers in one file run in order.
std::atomic<UINT> verticalDpi{horizontalDpi.load()};
std::atomic<int> screenWidth{1920};
std::atomic<int> screenHeight{1080};

}  // namespace

int GetDeviceCaps(HDC, int index) {
    switch (index) {
    case LOGPIXELSX:
        return static_cast<int>(horizontalDpi.load());
    case LOGPIXELSY:
        return static_cast<int>(verticalDpi.load());
    case HORZRES:
        return screenWidth.load();
    case VERTRES:
        return screenHeight.load();
    default:
        return 0;
    }
}

BOOL SetProcessDPIAware() {
    return TRUE;
}

namespace ardenix {
ScreenDpi GetScreenDpi() {
    return {horizontalDpi.load(), verticalDpi.load()};
}

void SetScreenDpi(UINT horizontal, UINT vertical) {
    horizontalDpi.store(horizontal);
    verticalDpi.store(vertical);
}

void SetScreenSize(int width, int height) {
    screenWidth.store(width);
    screenHeight.store(height);
}
}  // namespace ardenix
