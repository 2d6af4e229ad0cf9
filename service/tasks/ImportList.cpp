/*
 * Reads the batch-import CSV into rows and turns the lines marked for upload into drawing records.
 * ReadImportList keeps every field as raw bytes; ReadImportUploads then picks one encoding for the
 * whole list, filters the lines and pairs each with a project file. ImportField lets both the
 * filter and the conversion read short lines without a size check of their own.
 */
#include "service/tasks/ImportList.h"

#include "foundation/formats/CsvReader.h"
#include "foundation/system/PathHelpers.h"
#include "foundation/text/TextConvert.h"
#include "foundation/text/TextHelpers.h"

#include <algorithm>
#include <fstream>

namespace {

// An empty field and exactly "0" mean unmarked; other text, "00" included, counts as a mark.
bool Marked(const std::string& field) {
    return !field.empty() && field != "0";
}

}  // namespace

std::optional<ImportRows> ReadImportList(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    ImportRows rows;
    for (CsvIterator row(stream); row != CsvIterator(); ++row) {
        std::vector<std::string> fields;
        for (std::size_t i = 0; i < row->Size(); ++i) {
            fields.push_back((*row)[i]);
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

const std::string& ImportField(const std::vector<std::string>& row, std::size_t index) {
    // Static, so the reference returned for an index past the end stays valid after the call.
    static const std::string none;
    return index < row.size() ? row[index] : none;
}

bool ReadImportUploads(const ImportRows& rows, const std::vector<std::string>& projectFiles,
                       std::map<std::string, CProjectData>& uploads) {
    if (rows.empty() || rows.front().size() < kImportHeaderFields) {
        return false;
    }
    // Only two fields are tested: the header's first and the first data line's second, the file
    // name. A list with a header alone is judged by the header.
    const bool utf8 = IsUtf8(ImportField(rows.front(), 0)) && (rows.size() < 2 || IsUtf8(ImportField(rows[1], 1)));
    const auto wide = [utf8](const std::string& text) { return utf8 ? Utf8ToUnicode(text) : AnsiToUnicode(text); };
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string>& row = rows[i];
        const std::string& id = ImportField(row, 0);
        // A line of more than twelve fields has a comma inside a field: its columns are shifted.
        if (id.empty() || row.size() > kImportUploadKind + 1 || !Marked(ImportField(row, kImportUploadMark)) ||
            !Marked(ImportField(row, kImportUploadKind))) {
            // Since a missing field counts as unmarked, a line must have exactly twelve fields to
            // get past this test: with eleven the kind is missing, with thirteen the line is too
            // long.
            continue;
        }
        CProjectData record;
        record.urlid = id;
        record.useType = L"1";
        record.fileName = wide(ImportField(row, 1));
        record.typeName = wide(ImportField(row, 2));
        record.brand = wide(ImportField(row, 3));
        record.year = wide(ImportField(row, 4));
        record.carSys = wide(ImportField(row, 5));
        record.carType = wide(ImportField(row, 6));
        record.startYear = wide(ImportField(row, 7));
        record.endYear = wide(ImportField(row, 8));
        // Paths are ANSI: the title is matched in that code page.
        const std::string title = UnicodeToAnsi(record.fileName);
        // The first path with this title wins when several folders hold a file of the same name.
        const auto file = std::find_if(projectFiles.begin(), projectFiles.end(),
                                       [&](const std::string& path) { return GetFileTitleA(path) == title; });
        if (title.empty() || file == projectFiles.end()) {
            continue;
        }
        record.extraText = *file;
        // An id already in the map keeps its earlier record, as emplace does not overwrite.
        uploads.emplace(id, std::move(record));
    }
    return true;
}
