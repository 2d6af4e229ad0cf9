/*
 * Writes comma-separated rows to a file that Open creates and Close or the destructor closes.
 * WriteRow builds one line with the needed quoting and passes it to WriteLine, which does nothing
 * while no file is open.
 */
#include "foundation/formats/CsvWriter.h"

#include <cstring>

#include "foundation/system/SystemPath.h"

CsvWriter::CsvWriter() = default;

CsvWriter::~CsvWriter() {
    Close();
}

bool CsvWriter::Open(const std::string& path) {
    Close();
    const std::string systemPath = SystemPathOfAnsi(path);
    // Error flags left by an earlier file would otherwise outlast its closing.
    stream_.clear();
    stream_.open(systemPath, std::ios::out | std::ios::trunc | std::ios::binary);
    return stream_.is_open();
}

void CsvWriter::WriteLine(const std::string& text) {
    if (!stream_.is_open())
        return;
    stream_.write(text.c_str(), static_cast<std::streamsize>(std::strlen(text.c_str())));
    stream_ << "\r\n";
    stream_.flush();
}

void CsvWriter::WriteRow(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t k = 0; k < fields.size(); ++k) {
        if (k > 0)
            line += ',';
        const std::string& field = fields[k];
        if (field.find_first_of(",\"\r\n") == std::string::npos) {
            line += field;
            continue;
        }
        // The field a"b is written as "a""b", and a line break inside the quotes stays part of the
        // field.
        line += '"';
        for (char c : field) {
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    }
    WriteLine(line);
}

void CsvWriter::Close() {
    if (stream_.is_open())
        stream_.close();
}
