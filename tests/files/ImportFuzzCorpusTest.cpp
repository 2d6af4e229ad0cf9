// Runs the fuzz targets' functions over their checked-in corpora.
#include "tests/files/ImportTestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

// Reads each file of a corpus folder whole into memory, passes its bytes to the matching fuzz
// function and expects 0 back. The functions are declared here by hand, so these signatures must
// stay in step with their definitions.
int DxfImportFuzzOne(const uint8_t* data, size_t size);
int PltImportFuzzOne(const uint8_t* data, size_t size);

namespace {

size_t RunCorpus(const char* name, int (*run)(const uint8_t*, size_t))
{
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TestDataDir() / ".." / "fuzz" / "corpus" / name))
    {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0) << entry.path();
        ++files;
    }
    return files;
}

}  // namespace

TEST(ImportFuzzCorpus, DxfImport)
{
    // RunCorpus returns the number of files run, so an empty corpus folder fails instead of
    // passing unnoticed.
    EXPECT_GT(RunCorpus("DxfImport", DxfImportFuzzOne), 0u);
}

TEST(ImportFuzzCorpus, PltImport)
{
    EXPECT_GT(RunCorpus("PltImport", PltImportFuzzOne), 0u);
}
