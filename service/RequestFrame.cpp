/*
 * Carries a request from its header lines to its verdict. PostServiceJson makes the transfer,
 * AnswerArrived decides whether there is something to read, ReadServiceAnswer parses it, and
 * TakeAnswerMessage and AnswerSucceeded judge it; PostServiceRequest chains these for a simple
 * endpoint. Endpoints that do not look at transfer failures use JudgeUnwatchedTransfer instead.
 * The JSON helpers at the end test types before reading, which keeps a malformed answer from
 * raising an exception.
 */
#include "service/RequestFrame.h"

#include "foundation/formats/ParseJson.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "service/LoginState.h"
#include "service/ServiceSettings.h"

namespace {

// libcurl results the variants name.
constexpr int kCouldNotResolveHost = 6;
constexpr int kCouldNotConnect = 7;
constexpr int kOperationTimedOut = 28;
constexpr int kGotNothing = 52;

constexpr long kFirstErrorStatus = 400;
constexpr const char* kTokenHeader = "Blade-Auth:";
constexpr Json::LargestInt kCodeSuccess = 200;

bool IsOffline(int result) {
    return result == kCouldNotResolveHost || result == kCouldNotConnect;
}

}  // namespace

std::optional<std::wstring> TransportFailureText(TransportFailure variant, int result) {
    if (result == 0) {
        return std::nullopt;
    }
    // Deals with the results special to a variant; a break goes on to the shared tests below. With
    // StopFull, 28 gives the time-out text, 7 the no-internet text and 35 the unknown-error text.
    // With StopOffline, 28 gives none.
    switch (variant) {
    case TransportFailure::Ignored:
    case TransportFailure::Stop:
        return std::nullopt;
    case TransportFailure::StopOffline:
        break;
    case TransportFailure::StopTimed:
    case TransportFailure::StopFull:
        if (result == kOperationTimedOut) {
            return GetLanguageText(L"MainWndDesignConnectTimeOut");
        }
        break;
    case TransportFailure::UpdateList:
        if (result == kGotNothing) {
            return GetLanguageText(L"MainWndDesignNoInternet");
        }
        break;
    }
    if (IsOffline(result)) {
        return GetLanguageText(L"MainWndDesignNoInternet");
    }
    if (variant == TransportFailure::StopFull) {
        return UnknownErrorText();
    }
    return std::nullopt;
}

std::wstring UnknownErrorText() {
    return GetLanguageText(L"MainWndDesignUnknowError");
}

std::wstring UnreadableAnswerText() {
    return GetLanguageText(L"MainWndDesignGetErrorMessage");
}

HttpHeaderLines AuthenticatedHeaders() {
    return {kTokenHeader + AccessToken()};
}

TokenUploadTarget TokenUpload(const std::string& path) {
    // Read once, because a refresh on another thread between two reads could put different tokens
    // into the URL and the header.
    const std::string token = AccessToken();
    return {ServiceUrl(path) + "?Blade-Auth=" + QueryValue(token), {kTokenHeader + token}};
}

std::string QueryValue(std::string value) {
    UrlEscape(value);
    return value;
}

std::string CommaJoined(const std::vector<std::string>& ids) {
    std::string joined;
    for (const std::string& id : ids) {
        // The comma depends on the text so far, not on the position: "4" and "7" give "4,7", and
        // an empty list gives an empty text.
        joined += (joined.empty() ? "" : ",") + id;
    }
    return joined;
}

HttpExchange ServiceExchange() {
    HttpExchange exchange;
    exchange.answerLimitBytes = ServiceAnswerLimitBytes();
    return exchange;
}

JsonPostOutcome PostServiceJson(const std::string& url, const HttpHeaderLines& headers, const std::string& body,
                                const std::string& userName) {
    JsonPostOutcome outcome;
    // The limit has to be in the exchange before the transfer starts; the same object then brings
    // back the status and the too-large flag.
    outcome.exchange = ServiceExchange();
    outcome.result =
        HttpPostJson(url, headers, body, outcome.answer, kRequestTimeoutSeconds, userName, outcome.exchange);
    return outcome;
}

