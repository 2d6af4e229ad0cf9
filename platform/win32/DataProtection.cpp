#include "platform/win32/DataProtection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/win32/Registry.h"

namespace {

// Blob: magic, nonce, sealed bytes, tag. The magic and the entropy are authenticated too.
constexpr std::array<BYTE, 4> kMagic{'A', 'D', 'P', '1'};
constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;
constexpr std::size_t kOverhead = kMagic.size() + kNonceBytes + kTagBytes;
// Larger inputs are refused rather than sealed (DWORD sizes, a sane bound for secrets).
constexpr std::size_t kMaxDataBytes = 64u * 1024u * 1024u;

using Key = std::array<BYTE, kKeyBytes>;

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

bool ReadAll(int fd, BYTE* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const BYTE* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The key file must be the user's own regular file, readable by nobody else, of exactly one key.
std::optional<Key> ReadKeyFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    Key key{};
    const bool sound = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::getuid() &&
                       (status.st_mode & 077) == 0 && status.st_size == static_cast<off_t>(kKeyBytes) &&
                       ReadAll(fd, key.data(), key.size());
    ::close(fd);
    if (!sound)
        return std::nullopt;
    return key;
}

// Writes a new random key under a temporary name and links it into place, so that of two
// processes making the key at once, both end with the one that was linked first.
bool CreateKeyFile(const std::string& path) {
    Key key{};
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1)
        return false;
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    const bool written = ::fchmod(fd, 0600) == 0 && WriteAll(fd, key.data(), key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    const bool linked = written && (::link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST);
    ::unlink(temporary.c_str());
    OPENSSL_cleanse(key.data(), key.size());
    return linked;
}

std::mutex keyLock;  // serialises the key file's creation within the process

// The user's key, made on first use. Null when the key file is unusable: nothing is sealed
// under a key that could not be kept.
std::optional<Key> UserKey(bool create) {
    const std::string path = ardenix::DataProtectionKeyPath();
    std::lock_guard<std::mutex> guard(keyLock);
    if (std::optional<Key> key = ReadKeyFile(path))
        return key;
    struct stat status {};
    // Present now: linked by another process since the read, or unsound (never replaced).
    if (::lstat(path.c_str(), &status) == 0)
        return ReadKeyFile(path);
    if (!create)
        return std::nullopt;
    if (!ardenix::MakeRegistryStoreFolder() || !CreateKeyFile(path))
        return std::nullopt;
    return ReadKeyFile(path);
}

bool ValidBlob(const DATA_BLOB* blob) {
    return blob != nullptr && (blob->cbData == 0 || blob->pbData != nullptr);
}

bool AddEntropy(EVP_CIPHER_CTX* context, const DATA_BLOB* entropy, bool sealing) {
    int length = 0;
    auto update = sealing ? EVP_EncryptUpdate : EVP_DecryptUpdate;
    if (update(context, nullptr, &length, kMagic.data(), static_cast<int>(kMagic.size())) != 1)
        return false;
    if (entropy != nullptr && entropy->cbData > 0 &&
        update(context, nullptr, &length, entropy->pbData, static_cast<int>(entropy->cbData)) != 1)
        return false;
    return true;
}

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Copies bytes into a LocalAlloc block for the caller.
BOOL Hand(const std::vector<BYTE>& bytes, DATA_BLOB* out) {
    auto* block = static_cast<BYTE*>(LocalAlloc(0, bytes.empty() ? 1 : bytes.size()));
    if (block == nullptr)
        return FALSE;
    if (!bytes.empty())
        std::memcpy(block, bytes.data(), bytes.size());
    out->cbData = static_cast<DWORD>(bytes.size());
    out->pbData = block;
    return TRUE;
}

bool ValidEntropy(const DATA_BLOB* entropy) {
    return entropy == nullptr || (ValidBlob(entropy) && entropy->cbData <= kMaxDataBytes);
}

}  // namespace

std::string ardenix::DataProtectionKeyPath() {
    return RegistryStoreFolder() + "/HKEY_CURRENT_USER.protect-key";
}

