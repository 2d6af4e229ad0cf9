// Readers of the paged list answers: functions of the answer text (and the thumbnail fetch)
// that never throw. Rows are read only from an answer that says 200; an object element, or
// a null one, becomes a fresh record; other elements are skipped.
#pragma once

#include "service/RequestFrame.h"
#include "service/WebRecordParsers.h"

#include <optional>
#include <string>
#include <vector>

enum class RowsShape {
    Array,
    Absent,  // missing or null
    Other,
};

template <class Record> struct ListAnswer {
    ServiceAnswer frame;
    RowsShape rowsShape = RowsShape::Absent;
    std::vector<Record> rows;
    std::optional<int> total;  // "total", when it is an integer
};

ListAnswer<CustomerManage> ReadCustomerListAnswer(const std::string& text);
ListAnswer<CutingLog> ReadCutListAnswer(const std::string& text, LinkFetch fetch = DownloadEncryptedLink);
ListAnswer<CProjectData> ReadDrawListAnswer(const std::string& text, bool readEnglishNames,
                                            LinkFetch fetch = DownloadEncryptedLink);
ListAnswer<UserDraw> ReadUserDrawListAnswer(const std::string& text, LinkFetch fetch = DownloadEncryptedLink);
ListAnswer<UserDraw> ReadFavouriteListAnswer(const std::string& text, LinkFetch fetch = DownloadEncryptedLink);
// The count members: "total" only.
ListAnswer<int> ReadListTotalAnswer(const std::string& text);
