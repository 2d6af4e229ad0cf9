/*
 * Reads an upload list from CSV into rows keyed by file name and writes such rows back as a result
 * list. The optional UploadListText links the two: reading records the encoding, the lines it
 * could not split and the problems met, and writing uses the same encoding and puts those lines
 * back. Passing the same object to both calls is what keeps a UTF-8 list UTF-8. Fields are joined
 * without quotes, so text with a comma or line break is refused rather than escaped.
 */
#include "ui/project/UploadListFile.h"

#include "foundation/formats/CsvReader.h"
#include "foundation/formats/CsvWriter.h"
#include "foundation/system/PathHelpers.h"
#include "foundation/system/SystemPath.h"
#include "foundation/text/TextConvert.h"
#include "foundation/text/TextHelpers.h"
#include "platform/win32/CodePage.h"

#include <fstream>
#include <sstream>

namespace {

// The least a header may have: 9 fields reject the whole list, 10 pass. The use status and remark,
// at indexes 10 and 11, may thus be absent and are read as empty.
constexpr std::size_t kHeaderFields = 10;

// The header's words are written in code page 936 unless the list is UTF-8.
std::string HeaderBytes(bool utf8) {
    const std::wstring header = kUploadListHeader;
    if (utf8)
        return UnicodeToUtf8(header);
    // The first call only measures. As the length is passed explicitly, no terminating zero is
    // counted or written.
    const int size =
        WideCharToMultiByte(CP_GBK, 0, header.c_str(), static_cast<int>(header.size()), nullptr, 0, nullptr, nullptr);
    // A failed conversion reports 0 and gives an empty string, so the second call is skipped.
    std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_GBK, 0, header.c_str(), static_cast<int>(header.size()), bytes.data(), size, nullptr,
                            nullptr);
    return bytes;
}

std::vector<std::string> FieldsOf(const CsvRow& row) {
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < row.Size(); ++i)
        fields.push_back(row[i]);
    return fields;
}

std::string JoinFields(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += fields[i];
    }
    return line;
}

bool FitsNarrowField(const std::string& text) {
    // A search by bytes is enough, as no multi-byte character in UTF-8 or code page 936 contains
    // the byte of a comma, CR or LF.
    return text.find_first_of(",\r\n") == std::string::npos;
}

}  // namespace

bool FitsUploadField(const std::wstring& text) {
    return text.find_first_of(L",\r\n") == std::wstring::npos;
}

bool ReadUploadCsv(const std::string& path, UploadRows& rows, UploadListText* text) {
    // Opened as binary so that the bytes, line ends included, reach the CSV reader unchanged.
    std::ifstream stream(SystemPathOfAnsi(path), std::ios::binary);
    std::vector<std::vector<std::string>> lines;
    if (stream) {
        for (CsvIterator row(stream); row != CsvIterator(); ++row)
            lines.push_back(FieldsOf(*row));
    }
    // A file that cannot be opened leaves no lines and fails here too, the same way as an empty
    // file or a short header.
    if (lines.empty() || lines.front().size() < kHeaderFields)
        return false;
    // Short lines are normal, so an index past the end reads as empty. The empty string is static
    // because the lambda returns a reference, which must outlive the call.
    const auto field = [](const std::vector<std::string>& line, std::size_t index) -> const std::string& {
        static const std::string none;
        return index < line.size() ? line[index] : none;
    };
    // As the upload scan decides: UTF-8 when the header's first field and the first row's
    // file name both are.
    const bool utf8 = IsUtf8(field(lines.front(), 0)) && (lines.size() < 2 || IsUtf8(field(lines[1], 1)));
    const auto wide = [utf8](const std::string& bytes) { return utf8 ? Utf8ToUnicode(bytes) : AnsiToUnicode(bytes); };
    if (text != nullptr)
        text->utf8 = utf8;
    // Starts at 1 to pass over the header; a file with a header alone adds nothing.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string>& line = lines[i];
        // Lines without an id or a file name are dropped without a note in the problems.
        if (field(line, 0).empty() || field(line, 1).empty())
            continue;
        if (line.size() > kUploadListFields) {
            // A field with a comma in a prepared list: the columns after it would be wrong.
            if (text != nullptr) {
                // Kept as raw bytes, not converted, so that WriteResultCsv can put the line back
                // in the encoding it came in.
                text->unreadLines.push_back(JoinFields(line));
                text->problems.push_back(wide(field(line, 1)) + L"：" + std::to_wstring(line.size()) +
                                         L" fields, not read");
            }
            continue;
        }
        CProjectData record;
        // The id here and the date at index 9 stay as the file's bytes; the other fields become
        // wide text.
        record.urlid = field(line, 0);
        record.fileName = wide(field(line, 1));
        record.typeName = wide(field(line, 2));
        record.brand = wide(field(line, 3));
        record.year = wide(field(line, 4));
        record.carSys = wide(field(line, 5));
        record.carType = wide(field(line, 6));
        record.startYear = wide(field(line, 7));
        record.endYear = wide(field(line, 8));
        record.credate = field(line, 9);
        record.useStatus = wide(field(line, 10));
        record.remark = wide(field(line, 11));
        // The move is only a cast until the pair is built, and a pair builds its key first, so the
        // key is copied from fileName before the record is emptied.
        rows.emplace(record.fileName, std::move(record));
    }
    // The rows are not cleared on entry, so rows the caller already had count as well.
    return !rows.empty();
}

bool WriteResultCsv(const std::string& path, const UploadRows& rows, UploadListText* text) {
    // Without a text object the rows are written in the ANSI code page.
    const bool utf8 = text != nullptr && text->utf8;
    const auto narrow = [utf8](const std::wstring& wide) { return utf8 ? UnicodeToUtf8(wide) : UnicodeToAnsi(wide); };
    // An empty use status or remark is written as "0": L"" gives "0", while L"ok" gives "ok".
    const auto mark = [&narrow](const std::wstring& value) { return value.empty() ? std::string("0") : narrow(value); };
    // The old result goes before the new one is opened, so if Open fails there is no earlier file
    // left to mistake for this one.
    DeleteFileIfExists(path);
    CsvWriter writer;
    if (!writer.Open(path))
        return false;
    writer.WriteLine(HeaderBytes(utf8));
    for (const auto& [name, record] : rows) {
        // These twelve fields must keep the order of indexes 0 to 11 in ReadUploadCsv, or a
        // written list would read back into the wrong members.
        const std::vector<std::string> fields{
            record.urlid,           narrow(name),          narrow(record.typeName), narrow(record.brand),
            narrow(record.year),    narrow(record.carSys), narrow(record.carType),  narrow(record.startYear),
            narrow(record.endYear), record.credate,        mark(record.useStatus),  mark(record.remark)};
        bool fits = true;
        // Checked after conversion, on the bytes that will be written. A remark of "a,b" would
        // make 13 fields of the 12 and is caught here.
        for (const std::string& one : fields)
            fits = fits && FitsNarrowField(one) && one.find('\0') == std::string::npos;
        if (!fits) {
            if (text != nullptr)
                text->problems.push_back(name + L"：a field holds a comma or a line break, not written");
            continue;
        }
        writer.WriteLine(JoinFields(fields));
    }
    if (text != nullptr) {
        // Unread lines follow after all the rows, not at their former places. One that holds a
        // line break is left out, as it would come back as two lines.
        for (const std::string& line : text->unreadLines) {
            if (line.find_first_of("\r\n") == std::string::npos)
                writer.WriteLine(line);
        }
    }
    writer.Close();
    // True means that the file was opened and gone through, even if rows were left out; the caller
    // learns of those from the problems.
    return true;
}
