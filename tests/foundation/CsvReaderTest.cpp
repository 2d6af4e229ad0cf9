#include "foundation/formats/CsvReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows ReadAll(std::istream& in) {
    Rows rows;
    for (CsvIterator row(in); row != CsvIterator(); ++row) {
        std::vector<std::string> fields;
        for (size_t k = 0; k < row->Size(); ++k)
            fields.push_back((*row)[k]);
        rows.push_back(fields);
    }
    return rows;
}

Rows ReadAll(const std::string& text) {
    std::istringstream in(text);
    return ReadAll(in);
}

// A stream that cannot seek back, as a pipe.
class ForwardOnlyBuffer : public std::stringbuf {
public:
    explicit ForwardOnlyBuffer(const std::string& text) : std::stringbuf(text, std::ios::in) {}

protected:
    pos_type seekoff(off_type, std::ios::seekdir, std::ios::openmode) override { return pos_type(-1); }
    pos_type seekpos(pos_type, std::ios::openmode) override { return pos_type(-1); }
};

Rows ReadAllForwardOnly(const std::string& text) {
    ForwardOnlyBuffer buffer(text);
    std::istream in(&buffer);
    return ReadAll(in);
}

}  // namespace

TEST(CsvReader, PlainLinesSplitAtEveryComma) {
    EXPECT_EQ(ReadAll("h1,h2\r\nx,y\r\n"), (Rows{{"h1", "h2"}, {"x", "y"}}));
    EXPECT_EQ(ReadAll("a,b"), (Rows{{"a", "b"}}));  // no line end after the last line
    EXPECT_EQ(ReadAll("a,b,\n"), (Rows{{"a", "b", ""}}));
    EXPECT_EQ(ReadAll("a,,b\n"), (Rows{{"a", "", "b"}}));
    EXPECT_EQ(ReadAll("\n"), (Rows{{""}}));
    EXPECT_EQ(ReadAll(" a , b \n"), (Rows{{" a ", " b "}}));
    EXPECT_EQ(ReadAll(""), Rows{});
}

TEST(CsvReader, QuotedFieldsReadBackWhatTheWriterQuoted) {
    EXPECT_EQ(ReadAll("\"a,b\",c\n"), (Rows{{"a,b", "c"}}));
    EXPECT_EQ(ReadAll("x,\"say \"\"hi\"\"\",\"\"\n"), (Rows{{"x", "say \"hi\"", ""}}));
    EXPECT_EQ(ReadAll("\"two\r\nlines\",z\r\nnext\r\n"), (Rows{{"two\nlines", "z"}, {"next"}}));
}

TEST(CsvReader, QuotesThatDoNotFormAQuotedFieldAreOrdinaryCharacters) {
    EXPECT_EQ(ReadAll("a\"b,c\n"), (Rows{{"a\"b", "c"}}));
    EXPECT_EQ(ReadAll("\"a\"b,c\n"), (Rows{{"\"a\"b", "c"}}));
    // Unclosed to the end: the first line reads plainly and the next lines stay rows of their own.
    EXPECT_EQ(ReadAll("\"open,x\nsecond,y\n"), (Rows{{"\"open", "x"}, {"second", "y"}}));
}

TEST(CsvReader, UnclosedQuotesKeepEveryRow) {
    // Unclosed on the last line, with and without its line end.
    EXPECT_EQ(ReadAll("a,b\n\"open,x\n"), (Rows{{"a", "b"}, {"\"open", "x"}}));
    EXPECT_EQ(ReadAll("a,b\n\"open,x"), (Rows{{"a", "b"}, {"\"open", "x"}}));
    EXPECT_EQ(ReadAll("x,\"open\n"), (Rows{{"x", "\"open"}}));
    // Text after the closing quote on a later line.
    EXPECT_EQ(ReadAll("\"a\nb\"c,d\ne\n"), (Rows{{"\"a"}, {"b\"c", "d"}, {"e"}}));
    // A stream that cannot give back the lines read ahead keeps them in the one row.
    EXPECT_EQ(ReadAllForwardOnly("\"open,x\nsecond,y\n"), (Rows{{"\"open", "x\nsecond", "y"}}));
    EXPECT_EQ(ReadAllForwardOnly("\"two\nlines\",z\nnext\n"), (Rows{{"two\nlines", "z"}, {"next"}}));
}

TEST(CsvReader, LongInputsWithUnclosedQuotesReadEveryLineOnce) {
    constexpr int kLines = 40000;
    std::string oneOpenQuote = "\"open,head\n";
    std::string everyLineOpen;
    for (int k = 0; k < kLines; ++k) {
        oneOpenQuote += "row" + std::to_string(k) + ",v\n";
        everyLineOpen += "\"q" + std::to_string(k) + ",v\n";
    }
    const Rows first = ReadAll(oneOpenQuote);
    ASSERT_EQ(first.size(), static_cast<size_t>(kLines) + 1);
    EXPECT_EQ(first[0], (std::vector<std::string>{"\"open", "head"}));
    EXPECT_EQ(first[1], (std::vector<std::string>{"row0", "v"}));
    EXPECT_EQ(first[kLines], (std::vector<std::string>{"row" + std::to_string(kLines - 1), "v"}));
    const Rows every = ReadAll(everyLineOpen);
    ASSERT_EQ(every.size(), static_cast<size_t>(kLines));
    EXPECT_EQ(every[0], (std::vector<std::string>{"\"q0", "v"}));
    EXPECT_EQ(every[kLines - 1], (std::vector<std::string>{"\"q" + std::to_string(kLines - 1), "v"}));
}

TEST(CsvReader, FieldsBeyondTheRowAreEmpty) {
    std::istringstream in("a,b\n");
    CsvIterator row(in);
    ASSERT_EQ(row->Size(), 2u);
    EXPECT_EQ((*row)[1], "b");
    EXPECT_EQ((*row)[2], "");
}

TEST(CsvReader, IteratorOnABadStreamIsTheEnd) {
    std::istringstream in("a,b\n");
    in.setstate(std::ios::failbit);
    CsvIterator row(in);
    EXPECT_TRUE(row == CsvIterator());
    EXPECT_TRUE(row == row);
    std::istringstream good("a\n");
    CsvIterator first(good);
    EXPECT_TRUE(first != CsvIterator());
}
