// Writing comma-separated text line by line; every line ends in "\r\n" and is flushed at once.
#pragma once

#include <fstream>
#include <string>
#include <vector>

class CsvWriter {
public:
    CsvWriter();
    ~CsvWriter();

    // Creates or truncates the file (narrow path, ANSI code page); true when it is open.
    bool Open(const std::string& path);
    // Writes the text up to its first NUL as it stands (the caller built it, commas included).
    void WriteLine(const std::string& text);
    // Writes the fields separated by commas; a field holding a comma, a double quote or a line
    // break is quoted, its quotes doubled.
    void WriteRow(const std::vector<std::string>& fields);
    void Close();

private:
    std::ofstream stream_;
};
