#include "service/ServiceGet.h"

#include "service/ServiceSettings.h"

GetOutcome GetServiceAnswer(const std::string& url) {
    GetOutcome outcome;
    outcome.exchange.answerLimitBytes = ServiceAnswerLimitBytes();
    outcome.result =
        HttpGetWithHeaders(url, AuthenticatedHeaders(), outcome.answer, kRequestTimeoutSeconds, outcome.exchange);
    return outcome;
}

bool JudgeGetAnswer(const GetOutcome& outcome, const ServiceAnswer& answer, std::wstring& errorText) {
    if (outcome.exchange.answerTooLarge) {
        errorText = UnknownErrorText();
        return false;
    }
    if (!answer.isObject && outcome.result != 0) {
        return false;  // no answer: as one without "code"
    }
    return TakeAnswerMessage(answer, errorText) && AnswerSucceeded(answer, outcome.exchange);
}
