/*
 * Builds the query of each list endpoint, GETs it and hands the records and the total to the
 * caller. Most calls run through RequestList: the GET, then ReadJudgedList, which reads the answer
 * with the reader it was given and judges it, then the transfer into the caller's rows. The
 * caller's rows and total are touched after the judgement, so a failed call leaves them alone
 * unless the reader itself changes them. RequestDrawListByCar does these steps itself, as it uses
 * the GET without a time-out of its own.
 */
#include "service/ListRequests.h"

#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "service/ListAnswers.h"
#include "service/ServiceGet.h"
#include "service/ServiceSettings.h"

#include <optional>

namespace {

// State 2, review passed: the drawings a car's list shows.
constexpr int kCarListUseStatus = 2;

// "&searchValue=" and the escaped text; nothing for an empty text.
std::string SearchQuery(const std::wstring& searchText) {
    return searchText.empty() ? std::string() : "&searchValue=" + QueryValue(UnicodeToUtf8(searchText));
}

// The caller's key decides whether the pair starts with an ampersand: "pageNum=" with 2 and 20
// gives "pageNum=2&pageSize=20".
std::string PageQuery(const char* pageKey, int pageNum, int pageSize) {
    return pageKey + std::to_string(pageNum) + "&pageSize=" + std::to_string(pageSize);
}

// A filter value: escaped when not empty.
std::string FilterValue(const std::wstring& value) {
    return value.empty() ? std::string() : QueryValue(UnicodeToUtf8(value));
}

// What RequestList does with the records of an answer that passed. Count also lifts the demand for
// a "rows" array.
enum class RowsUse {
    ReplaceOnSuccess,  // the page replaces the rows after a 200 with a "rows" array
    Append,            // the records are added to the rows
    Count,             // only "total" is read
};

// The rows a page may hold: its size, or the bound of lists without one.
std::size_t PageRows(int pageSize) {
    // The test for a positive size has to come before the cast, since a negative int would turn
    // into a huge row limit.
    return pageSize > 0 ? static_cast<std::size_t>(pageSize) : kMaxUnpagedRows;
}

// The frame's judgement; a transfer that failed without an answer says why.
bool JudgeListAnswer(const GetOutcome& outcome, const ServiceAnswer& frame, std::wstring& errorText) {
    if (JudgeGetAnswer(outcome, frame, errorText)) {
        return true;
    }
    // The transport's reason replaces the text only if the transfer failed and no JSON object came
    // back; otherwise the judgement's text stands. With no text for the result code, that one
    // stands as well.
    if (outcome.result != 0 && !frame.isObject && !outcome.exchange.answerTooLarge) {
        if (std::optional<std::wstring> text = TransportFailureText(TransportFailure::StopFull, outcome.result)) {
            errorText = std::move(*text);
        }
    }
    return false;
}

// Reads the answer of the GET unless it passed the answer limit, which is judged unread.
template <class Record, class Reader>
bool ReadJudgedList(const GetOutcome& outcome, Reader read, bool wantsRows, ListAnswer<Record>& answer,
                    std::wstring& errorText) {
    // The reader is not called for such an answer, so the judgement works on the default frame.
    if (outcome.exchange.answerTooLarge) {
        return JudgeGetAnswer(outcome, answer.frame, errorText);
    }
    answer = read(outcome.answer);
    // Has to come before the judgement: a refused answer carries a default frame, which says
    // nothing about what the service sent.
    if (answer.refused) {
        errorText = UnreadableAnswerText();
        return false;
    }
    if (!JudgeListAnswer(outcome, answer.frame, errorText)) {
        return false;
    }
    if (wantsRows && answer.rowsShape != RowsShape::Array) {
        errorText = UnreadableAnswerText();  // 200 without rows is no empty library
        return false;
    }
    return true;
}

// Does one list request from GET to the caller's rows. `total` may be null for lists whose total
// nobody wants, and an answer without an integer total leaves it as it was.
template <class Record, class Reader>
bool RequestList(const std::string& url, unsigned timeoutSeconds, Reader read, RowsUse use, std::vector<Record>& rows,
                 std::wstring& errorText, int* total) {
    const GetOutcome outcome = GetServiceAnswerWithin(url, timeoutSeconds);
    ListAnswer<Record> answer;
    if (!ReadJudgedList(outcome, read, use != RowsUse::Count, answer, errorText)) {
        return false;
    }
    switch (use) {
    case RowsUse::ReplaceOnSuccess:
        // An empty "rows" array passes too, so a page past the last record empties the list and
        // still succeeds.
        rows = std::move(answer.rows);
        break;
    case RowsUse::Count:
        break;
    case RowsUse::Append:
        // Nothing is cleared first; a caller that asks again has to empty the rows itself or gets
        // them twice.
        rows.insert(rows.end(), std::make_move_iterator(answer.rows.begin()),
                    std::make_move_iterator(answer.rows.end()));
        break;
    }
    if (total && answer.total) {
        *total = *answer.total;
    }
    return true;
}

// Runs a list request for its total alone. The empty vector only fills the row parameter and stays
// empty. An answer that passes without a total gives true and leaves `total` unchanged, so set it
// before the call.
bool RequestTotal(const std::string& url, std::wstring& errorText, int& total) {
    std::vector<int> noRows;
    return RequestList(url, kListPageTimeoutSeconds, ReadListTotalAnswer, RowsUse::Count, noRows, errorText, &total);
}

// Binds the row limit to a reader, as RequestList calls its reader with the text alone. It fits
// readers that take just the text and a limit; ReadDrawListAnswer has a flag in between and needs
// a lambda.
template <class Record> auto PageReader(ListAnswer<Record> (*read)(const std::string&, std::size_t), std::size_t rows) {
    return [read, rows](const std::string& text) { return read(text, rows); };
}

}  // namespace

