// A settings file written from the fuzz bytes, loaded into the settings record, saved, and
// loaded again; the film size is parsed from whatever the file held.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "foundation/settings/AppSettings.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = (fuzz::ScratchFolder() / "ArdenixDudOD.exe.Ini").string();
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    AppSettings settings;
    settings.LoadFile(path);
    float width = 0;
    float length = 0;
    settings.GetFilmSize(width, length);
    settings.SaveFile(path);
    AppSettings again;
    again.LoadFile(path);
    return 0;
}
