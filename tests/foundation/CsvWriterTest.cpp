#include "foundation/formats/CsvWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "foundation/formats/CsvReader.h"
#include "tests/support/TestFolder.h"

namespace {

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

TEST(CsvWriter, LinesEndInCarriageReturnLineFeed) {
    TestFolder folder;
    const auto path = folder.path() / "result.csv";
    CsvWriter writer;
    ASSERT_TRUE(writer.Open(path.string()));
    writer.WriteLine("name,state");
    writer.WriteLine(std::string("ok\0ignored", 10));
    EXPECT_EQ(Read(path), "name,state\r\nok\r\n");  // flushed at once
    writer.Close();
}

TEST(CsvWriter, FieldsThatNeedItAreQuotedAndReadBack) {
    TestFolder folder;
    const auto path = folder.path() / "rows.csv";
    const std::vector<std::string> fields = {"plain", "a,b", "say \"hi\"", "two\nlines", ""};
    {
        CsvWriter writer;
        ASSERT_TRUE(writer.Open(path.string()));
        writer.WriteRow(fields);
        writer.WriteRow({"x"});
    }
    EXPECT_EQ(Read(path), "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\r\nx\r\n");
    std::ifstream in(path);
    CsvIterator row(in);
    ASSERT_NE(row, CsvIterator());
    ASSERT_EQ(row->Size(), fields.size());
    for (size_t k = 0; k < fields.size(); ++k)
        EXPECT_EQ((*row)[k], fields[k]);
    ++row;
    ASSERT_NE(row, CsvIterator());
    EXPECT_EQ((*row)[0], "x");
    ++row;
    EXPECT_EQ(row, CsvIterator());
}

TEST(CsvWriter, OpenInAMissingFolderFailsAndWritesNothing) {
    TestFolder folder;
    CsvWriter writer;
    EXPECT_FALSE(writer.Open((folder.path() / "missing" / "x.csv").string()));
    writer.WriteLine("lost");
    writer.WriteRow({"lost"});
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
}
