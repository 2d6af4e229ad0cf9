// The upload list "Upload.csv": what a write gives back on reading, the header's bytes, prepared
// lists, and the rows that cannot be read or written, in both encodings a list may have.
#include "ui/project/UploadListFile.h"

#include "foundation/text/TextConvert.h"
#include "platform/win32/CodePage.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string Gbk(const std::wstring& text) {
    const int size =
        WideCharToMultiByte(CP_GBK, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_GBK, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

CProjectData ProjectRow(const std::string& id, const std::wstring& name, const std::wstring& brand,
                        const std::wstring& flag, const std::wstring& kind) {
    CProjectData row;
    row.urlid = id;
    row.fileName = name;
    row.typeName = L"轿车";
    row.brand = brand;
    row.year = L"2015";
    row.carSys = L"3系";
    row.carType = L"ModelX";
    row.startYear = L"2015";
    row.endYear = L"2020";
    row.credate = "2024-05-06 07:08:09";
    row.useStatus = flag;
    row.remark = kind;
    return row;
}

// Sets the ANSI code page for a test and restores it.
class CodePageScope {
public:
    explicit CodePageScope(UINT page) : saved(GetACP()) { EXPECT_TRUE(ardenix::SetAnsiCodePage(page)); }
    ~CodePageScope() { ardenix::SetAnsiCodePage(saved); }

private:
    UINT saved;
};

class UploadListFileTest : public testing::Test {
protected:
    std::string List() const { return (folder.path() / "Upload.csv").string(); }
    void Write(const std::string& bytes) const { std::ofstream(List(), std::ios::binary) << bytes; }
    std::string Bytes() const {
        std::ifstream in(List(), std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(Bytes());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(0, line.size() - (!line.empty() && line.back() == '\r' ? 1 : 0)));
        return lines;
    }

    TestFolder folder;
};

TEST_F(UploadListFileTest, AWrittenListReadsBackWithTheSameRowsFlagsAndKinds) {
    UploadRows rows;
    rows[L"ABC123"] = ProjectRow("bbf2dead374654cbb32a917afd236656", L"ABC123", L"宝马", L"1", L"3");
    rows[L"B2"] = ProjectRow("id2", L"B2", L"奥迪", L"0", L"0");
    rows[L"C3"] = ProjectRow("id3", L"C3", L"丰田", L"1", L"2");
    ASSERT_TRUE(WriteResultCsv(List(), rows));

    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[0], Gbk(kUploadListHeader));  // the header's words in code page 936
    EXPECT_EQ(Bytes().substr(Bytes().size() - 2), "\r\n");
    EXPECT_EQ(lines[1], UnicodeToUtf8(L"bbf2dead374654cbb32a917afd236656,ABC123,轿车,宝马,2015,3系,ModelX,2015,2020,"
                                      L"2024-05-06 07:08:09,1,3"));

    UploadRows read;
    UploadListText text;
    ASSERT_TRUE(ReadUploadCsv(List(), read, &text));
    EXPECT_FALSE(text.utf8);  // a code-page-936 header: the rows are in the ANSI code page
    ASSERT_EQ(read.size(), rows.size());
    for (const auto& [name, row] : rows) {
        const CProjectData& back = read[name];
        EXPECT_EQ(back.urlid, row.urlid);
        EXPECT_EQ(back.fileName, row.fileName);
        EXPECT_EQ(back.brand, row.brand);
        EXPECT_EQ(back.carSys, row.carSys);
        EXPECT_EQ(back.endYear, row.endYear);
        EXPECT_EQ(back.credate, row.credate);
        EXPECT_EQ(back.useStatus, row.useStatus);
        EXPECT_EQ(back.remark, row.remark);
    }
}

