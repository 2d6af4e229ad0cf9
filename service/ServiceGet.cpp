#include "service/ServiceGet.h"

GetOutcome GetServiceAnswer(const std::string& url) {
    return GetServiceAnswer(url, AuthenticatedHeaders());
}

GetOutcome GetServiceAnswer(const std::string& url, const HttpHeaderLines& headers) {
    GetOutcome outcome;
    outcome.exchange = ServiceExchange();
    outcome.result = HttpGetWithHeaders(url, headers, outcome.answer, kRequestTimeoutSeconds, outcome.exchange);
    return outcome;
}

bool JudgeGetAnswer(const GetOutcome& outcome, const ServiceAnswer& answer, std::wstring& errorText) {
    return JudgeUnwatchedTransfer(outcome.result, outcome.exchange, answer, errorText);
}
