// The text cipher's decryption of any text (the program's two keys and a key from the fuzz
// bytes), Base64 decoding of any text, and both round trips, which must give the input back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/cipher/Base64.h"
#include "foundation/cipher/CBm53AES.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    // Read in one go: GCC 12 at -O3 vectorises a loop of Byte() calls into a store it then
    // reports as out of bounds (-Wstringop-overflow).
    unsigned char key[16];
    input.Bytes(key, sizeof key);
    const std::string text = input.Rest();

    CBm53AES aes(key);
    const size_t cipherLength = std::strlen(text.c_str());
    std::vector<char> plain(cipherLength / 2 + 1);
    aes.DecryptText(text.c_str(), plain.data(), plain.size());
    if (plain.size() > 1)
        aes.DecryptText(text.c_str(), plain.data(), plain.size() - 1);  // too small
    std::string decrypted;
    AesDecryptUserData(text, decrypted);
    AesDecryptUpdateData(text);

    std::vector<char> cipher(CBm53AES::CipherTextBufferSize(cipherLength));
    if (!aes.EncryptText(text.c_str(), cipher.data(), cipher.size()))
        __builtin_trap();
    std::vector<char> back(std::strlen(cipher.data()) / 2 + 1);
    if (!aes.DecryptText(cipher.data(), back.data(), back.size()))
        __builtin_trap();
    if (std::strcmp(back.data(), text.c_str()) != 0)
        __builtin_trap();

    int decodedCount = 0;
    Base64Decode(text, static_cast<int>(text.size()), decodedCount);
    const std::string encoded =
        Base64Encode(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()));
    decodedCount = 0;
    if (Base64Decode(encoded, static_cast<int>(encoded.size()), decodedCount) != text)
        __builtin_trap();
    if (decodedCount != static_cast<int>(text.size()))
        __builtin_trap();
    return 0;
}
