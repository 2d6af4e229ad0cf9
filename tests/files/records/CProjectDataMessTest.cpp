/*
 * Checks how lists of CProjectData records are turned into bytes and files and read back, together
 * with the small text, thumbnail and word files of the same class. Record builds a filled record
 * whose file name and urlid the caller picks, so records in one list can be told apart. The tests
 * mostly write through one call and read through its counterpart, and one of them pins the exact
 * byte layout. Failing calls are checked for their result and in several cases for what they leave
 * in the output argument.
 */
#include "files/records/CProjectDataMess.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Binary mode keeps the line ends as they are on disk, which the check for a carriage return
// depends on. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Fields that a list entry leaves out, such as credate, isuse and shareNum, also get values other
// than their defaults, so the round trip can show that they are dropped.
CProjectData Record(const std::wstring& name, const std::string& urlid) {
    CProjectData r;
    r.id = 7;
    r.fileName = name;
    r.typeName = L"\u8f66\u578b";  // wide texts travel as UTF-8
    r.brand = L"Brand";
    r.year = L"2024";
    r.carSys = L"sys";
    r.carType = L"type";
    r.carTypeChild = L"child";
    r.remark = L"remark \U0001F600";
    r.useStatus = L"on";
    r.area = 1.25;
    r.credate = "2024-01-01";
    r.thumbnail = "thumb";
    r.extraText = "extra";
    r.url = "http://127.0.0.1/x.quorla";
    r.urlid = urlid;
    r.pdrawid = "42";
    r.isuse = 1;
    r.shareNum = "5";
    r.favouriteCnt = 3;
    return r;
}

TEST(CProjectDataTest, EmptyOnlyWithoutTypeNameAndBrand) {
    CProjectData r;
    r.fileName = L"only a file name";
    EXPECT_TRUE(r.isEmpty());
    r.typeName = L"x";
    EXPECT_FALSE(r.isEmpty());
    // With the type name cleared again, the brand alone has to make the record count as filled.
    r.typeName.clear();
    r.brand = L"y";
    EXPECT_FALSE(r.isEmpty());
}

// The size is 8 bytes of list name, 8 of record count, 4 of id, seven texts of 8, 8 for the area
// and six texts of 8: 8 + 8 + 4 + 56 + 8 + 48 = 132. An empty text therefore still takes eight
// zero bytes. A change to the stored fields shows up here first, and it also breaks the match with
// lists already saved.
TEST(CProjectDataMessTest, OneDefaultRecordIs132Bytes) {
    CProjectDataMess mess;
    std::string bytes;
    ASSERT_TRUE(mess.SaveProjectData2String({CProjectData()}, bytes));
    ASSERT_EQ(bytes.size(), 132u);
    std::string expected(8, '\0');                     // empty list name
    // The length is passed because the literal contains NUL bytes; without it the string would end
    // after its first byte.
    expected += std::string("\x01\0\0\0\0\0\0\0", 8);  // one record
    expected += std::string("\xff\xff\xff\xff", 4);    // id -1
    expected += std::string(7 * 8 + 8 + 6 * 8, '\0');  // seven texts, 0.0, six texts
    EXPECT_EQ(bytes, expected);
}

TEST(CProjectDataMessTest, ListRoundTripKeepsTheStoredFieldsOnly) {
    TestFolder folder;
    const std::string path = (folder.path() / "list.dat").string();
    {
        // The writer is destroyed before a new object reads, so the records can only come from the
        // file.
        CProjectDataMess mess;
        ASSERT_TRUE(mess.SaveProjectDataFile({Record(L"first", "u1"), Record(L"second", "u2")}, path));
    }
    CProjectDataMess mess;
    std::vector<CProjectData> back;
    ASSERT_TRUE(mess.OpenProjectDataFile(path, back));
    ASSERT_EQ(back.size(), 2u);
    // The second record is found correctly only if the first, with its texts of varying length,
    // was read to its exact end.
    const CProjectData& r = back[1];
    EXPECT_EQ(r.fileName, L"second");
    EXPECT_EQ(r.typeName, L"\u8f66\u578b");
    EXPECT_EQ(r.remark, L"remark \U0001F600");
    EXPECT_EQ(r.id, 7);
    EXPECT_EQ(r.area, 1.25);
    EXPECT_EQ(r.url, "http://127.0.0.1/x.quorla");
    EXPECT_EQ(r.urlid, "u2");
    EXPECT_EQ(r.pdrawid, "42");
    EXPECT_EQ(r.extraText, "extra");
    // Not in the entry: defaults.
    EXPECT_TRUE(r.useStatus.empty());
    EXPECT_TRUE(r.credate.empty());
    EXPECT_EQ(r.isuse, -1);
    EXPECT_TRUE(r.shareNum.empty());
    EXPECT_EQ(r.favouriteCnt, 0);
}