TEST_F(UploadListFileTest, APreparedListReadsEmptyFlagsAndWritesThemAsZero) {
    // Ten fields, a row of id and name only, a duplicate name, and rows without id or name.
    Write(UnicodeToUtf8(L"编号,文件名,类型,品牌,年份,车系,车型,开始年限,结束年限,上次更新时间\n"
                        L"p1,A,轿车,宝马,2019,X5,XDRIVE30I,2019,2022,2024-01-01 00:00:00\n"
                        L"p2,B,,,,,,,,\n"
                        L"p3,A,SUV,奥迪,2020,A6L,45,2020,2023,2024-01-02 00:00:00\n"
                        L",C,x,x,x,x,x,x,x,x\n"
                        L"p4,,x,x,x,x,x,x,x,x\n"));
    UploadRows rows;
    UploadListText text;
    ASSERT_TRUE(ReadUploadCsv(List(), rows, &text));
    EXPECT_TRUE(text.utf8);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[L"A"].urlid, "p1");  // of two rows with one file name the first stays
    EXPECT_EQ(rows[L"A"].brand, L"宝马");
    EXPECT_EQ(rows[L"A"].useStatus, L"");
    EXPECT_EQ(rows[L"A"].remark, L"");
    EXPECT_EQ(rows[L"B"].typeName, L"");

    ASSERT_TRUE(WriteResultCsv(List(), rows, &text));
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0], UnicodeToUtf8(kUploadListHeader));  // a UTF-8 list stays UTF-8
    EXPECT_EQ(lines[1], UnicodeToUtf8(L"p1,A,轿车,宝马,2019,X5,XDRIVE30I,2019,2022,2024-01-01 00:00:00,0,0"));
    EXPECT_EQ(lines[2], "p2,B,,,,,,,,,0,0");
    EXPECT_TRUE(text.problems.empty());
}

TEST_F(UploadListFileTest, AListWithAShortHeaderOrNoFileReadsNothing) {
    UploadRows rows;
    EXPECT_FALSE(ReadUploadCsv(List(), rows));
    Write("a,b,c,d,e,f,g,h,i\np1,A,,,,,,,,,1,3\n");
    EXPECT_FALSE(ReadUploadCsv(List(), rows));
    EXPECT_TRUE(rows.empty());
}

TEST_F(UploadListFileTest, BothEncodingsKeepTheirTextUnderCodePage936) {
    const CodePageScope page(936);
    struct Case {
        const char* name;
        std::string list;
        bool utf8;
    };
    const std::wstring header = kUploadListHeader;
    const std::wstring row = L"q1,前挡,轿车,宝马,2019,X5,XDRIVE30I,2019,2022,2024-01-01 00:00:00,1,3";
    const Case cases[] = {
        {"code page 936", Gbk(header) + "\r\n" + Gbk(row) + "\r\n", false},
        {"UTF-8", UnicodeToUtf8(header) + "\r\n" + UnicodeToUtf8(row) + "\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.list);
        UploadRows rows;
        UploadListText text;
        ASSERT_TRUE(ReadUploadCsv(List(), rows, &text));
        EXPECT_EQ(text.utf8, c.utf8);
        EXPECT_EQ(rows[L"前挡"].brand, L"宝马");
        ASSERT_TRUE(WriteResultCsv(List(), rows, &text));
        EXPECT_EQ(Bytes(), c.list);
    }
}

TEST_F(UploadListFileTest, RowsThatWouldShiftTheColumnsAreReportedAndNotWrittenShifted) {
    // A quoted field with a comma reads as one field but cannot be written back unquoted; an
    // unquoted comma makes thirteen fields.
    const std::string thirteen = "t1,T,SUV,a,b,2019,X5,30I,2019,2022,2024-01-01 00:00:00,1,3";
    Write(UnicodeToUtf8(kUploadListHeader) + "\n" + "q1,Q,\"SUV,4x4\",宝马,2019,X5,30I,2019,2022,,1,3\n" + thirteen +
          "\n" + "ok,OK,SUV,宝马,2019,X5,30I,2019,2022,,1,3\n");
    UploadRows rows;
    UploadListText text;
    ASSERT_TRUE(ReadUploadCsv(List(), rows, &text));
    EXPECT_EQ(rows.count(L"T"), 0U);
    ASSERT_EQ(rows.count(L"Q"), 1U);
    EXPECT_EQ(rows[L"Q"].typeName, L"SUV,4x4");
    ASSERT_EQ(text.problems.size(), 1U);
    EXPECT_NE(text.problems[0].find(L"T"), std::wstring::npos);

    rows[L"N"] = ProjectRow("n1", L"N", L"line\nbreak", L"1", L"3");
    ASSERT_TRUE(WriteResultCsv(List(), rows, &text));
    EXPECT_EQ(text.problems.size(), 3U);  // Q and N not written
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[1].substr(0, 3), "ok,");
    EXPECT_EQ(lines[2], thirteen);  // kept as it stood, for the user to mend
}

}  // namespace
