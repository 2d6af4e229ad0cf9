// Project-record lists, text lists and thumbnail sets, as files and strings hold them.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "files/CProjectDataMess.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CProjectDataMess mess;
    std::vector<CProjectData> records;
    if (mess.OpenProjectDataByString(bytes, records)) {
        std::string written;
        mess.SaveProjectData2String(records, written);
    }
    std::string name;
    std::map<std::string, CProjectData> byUrl;
    mess.OpenProjectDataByString(bytes, name, byUrl);
    std::string first, second;
    std::map<std::string, std::string> entries;
    CProjectDataMess::OpenThumDataByString(bytes, first, second, entries);

    const std::string path = (fuzz::ScratchFolder() / "list.dat").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    std::vector<std::string> texts;
    CProjectDataMess::OpenTextDataFile(path, texts);
    std::string thumb;
    CProjectDataMess::OpenOneThumDataFile(path, thumb);
    CProjectDataMess::OpenThumDataFile(path, first, second, entries);
    return 0;
}