HLOCAL LocalAlloc(UINT, std::size_t bytes) {
    void* memory = std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (memory == nullptr)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return memory;
}

HLOCAL LocalFree(HLOCAL memory) {
    std::free(memory);
    return nullptr;
}

BOOL CryptProtectData(DATA_BLOB* dataIn, LPCWSTR, DATA_BLOB* entropy, void*, CRYPTPROTECT_PROMPTSTRUCT*, DWORD flags,
                      DATA_BLOB* dataOut) {
    if (!ValidBlob(dataIn) || dataOut == nullptr || !ValidEntropy(entropy) || dataIn->cbData > kMaxDataBytes)
        return Fail(ERROR_INVALID_PARAMETER);
    if (flags & CRYPTPROTECT_LOCAL_MACHINE)
        return Fail(ERROR_NOT_SUPPORTED);
    std::optional<Key> key = UserKey(true);
    if (!key)
        return Fail(ERROR_ACCESS_DENIED);

    std::vector<BYTE> blob(kOverhead + dataIn->cbData);
    std::memcpy(blob.data(), kMagic.data(), kMagic.size());
    BYTE* nonce = blob.data() + kMagic.size();
    BYTE* sealed = nonce + kNonceBytes;
    BYTE* tag = sealed + dataIn->cbData;
    Cipher context(EVP_CIPHER_CTX_new());
    int length = 0;
    const bool done = context != nullptr && RAND_bytes(nonce, static_cast<int>(kNonceBytes)) == 1 &&
                      EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key->data(), nonce) == 1 &&
                      AddEntropy(context.get(), entropy, true) &&
                      (dataIn->cbData == 0 || EVP_EncryptUpdate(context.get(), sealed, &length, dataIn->pbData,
                                                                static_cast<int>(dataIn->cbData)) == 1) &&
                      EVP_EncryptFinal_ex(context.get(), sealed + length, &length) == 1 &&
                      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes), tag) == 1;
    OPENSSL_cleanse(key->data(), key->size());
    if (!done)
        return Fail(ERROR_INVALID_DATA);
    return Hand(blob, dataOut);
}

BOOL CryptUnprotectData(DATA_BLOB* dataIn, LPWSTR* description, DATA_BLOB* entropy, void*, CRYPTPROTECT_PROMPTSTRUCT*,
                        DWORD, DATA_BLOB* dataOut) {
    if (description != nullptr)
        *description = nullptr;
    if (!ValidBlob(dataIn) || dataOut == nullptr || !ValidEntropy(entropy))
        return Fail(ERROR_INVALID_PARAMETER);
    if (dataIn->cbData < kOverhead || dataIn->cbData - kOverhead > kMaxDataBytes ||
        std::memcmp(dataIn->pbData, kMagic.data(), kMagic.size()) != 0)
        return Fail(ERROR_INVALID_DATA);
    std::optional<Key> key = UserKey(false);
    if (!key)
        return Fail(ERROR_INVALID_DATA);

    const std::size_t sealedBytes = dataIn->cbData - kOverhead;
    const BYTE* nonce = dataIn->pbData + kMagic.size();
    const BYTE* sealed = nonce + kNonceBytes;
    std::array<BYTE, kTagBytes> tag{};
    std::memcpy(tag.data(), sealed + sealedBytes, kTagBytes);
    std::vector<BYTE> plain(sealedBytes);
    Cipher context(EVP_CIPHER_CTX_new());
    int length = 0;
    const bool opened =
        context != nullptr && EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key->data(), nonce) == 1 &&
        AddEntropy(context.get(), entropy, false) &&
        (sealedBytes == 0 ||
         EVP_DecryptUpdate(context.get(), plain.data(), &length, sealed, static_cast<int>(sealedBytes)) == 1) &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag.data()) == 1 &&
        EVP_DecryptFinal_ex(context.get(), plain.data() + length, &length) == 1;
    OPENSSL_cleanse(key->data(), key->size());
    if (!opened) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return Fail(ERROR_INVALID_DATA);
    }
    const BOOL handed = Hand(plain, dataOut);
    OPENSSL_cleanse(plain.data(), plain.size());
    return handed;
}
