/*
 * Checks the AES-128 cipher on single blocks and on padded texts written as hex, and then the
 * wrappers that take their keys from the build settings. Encrypt and Decrypt supply buffers of the
 * right size, and Hex prints raw bytes in the same upper-case form as the cipher, so results can
 * be compared as strings. A published vector and OpenSSL serve as outside references; the
 * remaining tests cover padding, refused input and the choice of key.
 */
#include "foundation/cipher/CBm53AES.h"
#include "foundation/system/BuildSettings.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The plain text goes in as a C string and ends at its first NUL. The result can be returned as a
// C string because hex text contains none.
std::string Encrypt(const CBm53AES& cipher, const std::string& plain) {
    std::vector<char> out(CBm53AES::CipherTextBufferSize(plain.size()));
    EXPECT_TRUE(cipher.EncryptText(plain.c_str(), out.data(), out.size()));
    return out.data();
}

// Two hex digits make one byte, and one more is needed for the terminator. The buffer starts
// zeroed and is copied out even after a failure, so a refused text gives an empty string unless
// the cipher wrote something.
bool Decrypt(const CBm53AES& cipher, const std::string& hex, std::string& plain) {
    std::vector<char> out(hex.size() / 2 + 1);
    const bool ok = cipher.DecryptText(hex.c_str(), out.data(), out.size());
    plain = out.data();
    return ok;
}

std::string Hex(const unsigned char* bytes, size_t count) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t k = 0; k < count; ++k) {
        text.push_back(kDigits[bytes[k] >> 4]);
        text.push_back(kDigits[bytes[k] & 0x0F]);
    }
    return text;
}

// AES-128-ECB with PKCS#7 padding by OpenSSL, an independent implementation.
std::string OpenSslEncrypt(const unsigned char* key, const std::string& plain) {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    // Padding adds between 1 and 16 bytes, so 16 extra bytes are enough for any length.
    std::vector<unsigned char> out(plain.size() + 16);
    int written = 0;
    int last = 0;
    EXPECT_EQ(EVP_EncryptInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, key, nullptr), 1);
    EXPECT_EQ(EVP_EncryptUpdate(context.get(), out.data(), &written,
                                reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size())),
              1);
    // The final call writes the padded last block behind what the update wrote. For 20 bytes of
    // text each of them writes 16, which gives 32 bytes or 64 hex digits.
    EXPECT_EQ(EVP_EncryptFinal_ex(context.get(), out.data() + written, &last), 1);
    return Hex(out.data(), static_cast<size_t>(written + last));
}

const unsigned char kTestKey[16] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};

}  // namespace

TEST(CBm53AES, Fips197AppendixC1) {
    unsigned char key[16];
    unsigned char block[16];
    for (int k = 0; k < 16; ++k) {
        key[k] = static_cast<unsigned char>(k);
        block[k] = static_cast<unsigned char>(k * 0x11);
    }
    const CBm53AES cipher(key);
    // Both block calls work in place and add no padding, so decrypting must restore the very bytes
    // 00, 11, 22 up to FF.
    cipher.EncryptBlock(block);
    EXPECT_EQ(Hex(block, 16), "69C4E0D86A7B0430D8CDB78070B4C55A");
    cipher.DecryptBlock(block);
    EXPECT_EQ(Hex(block, 16), "00112233445566778899AABBCCDDEEFF");
}

TEST(CBm53AES, AgreesWithOpenSslOnRandomKeysAndTexts) {
    // The fixed seed repeats the same keys and texts in each run, so a failure can be reproduced
    // from its round number.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(1, 255);  // no NUL: plain texts end at their first
    for (int round = 0; round < 300; ++round) {
        unsigned char key[16];
        for (unsigned char& k : key)
            k = static_cast<unsigned char>(byte(random));
        // Lengths run from 0 to 69, which covers each remainder of a 16-byte block, including
        // texts that need a whole block of padding.
        std::string plain(static_cast<size_t>(round % 70), '\0');
        for (char& c : plain)
            c = static_cast<char>(byte(random));
        const CBm53AES cipher(key);
        const std::string hex = Encrypt(cipher, plain);
        ASSERT_EQ(hex, OpenSslEncrypt(key, plain)) << round;
        std::string back;
        ASSERT_TRUE(Decrypt(cipher, hex, back));
        EXPECT_EQ(back, plain) << round;
    }
}

