#include "foundation/CsvReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows ReadAll(std::istream& in) {
  Rows rows;
  for (CsvIterator row(in); row != CsvIterator(); ++row) {
    std::vector<std::string> fields;
    for (size_t k = 0; k < row->Size(); ++k) fields.push_back((*row)[k]);
    rows.push_back(fields);
  }
  return rows;
}

Rows ReadAll(const std::string& text) {
  std::istringstream in(text);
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
