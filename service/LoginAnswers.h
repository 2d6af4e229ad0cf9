// Readers of the sign-in, refresh and sign-out answers: functions of the answer text alone,
// which never throw, whatever the text.
#pragma once

#include "service/RequestFrame.h"

#include <optional>
#include <string>

// The tokens of a sign-in or refresh answer.
struct TokenAnswer {
    ServiceAnswer frame;
    std::optional<std::string> token;         // "token", when it is a string
    std::optional<std::string> refreshToken;  // "refresh_token", when it is a string
};

struct LoginAnswer : TokenAnswer {
    // "loginTime" up to its first "-", when it is a string holding one.
    std::optional<std::string> loginYear;
    // The whole answer as wide text, when it is a short plain text (not JSON, no markup), as a
    // gateway answers a refused sign-in.
    std::optional<std::wstring> plainText;
};

LoginAnswer ReadLoginAnswer(const std::string& text);
TokenAnswer ReadRefreshTokenAnswer(const std::string& text);
ServiceAnswer ReadLoginOutAnswer(const std::string& text);
