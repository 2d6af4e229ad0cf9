/*
 * Checks the account calls of the service layer (user record, permissions, role menus,
 * verification code, registration, password change) against a test service over real requests.
 * Each test makes a call, then looks at both ends: the request that the service recorded, and the
 * output arguments, error text and result that the caller gets back. A canned body given by Answer
 * serves the next request on its path, after which the service answers from its own data again, so
 * the order of Answer and call matters. Outputs are mostly filled with "held" or "kept"
 * beforehand, which tells a value left alone from one overwritten with nothing.
 */
#include "service/AccountRequests.h"

#include "foundation/cipher/CBm53AES.h"
#include "foundation/system/BuildSettings.h"
#include "platform/win32/CodePage.h"
#include "service/LoginRequests.h"
#include "service/LoginState.h"
#include "tests/service/FailureTable.h"
#include "tests/support/TestFolder.h"

#include <gmock/gmock.h>

#include <fstream>

namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

constexpr const char* kUserInfoPath = "/api/kolt/user/getInfo";
constexpr const char* kGetInfoPath = "/api/kolt/getInfo";
constexpr const char* kRoleMenuPath = "/api/kolt/menu/roleMenuTreeselect";
constexpr const char* kRegisterPath = "/api/kolt/register";
constexpr const char* kSendCodePath = "/api/kolt/send-register-code";
constexpr const char* kUpdatePwdPath = "/api/kolt/user/updatePwd";
constexpr const char* kEmail = "a@b.cn";

// Gives the tests a signed-in user and helpers for what they share: picking out a recorded
// request, obtaining a verification code with its key, and writing a file to upload.
class AccountRequestsTest : public FailureTableFixture {
protected:
    void SetUp() override {
        // The base is set up before the sign-in. The sign-in must leave no recorded request
        // behind, because the first test expects an empty list before its first exchange.
        FailureTableFixture::SetUp();
        SignIn();
    }

    // The only request of the test so far, on that path.
    RecordedRequest OnlyRequestTo(const char* path) const {
        const std::vector<RecordedRequest> requests = service.RequestsTo(path);
        // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns void. A
        // wrong count is reported and the test goes on with the return value below.
        EXPECT_EQ(requests.size(), 1u);
        // An empty record stands in when nothing was sent, so that back() is not called on an
        // empty vector; the caller's own checks then fail without a crash.
        return requests.empty() ? RecordedRequest{} : requests.back();
    }

    // A verification code and key for the address, as the login window gets them.
    std::pair<std::string, std::string> CodeAndKey(const std::string& account, const std::string& email) {
        std::string key;
        std::wstring errorText;
        // The two halves come by different ways: the key in the answer to this request, the code
        // from what the service sent to the address. A registration needs both from the same
        // request.
        EXPECT_TRUE(RequestSendRegisterCode(account, email, key, errorText));
        return {service.VerificationCodeSentTo(email), key};
    }

    static std::string WriteFile(const std::filesystem::path& path, const std::string& bytes) {
        // The temporary stream is destroyed at the end of this statement, so the bytes are flushed
        // and the file closed before the path is handed out.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
};

// Restores the process's ANSI code page.
class AnsiCodePageGuard {
public:
    // The page is saved at construction, so the guard has to exist before the test changes the
    // page. Its destructor runs on an early return from a failed ASSERT too.
    AnsiCodePageGuard() : saved_(GetACP()) {}
    ~AnsiCodePageGuard() { ardenix::SetAnsiCodePage(saved_); }
    // A copy would restore the page a second time, at the end of its own life, and could undo a
    // later change.
    AnsiCodePageGuard(const AnsiCodePageGuard&) = delete;
    AnsiCodePageGuard& operator=(const AnsiCodePageGuard&) = delete;

private:
    UINT saved_;
};

TEST_F(AccountRequestsTest, UserRecordIsReadOnlyFromAGoodAnswer) {
    CustomerManage record;
    record.userName = L"kept";
    record.email = L"held@example.com";
    std::wstring errorText = L"held";
    // An empty user id is refused before anything is sent, and neither the record nor the error
    // text is touched.
    EXPECT_FALSE(RequestUserGetInfo("", record, errorText));
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_EQ(errorText, L"held");
    EXPECT_EQ(record.userName, L"kept");

    // The answer carries three fields only. Fields it lacks keep what the record held, as the
    // email shows below, and the status text "1" is read as true.
    Answer(kUserInfoPath, R"({"code":200,"msg":"ok","data":{"userId":"u1","userName":"李明","status":"1"}})");
    ASSERT_TRUE(RequestUserGetInfo("u1", record, errorText));
    const RecordedRequest request = OnlyRequestTo(kUserInfoPath);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.query, "userId=u1");
    // ElementsAre with one element also demands that the token's header line occurs exactly once.
    EXPECT_THAT(request.HeaderLinesNamed("Blade-Auth"), ElementsAre("Blade-Auth:" + AccessToken()));
    EXPECT_EQ(errorText, L"ok");
    EXPECT_EQ(record.userId, L"u1");
    EXPECT_EQ(record.userName, L"李明");
    EXPECT_TRUE(record.status);
    EXPECT_EQ(record.email, L"held@example.com");  // not in the answer