bool RequestCustomerList(int pageNum, int pageSize, std::vector<CustomerManage>& rows, std::wstring& errorText,
                         int& total, const std::wstring& searchText) {
    const std::string url =
        ServiceUrl("customer/list?") + PageQuery("&pageNum=", pageNum, pageSize) + SearchQuery(searchText);
    const auto read = [pageSize](const std::string& text) { return ReadCustomerListAnswer(text, PageRows(pageSize)); };
    if (RequestList(url, kListPageTimeoutSeconds, read, RowsUse::ReplaceOnSuccess, rows, errorText, &total)) {
        return true;
    }
    // Only fills in when no step has left a text, so a reason already given is kept.
    if (errorText.empty()) {
        errorText = UnknownErrorText();
    }
    return false;
}

bool RequestCutList(int pageNum, int pageSize, const std::wstring& cutManId, std::vector<CutingLog>& rows,
                    std::wstring& errorText, int& total, const std::wstring& searchText) {
    const std::string url = ServiceUrl("cut/list?") + PageQuery("pageNum=", pageNum, pageSize) +
                            "&cutmanid=" + FilterValue(cutManId) + SearchQuery(searchText);
    // The rows go as soon as the GET has returned, before the answer is judged.
    const auto read = [&rows, pageSize](const std::string& text) {
        // These are the same rows RequestList fills after a success. If the judgement after this
        // fails, the caller is left with an empty list instead of the previous page.
        rows.clear();
        return ReadCutListAnswer(text, PageRows(pageSize));
    };
    return RequestList(url, kListPageTimeoutSeconds, read, RowsUse::ReplaceOnSuccess, rows, errorText, &total);
}

bool RequestCutListTotal(const std::string& userId, std::wstring& errorText, int& total) {
    // Asks for one row per page, since only the total is read and further rows would be sent for
    // nothing.
    return RequestTotal(ServiceUrl("cut/list?") + PageQuery("pageNum=", 0, 1) + "&userid=" + QueryValue(userId),
                        errorText, total);
}

