// The batch-import list: a CSV file, one header line and one line per drawing (id, file name,
// type, brand, year, series, car type, first and last year, ..., the upload mark and kind in
// the eleventh and twelfth fields). Texts are UTF-8 when the header and the first line are,
// else ANSI.
#pragma once

#include "files/records/CProjectData.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

using ImportRows = std::vector<std::vector<std::string>>;

inline constexpr std::size_t kImportHeaderFields = 10;
inline constexpr std::size_t kImportUploadMark = 10;
inline constexpr std::size_t kImportUploadKind = 11;

// Every line of the list with its fields; none when the file cannot be read.
std::optional<ImportRows> ReadImportList(const std::string& path);
// The row's field, empty past its end.
const std::string& ImportField(const std::vector<std::string>& row, std::size_t index);
// Adds to `uploads` a record (by id) for every line marked for upload whose file name is the
// title of one of the project files (ANSI paths), with that path as its extra text; a line of
// more than twelve fields is left out (its columns would be shifted). False,
// adding nothing, when the list has no header line of kImportHeaderFields fields.
bool ReadImportUploads(const ImportRows& rows, const std::vector<std::string>& projectFiles,
                       std::map<std::string, CProjectData>& uploads);
