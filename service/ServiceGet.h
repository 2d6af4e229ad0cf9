// The GET of the list and query endpoints, whose transfer failures are not looked at: a
// failed transfer leaves the error text as it was; an answer past the limit or one that is
// no JSON object gives the text of "MainWndDesignUnknowError"; otherwise "msg" is taken.
#pragma once

#include "foundation/net/HttpTransport.h"
#include "service/RequestFrame.h"

#include <string>

struct GetOutcome {
    int result = 0;  // the transport's libcurl code
    HttpExchange exchange;
    std::string answer;
};

// GETs the URL with "Blade-Auth", the time-out and the service's answer limit.
GetOutcome GetServiceAnswer(const std::string& url);
// The same with the given header lines only (none before the sign-in).
GetOutcome GetServiceAnswer(const std::string& url, const HttpHeaderLines& headers);
// With "Blade-Auth" and a time-out of its own (the smaller with the transport's setting).
GetOutcome GetServiceAnswerWithin(const std::string& url, unsigned timeoutSeconds);
// Sets the error text as stated above; true when the answer says 200 with a good status.
bool JudgeGetAnswer(const GetOutcome& outcome, const ServiceAnswer& answer, std::wstring& errorText);
// As JudgeGetAnswer; a 200 whose required member was missing or of the wrong type (`read`
// false) fails with the text of "MainWndDesignGetErrorMessage".
bool JudgeGetRecord(const GetOutcome& outcome, const ServiceAnswer& answer, bool read, std::wstring& errorText);