bool AnswerArrived(const JsonPostOutcome& outcome, TransportFailure variant, std::wstring& errorText) {
    // Tested before the result, so an answer past the limit fails with the unknown-error text
    // under every variant, Ignored included.
    if (outcome.exchange.answerTooLarge) {
        errorText = UnknownErrorText();
        return false;
    }
    if (outcome.result == 0 || variant == TransportFailure::Ignored) {
        return true;
    }
    if (std::optional<std::wstring> text = TransportFailureText(variant, outcome.result)) {
        errorText = std::move(*text);
    }
    // Only UpdateList can go on after a failure: 28 returns true and the caller reads whatever
    // came in, while 6, 7 and 52 return false.
    return variant == TransportFailure::UpdateList && !IsOffline(outcome.result) && outcome.result != kGotNothing;
}

ServiceAnswer ReadServiceAnswer(const std::string& text) {
    ServiceAnswer answer;
    // Parsed into a local value so that a broken text, or an array, leaves the answer's root null.
    Json::Value root;
    if (!ParseJson(text, root) || !root.isObject()) {
        return answer;
    }
    answer.root = std::move(root);
    answer.isObject = true;
    if (std::optional<std::string> message = JsonStringMember(answer.root, "msg")) {
        answer.message = Utf8ToUnicode(*message);
    }
    // Looked up in answer.root because the local root has been moved from by now.
    const Json::Value& code = JsonMember(answer.root, "code");
    // The type test must come first, as asLargestInt throws on an object or array. A "code" of
    // "200" in quotes does not count as success.
    answer.succeeded = IsJsonInteger(code) && code.asLargestInt() == kCodeSuccess;
    return answer;
}

bool TakeAnswerMessage(const ServiceAnswer& answer, std::wstring& errorText) {
    if (!answer.isObject) {
        errorText = UnknownErrorText();
        return false;
    }
    if (answer.message) {
        errorText = *answer.message;
    }
    return true;
}

bool AnswerSucceeded(const ServiceAnswer& answer, const HttpExchange& exchange) {
    // Both must hold: code 200 under HTTP status 500 is a failure, while status 399 would still
    // pass.
    return answer.succeeded && exchange.status < kFirstErrorStatus;
}

bool JudgeUnwatchedTransfer(int result, const HttpExchange& exchange, const ServiceAnswer& answer,
                            std::wstring& errorText) {
    if (exchange.answerTooLarge) {
        errorText = UnknownErrorText();
        return false;
    }
    // A failed transfer that still delivered a whole JSON object is not stopped here; its "msg"
    // and code are judged as usual.
    if (!answer.isObject && result != 0) {
        return false;  // no answer: as one without "code"
    }
    return TakeAnswerMessage(answer, errorText) && AnswerSucceeded(answer, exchange);
}

bool PostServiceRequest(const std::string& url, const std::string& body, TransportFailure variant,
                        std::wstring& errorText) {
    const JsonPostOutcome outcome = PostServiceJson(url, AuthenticatedHeaders(), body);
    if (!AnswerArrived(outcome, variant, errorText)) {
        return false;
    }
    const ServiceAnswer answer = ReadServiceAnswer(outcome.answer);
    return TakeAnswerMessage(answer, errorText) && AnswerSucceeded(answer, outcome.exchange);
}

const Json::Value& JsonMember(const Json::Value& object, const char* key) {
    // Static because the function returns a reference, which must stay valid after the call.
    static const Json::Value null;
    if (!object.isObject()) {
        return null;
    }
    // Takes the key as a begin and end pointer and inserts nothing. A member that is explicitly
    // null looks the same to callers as a missing one.
    const Json::Value* found = object.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : null;
}

bool IsJsonInteger(const Json::Value& value) {
    return value.type() == Json::intValue;
}

std::optional<std::string> JsonStringMember(const Json::Value& object, const char* key) {
    const Json::Value& value = JsonMember(object, key);
    // Needed because asString would also convert numbers and booleans, so a token of 5 would pass
    // as "5".
    if (!value.isString()) {
        return std::nullopt;
    }
    return value.asString();
}