    // No canned answer is left here, so this record comes from the service's own data.
    ASSERT_TRUE(RequestUserGetInfo("1", record, errorText));  // the seeded demo account
    EXPECT_EQ(record.userName, L"demo");
    EXPECT_EQ(record.storername, L"演示门店");
    EXPECT_FALSE(record.status);

    // Every failure keeps the signed-in user's record and gives the one text.
    const CustomerManage signedIn = record;
    const std::wstring cannotGetUser = Text(L"MainWndDesignCannotGetUserMessage");
    // The refusal's own message must not reach the user here: every row, with or without a "msg",
    // ends in the same text. A code given as the text "200" does not count as success.
    const std::pair<const char*, const char*> failures[] = {
        {"an empty answer", ""},
        {"a refusal", R"({"code":500,"msg":"用户不存在"})"},
        {"data a text", R"({"code":200,"data":"u1"})"},
        {"no data", R"({"code":200,"msg":"操作成功"})"},
        {"data null", R"({"code":200,"msg":"操作成功","data":null})"},
        {"code a text", R"({"code":"200","data":{"userName":"x"}})"},
    };
    for (const auto& [what, body] : failures) {
        SCOPED_TRACE(what);
        Answer(kUserInfoPath, body);
        // Reset in each round, or the text left by the previous failure would satisfy the check.
        errorText = L"held";
        EXPECT_FALSE(RequestUserGetInfo("1", record, errorText));
        EXPECT_EQ(errorText, cannotGetUser);
        EXPECT_EQ(record.userName, signedIn.userName);
        EXPECT_EQ(record.userId, signedIn.userId);
    }
    // An id unknown to the service itself fails in the same way as the canned bodies above.
    EXPECT_FALSE(RequestUserGetInfo("nobody", record, errorText));
    EXPECT_EQ(errorText, cannotGetUser);
    EXPECT_EQ(record.storername, signedIn.storername);
}

