// The batch import's upload list as the folder conversion reads and writes it: the bytes as
// "Upload.csv", its rows read, written back in the encoding the read chose (with the lines it
// could not read), and the written list read once more.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "tests/fuzz/FuzzInput.h"
#include "ui/project/UploadListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path path = fuzz::ScratchFolder() / "Upload.csv";
    const std::filesystem::path written = fuzz::ScratchFolder() / "Written.csv";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    UploadRows rows;
    UploadListText text;
    ReadUploadCsv(path.string(), rows, &text);
    WriteResultCsv(written.string(), rows, &text);
    UploadRows again;
    ReadUploadCsv(written.string(), again);
    return 0;
}
