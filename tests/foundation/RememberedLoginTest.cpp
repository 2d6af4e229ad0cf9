// The remembered login in a registry store of the test's own: what reads, what is rewritten
// and what stays, and that the store never holds the password or the record in clear.
#include "foundation/account/RememberedLogin.h"

#include "foundation/cipher/CBm53AES.h"
#include "foundation/system/RegistryValues.h"
#include "platform/win32/DataProtection.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

using Credentials = std::vector<std::string>;

std::string Hex(const std::string& bytes, const char* digits) {
    std::string hex;
    for (unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0F];
    }
    return hex;
}

// Whether the text is in the store's bytes as it is or in either case of hexadecimal, also
// twice over (the store writes a value's bytes in hexadecimal).
bool InStore(const std::string& store, const std::string& text) {
    const std::string lower = Hex(text, "0123456789abcdef");
    const std::string upper = Hex(text, "0123456789ABCDEF");
    for (const std::string& form : {text, lower, upper, Hex(upper, "0123456789abcdef")}) {
        if (store.find(form) != std::string::npos)
            return true;
    }
    return false;
}

const char* const kKey = "SOFTWARE\\QuorlaCutData";
const char* const kValue = "ArdenixDudODDataValue";

class RememberedLoginTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("ARDENIX_REGISTRY_DIR", folder.path().c_str(), 1); }
    void TearDown() override { unsetenv("ARDENIX_REGISTRY_DIR"); }

    static std::string Stored() {
        HKEY key = OpenOrCreateRegKey(HKEY_CURRENT_USER, kKey);
        std::string text;
        RegReadString(key, kValue, text);
        CloseRegKey(key);
        return text;
    }
    static void Store(const std::string& text) {
        HKEY key = OpenOrCreateRegKey(HKEY_CURRENT_USER, kKey);
        ASSERT_TRUE(RegWriteString(key, kValue, text));
        CloseRegKey(key);
    }
    static bool Read(Credentials& out) { return AccessRememberedLogin(out, true); }
    static void Remember(const std::string& account, const std::string& password) {
        Credentials login{account, password};
        EXPECT_TRUE(AccessRememberedLogin(login, false));
    }
    // The JSON record inside a stored text of the sealed form.
    static std::string Unsealed(const std::string& stored) {
        std::vector<BYTE> bytes;
        for (std::size_t i = 0; i + 1 < stored.size(); i += 2)
            bytes.push_back(static_cast<BYTE>(std::stoi(stored.substr(i, 2), nullptr, 16)));
        DATA_BLOB in{static_cast<DWORD>(bytes.size()), bytes.data()};
        DATA_BLOB out;
        if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out))
            return "";
        std::string text(reinterpret_cast<char*>(out.pbData), out.cbData);
        LocalFree(out.pbData);
        return text;
    }
    std::string StoreFiles() const {
        std::string all;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            std::ifstream in(entry.path(), std::ios::binary);
            all += std::string(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }

    TestFolder folder;
};

