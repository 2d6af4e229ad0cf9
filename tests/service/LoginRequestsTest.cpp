/*
 * Runs sign-in, token refresh and sign-out against the fixture's test web service and checks both
 * ends: the request the service recorded, and the tokens, login date and error text left in the
 * program. A test first tells the service which tokens, answer or fault to give, then makes the
 * call, so the arranging has to come before the request it is meant for. The login state is
 * reached through free functions and carries over from one call to the next within a test. Many
 * tests therefore copy it beforehand and compare afterwards, to show that a failure changed
 * nothing.
 */
#include "service/LoginRequests.h"

#include "foundation/cipher/CBm53AES.h"
#include "foundation/system/BuildSettings.h"
#include "foundation/text/TextConvert.h"
#include "foundation/threads/CThreadPool.h"
#include "service/LoginState.h"
#include "tests/service/ServiceFixture.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

constexpr const char* kLoginPath = "/api/kolt/login.json";
constexpr const char* kRefreshPath = "/api/kolt/refreshToken";
constexpr const char* kLoginOutPath = "/api/kolt/loginout";

// The year in local time, not UTC. tm_year counts from 1900, so 124 gives "2024".
std::string CurrentYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::to_string(local.tm_year + 1900);
}

// The defaulted comparison covers all three strings, so one EXPECT_EQ shows whether any part of
// the state moved.
struct LoginStateCopy {
    std::string accessToken, refreshToken, loginDate;
    bool operator==(const LoginStateCopy&) const = default;
};

// Three separate reads, not one atomic snapshot; it is used where no other thread of the test
// changes the state.
LoginStateCopy CurrentLoginState() {
    return {AccessToken(), RefreshToken(), LoginDate()};
}

// Where a header line stands among the request's lines; -1 when it is not there.
long LineIndex(const RecordedRequest& request, const std::string& line) {
    // The whole line must match, including letter case and the missing space after the colon. With
    // duplicates, the first one counts.
    const auto found = std::find(request.headerLines.begin(), request.headerLines.end(), line);
    return found == request.headerLines.end() ? -1 : found - request.headerLines.begin();
}

class LoginRequestsTest : public ServiceFixture {
protected:
    // Clears the recorded requests afterwards, so a test counts only what it sends itself.
    // ASSERT_TRUE leaves just this helper when it fails; the calling test goes on.
    void SignIn() {
        std::wstring errorText;
        ASSERT_TRUE(RequestLogin(kUser, kPassword, errorText));
        service.ClearRequests();
    }
};

