#include "service/ListAnswers.h"

#include "foundation/formats/JsonValueCount.h"

#include <new>

namespace {

bool NoFetch(const std::string&, std::string&) {
    return false;
}

// A record's thumbnail field; none for records without one.
template <class Record> using ThumbnailField = std::string* (*)(Record&);

template <class Record, class Parse>
ListAnswer<Record> ReadList(const std::string& text, std::size_t maxRows, Parse parse,
                            ThumbnailField<Record> thumbnail = nullptr, LinkFetch fetch = NoFetch) {
    ListAnswer<Record> answer;
    const std::size_t budget = ListValueBudget(maxRows);
    if (CountJsonValues(text, budget) > budget) {
        answer.refused = true;
        return answer;
    }
    try {
        answer.frame = ReadServiceAnswer(text);
        if (!answer.frame.succeeded) {
            return answer;
        }
        const Json::Value& total = JsonMember(answer.frame.root, "total");
        if (IsJsonInt32(total)) {
            answer.total = total.asInt();
        }
        const Json::Value& rows = JsonMember(answer.frame.root, "rows");
        if (rows.isNull()) {
            return answer;
        }
        if (!rows.isArray()) {
            answer.rowsShape = RowsShape::Other;
            return answer;
        }
        answer.rowsShape = RowsShape::Array;
        std::vector<ThumbnailLink> links;
        for (const Json::Value& element : rows) {
            if (answer.rows.size() >= maxRows) {
                break;  // never more than the page asked for
            }
            if (!element.isObject() || element.empty()) {
                continue;
            }
            Record record;
            if (!parse(element, record)) {
                continue;
            }
            if (thumbnail != nullptr) {
                if (std::optional<std::string> link = JsonStringMember(element, "thumbnail")) {
                    links.push_back({std::move(*link), answer.rows.size()});
                }
            }
            answer.rows.push_back(std::move(record));
        }
        if (thumbnail != nullptr) {
            for (ThumbnailResult& result : FetchListThumbnails(links, fetch)) {
                *thumbnail(answer.rows[result.row]) = std::move(result.thumbnail);
            }
        }
    } catch (const std::bad_alloc&) {
        answer = ListAnswer<Record>();
        answer.refused = true;
    }
    return answer;
}

std::string* CutThumbnail(CutingLog& record) {
    return &record.thumbnail;
}
std::string* DrawThumbnail(CProjectData& record) {
    return &record.thumbnail;
}
std::string* UserDrawThumbnail(UserDraw& record) {
    return &record.projectData.thumbnail;
}

}  // namespace

std::size_t ListValueBudget(std::size_t rows) {
    return rows * kMaxJsonValuesPerRow + kMaxJsonFrameValues;
}

ListAnswer<CustomerManage> ReadCustomerListAnswer(const std::string& text, std::size_t maxRows) {
    return ReadList<CustomerManage>(text, maxRows, [](const Json::Value& element, CustomerManage& record) {
        ParseCustomerManageJson(element, record);
        return true;
    });
}

ListAnswer<CutingLog> ReadCutListAnswer(const std::string& text, std::size_t maxRows, LinkFetch fetch) {
    return ReadList<CutingLog>(
        text, maxRows,
        [](const Json::Value& element, CutingLog& record) { return ParseCutingLogJson(element, record, NoFetch); },
        CutThumbnail, fetch);
}

ListAnswer<CProjectData> ReadDrawListAnswer(const std::string& text, bool readEnglishNames, std::size_t maxRows,
                                            LinkFetch fetch) {
    return ReadList<CProjectData>(
        text, maxRows,
        [readEnglishNames](const Json::Value& element, CProjectData& record) {
            return ParseProjectDataJson(element, record, false, true, readEnglishNames, NoFetch);
        },
        DrawThumbnail, fetch);
}

ListAnswer<UserDraw> ReadUserDrawListAnswer(const std::string& text, std::size_t maxRows, LinkFetch fetch) {
    return ReadList<UserDraw>(
        text, maxRows,
        [](const Json::Value& element, UserDraw& record) { return ParseUserDrawJson(element, record, NoFetch); },
        UserDrawThumbnail, fetch);
}

ListAnswer<UserDraw> ReadFavouriteListAnswer(const std::string& text, std::size_t maxRows, LinkFetch fetch) {
    return ReadList<UserDraw>(
        text, maxRows,
        [](const Json::Value& element, UserDraw& record) {
            return ParseFavouriteUserDrawJson(element, record, NoFetch);
        },
        UserDrawThumbnail, fetch);
}

ListAnswer<int> ReadListTotalAnswer(const std::string& text) {
    ListAnswer<int> answer = ReadList<int>(text, 0, [](const Json::Value&, int&) { return false; });
    answer.rowsShape = RowsShape::Absent;  // the count members read no rows
    return answer;
}
