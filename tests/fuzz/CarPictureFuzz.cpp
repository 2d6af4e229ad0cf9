// A picture file chosen for the car picture viewer, read as the viewer reads it
// (DataCarPicture::LoadPictureAsPng): any bytes give a PNG or a clear failure that leaves the
// picture as it was, and nothing is written beside the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/fuzz/FuzzInput.h"
#include "ui/datacenter/DataCarPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path folder = fuzz::ScratchFolder() / "car-picture";
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "picture.jpg";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const std::string before = "earlier picture";
    std::string picture = before;
    if (DataCarPicture::LoadPictureAsPng(path.string(), picture)) {
        if (picture.rfind("\x89PNG\r\n\x1a\n", 0) != 0)
            std::abort();  // loaded, but not as PNG
    } else if (picture != before) {
        std::abort();  // a failure changed the picture
    }
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++files;
    }
    if (files != 1)
        std::abort();  // something was written beside the file
    return 0;
}