TEST_F(AccountRequestsTest, PermissionsRoleAndUserId) {
    // The set starts with a name of its own to show that the call adds to the caller's set and
    // does not replace it, while the role and user id are overwritten.
    std::set<std::string> permissions = {"Held"};
    std::string roleId = "held";
    std::wstring userId = L"held";
    std::wstring errorText;
    ASSERT_TRUE(RequestGetInfo(permissions, roleId, userId, errorText));
    const RecordedRequest request = OnlyRequestTo(kGetInfoPath);
    EXPECT_EQ(request.query, "");
    EXPECT_EQ(request.HeaderLinesNamed("Blade-Auth").size(), 1u);
    EXPECT_THAT(permissions, UnorderedElementsAre("Held", "CustomerManage", "DrawingDesign", "DrawingReview",
                                                  "SystemSetting", "SystemConfig"));
    EXPECT_EQ(roleId, "1");
    EXPECT_EQ(userId, L"1");

    // A 200 lacking the user or the permission list is a failure with the pack's text, not a user
    // without permissions.
    const std::wstring unreadable = Text(L"MainWndDesignGetErrorMessage");
    // One canned answer with the result and the outputs expected from it. The outputs start as an
    // empty set and "held", so those values in a failing row mean that nothing was written.
    struct Case {
        const char* what;
        const char* body;
        bool result;
        std::set<std::string> permissions;
        std::string roleId;
        std::wstring userId;
        std::wstring text;  // the error text left, from "held"
    };
    // In the first row the 5 and the null are skipped, leaving A and B. Numbers for roleId and
    // userId are not converted: the call succeeds and both stay "held". In the rows with unusable
    // permissions the user part is good, yet roleId does not become "r3", so a failure leaves no
    // half-filled outputs. Only the refusal passes on the service's message.
    const Case cases[] = {
        {"strings only",
         R"({"code":200,"permissions":["A",5,null,"B"],"user":{"roleId":"r2","userId":"用户2"}})",
         true,
         {"A", "B"},
         "r2",
         L"用户2",
         L"held"},
        {"no user", R"({"code":200,"permissions":["A"]})", false, {}, "held", L"held", unreadable},
        {"user a text", R"({"code":200,"permissions":["A"],"user":"r2"})", false, {}, "held", L"held", unreadable},
        {"numbers in user",
         R"({"code":200,"permissions":[],"user":{"roleId":2,"userId":3}})",
         true,
         {},
         "held",
         L"held",
         L"held"},
        {"permissions an object",
         R"({"code":200,"permissions":{"A":"B"},"user":{"roleId":"r3"}})",
         false,
         {},
         "held",
         L"held",
         unreadable},
        {"permissions a text",
         R"({"code":200,"msg":"ok","permissions":"A","user":{"roleId":"r3"}})",
         false,
         {},
         "held",
         L"held",
         unreadable},
        {"no permissions", R"({"code":200,"msg":"ok","user":{"roleId":"r3"}})", false, {}, "held", L"held", unreadable},
        {"refused",
         R"({"code":401,"msg":"令牌过期","permissions":["A"],"user":{"roleId":"r4"}})",
         false,
         {},
         "held",
         L"held",
         L"令牌过期"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Answer(kGetInfoPath, c.body);
        std::set<std::string> got;
        std::string role = "held";
        std::wstring user = L"held";
        errorText = L"held";
        EXPECT_EQ(RequestGetInfo(got, role, user, errorText), c.result);
        EXPECT_EQ(got, c.permissions);
        EXPECT_EQ(role, c.roleId);
        EXPECT_EQ(user, c.userId);
        EXPECT_EQ(errorText, c.text);
    }
}

TEST_F(AccountRequestsTest, RoleMenuTreeKeepsTheAnswersOrder) {
    // The vector starts with one default node, so the two top-level menus of the answer land at
    // indexes 1 and 2. That default node has read false, which sets it apart from nodes filled
    // from an answer.
    std::vector<RoleMenuNode> menus(1);  // appended to
    std::wstring errorText;
    ASSERT_TRUE(RequestMenuRoleMenuTreeselect("1", menus, errorText));
    // The leading "&" is part of the expected query and is compared literally.
    EXPECT_EQ(OnlyRequestTo(kRoleMenuPath).query, "&roleId=1");
    ASSERT_EQ(menus.size(), 3u);
    EXPECT_FALSE(menus[0].read);
    const RoleMenuNode& data = menus[1];
    EXPECT_TRUE(data.read);
    EXPECT_EQ(data.id, 1);
    EXPECT_EQ(data.label, "数据中心");
    ASSERT_EQ(data.children.size(), 2u);
    EXPECT_EQ(data.children[0].label, "汽车贴膜");
    ASSERT_EQ(data.children[0].children.size(), 2u);
    EXPECT_EQ(data.children[0].children[1].id, 112);
    EXPECT_EQ(data.children[0].children[1].label, "下载");
    EXPECT_TRUE(data.children[0].children[1].read);
    EXPECT_EQ(menus[2].children[1].children[0].label, "切割机设置");

    // Of the five top-level entries only the two objects become nodes; 3, "x" and null are
    // dropped. Among the first node's children the 7 is dropped, so index 0 is the node 11 and
    // index 1 the node with id "12". That one is kept although all its fields have the wrong type:
    // the id becomes -1, the label empty, and the children 5 an empty list.
    Answer(kRoleMenuPath, R"({"code":200,"menus":[
        {"id":1,"label":"一","children":[7,{"id":11,"label":"一一","children":[{"id":111,"label":"一一一"}]},
                                        {"id":"12","label":12,"children":5}]},
        3, "x", null, {}]})");
    std::vector<RoleMenuNode> tree;
    ASSERT_TRUE(RequestMenuRoleMenuTreeselect("r1", tree, errorText));
    EXPECT_EQ(service.RequestsTo(kRoleMenuPath).back().query, "&roleId=r1");
    ASSERT_EQ(tree.size(), 2u);
    ASSERT_EQ(tree[0].children.size(), 2u);
    EXPECT_EQ(tree[0].children[0].children[0].label, "一一一");
    EXPECT_EQ(tree[0].children[1].id, -1);  // a text id
    EXPECT_EQ(tree[0].children[1].label, "");
    EXPECT_TRUE(tree[0].children[1].children.empty());
    EXPECT_TRUE(tree[1].read);  // {} is a node of defaults
    EXPECT_EQ(tree[1].id, -1);

    const std::wstring unknown1 = Text(L"MainWndDesignUnknowError1");
    // "menus" of a wrong type fails even with code 200, and the messages "ok" and "no" are both
    // passed over for the pack's text.
    const char* failures[] = {R"({"code":200,"msg":"ok","menus":5})", R"({"code":500,"msg":"no","menus":[]})",
                              R"({"code":200,"menus":{"id":1}})"};
    for (const char* body : failures) {
        SCOPED_TRACE(body);
        Answer(kRoleMenuPath, body);
        std::vector<RoleMenuNode> none;
        errorText = L"held";
        EXPECT_FALSE(RequestMenuRoleMenuTreeselect("r1", none, errorText));
        EXPECT_EQ(errorText, unknown1);
        EXPECT_TRUE(none.empty());
    }
    Answer(kRoleMenuPath, R"({"code":200})");  // no "menus": an empty tree
    EXPECT_TRUE(RequestMenuRoleMenuTreeselect("r1", tree, errorText));
    // The tree still holds the two nodes parsed earlier, so a size of 2 means that the call
    // succeeded and appended nothing.
    EXPECT_EQ(tree.size(), 2u);
    EXPECT_FALSE(RequestMenuRoleMenuTreeselect("no-such-role", tree, errorText));
    EXPECT_EQ(errorText, unknown1);
}

