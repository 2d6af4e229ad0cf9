// The frame every endpoint follows: header lines, query values, the JSON POST with the
// service's answer limit, the error texts of failed transfers, and the first reading of an
// answer. Failure policy, stated once here:
// - a failed transfer gives its variant's text (TransportFailureText);
// - an answer past the limit, or one that is not a JSON object (an HTML page, a broken
//   text), gives the text of "MainWndDesignUnknowError", so no page, URL or token from the
//   wire reaches an error text;
// - values are read only after their type test: jsoncpp throws on a wrong-typed read.
#pragma once

#include "foundation/formats/StyledJsonText.h"
#include "foundation/net/HttpTransport.h"

#include <json/json.h>

#include <optional>
#include <string>
#include <vector>

// Seconds every endpoint request may take.
constexpr unsigned kRequestTimeoutSeconds = 300;

// How an endpoint reports a failed transfer (a non-zero transport result).
enum class TransportFailure {
    Ignored,      // not looked at: the empty answer fails the call
    Stop,         // false, the error text unchanged
    StopOffline,  // 6 or 7: "MainWndDesignNoInternet"; others: unchanged
    StopTimed,    // 28: "MainWndDesignConnectTimeOut"; 6 or 7: "MainWndDesignNoInternet"; others: unchanged
    StopFull,     // as StopTimed, others: "MainWndDesignUnknowError"
    UpdateList,   // 6, 7 or 52: "MainWndDesignNoInternet"; others go on to the answer
};

// The text a failed transfer leaves in the error text; none leaves it as it was.
std::optional<std::wstring> TransportFailureText(TransportFailure variant, int result);
// The text of "MainWndDesignUnknowError".
std::wstring UnknownErrorText();
// The text of "MainWndDesignGetErrorMessage": an answer that says 200 but lacks what was asked
// for (a record without its "data" object, a list without its rows array).
std::wstring UnreadableAnswerText();

// "Blade-Auth:" + the access token of this moment.
HttpHeaderLines AuthenticatedHeaders();

// Where an upload goes that carries the token in its URL and in its header line (one copy of
// the token for both).
struct TokenUploadTarget {
    std::string url;  // base URL + "/kolt/" + path + "?Blade-Auth=" + the token
    HttpHeaderLines headers;
};
TokenUploadTarget TokenUpload(const std::string& path);
// A query value, escaped once (ids, hex and tokens come out as they went in).
std::string QueryValue(std::string value);
// The ids joined by "," (the body of the removals).
std::string CommaJoined(const std::vector<std::string>& ids);

// An exchange that takes at most the service's answer limit.
HttpExchange ServiceExchange();

// One POST with a JSON content type.
struct JsonPostOutcome {
    int result = 0;  // the transport's libcurl code
    HttpExchange exchange;
    std::string answer;
};
// POSTs the body with the time-out and the service's answer limit; a user name goes into the
// URL as the transport adds it.
JsonPostOutcome PostServiceJson(const std::string& url, const HttpHeaderLines& headers, const std::string& body,
                                const std::string& userName = "");
// True when an answer arrived whole; otherwise sets the error text as the variant (or the
// answer limit) says and is false.
bool AnswerArrived(const JsonPostOutcome& outcome, TransportFailure variant, std::wstring& errorText);

// The parts of an answer that every endpoint judges.
struct ServiceAnswer {
    Json::Value root;                     // the answer's object; null when it is not one
    bool isObject = false;                // the answer is a JSON object
    std::optional<std::wstring> message;  // "msg", when it is a string
    bool succeeded = false;               // "code" is the integer 200
};
ServiceAnswer ReadServiceAnswer(const std::string& text);
// Puts the answer's "msg" into the error text, or the unknown-error text when the answer is
// not a JSON object; true when it is one.
bool TakeAnswerMessage(const ServiceAnswer& answer, std::wstring& errorText);
// True when the answer says 200 and its HTTP status is not an error.
bool AnswerSucceeded(const ServiceAnswer& answer, const HttpExchange& exchange);
// The judge of the endpoints whose transfer failures are not looked at (the GETs, the uploads,
// the verification-code POST): a failed transfer that left no answer keeps the error text; an
// answer past the limit, or one that is no JSON object, gives "MainWndDesignUnknowError";
// otherwise "msg" is taken. True when the answer says 200 with a good status.
bool JudgeUnwatchedTransfer(int result, const HttpExchange& exchange, const ServiceAnswer& answer,
                            std::wstring& errorText);
// POSTs the body with "Blade-Auth", judges a failed transfer by the variant and the answer by
// the frame; true when the answer says 200.
bool PostServiceRequest(const std::string& url, const std::string& body, TransportFailure variant,
                        std::wstring& errorText);

// A member of an object; null for a missing key or when the value is no object.
const Json::Value& JsonMember(const Json::Value& object, const char* key);
// The signed-integer type only: 200.0 is not an integer.
bool IsJsonInteger(const Json::Value& value);
// The member's text when it is a string.
std::optional<std::string> JsonStringMember(const Json::Value& object, const char* key);
