/*
 * WriteZip puts entries into an archive on disk, ReadFileBytes reads the archive back, and
 * TestKeyPair::Sign signs those bytes apart from the file, so a test can alter either one
 * afterwards. Failing to create or fill an archive, to make a key or to set up a signature throws.
 * Both PEM exports write into a memory BIO, from which BioText copies the text.
 */
#include "tests/updater/PackageFixture.h"

#include <minizip/zip.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace {

// In zip's "version made by" field the high byte names the host system (3 is Unix) and the low
// byte the format version, 20 for 2.0; together that is 788.
constexpr unsigned kMadeByUnix = (3u << 8) | 20u;

std::string BioText(BIO* bio) {
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, so the text has to be copied while the BIO is
    // alive.
    const long length = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(length));
}

}  // namespace

void WriteZip(const std::filesystem::path& path, const std::vector<ZipEntryData>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) {
        throw std::runtime_error("cannot create " + path.string());
    }
    for (const ZipEntryData& entry : entries) {
        zip_fileinfo info{};
        // A fixed time keeps the clock out of the archive; tm_mon counts from 0, so 4 is May.
        info.tmz_date.tm_year = 2024;
        info.tmz_date.tm_mon = 4;
        info.tmz_date.tm_mday = 17;
        info.tmz_date.tm_hour = 9;
        // Unix hosts keep the mode in the upper 16 bits: 0100755 becomes 0x81ED0000.
        info.external_fa = static_cast<uLong>(entry.unixMode) << 16;
        const uLong madeBy = entry.unixMode != 0 ? kMadeByUnix : 20u;
        if (zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                    madeBy, 0, 0) != ZIP_OK ||
            zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())) != ZIP_OK ||
            zipCloseFileInZip(zip) != ZIP_OK) {
            zipClose(zip, nullptr);
            throw std::runtime_error("cannot write " + entry.name);
        }
    }
    zipClose(zip, nullptr);
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TestKeyPair::TestKeyPair() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256")) {
    if (key_ == nullptr) {
        throw std::runtime_error("no key pair");
    }
}

TestKeyPair::~TestKeyPair() {
    EVP_PKEY_free(static_cast<EVP_PKEY*>(key_));
}

std::string TestKeyPair::PublicPem() const {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_PUBKEY(bio.get(), static_cast<EVP_PKEY*>(key_));
    return BioText(bio.get());
}

std::string TestKeyPair::PrivatePem() const {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_PrivateKey(bio.get(), static_cast<EVP_PKEY*>(key_), nullptr, nullptr, 0, nullptr, nullptr);
    return BioText(bio.get());
}

std::string TestKeyPair::Sign(const std::string& bytes) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    size_t length = 0;
    if (EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, static_cast<EVP_PKEY*>(key_)) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size()) != 1) {
        throw std::runtime_error("cannot sign");
    }
    // The length so far is an upper bound. A DER signature varies in length with its two integers,
    // so the string is cut to what was written.
    std::string signature(length, '\0');
    EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                   reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    signature.resize(length);
    return signature;
}
