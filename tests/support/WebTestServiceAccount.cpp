// The test service's account endpoints: user records, permissions and role menus, the
// registration with its mailed verification code, and the password change.
#include "tests/support/WebTestService.h"

#include "foundation/cipher/CBm53AES.h"
#include "foundation/formats/ParseJson.h"
#include "foundation/system/BuildSettings.h"

#include <random>
#include <sstream>

namespace {

// Register builds a picture's name in files_ from this prefix, the account and the uploaded file
// name: account "shop1" with "front.jpg" is kept as "register-shop1-front.jpg".
constexpr const char* kRegistrationPicturePrefix = "register-";
// The members every registration carries, all strings.
constexpr const char* kRegistrationMembers[] = {"account", "captcha", "city", "contactNumber",
                                                "country", "key",     "name", "tenantId"};

// What an account answer shows of a user: no password, no permission list.
Json::Value PublicRecord(const Json::Value& user) {
    // Works on a copy, so the stored user keeps its password and permissions.
    Json::Value record = user;
    record.removeMember("password");
    record.removeMember("permissions");
    return record;
}

// Reads a member as text without failing: a non-object, a missing member and a value that is not a
// string all give "". Callers therefore can't tell a missing member from an empty one and must
// rule out empty search keys themselves.
std::string Text(const Json::Value& object, const char* key) {
    const Json::Value& value = object.isObject() ? object[key] : Json::Value::nullSingleton();
    return value.isString() ? value.asString() : "";
}

}  // namespace

// The pointers lead into this request's parts, in the order received, and are good only while the
// request lives and its parts stay unchanged.
std::vector<const RecordedPart*> RecordedRequest::PartsNamed(const std::string& name) const {
    std::vector<const RecordedPart*> found;
    for (const RecordedPart& part : parts) {
        if (part.name == name) {
            found.push_back(&part);
        }
    }
    return found;
}

Json::Value RecordedRequest::DataPart() const {
    const std::vector<const RecordedPart*> data = PartsNamed("data");
    Json::Value value;
    // Only the first part named "data" is parsed. A missing part and broken JSON both give a null
    // value, so callers check for the object or array they need before reading members.
    if (data.empty() || !ParseJson(data.front()->contents, value)) {
        return Json::Value();
    }
    return value;
}

Json::Value WebTestService::Collection(const std::string& name) const {
    std::lock_guard<std::mutex> guard(lock_);
    return library_.isMember(name) ? library_[name] : Json::Value();
}

std::optional<std::string> WebTestService::StoredFile(const std::string& name) const {
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = files_.find(name);
    // An empty optional means there is no such file; a stored file without contents still comes
    // back as an empty string.
    return found == files_.end() ? std::nullopt : std::optional<std::string>(found->second);
}

std::string WebTestService::VerificationCodeSentTo(const std::string& email) const {
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = verificationCodes_.find(email);
    // The pair holds the code first and then the key that SendRegisterCode answered with; Register
    // wants both back.
    return found == verificationCodes_.end() ? "" : found->second.first;
}

void WebTestService::MailVerificationCode(const std::string& code) {
    std::lock_guard<std::mutex> guard(lock_);
    // While this is not empty, SendRegisterCode mails it instead of a random code, which makes the
    // code predictable.
    mailedCode_ = code;
}

std::string WebTestService::PasswordOf(const std::string& userName) const {
    std::lock_guard<std::mutex> guard(lock_);
    for (const Json::Value& user : users_) {
        if (Text(user, "username") == userName) {
            return Text(user, "password");
        }
    }
    return "";
}

// Finds the user whose token the request carries. It takes no lock itself: callers must already
// hold lock_, and may use the pointer only while they do, as it leads into users_.
Json::Value* WebTestService::TokenUser(const RecordedRequest& request) {
    const std::vector<std::string> lines = request.HeaderLinesNamed("Blade-Auth");
    // Both a missing header and a repeated one count as not signed in.
    if (lines.size() != 1) {
        return nullptr;
    }
    // Everything behind the first colon is the token, so "Blade-Auth:abc" looks up "abc". The text
    // must equal the key in accessTokens_ exactly.
    const auto token = accessTokens_.find(lines.front().substr(lines.front().find(':') + 1));
    if (token == accessTokens_.end()) {
        return nullptr;
    }
    for (Json::Value& user : users_) {
        if (Text(user, "username") == token->second) {
            return &user;
        }
    }
    return nullptr;
}

WebTestService::Answer WebTestService::UserGetInfo(const RecordedRequest& request) {
    const std::string userId = request.Param("userId");
    std::lock_guard<std::mutex> guard(lock_);
    // Users are searched before customers, so a user wins if both lists hold the same id.
    for (const Json::Value* accounts : {&users_, &library_["customers"]}) {
        for (const Json::Value& account : *accounts) {
            // Without the check for empty, a request lacking the id would match the first account
            // that has no "userId", since Text gives "" for it.
            if (!userId.empty() && Text(account, "userId") == userId) {
                Json::Value answer = Success();
                answer["data"] = PublicRecord(account);
                return JsonAnswer(answer);
            }
        }
    }
    return Refusal(400, "用户不存在");
}

WebTestService::Answer WebTestService::GetInfo(const RecordedRequest& request) {
    std::lock_guard<std::mutex> guard(lock_);
    const Json::Value* user = TokenUser(request);
    if (!user) {
        return Refusal(401, "请求未授权", 401);
    }
    Json::Value answer = Success();
    // A user without a permission list answers with an empty array, not null.
    answer["permissions"] = (*user)["permissions"].isArray() ? (*user)["permissions"] : Json::Value(Json::arrayValue);
    answer["roles"] = Json::Value(Json::arrayValue);
    answer["roles"].append(Text(*user, "roleName"));
    answer["user"] = PublicRecord(*user);
    return JsonAnswer(answer);
}

