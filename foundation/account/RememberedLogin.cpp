/*
 * Keeps an account and password in one registry value and hands them back on request. A write goes
 * from AccessRememberedLogin through StoreCredentials and EncodeRememberedLogin to the registry; a
 * read comes back through ReadStored, DecodeRememberedLogin and Unseal. A write also reads first
 * and stops when the stored texts are the same. A hook, once set, replaces all of this in
 * AccessRememberedLogin; the lock guards the hook, not the registry value.
 */
#include "foundation/account/RememberedLogin.h"

#include "foundation/cipher/CBm53AES.h"
#include "foundation/formats/ParseJson.h"
#include "foundation/system/RegistryValues.h"
#include "foundation/text/GuidString.h"
#include "platform/win32/DataProtection.h"

#include <json/json.h>

#include <mutex>
#include <optional>
#include <utility>

namespace {

constexpr const char* kRegistryKey = "SOFTWARE\\QuorlaCutData";
// The registry-value name of this build's edition.
constexpr const char* kValueName = "ArdenixDudODDataValue";

std::mutex hookLock;
RememberedLoginHook currentHook;  // guarded by hookLock

// High half of the byte first: 79 (0x4F) gives "4F". FromHex relies on this order.
std::string ToHex(const BYTE* bytes, std::size_t size) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 0x0F];
    }
    return hex;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reverses ToHex and also takes lower-case digits: "4F" gives 4 << 4 | 15 = 79. An odd length or a
// foreign character gives none, which makes DecodeRememberedLogin try the older form.
std::optional<std::vector<BYTE>> FromHex(const std::string& hex) {
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::vector<BYTE> bytes(hex.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexDigit(hex[2 * i]);
        const int low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[i] = static_cast<BYTE>(high << 4 | low);
    }
    return bytes;
}

// The JSON text of a sealed record, or none when the text is not one of ours.
std::optional<std::string> Unseal(const std::string& stored) {
    std::optional<std::vector<BYTE>> sealed = FromHex(stored);
    // An empty text passes FromHex as zero bytes and is turned away here.
    if (!sealed || sealed->empty())
        return std::nullopt;
    DATA_BLOB in{static_cast<DWORD>(sealed->size()), sealed->data()};
    DATA_BLOB out;
    // With the UI forbidden the call fails instead of showing a prompt.
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    // The unsealed bytes carry no terminating NUL, so the length must come from cbData. The buffer
    // was allocated by the system call and is released with LocalFree.
    std::string text(reinterpret_cast<const char*>(out.pbData), out.cbData);
    LocalFree(out.pbData);
    return text;
}

// The stored record's two texts, read with the key open; empty when there is none.
std::vector<std::string> ReadStored() {
    HKEY key = OpenOrCreateRegKey(HKEY_CURRENT_USER, kRegistryKey);
    if (key == nullptr)
        return {};
    std::string stored;
    RegReadString(key, kValueName, stored);
    std::vector<std::string> credentials;
    std::string account;
    std::string password;
    // DecodeRememberedLogin answers true even for a text that is no record, so the two emptiness
    // tests decide whether a login was found.
    if (!stored.empty() && DecodeRememberedLogin(stored, account, password) && !account.empty() && !password.empty()) {
        credentials = {account, password};
    }
    CloseRegKey(key);
    return credentials;
}

void StoreCredentials(const std::string& account, const std::string& password) {
    std::string stored;
    // Sealing comes before the key is opened, so a failure here leaves the stored value as it was.
    if (EncodeRememberedLogin(account, password, stored) != 1)
        return;
    HKEY key = OpenOrCreateRegKey(HKEY_CURRENT_USER, kRegistryKey);
    if (key == nullptr)
        return;
    RegWriteString(key, kValueName, stored);  // refuses a text it would have to cut
    CloseRegKey(key);
}

}  // namespace

int EncodeRememberedLogin(const std::string& account, const std::string& password, std::string& out) {
    out.clear();
    Json::Value record(Json::objectValue);
    record["ZelUserResult"] = CreateGuidStringBracket();
    record["Zelusername"] = account;
    record["GUIDZel4"] = CreateGuidStringBracket();
    record["Zelpassword"] = password;
    record["guidEnd"] = CreateGuidStringBracket();
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "   ";  // indented, as the styled writer lays it out
    writer["emitUTF8"] = true;      // the texts' bytes as they are: an ANSI (not UTF-8) text comes back whole
    std::string text = Json::writeString(writer, record);

    DATA_BLOB in{static_cast<DWORD>(text.size()), reinterpret_cast<BYTE*>(text.data())};
    DATA_BLOB sealed;
    const BOOL done = CryptProtectData(&in, L"", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &sealed);
    // The plain JSON is overwritten before the result is tested, so this happens on failure too.
    text.assign(text.size(), '\0');
    if (!done)
        return 0;
    out = ToHex(sealed.pbData, sealed.cbData);
    LocalFree(sealed.pbData);
    return 1;
}

// Tells the two stored forms apart by trying: a text that does not unseal goes to the AES
// decryption. Whatever comes out must still parse as a JSON object before anything is copied.
bool DecodeRememberedLogin(const std::string& stored, std::string& account, std::string& password) {
    std::string text;
    if (std::optional<std::string> unsealed = Unseal(stored)) {
        text = std::move(*unsealed);
    } else {
        AesDecryptUserData(stored, text);
    }
    Json::Value record;
    if (ParseJson(text, record) && record.isObject()) {
        // A missing member reads as null, which is not a string, so its output keeps the caller's
        // value.
        const Json::Value& name = record["Zelusername"];
        const Json::Value& secret = record["Zelpassword"];
        if (name.isString())
            account = name.asString();
        if (secret.isString())
            password = secret.asString();
    }
    text.assign(text.size(), '\0');
    return true;
}

bool AccessRememberedLogin(std::vector<std::string>& credentials, bool read) {
    RememberedLoginHook hook;
    {
        // The hook is copied under the lock and called after its release, so a hook may itself
        // call SetRememberedLoginHook without a deadlock. A call already under way finishes with
        // the old hook.
        std::lock_guard<std::mutex> guard(hookLock);
        hook = currentHook;
    }
    if (hook) {
        return hook(credentials, read);
    }
    if (read) {
        const std::vector<std::string> stored = ReadStored();
        if (stored.empty())
            return false;
        // Appended, not assigned: the account is at index 0 only if the caller passed an empty
        // list.
        credentials.insert(credentials.end(), stored.begin(), stored.end());
        return true;
    }
    if (credentials.size() < 2)
        return true;  // nothing to remember
    // The decoded texts are compared, not the stored ones, because the new GUIDs in each record
    // make its sealed text differ even for the same login.
    const std::vector<std::string> stored = ReadStored();
    if (!stored.empty() && stored[0] == credentials[0] && stored[1] == credentials[1])
        return true;
    StoreCredentials(credentials[0], credentials[1]);
    return true;
}

void SetRememberedLoginHook(RememberedLoginHook hook) {
    std::lock_guard<std::mutex> guard(hookLock);
    currentHook = std::move(hook);
}
