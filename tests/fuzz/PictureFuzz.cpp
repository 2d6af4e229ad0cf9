// Picture bytes decoded as the picture control registers pictures from the service, and as a
// skin image loaded from the skin folder.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "foundation/controls/CPictureUI.h"
#include "platform/ui/UIPaintManager.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    CPaintManagerUI manager;
    CPictureUI::AddImageFromMemory(&manager, L"picture", bytes);
    // A second picture under the same name replaces the first.
    CPictureUI::AddImageFromMemory(&manager, L"picture", bytes);

    const std::filesystem::path& folder = fuzz::ScratchFolder();
    {
        std::ofstream file(folder / "skin-image", std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    CPaintManagerUI::SetResourceType(UILIB_FILE);
    CPaintManagerUI::SetResourcePath(folder.wstring().c_str());
    manager.GetImageEx(L"skin-image");
    manager.RemoveAllImages();
    return 0;
}
