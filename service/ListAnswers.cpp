#include "service/ListAnswers.h"

namespace {

template <class Record, class Parse> ListAnswer<Record> ReadList(const std::string& text, Parse parse) {
    ListAnswer<Record> answer;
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
    for (const Json::Value& element : rows) {
        if (element.isObject() || element.isNull()) {
            Record record;
            if (parse(element, record)) {
                answer.rows.push_back(std::move(record));
            }
        }
    }
    return answer;
}

}  // namespace

ListAnswer<CustomerManage> ReadCustomerListAnswer(const std::string& text) {
    return ReadList<CustomerManage>(text, [](const Json::Value& element, CustomerManage& record) {
        ParseCustomerManageJson(element, record);
        return true;
    });
}

ListAnswer<CutingLog> ReadCutListAnswer(const std::string& text, LinkFetch fetch) {
    return ReadList<CutingLog>(text, [fetch](const Json::Value& element, CutingLog& record) {
        return ParseCutingLogJson(element, record, fetch);
    });
}

ListAnswer<CProjectData> ReadDrawListAnswer(const std::string& text, bool readEnglishNames, LinkFetch fetch) {
    return ReadList<CProjectData>(text, [readEnglishNames, fetch](const Json::Value& element, CProjectData& record) {
        return ParseProjectDataJson(element, record, false, true, readEnglishNames, fetch);
    });
}

ListAnswer<UserDraw> ReadUserDrawListAnswer(const std::string& text, LinkFetch fetch) {
    return ReadList<UserDraw>(text, [fetch](const Json::Value& element, UserDraw& record) {
        return ParseUserDrawJson(element, record, fetch);
    });
}

ListAnswer<UserDraw> ReadFavouriteListAnswer(const std::string& text, LinkFetch fetch) {
    return ReadList<UserDraw>(text, [fetch](const Json::Value& element, UserDraw& record) {
        return ParseFavouriteUserDrawJson(element, record, fetch);
    });
}

ListAnswer<int> ReadListTotalAnswer(const std::string& text) {
    ListAnswer<int> answer = ReadList<int>(text, [](const Json::Value&, int&) { return false; });
    answer.rowsShape = RowsShape::Absent;  // the count members read no rows
    return answer;
}