TEST_F(AccountRequestsTest, VerificationCodeRequestEscapesTheAddressAndTakesTheKey) {
    std::string key = "held";
    std::wstring errorText;
    ASSERT_TRUE(RequestSendRegisterCode("li ming", kEmail, key, errorText));
    const RecordedRequest request = OnlyRequestTo(kSendCodePath);
    EXPECT_EQ(request.method, "POST");
    // The address and the name are percent-escaped: "@" becomes %40 and the space %20, not "+".
    // The parameters are compared as one string, so their order counts too.
    EXPECT_EQ(request.query, "email=a%40b.cn&tenantId=" + GetBuildSetting("EditionIdentifier") + "&username=li%20ming");
    EXPECT_EQ(request.body, "");
    // The test user is signed in, yet this request must carry no token, as it serves people who
    // have no account yet.
    EXPECT_TRUE(request.HeaderLinesNamed("Blade-Auth").empty());
    EXPECT_TRUE(request.HeaderLinesNamed("Authorization").empty());
    EXPECT_EQ(errorText, L"验证码已发送");
    // rfind with position 0 can match only at the start, so this tests for the prefix "key".
    EXPECT_EQ(key.rfind("key", 0), 0u) << key;
    EXPECT_EQ(service.VerificationCodeSentTo(kEmail).size(), 6u);

    struct Case {
        const char* body;
        bool result;
        std::string key;
        std::wstring text;
    };
    // A key inside "data" wins over one at the top, and the top one is used when "data" has none.
    // A success without a usable key still returns true and leaves the caller's key. "success"
    // must be a real boolean: the text "true" fails, with an empty error text as there is no
    // "msg". Codes 401, 404, 405 and 415 give fixed phrases in place of the message, whereas 500
    // passes the message on.
    const Case cases[] = {
        {R"({"code":200,"success":true,"key":"top"})", true, "top", L""},
        {R"({"code":200,"success":true,"data":{"key":"inner"},"key":"top"})", true, "inner", L""},
        {R"({"code":200,"success":true,"data":{"other":1},"key":"top"})", true, "top", L""},
        {R"({"code":200,"success":true,"data":{"key":5}})", true, "held", L""},
        {R"({"code":200,"success":true})", true, "held", L""},
        {R"({"code":200,"success":"true","data":{"key":"x"}})", false, "held", L""},
        {R"({"code":200,"success":false,"msg":"发送太频繁","data":{"key":"x"}})", false, "held", L"发送太频繁"},
        {R"({"code":500,"msg":"邮件服务不可用"})", false, "held", L"邮件服务不可用"},
        {R"({"code":415,"msg":"x"})", false, "held", L"Unsupported Media Type"},
        {R"({"code":401,"msg":"x"})", false, "held", L"Unauthorized"},
        {R"({"code":404,"msg":"x"})", false, "held", L"Not Found"},
        {R"({"code":405,"msg":"x"})", false, "held", L"Method Not Allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Answer(kSendCodePath, c.body);
        std::string got = "held";
        std::wstring text;
        EXPECT_EQ(RequestSendRegisterCode("li ming", kEmail, got, text), c.result);
        EXPECT_EQ(got, c.key);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(AccountRequestsTest, RegistrationSendsTheStyledBodyAndThePictureWhenItExists) {
    TestFolder folder;
    // The length is given because the bytes contain a zero, at which a plain literal would end: 8
    // signature bytes, the zero and "pic" make 12.
    const std::string picture = WriteFile(folder.path() / "店铺.png", std::string("\x89PNG\r\n\x1a\n\0pic", 12));
    auto [code, key] = CodeAndKey("li ming", kEmail);
    service.ClearRequests();
    std::wstring errorText;
    ASSERT_TRUE(RequestRegister("li ming", "明亮贴膜", "中国", "上海", kEmail, picture, code, key, errorText));
    EXPECT_EQ(errorText, L"注册成功，请等待审核");
    RecordedRequest request = OnlyRequestTo(kRegisterPath);
    EXPECT_EQ(request.query, "");
    EXPECT_TRUE(request.HeaderLinesNamed("Blade-Auth").empty());
    EXPECT_TRUE(request.HeaderLinesNamed("Authorization").empty());
    ASSERT_EQ(request.parts.size(), 2u);
    EXPECT_EQ(request.parts[0].name, "data");
    // The whole text is compared, including the three-space indent, the alphabetical order of the
    // keys and the final line break. The mail address travels as "contactNumber" and the mailed
    // code as "captcha".
    EXPECT_EQ(request.parts[0].contents,
              "{\n   \"account\" : \"li ming\",\n   \"captcha\" : \"" + code +
                  "\",\n   \"city\" : \"\\u4e0a\\u6d77\",\n   \"contactNumber\" : \"a@b.cn\",\n"
                  "   \"country\" : \"\\u4e2d\\u56fd\",\n   \"key\" : \"" +
                  key + "\",\n   \"name\" : \"\\u660e\\u4eae\\u8d34\\u819c\",\n   \"tenantId\" : \"" +
                  GetBuildSetting("EditionIdentifier") + "\"\n}\n");
    EXPECT_EQ(request.parts[1].name, "file");
    // The name goes without its folder.
    EXPECT_EQ(request.parts[1].fileName, "店铺.png");
    EXPECT_EQ(request.parts[1].contents, std::string("\x89PNG\r\n\x1a\n\0pic", 12));
    // The styled writer escapes what is not ASCII; the service reads the texts back.
    const Json::Value registrations = service.Collection("registrations");
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0]["name"].asString(), "明亮贴膜");
    EXPECT_EQ(service.StoredFile(registrations[0]["picture"].asString()), request.parts[1].contents);

    // A missing picture: the registration goes out without a file part.
    std::tie(code, key) = CodeAndKey("wang", "w@b.cn");
    ASSERT_TRUE(RequestRegister("wang", "王记", "中国", "北京", "w@b.cn", (folder.path() / "none.png").string(), code,
                                key, errorText));
    request = service.RequestsTo(kRegisterPath).back();
    ASSERT_EQ(request.parts.size(), 1u);
    EXPECT_EQ(request.parts[0].name, "data");

    // A Chinese file name under the Chinese ANSI code page is found and sent.
    AnsiCodePageGuard codePage;
    ASSERT_TRUE(ardenix::SetAnsiCodePage(936));
    const std::string chinese = WriteFile(folder.path() / "门店照片.jpg", "jpeg bytes");
    std::tie(code, key) = CodeAndKey("zhao", "z@b.cn");
    ASSERT_TRUE(RequestRegister("zhao", "赵氏", "中国", "广州", "z@b.cn", chinese, code, key, errorText));
    request = service.RequestsTo(kRegisterPath).back();
    ASSERT_EQ(request.parts.size(), 2u);
    // The name must arrive with the same bytes as the literal here, whatever the ANSI code page
    // is.
    EXPECT_EQ(request.parts[1].fileName, "门店照片.jpg");
    EXPECT_EQ(request.parts[1].contents, "jpeg bytes");
    // The name's two characters are still escaped as their Unicode values, so the switched code
    // page does not alter the JSON texts.
    EXPECT_NE(request.parts[0].contents.find("\"name\" : \"\\u8d75\\u6c0f\""), std::string::npos);
}

TEST_F(AccountRequestsTest, RegistrationRefusalsGiveTheirTexts) {
    struct Case {
        const char* body;
        std::wstring text;
    };
    // The first five codes give their fixed phrases, with or without a "msg"; unlike the request
    // for a code, this includes 500. Other answers give the message: 418 has no phrase, and "415"
    // as a text is not taken for the number. A 200 without "success" is a refusal as well, even
    // though its message is "ok".
    const Case cases[] = {
        {R"({"code":415,"msg":"x"})", L"Unsupported Media Type"},
        {R"({"code":500,"msg":"x"})", L"Internal Server Error"},
        {R"({"code":401,"msg":"x"})", L"Unauthorized"},
        {R"({"code":404})", L"Not Found"},
        {R"({"code":405,"msg":"x"})", L"Method Not Allowed"},
        {R"({"code":200,"success":false,"msg":"账号待审核"})", L"账号待审核"},
        {R"({"code":200,"msg":"ok"})", L"ok"},
        {R"({"code":418,"msg":"茶壶"})", L"茶壶"},
        {R"({"code":"415","msg":"x"})", L"x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Answer(kRegisterPath, c.body);
        std::wstring errorText;
        EXPECT_FALSE(RequestRegister("li", "shop", "中国", "上海", kEmail, "", "1", "k", errorText));
        EXPECT_EQ(errorText, c.text);
    }
    // The service checks the code it mailed.
    const auto [code, key] = CodeAndKey("li", kEmail);
    std::wstring errorText;
    // The key is right and only the code is wrong, by one extra digit, so the refusal comes from
    // the service's comparison of the code.
    EXPECT_FALSE(RequestRegister("li", "shop", "中国", "上海", kEmail, "", code + "0", key, errorText));
    EXPECT_EQ(errorText, L"验证码错误");
}

TEST_F(AccountRequestsTest, PasswordChangeCarriesBothPasswordsEncipheredAndNoLogShowsThem) {
    // The "&" and "=" would split the query if the password went out in plain text, and the
    // Chinese characters test that its bytes survive the cipher.
    const std::string newPassword = "新密码&=2";
    std::wstring errorText;
    ASSERT_TRUE(RequestUserUpdatePwd(kPassword, newPassword, errorText));
    EXPECT_EQ(errorText, L"修改成功");
    const RecordedRequest request = OnlyRequestTo(kUpdatePwdPath);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, "");
    EXPECT_THAT(request.HeaderLinesNamed("Blade-Auth"), ElementsAre("Blade-Auth:" + AccessToken()));
    const std::string oldMark = "&oldPassword=", newMark = "&newPassword=";
    ASSERT_EQ(request.query.rfind(oldMark, 0), 0u) << request.query;
    // The search for the second mark cannot stop inside the first value, which is hexadecimal and
    // has no "&".
    const auto newAt = request.query.find(newMark);
    ASSERT_NE(newAt, std::string::npos);
    const std::string oldHex = request.query.substr(oldMark.size(), newAt - oldMark.size());
    const std::string newHex = request.query.substr(newAt + newMark.size());
    EXPECT_EQ(oldHex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    std::string plain;
    // Deciphering both values shows that each parameter carries its own password and that they are
    // not swapped.
    AesDecryptUserData(oldHex, plain);
    EXPECT_EQ(plain, kPassword);
    AesDecryptUserData(newHex, plain);
    EXPECT_EQ(plain, newPassword);
    // The service deciphered the query by itself and stored the new password, and the login below
    // works with it.
    EXPECT_EQ(service.PasswordOf(kUser), newPassword);
    EXPECT_TRUE(RequestLogin(kUser, newPassword, errorText));

    EXPECT_FALSE(RequestUserUpdatePwd("wrong", "x", errorText));
    EXPECT_EQ(errorText, L"修改密码失败，旧密码错误");
    // Read last, so that the lines of the change, the login and the refused change are all
    // searched, for both passwords in plain and enciphered form.
    for (const std::string& line : service.LogLines()) {
        for (const std::string& secret : {std::string(kPassword), newPassword, oldHex, newHex}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

TEST_F(AccountRequestsTest, FailedExchangesGiveTheFramesTexts) {
    const std::wstring kept = kCallersText;
    const std::wstring unknown = Text(L"MainWndDesignUnknowError");
    const std::wstring noInternet = Text(L"MainWndDesignNoInternet");
    const std::wstring server = ServerErrorText();
    const std::wstring cannotGetUser = Text(L"MainWndDesignCannotGetUserMessage");
    const std::wstring unknown1 = Text(L"MainWndDesignUnknowError1");
    // Each row names a path, a call and the error text expected for each of the fixture's seven
    // failures, in the fixture's order; Always stands for the same text in all of them. "kept"
    // means that the caller's text is left as it was. The user record and the role menus hide the
    // cause behind one text, and only the password change replaces the caller's text in the first
    // failure.
    ExpectFailureTexts({
        {kUserInfoPath,
         [](std::wstring& e) {
             CustomerManage record;
             return RequestUserGetInfo("1", record, e);
         },
         Always(cannotGetUser)},
        {kGetInfoPath,
         [](std::wstring& e) {
             std::set<std::string> permissions;
             std::string roleId;
             std::wstring userId;
             // The outputs are joined to the result, so a call that reports failure but has filled
             // the set counts as a success and breaks the row. The menu and key rows do the same.
             return RequestGetInfo(permissions, roleId, userId, e) || !permissions.empty();
         },
         {kept, kept, server, unknown, unknown, unknown, kept}},
        {kRoleMenuPath,
         [](std::wstring& e) {
             std::vector<RoleMenuNode> menus;
             return RequestMenuRoleMenuTreeselect("1", menus, e) || !menus.empty();
         },
         Always(unknown1)},
        {kSendCodePath,
         [](std::wstring& e) {
             std::string key = "held";
             return RequestSendRegisterCode("li", kEmail, key, e) || key != "held";
         },
         {kept, kept, server, unknown, unknown, unknown, kept}},
        {kRegisterPath,
         [](std::wstring& e) { return RequestRegister("li", "s", "c", "c", kEmail, "", "1", "k", e); },
         {kept, kept, L"Internal Server Error", unknown, unknown, unknown, kept}},
        {kUpdatePwdPath,
         [](std::wstring& e) { return RequestUserUpdatePwd(kPassword, "x", e); },
         {noInternet, kept, server, unknown, unknown, unknown, kept}},
    });
    // None of the failed exchanges may have changed the stored password.
    EXPECT_EQ(service.PasswordOf(kUser), kPassword);
}

}  // namespace
