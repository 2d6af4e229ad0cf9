// The upload list "Upload.csv" of a batch-import folder: a header line, then one line per
// library drawing (id, file name, type, brand, year, series, model, start and end year, last
// update time, upload flag, change kind), fields joined by ',' without quoting. In memory the
// rows are keyed by file name; `remark` holds the change kind and `useStatus` the upload flag.
#pragma once

#include "files/records/CProjectData.h"

#include <map>
#include <string>
#include <vector>

using UploadRows = std::map<std::wstring, CProjectData>;

inline constexpr char kUploadListName[] = "Upload.csv";
inline constexpr wchar_t kUploadListHeader[] =
    L"编号,文件名,类型,品牌,年份,车系,车型,开始年限,结束年限,上次更新时间,是否上传,上传文件或属性";
inline constexpr std::size_t kUploadListFields = 12;

// How a list was read, for writing it back, and what a read or write left out.
struct UploadListText {
    // The text is UTF-8 (decided as the upload scan decides it), else the ANSI code page.
    bool utf8 = false;
    // Rows of more than twelve fields, their fields joined again: not read, written back
    // after the rows (those that a quoted line break would split are left out).
    std::vector<std::string> unreadLines;
    // One line for each row left out of the read or the write, naming it and why.
    std::vector<std::wstring> problems;
};

// True when at least one row was read. A list that cannot be opened or whose first line has
// fewer than ten fields reads nothing (false); rows without id or file name are dropped, and
// of two rows with one file name the first stays.
bool ReadUploadCsv(const std::string& path, UploadRows& rows, UploadListText* text = nullptr);
// Writes the list anew (header, rows in map order, empty flags and kinds as "0"), in the
// encoding `text` says, with its unread lines after the rows. A row whose fields hold ',', CR
// or LF is not written: it goes into the problems. True unless the file cannot be made.
bool WriteResultCsv(const std::string& path, const UploadRows& rows, UploadListText* text = nullptr);
// True when the text can stand in a field of the list.
bool FitsUploadField(const std::wstring& text);
