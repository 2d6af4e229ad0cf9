/*
 * Runs the three sign-in calls along one path: post, check that an answer arrived, read it, then
 * judge its code and HTTP status. Sign-in and refresh identify the client by Basic credentials,
 * while sign-out uses the access token held in the login state. New tokens reach that state only
 * after the answer has been judged a success.
 */
#include "service/LoginRequests.h"

#include "foundation/cipher/CBm53AES.h"
#include "foundation/language/LanguageFlag.h"
#include "foundation/language/LanguagePack.h"
#include "service/LoginAnswers.h"
#include "service/LoginState.h"
#include "service/RequestFrame.h"
#include "service/ServiceSettings.h"

namespace {

constexpr const char* kUserTypeClient = "User-Type:client";
constexpr const char* kBasicAuthorization = "Authorization:Basic ";

struct SignInTextRow {
    const wchar_t* serviceText;
    const wchar_t* languageKey;
};

// The service's refusals of a sign-in, shown in the program's own words.
constexpr SignInTextRow kSignInTexts[] = {
    {L"用户名或密码不正确", L"MainWndDesignNoUserMessage"},
    {L"用户名或密码错误", L"MainWndDesignNoUserMessage"},
    {L"用户不存在", L"MainWndDesignNoUserMessage"},
    {L"登录错误次数过多, 请稍后再试", L"MainWndDesignMultiLoginerrors"},
};

// Compares the whole text, so a refusal that differs by a single blank is returned unchanged.
std::wstring MapSignInText(const std::wstring& text) {
    for (const SignInTextRow& row : kSignInTexts) {
        if (text == row.serviceText) {
            return GetLanguageText(row.languageKey);
        }
    }
    return text;
}

// The enciphered hex text of the sign-in body.
std::string SignInBody(const std::string& userName, const std::string& password) {
    Json::Value body(Json::objectValue);
    body["code"] = EditionIdentifier();
    body["language"] = IsEnglishLanguage() ? "en" : "cn";
    body["password"] = password;
    body["username"] = userName;
    std::string cipherText;
    AesEncryptUserData(StyledJsonText(body), cipherText);
    return cipherText;
}

HttpHeaderLines ClientHeaders(const std::string& credentials) {
    return {kUserTypeClient, kBasicAuthorization + credentials};
}

}  // namespace

bool RequestLogin(const std::string& userName, const std::string& password, std::wstring& errorText) {
    const JsonPostOutcome outcome = PostServiceJson(ServiceUrl("login.json"), ClientHeaders(LoginClientCredentials()),
                                                    SignInBody(userName, password));
    if (!AnswerArrived(outcome, TransportFailure::StopTimed, errorText)) {
        return false;
    }
    const LoginAnswer answer = ReadLoginAnswer(outcome.answer);
    // Taken before the verdict, so a successful sign-in can leave the service's "msg" in the error
    // text too.
    if (answer.frame.message) {
        errorText = *answer.frame.message;
    }
    if (AnswerSucceeded(answer.frame, outcome.exchange)) {
        if (answer.token) {
            StoreSignIn(*answer.token, answer.refreshToken, answer.loginYear);
            return true;
        }
        errorText = UnknownErrorText();  // a success that carries no token
    } else if (errorText.empty()) {
        // An empty "msg" also gets here: the answer is then an object, so it has no plain text and
        // the unknown-error text is used.
        errorText = answer.plainText ? *answer.plainText : UnknownErrorText();
    }
    // Mapping comes last so that a refusal is matched whether it came as "msg" or as plain text.
    errorText = MapSignInText(errorText);
    return false;
}

bool RequestRefreshToken(std::wstring& errorText) {
    // The path already opens the query with "?", so the further values are added with "&". The
    // token and the identifier are escaped so that a reserved character in them cannot split the
    // query.
    const std::string url = ServiceUrl("refreshToken?grant_type=refresh_token") + "&scope=all" +
                            "&refresh_token=" + QueryValue(RefreshToken()) +
                            "&tenantId=" + QueryValue(EditionIdentifier());
    const JsonPostOutcome outcome = PostServiceJson(url, ClientHeaders(RefreshClientCredentials()), "");
    if (!AnswerArrived(outcome, TransportFailure::StopFull, errorText)) {
        return false;
    }
    const TokenAnswer answer = ReadRefreshTokenAnswer(outcome.answer);
    // The message is taken first, so a refusal with a "msg" leaves that text behind even though
    // the call returns false.
    if (!TakeAnswerMessage(answer.frame, errorText) || !AnswerSucceeded(answer.frame, outcome.exchange)) {
        return false;
    }
    if (!answer.token) {
        errorText = UnknownErrorText();  // a success that carries no token
        return false;
    }
    // Stored before the refresh token is looked at: when the answer has none, the call returns
    // false, yet the new access token is in use and the old refresh token stays.
    SetAccessToken(*answer.token);
    if (!answer.refreshToken) {
        return false;
    }
    SetRefreshToken(*answer.refreshToken);
    return true;
}

bool RequestLoginOut(std::wstring& errorText) {
    // The header line is built from the access token held now, so call this before
    // ClearLoginState.
    const JsonPostOutcome outcome = PostServiceJson(ServiceUrl("loginout"), AuthenticatedHeaders(), "");
    if (!AnswerArrived(outcome, TransportFailure::Stop, errorText)) {
        return false;
    }
    const ServiceAnswer answer = ReadLoginOutAnswer(outcome.answer);
    return TakeAnswerMessage(answer, errorText) && AnswerSucceeded(answer, outcome.exchange);
}