bool RequestDrawList(int pageNum, int pageSize, int useStatus, std::vector<CProjectData>& rows, std::wstring& errorText,
                     int& total, const std::wstring& searchText) {
    std::string url = ServiceUrl("draw/list?") + PageQuery("&pageNum=", pageNum, pageSize);
    // Only -1 leaves the filter out; 0 is sent as a state like the others.
    if (useStatus != -1) {
        url += "&usestatus=" + std::to_string(useStatus);
    }
    url += SearchQuery(searchText);
    // The English names are read here, while the list by car passes false for them.
    const auto read = [pageSize](const std::string& text) {
        return ReadDrawListAnswer(text, true, PageRows(pageSize));
    };
    return RequestList(url, kListPageTimeoutSeconds, read, RowsUse::ReplaceOnSuccess, rows, errorText, &total);
}

bool RequestDrawListByCar(const CProjectData& filter, std::vector<CProjectData>& rows, std::wstring& errorText) {
    // An empty field is still sent as a key without a value, for example "&year=&cartype=", so the
    // query has the same keys for each filter.
    const std::string url = ServiceUrl("draw/list?") + "typename=" + FilterValue(filter.typeName) +
                            "&usestatus=" + std::to_string(kCarListUseStatus) + "&brand=" + FilterValue(filter.brand) +
                            "&year=" + FilterValue(filter.year) + "&cartype=" + FilterValue(filter.carType) +
                            "&cartypechild=" + FilterValue(filter.carTypeChild) +
                            "&carsys=" + FilterValue(filter.carSys);
    const GetOutcome outcome = GetServiceAnswer(url);
    const auto read = [](const std::string& text) { return ReadDrawListAnswer(text, false); };
    ListAnswer<CProjectData> answer;
    // Asks for rows, so a 200 without the array fails before anything is appended.
    if (!ReadJudgedList(outcome, read, true, answer, errorText)) {
        return false;
    }
    // Added behind the caller's rows, up to 1000 of them, the reader's default limit.
    rows.insert(rows.end(), std::make_move_iterator(answer.rows.begin()), std::make_move_iterator(answer.rows.end()));
    return true;
}

bool RequestUserDrawList(int pageNum, int pageSize, const std::wstring& userId, std::vector<UserDraw>& rows,
                         std::wstring& errorText, int& total, const std::wstring& searchText) {
    const std::string url = ServiceUrl("userdraw/list?") + PageQuery("pageNum=", pageNum, pageSize) +
                            "&userid=" + FilterValue(userId) + SearchQuery(searchText);
    // The limit given to the reader follows the page size in the URL, so a longer answer is cut to
    // the page.
    return RequestList(url, kListPageTimeoutSeconds, PageReader(ReadUserDrawListAnswer, PageRows(pageSize)),
                       RowsUse::ReplaceOnSuccess, rows, errorText, &total);
}

bool RequestUserDrawListTotal(const std::string& userId, std::wstring& errorText, int& total) {
    return RequestTotal(ServiceUrl("userdraw/list?") + PageQuery("pageNum=", 0, 1) + "&userid=" + QueryValue(userId),
                        errorText, total);
}

bool RequestDrawRecordList(std::vector<UserDraw>& rows, std::wstring& errorText) {
    // No page is asked for, so the unpaged bound and the general request time-out apply, and no
    // total is handed back.
    return RequestList(ServiceUrl("drawRecord/list"), kRequestTimeoutSeconds,
                       PageReader(ReadUserDrawListAnswer, kMaxUnpagedRows), RowsUse::Append, rows, errorText, nullptr);
}

bool RequestDrawFavouriteList(int pageNum, int pageSize, const std::wstring& userId, std::vector<UserDraw>& rows,
                              std::wstring& errorText, int& total, const std::wstring& searchText) {
    const std::string url = ServiceUrl("draw/favouriteList?") + PageQuery("pageNum=", pageNum, pageSize) +
                            "&userid=" + UnicodeToUtf8(userId) + SearchQuery(searchText);
    // Favourites fill the same record type as the user's drawings but have their own element
    // parser, so the two readers can't be swapped.
    return RequestList(url, kListPageTimeoutSeconds, PageReader(ReadFavouriteListAnswer, PageRows(pageSize)),
                       RowsUse::ReplaceOnSuccess, rows, errorText, &total);
}
