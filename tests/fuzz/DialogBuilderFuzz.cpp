// An XML layout (UTF-8) built by the dialog builder into a window of the program's kind with its
// custom controls, laid out, painted and clicked once.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/text/TextConvert.h"
#include "platform/ui/UITestDriver.h"
#include "tests/foundation/ControlsWindow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::wstring layout = Utf8ToUnicode(std::string(reinterpret_cast<const char*>(data), size));
    // Anything else would be taken as the name of a skin file.
    if (layout.empty() || layout[0] != L'<')
        return 0;
    CUITestDriver driver;
    ControlsWindow window(layout);
    HWND hwnd = driver.Open(&window, nullptr, 0x10CF0000, 0, 400, 300);
    if (hwnd == nullptr)
        return 0;
    driver.ClickAt(POINT{200, 150});
    driver.PumpUntilIdle(10000);
    ::DestroyWindow(hwnd);
    driver.PumpUntilIdle(10000);
    return 0;
}