TEST(CProjectDataMessTest, MapFormKeysByUrlidAndKeepsTheFirst) {
    CProjectDataMess writer;
    std::string bytes;
    // One of these three records survives the map form: "b" repeats the key of "a" and is dropped,
    // and "c" has no urlid to serve as a key.
    ASSERT_TRUE(writer.SaveProjectData2String({Record(L"a", "same"), Record(L"b", "same"), Record(L"c", "")}, bytes));
    CProjectDataMess reader;
    std::string name = "before";
    std::map<std::string, CProjectData> records;
    ASSERT_TRUE(reader.OpenProjectDataByString(bytes, name, records));
    EXPECT_EQ(name, "");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.at("same").fileName, L"a");

    std::string none;
    ASSERT_TRUE(writer.SaveProjectData2String({Record(L"x", "")}, none));
    std::map<std::string, CProjectData> empty;
    // Success does not promise any records: a list whose only record has no urlid is read without
    // error and gives an empty map.
    EXPECT_TRUE(reader.OpenProjectDataByString(none, name, empty));
    EXPECT_TRUE(empty.empty());

    std::map<std::string, CProjectData> named{{"k", Record(L"k", "k")}};
    // The string still holds the first list here. Reading back "list name" shows that saving
    // replaces the old bytes instead of appending to them.
    ASSERT_TRUE(writer.SaveProjectData2String("list name", named, bytes));
    std::map<std::string, CProjectData> again;
    ASSERT_TRUE(reader.OpenProjectDataByString(bytes, name, again));
    EXPECT_EQ(name, "list name");
}

TEST(CProjectDataMessTest, RefusesEmptyInputsAndDamagedData) {
    CProjectDataMess mess;
    std::string bytes;
    std::vector<CProjectData> records;
    EXPECT_FALSE(mess.SaveProjectData2String({}, bytes));
    EXPECT_FALSE(mess.SaveProjectDataFile({CProjectData()}, ""));
    EXPECT_FALSE(mess.OpenProjectDataByString("", records));
    EXPECT_FALSE(mess.OpenProjectDataFile("", records));
    EXPECT_FALSE(mess.OpenProjectDataFile("/nonexistent/list.dat", records));
    ASSERT_TRUE(mess.SaveProjectData2String({Record(L"a", "u")}, bytes));
    // Cutting three bytes leaves the only record incomplete, and the whole read is refused.
    EXPECT_FALSE(mess.OpenProjectDataByString(bytes.substr(0, bytes.size() - 3), records));
    // A record count of 2^40 fails before anything is allocated.
    std::string huge(8, '\0');
    const std::uint64_t count = 1ull << 40;
    huge.append(reinterpret_cast<const char*>(&count), 8);
    // The 200 zero bytes have room for one smallest record of 132 - 16 = 116 bytes but not for
    // two, so the count cannot be met.
    EXPECT_FALSE(mess.OpenProjectDataByString(huge + std::string(200, '\0'), records));
    EXPECT_TRUE(records.empty());
    // A vector save into a folder that does not exist answers false.
    EXPECT_FALSE(mess.SaveProjectDataFile({Record(L"a", "u")}, "/nonexistent/folder/list.dat"));
}

TEST(CProjectDataMessTest, TextThumbnailAndWordFiles) {
    TestFolder folder;
    const std::string texts = (folder.path() / "texts.dat").string();
    ASSERT_TRUE(CProjectDataMess::SaveTextDataFile({"one", "two"}, texts));
    std::vector<std::string> back;
    ASSERT_TRUE(CProjectDataMess::OpenTextDataFile(texts, back));
    EXPECT_EQ(back, (std::vector<std::string>{"one", "two"}));
    EXPECT_FALSE(CProjectDataMess::SaveTextDataFile({}, texts));

    const std::string thumb = (folder.path() / "thumb.dat").string();
    // The leading NUL shows that the data is handled by length and not as a C string.
    ASSERT_TRUE(CProjectDataMess::SaveOneThumDataFile(std::string("\0jpeg", 5), thumb));
    std::string data;
    ASSERT_TRUE(CProjectDataMess::OpenOneThumDataFile(thumb, data));
    EXPECT_EQ(data, std::string("\0jpeg", 5));

    std::string out = "kept";
    EXPECT_FALSE(CProjectDataMess::OpenOneThumDataFileByString("", out));
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(CProjectDataMess::SaveOneThumDataFileByString("new", out));
    EXPECT_EQ(out, "new");

    std::string set;
    ASSERT_TRUE(CProjectDataMess::SaveThumData2String("a", "b", {{"k2", "v2"}, {"k1", "v1"}}, set));
    std::string first, second;
    // The old entry must be gone after the read: the map is replaced, not merged.
    std::map<std::string, std::string> entries{{"old", "x"}};
    ASSERT_TRUE(CProjectDataMess::OpenThumDataByString(set, first, second, entries));
    EXPECT_EQ(first, "a");
    EXPECT_EQ(second, "b");
    EXPECT_EQ(entries, (std::map<std::string, std::string>{{"k1", "v1"}, {"k2", "v2"}}));
    // After a failed read the map still holds the two entries of the read before it.
    EXPECT_FALSE(CProjectDataMess::OpenThumDataByString(set.substr(0, 20), first, second, entries));
    EXPECT_EQ(entries.size(), 2u);

    const std::string words = (folder.path() / "words.txt").string();
    // These two calls answer 0 for success and -1 for failure, so their result must not be tested
    // like the bool of the others.
    EXPECT_EQ(CProjectDataMess::write_string_to_file(words, "first second\nline"), 0);
    EXPECT_EQ(ReadAll(words), "first second\r\nline");
    std::string word;
    // Reading stops at the first white space, so only "first" of the two lines comes back.
    EXPECT_EQ(CProjectDataMess::read_string_to_file(words, word), 0);
    EXPECT_EQ(word, "first");
    EXPECT_EQ(CProjectDataMess::write_string_to_file("/nonexistent/folder/w.txt", "x"), -1);
    EXPECT_EQ(CProjectDataMess::read_string_to_file("/nonexistent/w.txt", word), -1);
}

}  // namespace
