// The batch-import list as the import scan reads it: the bytes as the list file, its rows
// turned into the drawings marked for upload against a few project files of the folder.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "service/tasks/ImportList.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path path = fuzz::ScratchFolder() / "import.csv";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::vector<std::string> projectFiles = {"/import/a.quorla", "/import/sub/\xD6\xD0.quorla",
                                                   "/import/\xE4\xB8\xAD.quorla", "/import/.quorla"};
    std::map<std::string, CProjectData> uploads;
    if (const std::optional<ImportRows> rows = ReadImportList(path.string()))
        ReadImportUploads(*rows, projectFiles, uploads);
    return 0;
}
