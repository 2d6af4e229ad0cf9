// AES-128 (FIPS-197) text cipher: ECB blocks, PKCS#7 padding, upper-case hexadecimal cipher text.
#pragma once

#include <cstddef>
#include <string>

class CBm53AES {
public:
    // key: 16 bytes (16 ASCII characters).
    explicit CBm53AES(const unsigned char* key);
    virtual ~CBm53AES();

    // Characters (terminator included) that EncryptText writes for a plain text of plainLength bytes.
    static size_t CipherTextBufferSize(size_t plainLength);

    // Writes the cipher text of plain (up to its first NUL) with a terminating NUL into out.
    // False, with nothing written, when outSize is below CipherTextBufferSize.
    bool EncryptText(const char* plain, char* out, size_t outSize) const;

    // Writes the plain text of the hexadecimal cipher text (either case) with a terminating NUL into
    // out, which must hold strlen(cipher) / 2 + 1 bytes. Refuses (false, out empty) an odd length,
    // a character that is not a hexadecimal digit, a byte count that is not a multiple of 16, or a
    // too small buffer. Well-formed PKCS#7 padding is removed exactly; otherwise the trailing bytes of
    // value 1 to 16 (at most 16) are removed.
    bool DecryptText(const char* cipher, char* out, size_t outSize) const;

    // One block, in place.
    void EncryptBlock(unsigned char block[16]) const;
    void DecryptBlock(unsigned char block[16]) const;

private:
    unsigned char sbox_[256];
    unsigned char inverseSbox_[256];
    unsigned char roundKeys_[11][16];
};

// The program's wrappers: the user-data key (remembered login, login bodies, links) and the
// update key (the update job in the registry), both build settings.
void AesEncryptUserData(const std::string& text, std::string& out);
void AesDecryptUserData(const std::string& cipherText, std::string& out);
void AesEncryptUpdateData(const std::string& text, std::string& out);
std::string AesDecryptUpdateData(const std::string& hexText);
