/*
 * Turns the text of a service answer into typed results, with no network access and no change to
 * the login state. The sign-in and refresh readers share one path that parses the frame first and
 * then picks the tokens out of the parsed root. The sign-in reader adds the year and a plain-text
 * fallback. A member that fails its test ends as an empty optional, so the callers decide what its
 * absence means.
 */
#include "service/LoginAnswers.h"

#include "foundation/text/TextConvert.h"
#include "foundation/text/TextHelpers.h"

#include <algorithm>

namespace {

// Longest answer that is still taken for a plain sign-in text.
constexpr std::size_t kPlainTextMaxBytes = 256;

// A short UTF-8 text without markup, JSON brackets or control characters.
bool IsShortPlainText(const std::string& text) {
    if (text.empty() || text.size() > kPlainTextMaxBytes || !IsUtf8(text)) {
        return false;
    }
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || text[first] == '{' || text[first] == '[') {
        return false;
    }
    return std::none_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would
        // count as below 0x20 without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return c == '<' || c == '>' || byte == 0x7F || (byte < 0x20 && c != '\t' && c != '\r' && c != '\n');
    });
}

// A token goes into header lines and URLs: printable ASCII without blanks, and bounded.
std::optional<std::string> HeaderSafeToken(const Json::Value& root, const char* key) {
    std::optional<std::string> token = JsonStringMember(root, key);
    if (!token || token->empty() || token->size() > kMaxTokenBytes ||
        !std::all_of(token->begin(), token->end(), [](char c) { return c > 0x20 && c < 0x7F; })) {
        return std::nullopt;
    }
    return token;
}

void ReadTokens(TokenAnswer& answer, const std::string& text) {
    answer.frame = ReadServiceAnswer(text);
    answer.token = HeaderSafeToken(answer.frame.root, "token");
    answer.refreshToken = HeaderSafeToken(answer.frame.root, "refresh_token");
}

}  // namespace

LoginAnswer ReadLoginAnswer(const std::string& text) {
    LoginAnswer answer;
    ReadTokens(answer, text);
    if (std::optional<std::string> loginTime = JsonStringMember(answer.frame.root, "loginTime")) {
        // "2024-05-01" gives "2024". A text that starts with "-" gives a year that is present but
        // empty, which StoreSignIn replaces with the current one.
        const auto dash = loginTime->find('-');
        if (dash != std::string::npos) {
            answer.loginYear = loginTime->substr(0, dash);
        }
    }
    if (!answer.frame.isObject && IsShortPlainText(text)) {
        answer.plainText = Utf8ToUnicode(text);
    }
    return answer;
}

TokenAnswer ReadRefreshTokenAnswer(const std::string& text) {
    TokenAnswer answer;
    ReadTokens(answer, text);
    return answer;
}

ServiceAnswer ReadLoginOutAnswer(const std::string& text) {
    return ReadServiceAnswer(text);
}