WebTestService::Answer WebTestService::RoleMenuTreeselect(const RecordedRequest& request) {
    std::lock_guard<std::mutex> guard(lock_);
    for (const Json::Value& role : library_["roles"]) {
        if (Text(role, "roleId") == request.Param("roleId")) {
            Json::Value answer = Success();
            answer["menus"] = role["menus"];
            // Set to an array explicitly, so that the answer holds an empty list rather than null.
            answer["checkedKeys"] = Json::Value(Json::arrayValue);
            return JsonAnswer(answer);
        }
    }
    return Refusal(400, "角色不存在");
}

WebTestService::Answer WebTestService::SendRegisterCode(const RecordedRequest& request) {
    const std::string email = request.Param("email");
    if (request.Param("tenantId") != GetBuildSetting("EditionIdentifier")) {
        return Refusal(400, "租户不存在");
    }
    if (email.find('@') == std::string::npos || request.Param("username").empty()) {
        return Refusal(400, "邮箱或账号不正确");
    }
    // One generator serves all calls. It is drawn from only below the guard, because a shared
    // generator must not be used by two threads at once.
    static std::mt19937_64 random(std::random_device{}());
    std::lock_guard<std::mutex> guard(lock_);
    // The remainder lies between 0 and 899999, so a random code runs from 100000 to 999999 and has
    // six digits.
    const std::string code = mailedCode_.empty() ? std::to_string(100000 + random() % 900000) : mailedCode_;
    std::ostringstream key;
    key << "key" << std::hex << random() << random();
    // A second request for the same address replaces the code and the key, after which the earlier
    // pair no longer registers.
    verificationCodes_[email] = {code, key.str()};
    Json::Value answer = Success();
    answer["msg"] = "验证码已发送";
    answer["success"] = true;
    answer["data"]["key"] = key.str();
    return JsonAnswer(answer);
}

WebTestService::Answer WebTestService::Register(const RecordedRequest& request) {
    const Json::Value data = request.DataPart();
    // The exact count together with the loop below, which needs each listed member to be a string,
    // leaves no room for unknown members.
    if (!data.isObject() || data.size() != std::size(kRegistrationMembers)) {
        return Refusal(415, "注册信息格式错误");
    }
    for (const char* member : kRegistrationMembers) {
        if (!data[member].isString()) {
            return Refusal(415, "注册信息格式错误");
        }
    }
    const std::vector<const RecordedPart*> pictures = request.PartsNamed("file");
    // One "data" part and at most one "file" part: with a picture there must be two parts, without
    // one a single part. Parts of other names make the count differ.
    if (pictures.size() > 1 || request.parts.size() != 1 + pictures.size()) {
        return Refusal(400, "只能上传一张门店照片");
    }
    if (Text(data, "tenantId") != GetBuildSetting("EditionIdentifier")) {
        return Refusal(400, "租户不存在");
    }
    const std::string account = Text(data, "account");
    std::lock_guard<std::mutex> guard(lock_);
    // Codes are filed under the mail address, so "contactNumber" has to be the address given to
    // SendRegisterCode.
    const auto code = verificationCodes_.find(Text(data, "contactNumber"));
    if (code == verificationCodes_.end() || code->second.first != Text(data, "captcha") ||
        code->second.second != Text(data, "key")) {
        return Refusal(400, "验证码错误");
    }
    for (const Json::Value* accounts : {&users_, &library_["registrations"]}) {
        for (const Json::Value& existing : *accounts) {
            // Both names are tried because user records carry "username" and registrations carry
            // "account".
            if (Text(existing, "username") == account || Text(existing, "account") == account) {
                return Refusal(400, "账号已存在");
            }
        }
    }
    // The code is used up only after the last check, so a refusal for a taken account leaves it
    // valid for another try.
    verificationCodes_.erase(code);
    Json::Value registration = data;
    // The code and key have done their work and are not kept with the registration.
    registration.removeMember("captcha");
    registration.removeMember("key");
    registration["picture"] = "";
    if (!pictures.empty()) {
        const std::string name = kRegistrationPicturePrefix + account + "-" + pictures.front()->fileName;
        files_[name] = pictures.front()->contents;
        registration["picture"] = name;
    }
    library_["registrations"].append(registration);
    Json::Value answer = Success();
    answer["msg"] = "注册成功，请等待审核";
    answer["success"] = true;
    return JsonAnswer(answer);
}

WebTestService::Answer WebTestService::UpdatePassword(const RecordedRequest& request) {
    std::string oldPassword, newPassword;
    // Both texts arrive encrypted and are decrypted before the lock is taken, as this touches no
    // shared state.
    AesDecryptUserData(request.Param("oldPassword"), oldPassword);
    AesDecryptUserData(request.Param("newPassword"), newPassword);
    std::lock_guard<std::mutex> guard(lock_);
    Json::Value* user = TokenUser(request);
    if (!user) {
        return Refusal(401, "请求未授权", 401);
    }
    // An empty old password is refused first; otherwise it would match a user with no stored
    // password, for whom Text gives "".
    if (oldPassword.empty() || oldPassword != Text(*user, "password")) {
        return Refusal(500, "修改密码失败，旧密码错误");
    }
    if (newPassword.empty()) {
        return Refusal(500, "新密码不能为空");
    }
    (*user)["password"] = newPassword;
    Json::Value answer = Success();
    answer["msg"] = "修改成功";
    return JsonAnswer(answer);
}
