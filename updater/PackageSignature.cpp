/*
 * Checks a detached signature over a zip file, and supplies two things the check needs besides the
 * file: the address the signature is fetched from and the publisher's key. The key travels as PEM
 * text and is parsed anew for each check; text that is empty or holds another kind of key makes
 * the check fail.
 */
#include "updater/PackageSignature.h"

#include "updater/UpdaterResources.h"

#include "foundation/language/LanguageResources.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

constexpr std::size_t kReadPieceBytes = 64 * 1024;
constexpr const char* kPublisherCurve = "prime256v1";

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct DigestDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// The BIO only points into pem, so pem must outlive it; the returned key depends on neither. Null
// stands for unreadable text, a key that is not EC, or another curve.
std::unique_ptr<EVP_PKEY, KeyDeleter> ReadPublicKey(const std::string& pem) {
    std::unique_ptr<BIO, BioDeleter> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) {
        return nullptr;
    }
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!key || !EVP_PKEY_is_a(key.get(), "EC")) {
        return nullptr;
    }
    char curve[64] = {};
    size_t length = 0;
    if (EVP_PKEY_get_utf8_string_param(key.get(), OSSL_PKEY_PARAM_GROUP_NAME, curve, sizeof curve, &length) != 1 ||
        std::string(curve, length) != kPublisherCurve) {
        return nullptr;
    }
    return key;
}

}  // namespace

std::string SignatureAddress(const std::string& packageUrl) {
    // Without a '#', find gives npos and substr keeps the whole text. "a/p.zip?k=1#top" becomes
    // "a/p.zip.sig?k=1".
    const std::string address = packageUrl.substr(0, packageUrl.find('#'));
    const std::size_t query = address.find('?');
    if (query == std::string::npos) {
        return address + ".sig";
    }
    return address.substr(0, query) + ".sig" + address.substr(query);
}

bool VerifyPackageSignature(const std::string& zipPath, const std::string& signature, const std::string& publicKeyPem) {
    if (signature.empty() || publicKeyPem.empty()) {
        return false;
    }
    auto key = ReadPublicKey(publicKeyPem);
    std::unique_ptr<EVP_MD_CTX, DigestDeleter> context(EVP_MD_CTX_new());
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1) {
        return false;
    }
    std::ifstream zip(zipPath, std::ios::binary);
    if (!zip) {
        return false;
    }
    std::vector<char> piece(kReadPieceBytes);
    while (zip) {
        zip.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        // A last read that comes up short sets the fail state, yet its bytes still count: 100000
        // bytes arrive as 65536 and then 34464, after which the loop ends.
        const std::streamsize count = zip.gcount();
        if (count > 0 && EVP_DigestVerifyUpdate(context.get(), piece.data(), static_cast<size_t>(count)) != 1) {
            return false;
        }
    }
    if (!zip.eof()) {
        return false;  // a read error, not the end
    }
    // The final call gives 0 for a mismatch and may give a negative value for other errors, so
    // only 1 counts as verified.
    return EVP_DigestVerifyFinal(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                                 signature.size()) == 1;
}

std::string LoadPublisherKey() {
#ifdef ARDENIX_TEST_HOOKS
    if (const char* keyFile = std::getenv(kPublisherKeyVariable); keyFile != nullptr && *keyFile != '\0') {
        std::ifstream in(keyFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return in ? text.str() : std::string();
    }
#endif
    std::string pem;
    return LoadResourceText(kUpdaterPublicKeyType, kUpdaterPublicKeyId, pem) ? pem : std::string();
}
