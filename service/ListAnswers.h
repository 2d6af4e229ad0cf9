// Readers of the paged list answers: functions of the answer text (and the thumbnail fetch)
// that never throw. Rows are read only from an answer that says 200; an object element with
// members becomes a fresh record (null, empty and other elements are skipped), and no more
// records are read than the rows asked for. An answer holding more JSON values than such a
// page could is refused before it is parsed, and so is one that runs out of memory.
// No thumbnail is fetched: a record keeps its link in thumbnailLink, and the page that shows
// the rows fetches them afterwards (ListThumbnails).
#pragma once

#include "service/RequestFrame.h"
#include "service/WebRecordParsers.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

enum class RowsShape {
    Array,
    Absent,  // missing or null
    Other,
};

// Rows read from a list that asks for no page size.
inline constexpr std::size_t kMaxUnpagedRows = 1000;
// JSON values a row may hold (with its nested ones), and those of the frame around the rows.
inline constexpr std::size_t kMaxJsonValuesPerRow = 256;
inline constexpr std::size_t kMaxJsonFrameValues = 1024;

template <class Record> struct ListAnswer {
    ServiceAnswer frame;
    RowsShape rowsShape = RowsShape::Absent;
    std::vector<Record> rows;
    std::optional<int> total;  // "total", when it is an integer
    bool refused = false;      // too many values for the rows asked for, or out of memory: nothing read
};

// The most JSON values a list answer of `rows` rows may hold.
std::size_t ListValueBudget(std::size_t rows);

ListAnswer<CustomerManage> ReadCustomerListAnswer(const std::string& text, std::size_t maxRows = kMaxUnpagedRows);
ListAnswer<CutingLog> ReadCutListAnswer(const std::string& text, std::size_t maxRows = kMaxUnpagedRows);
ListAnswer<CProjectData> ReadDrawListAnswer(const std::string& text, bool readEnglishNames,
                                            std::size_t maxRows = kMaxUnpagedRows);
ListAnswer<UserDraw> ReadUserDrawListAnswer(const std::string& text, std::size_t maxRows = kMaxUnpagedRows);
ListAnswer<UserDraw> ReadFavouriteListAnswer(const std::string& text, std::size_t maxRows = kMaxUnpagedRows);
// The count members: "total" only.
ListAnswer<int> ReadListTotalAnswer(const std::string& text);
