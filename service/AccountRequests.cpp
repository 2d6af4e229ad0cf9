/*
 * Sends the account requests and turns each outcome into a bool, an error text and the caller's
 * outputs. A request builds its URL or body, sends it, has AccountAnswers.cpp read the answer, and
 * then judges transfer and answer together. Outputs are touched only after that judgement, so a
 * failed request leaves them as they were. The two registration requests share JudgeRegistration;
 * the password change leaves the judging to PostServiceRequest.
 */
#include "service/AccountRequests.h"

#include "foundation/cipher/CBm53AES.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/system/PathHelpers.h"
#include "foundation/text/TextConvert.h"
#include "service/AccountAnswers.h"
#include "service/ServiceGet.h"
#include "service/ServiceSettings.h"

#include <optional>

namespace {

// Named because the table below and the exception in RefusalText must mean the same code.
constexpr Json::LargestInt kInternalServerError = 500;

struct RefusalTextRow {
    Json::LargestInt code;
    const wchar_t* text;
};

// The registration requests' own words for the service's refusals.
constexpr RefusalTextRow kRefusalTexts[] = {
    {401, L"Unauthorized"},
    {404, L"Not Found"},
    {405, L"Method Not Allowed"},
    {415, L"Unsupported Media Type"},
    {kInternalServerError, L"Internal Server Error"},
};

// The fixed text of a refusal code; 500 only for the registration itself.
std::optional<std::wstring> RefusalText(const std::optional<Json::LargestInt>& code, bool withServerError) {
    // No code means no fixed text. With withServerError false, 500 is also passed over, so the
    // caller keeps the text it already has.
    if (!code || (*code == kInternalServerError && !withServerError)) {
        return std::nullopt;
    }
    for (const RefusalTextRow& row : kRefusalTexts) {
        if (row.code == *code) {
            return row.text;
        }
    }
    return std::nullopt;
}

// Judges a registration answer: true on 200 with "success" true; a refusal of the table gives
// its text, any other keeps the frame's.
bool JudgeRegistration(int result, const HttpExchange& exchange, const RegistrationAnswer& answer, bool withServerError,
                       std::wstring& errorText) {
    // Once the transfer and the frame pass, "success" alone decides the result.
    if (JudgeUnwatchedTransfer(result, exchange, answer.frame, errorText)) {
        return answer.successTrue;
    }
    // Only a readable refusal is looked up; after a failed transfer the text set by
    // JudgeUnwatchedTransfer stays. A refusal with code 404 becomes "Not Found", while code 403 is
    // not in the table and changes nothing.
    if (answer.frame.isObject && !answer.frame.succeeded) {
        if (std::optional<std::wstring> text = RefusalText(answer.code, withServerError)) {
            errorText = std::move(*text);
        }
    }
    return false;
}

std::string Enciphered(const std::string& text) {
    std::string hex;
    AesEncryptUserData(text, hex);
    return hex;
}

}  // namespace

bool RequestUserGetInfo(const std::string& userId, CustomerManage& record, std::wstring& errorText) {
    if (userId.empty()) {
        return false;
    }
    const GetOutcome outcome = GetServiceAnswer(ServiceUrl("user/getInfo?") + "userId=" + QueryValue(userId));
    // The answer is read into a copy that starts from the old values, so fields the parser leaves
    // alone survive and a failure cannot leave the record half filled.
    CustomerManage filled = record;
    const UserInfoAnswer answer = ReadUserGetInfoAnswer(outcome.answer, filled);
    // Both tests are needed: a 200 without a "data" object passes the judge but has filled
    // nothing.
    if (JudgeGetAnswer(outcome, answer.frame, errorText) && answer.recordRead) {
        record = std::move(filled);
        return true;
    }
    // Replaces the text the judge may have set, so the user sees the same message for a failed
    // transfer, a refusal and an answer without data.
    errorText = GetLanguageText(L"MainWndDesignCannotGetUserMessage");
    return false;
}

