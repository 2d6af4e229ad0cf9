// Readers of the sign-in, refresh and sign-out answers: functions of the answer text alone,
// which never throw, whatever the text.
#pragma once

#include "service/RequestFrame.h"

#include <cstddef>
#include <optional>
#include <string>

// Longest token taken. A token is taken only when it is 1 to kMaxTokenBytes characters of
// printable ASCII without blanks (it goes into header lines and URLs).
inline constexpr std::size_t kMaxTokenBytes = 8192;

// The tokens of a sign-in or refresh answer.
struct TokenAnswer {
    ServiceAnswer frame;
    std::optional<std::string> token;         // "token", when it is a header-safe token
    std::optional<std::string> refreshToken;  // "refresh_token", when it is a header-safe token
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
