/*
 * Compares the lowercase hex text of MD5 digests with known values, for the RFC 1321 suite, for
 * lengths around the padding limit and for input containing zero bytes.
 */
#include "foundation/cipher/MD5.h"

#include <gtest/gtest.h>

TEST(MD5, Rfc1321TestSuite) {
    struct Case {
        std::string input, digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        MD5 digest(c.input);
        EXPECT_EQ(digest.ToString(), c.digest) << c.input;
        EXPECT_EQ(digest.ToString(), c.digest);  // later calls give the same text
    }
}

TEST(MD5, BlockBoundariesAndBinaryInput) {
    // 55, 56 and 64 bytes straddle the padding rule; digests from Python's hashlib.
    EXPECT_EQ(MD5(std::string(55, 'a')).ToString(), "ef1772b6dff9a122358552954ad0df65");
    // Padding adds one byte and an 8-byte length: 55 + 1 + 8 = 64 fits one block, while 56 needs a
    // second. At 64 bytes the padding takes a whole block of its own.
    EXPECT_EQ(MD5(std::string(56, 'a')).ToString(), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(MD5(std::string(64, 'a')).ToString(), "014842d480b571495a4a0363793f7367");
    std::string binary;
    // The explicit length 2 keeps the zero byte, which would otherwise end the literal at once.
    // The 200 bytes make three full blocks and 8 bytes over.
    for (int k = 0; k < 100; ++k)
        binary += std::string("\0\xff", 2);
    EXPECT_EQ(MD5(binary).ToString(), "efb7ef65d7f26d9def882ad6636955e0");
}