TEST(CBm53AES, TextsRoundTripWithWholeBlocksOfPadding) {
    const CBm53AES cipher(kTestKey);
    const std::string empty = Encrypt(cipher, "");
    // An empty text becomes one block of padding: 16 bytes, 32 digits.
    EXPECT_EQ(empty.size(), 32u);
    EXPECT_EQ(Encrypt(cipher, "0123456789abcdef").size(), 64u);  // a full block of padding follows
    EXPECT_EQ(empty.find_first_not_of("0123456789ABCDEF"), std::string::npos);

    const std::string json =
        R"({"ZelFileName":"http://example.invalid/p.zip","ZelVersion":"C:/a/ArdenixDudOD.zip","ZelModulePath":"C:/a/ArdenixDudOD.exe"})";
    // The texts ending in a tab, a line feed or a byte 1 must keep that ending. Valid padding is
    // removed by its count, without stripping control bytes that belong to the text.
    for (const std::string& plain : {std::string(), std::string("abc"), json, std::string("ends with tab\t"),
                                     std::string("line\n"), std::string(15, 'x') + "\x01"}) {
        std::string back;
        ASSERT_TRUE(Decrypt(cipher, Encrypt(cipher, plain), back));
        EXPECT_EQ(back, plain);
    }
    std::string back;
    EXPECT_TRUE(Decrypt(cipher, "", back));
    EXPECT_EQ(back, "");
}

TEST(CBm53AES, LowerCaseHexDecryptsLikeUpperCase) {
    const CBm53AES cipher(kTestKey);
    std::string hex = Encrypt(cipher, "remembered login");
    for (char& c : hex)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string back;
    ASSERT_TRUE(Decrypt(cipher, hex, back));
    EXPECT_EQ(back, "remembered login");
}

TEST(CBm53AES, MalformedCipherTextIsRefused) {
    const CBm53AES cipher(kTestKey);
    const std::string good = Encrypt(cipher, "abc");
    // The good text has 32 digits. The variants have 31 digits, 15 bytes, 17 bytes, and the right
    // length with a character that is not hex.
    for (const std::string& bad : {good.substr(1), good.substr(0, 30), good + "00", "Z" + good.substr(1)}) {
        std::string back = "unchanged";
        EXPECT_FALSE(Decrypt(cipher, bad, back)) << bad;
        EXPECT_EQ(back, "");
    }
    char tooSmall[4];
    // Four bytes would hold "abc" and its terminator, yet the call refuses them. The buffer has to
    // be sized from the cipher text, as Decrypt does.
    EXPECT_FALSE(cipher.DecryptText(good.c_str(), tooSmall, sizeof tooSmall));
    EXPECT_FALSE(cipher.EncryptText("abc", tooSmall, sizeof tooSmall));
}

TEST(CBm53AES, BadPaddingFallsBackToDroppingTrailingControlBytes) {
    const CBm53AES cipher(kTestKey);
    unsigned char block[16];
    // Encrypting the block directly is what allows wrong padding here. Dropping three bytes by
    // count would also lose the "n"; the fallback removes just the 2 and the 3.
    std::memcpy(block, "abcdefghijklmn\x02\x03", 16);  // last byte 3, but not three threes
    cipher.EncryptBlock(block);
    std::string back;
    ASSERT_TRUE(Decrypt(cipher, Hex(block, 16), back));
    EXPECT_EQ(back, "abcdefghijklmn");
}

TEST(CBm53AES, WrappersUseTheirOwnKeysFromTheSettings) {
    std::string user, update, back;
    AesEncryptUserData("secret", user);
    AesEncryptUpdateData("secret", update);
    EXPECT_NE(user, update);
    AesDecryptUserData(user, back);
    EXPECT_EQ(back, "secret");
    EXPECT_EQ(AesDecryptUpdateData(update), "secret");

    // Another key from the environment, in a build with the test hooks only.
    setenv("ARDENIX_USER_DATA_KEY", "another-key-0123", 1);
    setenv("ARDENIX_UPDATE_KEY", "another-key-4567", 1);
    std::string changedUser, changedUpdate;
    AesEncryptUserData("secret", changedUser);
    AesEncryptUpdateData("secret", changedUpdate);
    // This has to run before the variables are removed, while the key used for encrypting is still
    // in force.
    AesDecryptUserData(changedUser, back);
    unsetenv("ARDENIX_USER_DATA_KEY");
    unsetenv("ARDENIX_UPDATE_KEY");
    // The result must change exactly when the setting follows the environment, so the test holds
    // in builds with and without the hooks.
    EXPECT_EQ(changedUser != user, BuildSettingFromEnvironment("UserDataKey"));
    EXPECT_EQ(changedUpdate != update, BuildSettingFromEnvironment("UpdateKey"));
    EXPECT_EQ(back, "secret");
}

TEST(CBm53AES, WrappersSizeTheirBuffersFromTheInput) {
    const std::string big(70000, 'q');  // beyond a 65 535-byte buffer
    std::string hex, back;
    AesEncryptUserData(big, hex);
    // 70000 / 16 is exactly 4375, and the extra block of padding makes 4376 blocks of 32 digits,
    // 140032 in all.
    EXPECT_EQ(hex.size(), (big.size() / 16 + 1) * 32);
    AesDecryptUserData(hex, back);
    EXPECT_EQ(back, big);
}
