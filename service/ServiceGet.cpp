/*
 * Fetches answers by GET and judges them in a separate step. All the fetches go through one helper
 * and differ only in headers and time-out. The caller parses the outcome's text into a
 * ServiceAnswer and passes both to a judge.
 */
#include "service/ServiceGet.h"

GetOutcome GetServiceAnswer(const std::string& url) {
    return GetServiceAnswer(url, AuthenticatedHeaders());
}

namespace {

GetOutcome Get(const std::string& url, const HttpHeaderLines& headers, unsigned timeoutSeconds) {
    GetOutcome outcome;
    outcome.exchange = ServiceExchange();
    outcome.result = HttpGetWithHeaders(url, headers, outcome.answer, timeoutSeconds, outcome.exchange);
    return outcome;
}

}  // namespace

GetOutcome GetServiceAnswer(const std::string& url, const HttpHeaderLines& headers) {
    return Get(url, headers, kRequestTimeoutSeconds);
}

GetOutcome GetServiceAnswerWithin(const std::string& url, unsigned timeoutSeconds) {
    return Get(url, AuthenticatedHeaders(), timeoutSeconds);
}

bool JudgeGetAnswer(const GetOutcome& outcome, const ServiceAnswer& answer, std::wstring& errorText) {
    return JudgeUnwatchedTransfer(outcome.result, outcome.exchange, answer, errorText);
}

bool JudgeGetRecord(const GetOutcome& outcome, const ServiceAnswer& answer, bool read, std::wstring& errorText) {
    // Judged first, so the text of a refused answer is not replaced by the unreadable-answer text
    // below.
    if (!JudgeGetAnswer(outcome, answer, errorText)) {
        return false;
    }
    if (!read) {
        errorText = UnreadableAnswerText();
        return false;
    }
    return true;
}