TEST_F(RememberedLoginTest, ASignInIsRememberedSealedAndReadBack) {
    Credentials read{"kept"};
    EXPECT_FALSE(Read(read));  // nothing stored
    EXPECT_EQ(read, Credentials{"kept"});

    Remember("shop-07", "s3cret-密码");
    const std::string stored = Stored();
    EXPECT_TRUE(std::regex_match(stored, std::regex("[0-9A-F]+"))) << stored;
    read = {"kept"};
    ASSERT_TRUE(Read(read));
    EXPECT_EQ(read, (Credentials{"kept", "shop-07", "s3cret-密码"}));

    // The record: the two texts between three bracketed upper-case GUIDs.
    const std::string record = Unsealed(stored);
    const std::string guid = R"("\[[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\]")";
    for (const char* member : {"ZelUserResult", "GUIDZel4", "guidEnd"}) {
        EXPECT_TRUE(std::regex_search(record, std::regex("\"" + std::string(member) + "\" : " + guid))) << record;
    }
    EXPECT_NE(record.find("\"Zelusername\" : \"shop-07\""), std::string::npos);
    EXPECT_NE(record.find('\n'), std::string::npos);  // indented

    const std::string files = StoreFiles();
    ASSERT_TRUE(InStore(files, kValue));  // the check sees what the store holds
    ASSERT_TRUE(InStore(files, stored));
    for (const char* secret : {"s3cret", "Zelpassword", "shop-07", "\" : \""}) {
        EXPECT_FALSE(InStore(files, secret)) << secret;
        EXPECT_EQ(stored.find(secret), std::string::npos) << secret;
    }
}

TEST_F(RememberedLoginTest, TextsThatAreNotUtf8ComeBackAsStored) {
    const std::pair<std::string, std::string> logins[] = {
        {"\xD5\xC5\xC8\xFD", "\xC3\xDC\xC2\xEB"},  // code page 936
        {"shop\xC3(", "\xFF\xFEpw\x80"},           // no encoding at all
        {"caf\xE9", "line\x01\"quote\\"},          // Latin-1, a control character, JSON's own signs
    };
    for (const auto& [account, password] : logins) {
        Remember(account, password);
        Credentials read;
        ASSERT_TRUE(Read(read)) << account;
        EXPECT_EQ(read, (Credentials{account, password})) << account;
        std::string decodedAccount, decodedPassword;
        EXPECT_TRUE(DecodeRememberedLogin(Stored(), decodedAccount, decodedPassword));
        EXPECT_EQ(decodedAccount, account);
        EXPECT_EQ(decodedPassword, password);
    }
}

TEST_F(RememberedLoginTest, TheSameLoginLeavesTheValueAndANewPasswordRewritesIt) {
    Remember("shop-07", "first");
    const std::string first = Stored();
    Remember("shop-07", "first");
    EXPECT_EQ(Stored(), first);

    Remember("shop-07", "second");
    const std::string second = Stored();
    ASSERT_NE(second, first);
    const std::regex guid(R"(\[[0-9A-F-]{36}\])");
    const std::string before = Unsealed(first);
    const std::string after = Unsealed(second);
    std::vector<std::string> oldGuids(std::sregex_token_iterator(before.begin(), before.end(), guid), {});
    std::vector<std::string> newGuids(std::sregex_token_iterator(after.begin(), after.end(), guid), {});
    ASSERT_EQ(oldGuids.size(), 3u);
    ASSERT_EQ(newGuids.size(), 3u);
    for (const std::string& fresh : newGuids) {
        EXPECT_EQ(std::count(oldGuids.begin(), oldGuids.end(), fresh), 0) << fresh;
    }
    Credentials read;
    ASSERT_TRUE(Read(read));
    EXPECT_EQ(read, (Credentials{"shop-07", "second"}));
}

TEST_F(RememberedLoginTest, RecordsThatDoNotHoldBothTextsReadFalse) {
    std::string emptyPassword;
    ASSERT_EQ(EncodeRememberedLogin("shop-07", "", emptyPassword), 1);
    std::string noAccount;
    ASSERT_EQ(EncodeRememberedLogin("", "pw", noAccount), 1);
    std::string notJson;
    AesEncryptUserData("not a record", notJson);
    const struct {
        const char* name;
        std::string stored;
    } cases[] = {
        {"empty password member", emptyPassword},
        {"empty account member", noAccount},
        {"random text", "the quick brown fox"},
        {"random hexadecimal", "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF"},
        {"older form, not a record", notJson},
        {"a sealed record cut short", emptyPassword.substr(0, emptyPassword.size() - 2)},
    };
    for (const auto& c : cases) {
        Store(c.stored);
        Credentials read;
        EXPECT_FALSE(Read(read)) << c.name;
        EXPECT_TRUE(read.empty()) << c.name;
    }
    // Text that is not a record decodes to nothing, without failing.
    std::string account = "before";
    std::string password = "before";
    EXPECT_TRUE(DecodeRememberedLogin("zz", account, password));
    EXPECT_EQ(account, "before");
    EXPECT_EQ(password, "before");
}

TEST_F(RememberedLoginTest, AnOlderFormRecordIsReadAndASameLoginLeavesIt) {
    std::string older;
    AesEncryptUserData(R"({"ZelUserResult":"[X]","Zelusername":"shop-07","GUIDZel4":"[Y]",)"
                       R"("Zelpassword":"old-pass","guidEnd":"[Z]"})",
                       older);
    Store(older);
    Credentials read;
    ASSERT_TRUE(Read(read));
    EXPECT_EQ(read, (Credentials{"shop-07", "old-pass"}));
    Remember("shop-07", "old-pass");
    EXPECT_EQ(Stored(), older);

    Remember("shop-07", "new-pass");  // a change writes the sealed form only
    EXPECT_NE(Stored(), older);
    EXPECT_NE(Unsealed(Stored()).find("new-pass"), std::string::npos);
}

TEST_F(RememberedLoginTest, ARecordTooLongForTheValueIsNotStored) {
    Remember("shop-07", "short");
    const std::string kept = Stored();
    Remember("shop-07", std::string(600, 'p'));  // sealed and in hexadecimal: over 1000 bytes
    EXPECT_EQ(Stored(), kept);
    Credentials read;
    ASSERT_TRUE(Read(read));
    EXPECT_EQ(read, (Credentials{"shop-07", "short"}));
}

TEST_F(RememberedLoginTest, ASealedRecordOfAnotherUserDoesNotOpen) {
    Remember("shop-07", "pw");
    const std::string stored = Stored();
    std::filesystem::remove(ardenix::DataProtectionKeyPath());  // another user's key in effect
    Credentials read;
    EXPECT_FALSE(Read(read));
}

}  // namespace