bool RequestGetInfo(std::set<std::string>& permissions, std::string& roleId, std::wstring& userId,
                    std::wstring& errorText) {
    const GetOutcome outcome = GetServiceAnswer(ServiceUrl("getInfo"));
    // Not const, because the role id and user id are moved out of it below.
    PermissionAnswer answer = ReadGetInfoAnswer(outcome.answer);
    if (!JudgeGetAnswer(outcome, answer.frame, errorText)) {
        return false;
    }
    // An empty permission array passes this test; only a missing or mistyped one is refused.
    if (!answer.userObject || !answer.permissionsArray) {
        errorText = UnreadableAnswerText();  // a 200 that names no user or no permission list
        return false;
    }
    // Adds to the set and removes nothing: a caller that wants just this user's permissions must
    // pass an empty set.
    permissions.insert(answer.permissions.begin(), answer.permissions.end());
    // A missing role id or user id is no failure; the caller's old value then stays although the
    // result is true.
    if (answer.roleId) {
        roleId = std::move(*answer.roleId);
    }
    if (answer.userId) {
        userId = std::move(*answer.userId);
    }
    return true;
}

bool RequestMenuRoleMenuTreeselect(const std::string& roleId, std::vector<RoleMenuNode>& menus,
                                   std::wstring& errorText) {
    const GetOutcome outcome =
        GetServiceAnswer(ServiceUrl("menu/roleMenuTreeselect?") + "&roleId=" + QueryValue(roleId));
    RoleMenuAnswer answer = ReadRoleMenuAnswer(outcome.answer);
    // menusArray is also true for a null "menus", so such a 200 succeeds and appends nothing.
    if (!JudgeGetAnswer(outcome, answer.frame, errorText) || !answer.menusArray) {
        errorText = GetLanguageText(L"MainWndDesignUnknowError1");
        return false;
    }
    // Appends behind the nodes already there; the move iterators spare a copy of each subtree.
    menus.insert(menus.end(), std::make_move_iterator(answer.menus.begin()),
                 std::make_move_iterator(answer.menus.end()));
    return true;
}

bool RequestRegister(const std::string& account, const std::string& shopName, const std::string& country,
                     const std::string& city, const std::string& email, const std::string& picturePath,
                     const std::string& captcha, const std::string& registrationKey, std::wstring& errorText) {
    Json::Value body(Json::objectValue);
    body["account"] = account;
    body["captcha"] = captcha;
    body["city"] = city;
    body["contactNumber"] = email;
    body["country"] = country;
    body["key"] = registrationKey;
    body["name"] = shopName;
    // The same identifier goes into RequestSendRegisterCode's query, so code and registration name
    // the same tenant.
    body["tenantId"] = EditionIdentifier();
    // The file operations take ANSI paths; the picture's path arrives as UTF-8.
    std::vector<std::string> files;
    const std::string picture = Utf8ToAnsi(picturePath);
    // A missing picture does not stop the registration; the file list just stays empty.
    if (FileExistsA(picture)) {
        files.push_back(picture);
    }
    // The upload and the judgement must share this exchange, as JudgeRegistration reads it
    // together with the result.
    HttpExchange exchange = ServiceExchange();
    std::string text;
    const int result = HttpUploadFiles(ServiceUrl("register"), files, {}, StyledJsonText(body), text, exchange);
    // True here lets a 500 show the table's "Internal Server Error".
    return JudgeRegistration(result, exchange, ReadRegistrationAnswer(text), true, errorText);
}

bool RequestSendRegisterCode(const std::string& account, const std::string& email, std::string& registrationKey,
                             std::wstring& errorText) {
    const std::string url = ServiceUrl("send-register-code?") + "email=" + QueryValue(email) +
                            "&tenantId=" + QueryValue(EditionIdentifier());
    // The request carries its values in the query and has an empty body.
    const JsonPostOutcome outcome = PostServiceJson(url, {}, "", account);
    const RegistrationAnswer answer = ReadRegistrationAnswer(outcome.answer);
    // False here: a 500 keeps the frame's text, while the other codes of the table still give
    // their fixed words.
    if (!JudgeRegistration(outcome.result, outcome.exchange, answer, false, errorText)) {
        return false;
    }
    // An answer without a key still succeeds and leaves the caller's earlier key, which
    // RequestRegister would then send.
    if (answer.key) {
        registrationKey = *answer.key;
    }
    return true;
}

bool RequestUserUpdatePwd(const std::string& oldPassword, const std::string& newPassword, std::wstring& errorText) {
    const std::string url = ServiceUrl("user/updatePwd?") + "&oldPassword=" + Enciphered(oldPassword) +
                            "&newPassword=" + Enciphered(newPassword);
    return PostServiceRequest(url, "", TransportFailure::StopOffline, errorText);
}
