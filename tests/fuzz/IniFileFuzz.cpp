// A settings file written from the fuzz bytes, loaded, every key it holds read and changed,
// and saved.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "foundation/formats/CIniFile.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = (fuzz::ScratchFolder() / "settings.ini").string();
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CIniFile ini;
    ini.Load(path.c_str());
    // Section and key names as the file writes them; the copy, since the changes below edit the lines.
    std::string section;
    const CIniFile::LineList lines = ini.Lines();
    for (const IniLine& line : lines) {
        if (line.kind == CIniFile::kSectionLine) {
            size_t open = line.text.find('['), close = line.text.find(']');
            section = open != std::string::npos && close != std::string::npos && close > open
                          ? line.text.substr(open + 1, close - open - 1)
                          : line.text;
        } else if (line.kind == CIniFile::kKeyLine) {
            const std::string key = line.text.substr(0, line.text.find('='));
            ini.GetString(section.c_str(), key.c_str(), "");
            ini.GetInt(section.c_str(), key.c_str(), 0);
            ini.GetDouble(section.c_str(), key.c_str(), 0.0);
            ini.SetString(section.c_str(), key.c_str(), "changed");
            ini.SetInt(section.c_str(), (key + "2").c_str(), 7);
            ini.DeleteKey(section.c_str(), key.c_str());
        }
    }
    ini.SetDouble("Fuzz", "Value", 1.5);
    ini.Save(path.c_str());
    CIniFile again;
    again.Load(path.c_str());
    return 0;
}