TEST_F(LoginRequestsTest, SignInSendsTheEncipheredStyledBodyUnderTheClientHeaders) {
    // Fixed tokens let the state be compared with known values at the end of the exchange.
    service.IssueNextTokens("access-1", "refresh-1");
    std::wstring errorText;
    ASSERT_TRUE(RequestLogin(kUser, kPassword, errorText));
    EXPECT_EQ(errorText, L"操作成功");  // the service's message stays on success

    const std::vector<RecordedRequest> requests = service.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest& login = requests.front();
    EXPECT_EQ(login.method, "POST");
    EXPECT_EQ(login.path, kLoginPath);
    EXPECT_EQ(login.query, "");
    const long userType = LineIndex(login, "User-Type:client");
    const long authorization = LineIndex(login, "Authorization:Basic " + GetBuildSetting("LoginClientCredentials"));
    // Rules out a false match below: with User-Type missing, userType is -1, and an Authorization
    // line at index 0 would equal userType + 1.
    ASSERT_GE(userType, 0);
    EXPECT_EQ(authorization, userType + 1);
    // Sign-in identifies itself by the client credentials alone; no access token header may go out
    // with it.
    EXPECT_TRUE(login.HeaderLinesNamed("Blade-Auth").empty());
    EXPECT_THAT(login.HeaderLinesNamed("content-type"), ElementsAre("content-type:application/json"));
    // The expected Authorization line is built from the same setting as the sent one, so an empty
    // setting would match on both sides. The fixed length catches that.
    EXPECT_EQ(GetBuildSetting("LoginClientCredentials").size(), 56u);

    // Upper-case hex, 32 characters a block.
    EXPECT_EQ(login.body.size() % 32, 0u);
    // An empty body would pass this check and the block check, as 0 % 32 is 0; the comparison of
    // the deciphered text is what excludes it.
    EXPECT_EQ(login.body.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    std::string plain;
    AesDecryptUserData(login.body, plain);
    // Compared byte for byte: the three-space indent, the spaces around the colons, the key order
    // and the closing newline all belong to the expected body.
    EXPECT_EQ(plain, "{\n   \"code\" : \"" + GetBuildSetting("EditionIdentifier") +
                         "\",\n   \"language\" : \"cn\",\n   \"password\" : \"demo-pass-1\",\n"
                         "   \"username\" : \"demo\"\n}\n");

    // No login time is set in this test, so the date expected is the current year.
    EXPECT_EQ(CurrentLoginState(), (LoginStateCopy{"access-1", "refresh-1", CurrentYear()}));

    SetEnglishLanguage(true);
    ASSERT_TRUE(RequestLogin(kUser, kPassword, errorText));
    // The first sign-in is still on record, so the request made in English is the last one, not
    // the only one.
    AesDecryptUserData(service.Requests().back().body, plain);
    EXPECT_NE(plain.find("\"language\" : \"en\""), std::string::npos) << plain;
}

TEST_F(LoginRequestsTest, LoginDateIsTheYearOfTheFirstSignInThatGivesOne) {
    struct Case {
        std::optional<std::string> loginTime;
        std::string loginDate;
    };
    // In order, in one process: none gives the current year, a later year replaces it, and
    // an answer without a year (or without "-") keeps the one held.
    const Case cases[] = {
        {std::nullopt, CurrentYear()}, {"2024-05-06 10:11:12", "2024"}, {std::nullopt, "2024"},
        {"20250506", "2024"},          {"1999-01-01 00:00:00", "1999"},
    };
    // Row order matters, since each expected year builds on the state left by the row before. The
    // last row shows that the newest year given wins even when it is earlier: 1999 replaces 2024.
    for (const Case& c : cases) {
        service.SetLoginTime(c.loginTime);
        std::wstring errorText;
        ASSERT_TRUE(RequestLogin(kUser, kPassword, errorText));
        EXPECT_EQ(LoginDate(), c.loginDate) << c.loginTime.value_or("(none)");
    }
}

TEST_F(LoginRequestsTest, RefusedSignInsGiveTheProgramsTextsAndKeepTheState) {
    // Starts from a filled state; with empty tokens, a refused sign-in that wiped them would go
    // unnoticed.
    SignIn();
    const LoginStateCopy before = CurrentLoginState();
    struct Case {
        const char* what;
        // Prepares the service for this row's sign-in. An empty function leaves the service to
        // judge the user and password itself.
        std::function<void(WebTestService&)> answer;
        std::string user, password;
        std::wstring text;
    };
    const std::wstring noUser = Text(L"MainWndDesignNoUserMessage");
    const std::wstring unknown = Text(L"MainWndDesignUnknowError");
    // Three outcomes are told apart: texts about the user or password become the program's own
    // message, an unfamiliar plain body is shown as it came, and an answer with nothing usable
    // gives the unknown-error text.
    const Case cases[] = {
        {"unknown user: code 500", [](WebTestService&) {}, "nobody", "x", noUser},
        {"wrong password", [](WebTestService&) {}, kUser, "wrong", noUser},
        {"plain body", [](WebTestService& s) { s.AnswerNext(kLoginPath, 200, "text/plain", "用户不存在"); }, kUser,
         kPassword, noUser},
        {"plain body, too many tries",
         [](WebTestService& s) { s.AnswerNext(kLoginPath, 200, "text/plain", "登录错误次数过多, 请稍后再试"); }, kUser,
         kPassword, Text(L"MainWndDesignMultiLoginerrors")},
        {"other plain body stays",
         [](WebTestService& s) { s.AnswerNext(kLoginPath, 403, "text/plain", "Service closed for the night"); }, kUser,
         kPassword, L"Service closed for the night"},
        {"code as a string",
         [](WebTestService& s) {
             // Both tokens are present and well formed, so only the type of "code" can cause the
             // refusal.
             s.AnswerNext(kLoginPath, 200, "application/json", R"({"code":"200","token":"t","refresh_token":"r"})");
         },
         kUser, kPassword, unknown},
        {"code as a real",
         [](WebTestService& s) {
             // Also refused for its "code", but here the message is recognised and decides the
             // text, unlike the row above.
             s.AnswerNext(kLoginPath, 200, "application/json",
                          R"({"code":200.0,"msg":"用户名或密码错误","token":"t"})");
         },
         kUser, kPassword, noUser},
        {"200 without a token",
         [](WebTestService& s) {
             // The service's success message must not be shown as the reason for a failure, so the
             // unknown-error text takes its place.
             s.AnswerNext(kLoginPath, 200, "application/json", R"({"code":200,"msg":"操作成功"})");
         },
         kUser, kPassword, unknown},
        {"a JSON array",
         [](WebTestService& s) { s.AnswerNext(kLoginPath, 200, "application/json", R"([{"code":200,"token":"t"}])"); },
         kUser, kPassword, unknown},
        // A token goes into every header line: one that could split a line, or an empty one, is none.
        {"a token with a line break",
         [](WebTestService& s) {
             // In the raw string, \r\n are JSON escapes and become a real line break only once
             // parsed, so the token has to be checked after decoding.
             s.AnswerNext(kLoginPath, 200, "application/json",
                          R"({"code":200,"msg":"操作成功","token":"t\r\nX-Other: 1","refresh_token":"r"})");
         },
         kUser, kPassword, unknown},
        {"an empty token",
         [](WebTestService& s) {
             // The refresh token "r" is valid, yet the unchanged state below shows it is not
             // stored without an access token.
             s.AnswerNext(kLoginPath, 200, "application/json",
                          R"({"code":200,"msg":"操作成功","token":"","refresh_token":"r"})");
         },
         kUser, kPassword, unknown},
        {"an empty answer", [](WebTestService& s) { s.AnswerNext(kLoginPath, 200, "text/plain", ""); }, kUser,
         kPassword, unknown},
    };
    for (const Case& c : cases) {
        c.answer(service);
        std::wstring errorText;
        EXPECT_FALSE(RequestLogin(c.user, c.password, errorText)) << c.what;
        EXPECT_EQ(errorText, c.text) << c.what;
        // Every row is compared with the same copy, so a change is reported at the first row that
        // causes it.
        EXPECT_EQ(CurrentLoginState(), before) << c.what;
    }
}

TEST_F(LoginRequestsTest, RefreshSendsThePartsQueryWithTheTokenWhole) {
    // Characters that break an unescaped query: "+" would be read as a space, and "&" would end
    // the parameter after "a+b".
    service.IssueNextTokens("access-1", "a+b&c");
    SignIn();
    service.IssueNextTokens("access-2", "refresh-2");
    std::wstring errorText;
    ASSERT_TRUE(RequestRefreshToken(errorText));

    const std::vector<RecordedRequest> requests = service.RequestsTo(kRefreshPath);
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest& refresh = requests.front();
    EXPECT_EQ(refresh.method, "POST");
    // The parameter order is part of the check. "a+b&c" has to appear as a%2Bb%26c.
    EXPECT_EQ(refresh.query, "grant_type=refresh_token&scope=all&refresh_token=a%2Bb%26c&tenantId=" +
                                 GetBuildSetting("EditionIdentifier"));
    // The same value seen from the service's side: decoding gives back the token exactly as it was
    // issued.
    EXPECT_EQ(refresh.Param("refresh_token"), "a+b&c");
    EXPECT_EQ(refresh.body, "");
    const long userType = LineIndex(refresh, "User-Type:client");
    // As in the sign-in test, an index of -1 must not slip through to the comparison with userType
    // + 1.
    ASSERT_GE(userType, 0);
    EXPECT_EQ(LineIndex(refresh, "Authorization:Basic " + GetBuildSetting("RefreshClientCredentials")), userType + 1);
    EXPECT_EQ(GetBuildSetting("RefreshClientCredentials").size(), 28u);
    EXPECT_EQ(AccessToken(), "access-2");
    EXPECT_EQ(RefreshToken(), "refresh-2");

    // A new access token without a refresh token: false, the access token replaced all the same.
    service.AnswerNext(kRefreshPath, 200, "application/json", R"({"code":200,"token":"access-3"})");
    // Here false does not mean that nothing changed, so a caller must not assume the old access
    // token is still held. A refused sign-in, by contrast, leaves the whole state alone.
    EXPECT_FALSE(RequestRefreshToken(errorText));
    EXPECT_EQ(AccessToken(), "access-3");
    EXPECT_EQ(RefreshToken(), "refresh-2");
}

TEST_F(LoginRequestsTest, RefreshWithoutASignInIsStillSentAndRefused) {
    std::wstring errorText;
    EXPECT_FALSE(RequestRefreshToken(errorText));
    // The call does not stop early on an empty refresh token; the refusal and its text come from
    // the service.
    ASSERT_EQ(service.RequestsTo(kRefreshPath).size(), 1u);
    EXPECT_EQ(service.RequestsTo(kRefreshPath).front().Param("refresh_token"), "");
    EXPECT_EQ(errorText, L"刷新令牌无效");
    EXPECT_EQ(AccessToken(), "");
}

TEST_F(LoginRequestsTest, SignOutSendsTheAccessTokenAndKeepsTheState) {
    std::wstring errorText;
    // Before a sign-in the token is empty: the service answers "code" 401.
    EXPECT_FALSE(RequestLoginOut(errorText));
    EXPECT_EQ(errorText, L"请求未授权");

    service.IssueNextTokens("access-1", "refresh-1");
    // SignIn clears the records, the early sign-out included, which is why exactly one sign-out is
    // expected below.
    SignIn();
    const LoginStateCopy before = CurrentLoginState();
    errorText.clear();
    ASSERT_TRUE(RequestLoginOut(errorText));
    const std::vector<RecordedRequest> requests = service.RequestsTo(kLoginOutPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().method, "POST");
    // ElementsAre also fixes the count: one Blade-Auth line, with the token directly after the
    // colon.
    EXPECT_THAT(requests.front().HeaderLinesNamed("Blade-Auth"), ElementsAre("Blade-Auth:access-1"));
    EXPECT_EQ(requests.front().body, "");
    // A successful sign-out leaves tokens and date in place, so code that needs them gone cannot
    // rely on this call.
    EXPECT_EQ(CurrentLoginState(), before);
}

// How each failure shows: the text the call leaves (empty when it leaves none).
struct FailureCase {
    // One row serves all three calls: arrange gets the path to disturb, and each call has its own
    // expected text because they report the same failure differently.
    const char* what;
    std::function<void(WebTestService&, const char* path)> arrange;
    std::wstring loginText, refreshText, loginOutText;
};

TEST_F(LoginRequestsTest, FailedExchangesGiveTheirTextsAndKeepTheState) {
    const std::wstring noInternet = Text(L"MainWndDesignNoInternet");
    const std::wstring timeOut = Text(L"MainWndDesignConnectTimeOut");
    const std::wstring unknown = Text(L"MainWndDesignUnknowError");
    const std::wstring serverError = Utf8ToUnicode(WebTestService::kServerErrorMessage);
    // Kept because some rows point the program at another address, and each round has to find its
    // way back.
    const std::string base = service.BaseUrl();
    const std::string refused = RefusedBaseUrl();
    // The calls differ most where no answer arrives: sign-out leaves no text at all, and sign-in
    // leaves none for https. That address comes from substr(4), which drops "http" so that "https"
    // can take its place. A number as token fails sign-in and refresh, but not sign-out, which
    // needs no token from the answer.
    const FailureCase cases[] = {
        {"refused port", [&](WebTestService&, const char*) { UseBaseUrl(refused); }, noInternet, noInternet, L""},
        {"stall past the time-out",
         [](WebTestService& s, const char* path) {
             // Keeps the stalled row short; the limit is set back to 0 at the top of the next
             // round.
             SetHttpTimeoutSeconds(1);
             s.FailNext(path, AnswerFault::Stall);
         },
         timeOut, timeOut, L""},
        {"https to the plain port", [&](WebTestService&, const char*) { UseBaseUrl("https" + base.substr(4)); }, L"",
         unknown, L""},
        {"HTTP 500 with msg", [](WebTestService& s, const char* path) { s.FailNext(path, AnswerFault::ServerError); },
         serverError, serverError, serverError},
        {"HTML page", [](WebTestService& s, const char* path) { s.FailNext(path, AnswerFault::HtmlPage); }, unknown,
         unknown, unknown},
        {"malformed JSON", [](WebTestService& s, const char* path) { s.FailNext(path, AnswerFault::MalformedJson); },
         unknown, unknown, unknown},
        {"a number as token", [](WebTestService& s, const char* path) { s.FailNext(path, AnswerFault::WrongTypes); },
         unknown, unknown, L"(succeeds)"},
        {"50 MB", [](WebTestService& s, const char* path) { s.FailNext(path, AnswerFault::Huge); }, unknown, unknown,
         unknown},
    };
    struct Endpoint {
        const char* path;
        std::function<bool(std::wstring&)> call;
        // A pointer to member picks the column of FailureCase that holds this endpoint's expected
        // text.
        std::wstring FailureCase::*text;
    };
    const Endpoint endpoints[] = {
        {kLoginPath, [](std::wstring& text) { return RequestLogin(kUser, kPassword, text); }, &FailureCase::loginText},
        {kRefreshPath, RequestRefreshToken, &FailureCase::refreshText},
        {kLoginOutPath, RequestLoginOut, &FailureCase::loginOutText},
    };
    // Three endpoints times eight failures make 24 rounds, each starting from a fresh sign-in.
    for (const Endpoint& endpoint : endpoints) {
        for (const FailureCase& c : cases) {
            // The address and time limit are restored before SignIn, because the previous row may
            // have left a refusing port or the one-second limit, and the sign-in would then fail
            // too.
            UseBaseUrl(base);
            SetHttpTimeoutSeconds(0);
            SignIn();
            const LoginStateCopy before = CurrentLoginState();
            // Has to follow SignIn: for the login path, a fault arranged earlier would be spent on
            // the preparing sign-in instead of the call under test.
            c.arrange(service, endpoint.path);
            std::wstring errorText;
            const bool succeeded = endpoint.call(errorText);
            const std::wstring& expected = c.*endpoint.text;
            // A marker in the table, not an error text. The call is expected to succeed, so the
            // checks for failure are skipped.
            if (expected == L"(succeeds)") {
                EXPECT_TRUE(succeeded) << endpoint.path << ": " << c.what;
                continue;
            }
            EXPECT_FALSE(succeeded) << endpoint.path << ": " << c.what;
            // An empty expected text means the call left the fresh errorText untouched.
            EXPECT_EQ(errorText, expected) << endpoint.path << ": " << c.what;
            EXPECT_EQ(CurrentLoginState(), before) << endpoint.path << ": " << c.what;
        }
    }
    UseBaseUrl(base);
}

TEST_F(LoginRequestsTest, RequestsOnFourPoolThreadsCarryWholeTokensDuringRefreshes) {
    SignIn();
    // Four threads with 12 sign-outs each give 48 requests, while the test's own thread replaces
    // the tokens 12 times.
    constexpr int kThreads = 4;
    constexpr int kCallsPerThread = 12;
    constexpr int kRefreshes = 12;
    // Declared outside the pool's block because the tasks hold references to both counters, which
    // therefore outlive the pool.
    std::atomic<int> finished{0};
    std::atomic<int> failures{0};
    {
        CThreadPool pool(kThreads, kThreads);
        for (int t = 0; t < kThreads; ++t) {
            pool.PostTask(
                [&](WPARAM, LPARAM) {
                    for (int i = 0; i < kCallsPerThread; ++i) {
                        std::wstring errorText;
                        if (!RequestLoginOut(errorText)) {
                            ++failures;
                        }
                    }
                    // Counted once per task, after its last call, so finished reaches 4 only when
                    // all 48 sign-outs have returned.
                    ++finished;
                    return 0;
                },
                0, 0);
        }
        for (int i = 0; i < kRefreshes; ++i) {
            std::wstring errorText;
            EXPECT_TRUE(RequestRefreshToken(errorText));
        }
        // Waits for the tasks before the pool goes out of scope, so the test does not depend on
        // what its destructor does with unfinished work.
        while (finished.load() < kThreads) {
            std::this_thread::sleep_for(5ms);
        }
    }
    EXPECT_EQ(failures.load(), 0);
    // Holds every access token the service gave out. A sign-out may carry any of them, as its
    // timing against the refreshes is not fixed.
    const std::set<std::string> issued = service.IssuedAccessTokens();
    const std::vector<RecordedRequest> signOuts = service.RequestsTo(kLoginOutPath);
    ASSERT_EQ(signOuts.size(), static_cast<size_t>(kThreads * kCallsPerThread));
    for (const RecordedRequest& request : signOuts) {
        const std::vector<std::string> lines = request.HeaderLinesNamed("Blade-Auth");
        ASSERT_EQ(lines.size(), 1u);
        // Removes the 11 characters of "Blade-Auth:" and looks up the rest. A token mixed from an
        // old and a new value would not be in the set.
        EXPECT_EQ(issued.count(lines.front().substr(std::string("Blade-Auth:").size())), 1u) << lines.front();
    }
}

TEST_F(LoginRequestsTest, TheServiceLogShowsNoTokenPasswordOrCredentials) {
    SignIn();
    // Both first tokens are copied now, because the refresh below replaces them and they could not
    // be read back for the search.
    const std::string firstAccessToken = AccessToken();
    const std::string firstRefreshToken = RefreshToken();  // sent in the refresh query
    std::wstring errorText;
    ASSERT_TRUE(RequestRefreshToken(errorText));
    ASSERT_TRUE(RequestLoginOut(errorText));
    // AccessToken() and RefreshToken() are read after the refresh here, so the list holds both the
    // old and the new pair.
    const std::vector<std::string> secrets = {firstAccessToken,
                                              firstRefreshToken,
                                              AccessToken(),
                                              RefreshToken(),
                                              kPassword,
                                              GetBuildSetting("LoginClientCredentials"),
                                              GetBuildSetting("RefreshClientCredentials")};
    const std::vector<std::string> log = service.LogLines();
    // Without a minimum, an empty log would pass the search below. The six lines include the
    // sign-in made by SignIn, so clearing the requests must leave the log alone.
    ASSERT_GE(log.size(), 6u);  // three requests, three answers
    for (const std::string& line : log) {
        for (const std::string& secret : secrets) {
            // An empty secret would be found at position 0 of any line, so a missing setting fails
            // here instead of passing unseen.
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

}  // namespace
