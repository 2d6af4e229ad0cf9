// The frame every endpoint follows: header lines, query values, the JSON POST with the
// service's answer limit, the error texts of failed transfers, and the first reading of an
// answer. Failure policy, stated once here:
// - a failed transfer gives its variant's text (TransportFailureText);
// - an answer past the limit, or one that is not a JSON object (an HTML page, a broken
//   text), gives the text of "MainWndDesignUnknowError", so no page, URL or token from the
//   wire reaches an error text;
// - values are read only after their type test: jsoncpp throws on a wrong-typed read.
#pragma once

#include "foundation/HttpTransport.h"

#include <json/json.h>

#include <optional>
#include <string>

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

// "Blade-Auth:" + the access token of this moment.
HttpHeaderLines AuthenticatedHeaders();
// A query value, escaped once (ids, hex and tokens come out as they went in).
std::string QueryValue(std::string value);
// jsoncpp's styled text of a request body: keys in byte order, three blanks of indent.
std::string StyledJsonText(const Json::Value& body);

// One POST with a JSON content type.
struct JsonPostOutcome {
    int result = 0;  // the transport's libcurl code
    HttpExchange exchange;
    std::string answer;
};
// POSTs the body with the time-out and the service's answer limit.
JsonPostOutcome PostServiceJson(const std::string& url, const HttpHeaderLines& headers, const std::string& body);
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

// A member of an object; null for a missing key or when the value is no object.
const Json::Value& JsonMember(const Json::Value& object, const char* key);
// The signed-integer type only: 200.0 is not an integer.
bool IsJsonInteger(const Json::Value& value);
// The member's text when it is a string.
std::optional<std::string> JsonStringMember(const Json::Value& object, const char* key);
