/*
 * Turns the JSON text of a list answer into typed records. Each public reader passes ReadList a
 * row limit and a small function that parses one element; ReadList does the size check, the frame,
 * the total and the row loop for all of them. The outcome is told by the frame, the rows' shape
 * and the refused flag, which the caller has to look at before it uses the rows.
 */
#include "service/ListAnswers.h"

#include "foundation/formats/JsonValueCount.h"
#include "service/ListThumbnails.h"

#include <new>

namespace {

template <class Record, class Parse>
ListAnswer<Record> ReadList(const std::string& text, std::size_t maxRows, Parse parse) {
    ListAnswer<Record> answer;
    const std::size_t budget = ListValueBudget(maxRows);
    // Counting comes before parsing so that an oversized answer never becomes a tree in memory. A
    // page of 20 rows may hold 20 * 256 + 1024 = 6144 values; one more and it is refused with a
    // default frame.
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
        // The shape stays Absent here, which lets the caller tell a missing list from an empty
        // array.
        if (rows.isNull()) {
            return answer;
        }
        if (!rows.isArray()) {
            answer.rowsShape = RowsShape::Other;
            return answer;
        }
        answer.rowsShape = RowsShape::Array;
        for (const Json::Value& element : rows) {
            // Counts accepted records, not elements: skipped ones use up no place on the page. A
            // limit of 0 stops at the first element.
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
            answer.rows.push_back(std::move(record));
        }
    } catch (const std::bad_alloc&) {
        // Drops the frame and the rows read so far, so a refused answer never carries part of a
        // page.
        answer = ListAnswer<Record>();
        answer.refused = true;
    }
    return answer;
}

}  // namespace

std::size_t ListValueBudget(std::size_t rows) {
    return rows * kMaxJsonValuesPerRow + kMaxJsonFrameValues;
}

ListAnswer<CustomerManage> ReadCustomerListAnswer(const std::string& text, std::size_t maxRows) {
    return ReadList<CustomerManage>(text, maxRows, [](const Json::Value& element, CustomerManage& record) {
        // This parser gives no verdict, so each non-empty object becomes a customer row.
        ParseCustomerManageJson(element, record);
        return true;
    });
}

ListAnswer<CutingLog> ReadCutListAnswer(const std::string& text, std::size_t maxRows) {
    return ReadList<CutingLog>(text, maxRows, [](const Json::Value& element, CutingLog& record) {
        return ParseCutingLogJson(element, record, DeferLinkFetch);
    });
}

ListAnswer<CProjectData> ReadDrawListAnswer(const std::string& text, bool readEnglishNames, std::size_t maxRows) {
    return ReadList<CProjectData>(text, maxRows, [readEnglishNames](const Json::Value& element, CProjectData& record) {
        return ParseProjectDataJson(element, record, false, true, readEnglishNames, DeferLinkFetch);
    });
}

ListAnswer<UserDraw> ReadUserDrawListAnswer(const std::string& text, std::size_t maxRows) {
    return ReadList<UserDraw>(text, maxRows, [](const Json::Value& element, UserDraw& record) {
        return ParseUserDrawJson(element, record, DeferLinkFetch);
    });
}

ListAnswer<UserDraw> ReadFavouriteListAnswer(const std::string& text, std::size_t maxRows) {
    return ReadList<UserDraw>(text, maxRows, [](const Json::Value& element, UserDraw& record) {
        return ParseFavouriteUserDrawJson(element, record, DeferLinkFetch);
    });
}

ListAnswer<int> ReadListTotalAnswer(const std::string& text) {
    // With 0 rows the budget is the 1024 frame values alone, and the values of any row the service
    // sends along count against it. The element parser is never called; it is there for the
    // template.
    ListAnswer<int> answer = ReadList<int>(text, 0, [](const Json::Value&, int&) { return false; });
    answer.rowsShape = RowsShape::Absent;  // the count members read no rows
    return answer;
}
