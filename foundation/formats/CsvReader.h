// Reading comma-separated text: CsvRow holds the fields of one line, CsvIterator walks the rows
// of a stream. A comma separates fields and blanks are kept. A field that starts with a double
// quote and is closed by one before a comma or the line end is a quoted field: commas, doubled
// quotes ("") and line breaks inside it are its text, as CsvWriter writes them. Any other quote
// is an ordinary character. "\r\n" and "\n" both end a line.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

class CsvRow {
public:
    // The field's text; the empty text beyond the row's end.
    const std::string& operator[](std::size_t index) const;
    std::size_t Size() const { return fields_.size(); }

    // Reads the next line (with the lines a quoted field runs over) into the fields.
    void ReadNextRow(std::istream& stream);

private:
    std::vector<std::string> fields_;
};

std::istream& operator>>(std::istream& stream, CsvRow& row);

class CsvIterator {
public:
    CsvIterator() = default;  // the end
    // Holds the stream only when it is good, and reads the first row at once.
    explicit CsvIterator(std::istream& stream);

    CsvIterator& operator++();
    const CsvRow& operator*() const { return row_; }
    const CsvRow* operator->() const { return &row_; }
    // Equal when both are the same object or both are at the end.
    bool operator==(const CsvIterator& other) const;
    bool operator!=(const CsvIterator& other) const { return !(*this == other); }

private:
    std::istream* stream_ = nullptr;  // null at the end
    CsvRow row_;
};
