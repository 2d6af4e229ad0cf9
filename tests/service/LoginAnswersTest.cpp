/*
 * Feeds fixed answer texts to the readers of login, refresh and sign-out answers and compares what
 * they take from them. One table holds whole answers, from a full object down to cut-off JSON,
 * plain text and nothing; the second holds token strings at the edges of what is accepted. Every
 * table text goes through both ReadLoginAnswer and ReadRefreshTokenAnswer, so the two are held to
 * one token rule.
 */
#include "service/LoginAnswers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TEST(LoginAnswers, ValuesAreReadOnlyWithTheirTypes) {
    // std::nullopt means nothing was taken, which differs from an empty value: loginTime "-05"
    // gives the year "", the part before its first "-".
    struct Case {
        const char* text;
        bool isObject, succeeded;
        std::optional<std::wstring> message;
        std::optional<std::string> token, refreshToken, loginYear;
        std::optional<std::wstring> plainText;
    };
    // Success needs the integer 200; 200.0, 2e2 and "200" are refused though the object is still
    // read, so the 200.0 row keeps its token "t".
    const Case cases[] = {
        {R"({"code":200,"msg":"ok","token":"t","refresh_token":"r","loginTime":"2024-05-06 10:11:12"})", true, true,
         L"ok", "t", "r", "2024", std::nullopt},
        {R"({"code":200.0,"token":"t"})", true, false, std::nullopt, "t", std::nullopt, std::nullopt, std::nullopt},
        {R"({"code":"200","msg":7,"token":5,"refresh_token":null,"loginTime":["2024-"]})", true, false, std::nullopt,
         std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {R"({"code":2e2,"loginTime":"2024"})", true, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt},
        {R"({"code":-200,"loginTime":"-05"})", true, false, std::nullopt, std::nullopt, std::nullopt, "", std::nullopt},
        {R"([1,2])", false, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {R"("用户不存在")", false, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt, L"\"用户不存在\""},
        {"用户不存在", false, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt, L"用户不存在"},
        {"<html><body>502</body></html>", false, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt},
        {R"({"code":200,"token":"t")", false, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt},
        {"", false, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const LoginAnswer answer = ReadLoginAnswer(c.text);
        EXPECT_EQ(answer.frame.isObject, c.isObject) << c.text;
        EXPECT_EQ(answer.frame.succeeded, c.succeeded) << c.text;
        EXPECT_EQ(answer.frame.message, c.message) << c.text;
        EXPECT_EQ(answer.token, c.token) << c.text;
        EXPECT_EQ(answer.refreshToken, c.refreshToken) << c.text;
        EXPECT_EQ(answer.loginYear, c.loginYear) << c.text;
        EXPECT_EQ(answer.plainText, c.plainText) << c.text;
        const TokenAnswer refresh = ReadRefreshTokenAnswer(c.text);
        EXPECT_EQ(refresh.token, c.token) << c.text;
        EXPECT_EQ(ReadLoginOutAnswer(c.text).succeeded, c.succeeded) << c.text;
    }
    // Only a header-safe token of bounded length is taken.
    struct TokenCase {
        std::string token;
        bool taken;
    };
    // The length limit is inclusive: kMaxTokenBytes passes and one byte more fails.
    const TokenCase tokens[] = {
        {"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2ln-_+/=", true},
        {std::string(kMaxTokenBytes, 'a'), true},
        {std::string(kMaxTokenBytes + 1, 'a'), false},
        {"", false},
        {"a b", false},
        {"a\tb", false},
        {"t\u00e9", false},
        {"a\u007fb", false},
    };
    for (const TokenCase& t : tokens) {
        // The token is pasted in unescaped, so a new row with a quote or backslash would change
        // the JSON around it.
        const std::string text = R"({"code":200,"token":")" + t.token + R"(","refresh_token":")" + t.token + "\"}";
        const LoginAnswer answer = ReadLoginAnswer(text);
        // Cut to 40 characters because the rows at the length limit would flood the failure
        // message.
        EXPECT_EQ(answer.token.has_value(), t.taken) << t.token.substr(0, 40);
        EXPECT_EQ(answer.refreshToken.has_value(), t.taken) << t.token.substr(0, 40);
        EXPECT_EQ(ReadRefreshTokenAnswer(text).token.has_value(), t.taken) << t.token.substr(0, 40);
    }
    // Nesting far past the reader's depth limit is refused, not a crash.
    EXPECT_FALSE(ReadLoginAnswer(std::string(100000, '[')).frame.isObject);
}

}  // namespace
