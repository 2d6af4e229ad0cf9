/*
 * Checks VerifyPackageSignature against real archives and keys, then the address a signature is
 * fetched from and the choice of the publisher's key. The fixture gives each test a folder, a zip,
 * the zip's bytes and a key pair of its own. The tests sign the bytes held in memory while the
 * verifier reads the file by its path, so rewriting the file alone makes the two disagree. The key
 * test changes the process environment and has to restore it.
 */
#include "updater/PackageSignature.h"

#include "tests/support/TestFolder.h"
#include "tests/updater/PackageFixture.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdlib>
#include <memory>

namespace {

// The members are made anew for each test, so a test may overwrite the zip without disturbing the
// next one.
class PackageSignatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        zip = folder.path() / "ArdenixDudOD.zip";
        WriteZip(zip, {{"ArdenixDudOD.exe", std::string(200000, 'x') + "end"}});  // several read pieces
        bytes = ReadFileBytes(zip);
    }
    TestFolder folder;
    std::filesystem::path zip;
    std::string bytes;
    TestKeyPair publisher;
};

TEST_F(PackageSignatureTest, AcceptsOnlyThePublishersSignatureOverTheUntouchedFile) {
    const std::string signature = publisher.Sign(bytes);
    EXPECT_TRUE(VerifyPackageSignature(zip.string(), signature, publisher.PublicPem()));

    // The stranger's signature and the stranger's key are tried one at a time, each with the
    // publisher's other half, so neither check can hide behind the other.
    TestKeyPair stranger;
    EXPECT_FALSE(VerifyPackageSignature(zip.string(), stranger.Sign(bytes), publisher.PublicPem()));
    EXPECT_FALSE(VerifyPackageSignature(zip.string(), signature, stranger.PublicPem()));
    EXPECT_FALSE(VerifyPackageSignature(zip.string(), "", publisher.PublicPem()));
    EXPECT_FALSE(VerifyPackageSignature(zip.string(), signature, ""));
    EXPECT_FALSE(VerifyPackageSignature(zip.string(), signature, "-----BEGIN PUBLIC KEY-----\nxx\n"));
    EXPECT_FALSE(VerifyPackageSignature((folder.path() / "missing.zip").string(), signature, publisher.PublicPem()));

    std::string changed = bytes;
    // One flipped bit leaves the length as it was, so a comparison of sizes would not notice it.
    changed[changed.size() / 2] ^= 0x01;
    WriteFileBytes(zip, changed);
    EXPECT_FALSE(VerifyPackageSignature(zip.string(), signature, publisher.PublicPem()));
    // Starts from the original bytes again, so the appended byte is the one difference and the
    // signed part is intact.
    WriteFileBytes(zip, bytes + "x");  // one byte appended
    EXPECT_FALSE(VerifyPackageSignature(zip.string(), signature, publisher.PublicPem()));
}

TEST_F(PackageSignatureTest, RefusesAKeyOfAnotherKind) {
    // The key size is read from variable arguments as a size_t; a plain int literal would have the
    // wrong type there.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> rsa(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t{2048}),
                                                            EVP_PKEY_free);
    ASSERT_TRUE(rsa);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_PUBKEY(bio.get(), rsa.get());
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    size_t size = 0;
    // The RSA signature is made properly over the very bytes in the zip, so a refusal can come
    // only from the kind of key.
    ASSERT_EQ(EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, rsa.get()), 1);
    EVP_DigestSign(context.get(), nullptr, &size, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    std::string signature(size, '\0');
    EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                   reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    signature.resize(size);
    EXPECT_FALSE(VerifyPackageSignature(zip.string(), signature, std::string(data, static_cast<size_t>(length))));
}

// The publishing script and the updater agree on the signature's form.
TEST_F(PackageSignatureTest, TheSigningScriptsSignatureVerifies) {
    const auto key = folder.path() / "publisher.pem";
    WriteFileBytes(key, publisher.PrivatePem());
    const std::string command =
        std::string(ARDENIX_SIGN_PACKAGE) + " '" + key.string() + "' '" + zip.string() + "' > /dev/null";
    // The script has to leave its signature beside the package, under the package's name with
    // ".sig" added.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(VerifyPackageSignature(zip.string(), ReadFileBytes(zip.string() + ".sig"), publisher.PublicPem()));
}

TEST(SignatureAddress, FollowsThePackagesPathAndKeepsASignedLinksQuery) {
    // The suffix belongs to the path, so it goes before the '?' of a query. A fragment is dropped,
    // and a '?' behind '#' is part of that fragment: "pkg.zip#part?x" gives "pkg.zip.sig".
    const std::pair<const char*, const char*> cases[] = {
        {"https://files.example/pkg.zip", "https://files.example/pkg.zip.sig"},
        {"https://files.example/pkg.zip?expires=9&sig=a%3F", "https://files.example/pkg.zip.sig?expires=9&sig=a%3F"},
        {"https://files.example/pkg.zip#part?x", "https://files.example/pkg.zip.sig"},
    };
    for (const auto& [package, signature] : cases) {
        EXPECT_EQ(SignatureAddress(package), signature) << package;
    }
}

TEST(LoadPublisherKey, OnlyATestBuildTakesTheKeyFileOfTheEnvironment) {
    TestFolder folder;
    TestKeyPair publisher;
    const auto key = folder.path() / "key.pem";
    WriteFileBytes(key, publisher.PublicPem());
    setenv(kPublisherKeyVariable, key.c_str(), 1);
    if (kPublisherKeyVariableHonoured) {
        EXPECT_EQ(LoadPublisherKey(), publisher.PublicPem());
        setenv(kPublisherKeyVariable, (folder.path() / "missing.pem").c_str(), 1);
        EXPECT_EQ(LoadPublisherKey(), "");  // never falls back to another key
    } else {
        EXPECT_EQ(LoadPublisherKey(), ReadFileBytes(ARDENIX_PUBLISHER_KEY));  // what ships ignores it
    }
    // The variable belongs to the whole process; left set, it would reach later tests.
    unsetenv(kPublisherKeyVariable);
    EXPECT_EQ(LoadPublisherKey(), ReadFileBytes(ARDENIX_PUBLISHER_KEY));
}

}  // namespace
