// A skin archive held in memory: its index "res.xml", the main layout that the index names
// (with its includes) opened in a window, and the index's images, read as the program reads
// its skin.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UIResourceManager.h"
#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/TestWindow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<BYTE> zip(data, data + size);
    CPaintManagerUI::SetResourceZip(zip.data(), static_cast<unsigned>(zip.size()));
    CResourceManager* index = CResourceManager::GetInstance();
    if (index->LoadResource(L"res.xml")) {
        CUITestDriver driver;
        TestWindow window(L"XML_MAIN");
        if (HWND hwnd = driver.Open(&window, nullptr, 0x10CF0000, 0, 400, 300)) {
            for (LPCTSTR name : {L"logo", L"background", L"icon"})
                driver.Manager()->GetImageEx(name);
            ::DestroyWindow(hwnd);
            driver.PumpUntilIdle(10000);
        }
    }
    index->Release();
    CPaintManagerUI::Term();
    return 0;
}
