/*
 * Encrypts C strings to hexadecimal text with AES-128 and decrypts them again. The substitution
 * tables are computed at compile time; the constructor copies them into the object and expands the
 * key into eleven round keys, after which the const methods only read that state. The text methods
 * do the padding and the hexadecimal conversion around the single-block methods, and each block is
 * processed independently of its neighbours. The free functions at the end fetch a key by setting
 * name, build a cipher for the one call and size the buffer for it.
 */
#include "foundation/cipher/CBm53AES.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/system/BuildSettings.h"

namespace {

// Doubles x in the AES field GF(2^8). When the top bit is set the shifted value leaves the byte
// range and is reduced with 0x1B: 0x80 gives 0x1B, while 0x40 simply gives 0x80.
constexpr unsigned char XTime(unsigned char x) {
    return static_cast<unsigned char>((x << 1) ^ ((x & 0x80) ? 0x1B : 0x00));
}

// Shift-and-add multiplication in which addition is XOR: for each set bit of b the matching
// doubling of a goes into the product. Multiply(0x80, 3) is 0x80 ^ 0x1B = 0x9B.
constexpr unsigned char Multiply(unsigned char a, unsigned char b) {
    unsigned char product = 0;
    while (b != 0) {
        if (b & 1)
            product ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return product;
}

// The substitution table of FIPS-197 (section 5.1.1): multiplicative inverse, then the affine map.
// Inverses come from the powers of the generator 3: the inverse of 3^k is 3^(255-k). A few
// thousand steps, well inside every compiler's constant-evaluation limit.
constexpr std::array<unsigned char, 256> MakeSbox() {
    std::array<unsigned char, 255> power{};      // power[k] = 3^k
    std::array<unsigned char, 256> logarithm{};  // logarithm[3^k] = k
    unsigned char value = 1;
    // The powers of 3 run through all 255 nonzero bytes before they repeat, so each nonzero value
    // gets exactly one logarithm.
    for (size_t k = 0; k < power.size(); ++k) {
        power[k] = value;
        logarithm[value] = static_cast<unsigned char>(k);
        value = static_cast<unsigned char>(value ^ XTime(value));  // times 3
    }
    std::array<unsigned char, 256> table{};
    for (size_t x = 0; x < table.size(); ++x) {
        // Zero has no inverse and stays 0, which makes table[0] 0x63. The outer remainder matters
        // for x = 1: its logarithm is 0, and index 255 would lie one past the end of power.
        unsigned char s = x == 0 ? 0 : power[(power.size() - logarithm[x]) % power.size()];
        unsigned char result = 0x63;
        // XORs s and its four left rotations into 0x63. For x = 1 that is 0x01 ^ 0x02 ^ 0x04 ^
        // 0x08 ^ 0x10 = 0x1F, and the entry becomes 0x7C.
        for (int k = 0; k < 5; ++k) {
            result ^= s;
            s = static_cast<unsigned char>((s << 1) | (s >> 7));
        }
        table[x] = result;
    }
    return table;
}

constexpr std::array<unsigned char, 256> kSbox = MakeSbox();

// Swaps index and value of kSbox. No entry is left unset, because kSbox holds each byte value
// exactly once.
constexpr std::array<unsigned char, 256> MakeInverseSbox() {
    std::array<unsigned char, 256> table{};
    for (int x = 0; x < 256; ++x)
        table[kSbox[static_cast<size_t>(x)]] = static_cast<unsigned char>(x);
    return table;
}

constexpr std::array<unsigned char, 256> kInverseSbox = MakeInverseSbox();

// Each constant is XTime of the one before, hence 0x1B after 0x80. The key schedule uses entry
// round - 1.
constexpr unsigned char kRoundConstants[10] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x1B, 0x36};
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr size_t kBlock = 16;

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Bytes of the state are in block order: column c, row r at index 4c + r.
void AddRoundKey(unsigned char* state, const unsigned char* key) {
    for (size_t k = 0; k < kBlock; ++k)
        state[k] ^= key[k];
}

// Rotates row r left by r columns: index 1 receives the byte from index 5, and index 13 the one
// from index 1. The copy is needed because writing in place would overwrite bytes that are still
// to be read.
void ShiftRows(unsigned char* s) {
    unsigned char t[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            t[4 * c + r] = s[4 * ((c + r) % 4) + r];
    std::memcpy(s, t, sizeof t);
}

// Uses the index pairs of ShiftRows with source and target exchanged, so the byte at index 1 goes
// back to index 5.
void InverseShiftRows(unsigned char* s) {
    unsigned char t[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            t[4 * ((c + r) % 4) + r] = s[4 * c + r];
    std::memcpy(s, t, sizeof t);
}

void MixColumns(unsigned char* s) {
    for (int c = 0; c < 4; ++c) {
        unsigned char* col = s + 4 * c;
        // All four old bytes go into each new one, so they are saved before the column is
        // overwritten.
        const unsigned char a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        col[0] = static_cast<unsigned char>(Multiply(a0, 2) ^ Multiply(a1, 3) ^ a2 ^ a3);
        col[1] = static_cast<unsigned char>(a0 ^ Multiply(a1, 2) ^ Multiply(a2, 3) ^ a3);
        col[2] = static_cast<unsigned char>(a0 ^ a1 ^ Multiply(a2, 2) ^ Multiply(a3, 3));
        col[3] = static_cast<unsigned char>(Multiply(a0, 3) ^ a1 ^ a2 ^ Multiply(a3, 2));
    }
}

// The factors 14, 11, 13 and 9 form the inverse of the matrix in MixColumns; changing a factor in
// one function breaks the round trip.
void InverseMixColumns(unsigned char* s) {
    for (int c = 0; c < 4; ++c) {
        unsigned char* col = s + 4 * c;
        const unsigned char a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        col[0] = static_cast<unsigned char>(Multiply(a0, 14) ^ Multiply(a1, 11) ^ Multiply(a2, 13) ^ Multiply(a3, 9));
        col[1] = static_cast<unsigned char>(Multiply(a0, 9) ^ Multiply(a1, 14) ^ Multiply(a2, 11) ^ Multiply(a3, 13));
        col[2] = static_cast<unsigned char>(Multiply(a0, 13) ^ Multiply(a1, 9) ^ Multiply(a2, 14) ^ Multiply(a3, 11));
        col[3] = static_cast<unsigned char>(Multiply(a0, 11) ^ Multiply(a1, 13) ^ Multiply(a2, 9) ^ Multiply(a3, 14));
    }
}

// A key of 16 ASCII characters from the build settings; a setting of another length falls back to
// the first 16 bytes, zero-padded, and says so once.
std::array<unsigned char, 16> KeyFromSetting(const char* name) {
    std::array<unsigned char, 16> key{};
    const std::string value = GetBuildSetting(name);
    if (value.size() != key.size()) {
        std::fprintf(stderr, "cipher key setting %s is not 16 characters long\n", name);
    }
    std::memcpy(key.data(), value.data(), std::min(value.size(), key.size()));
    return key;
}

// The text counts up to its first NUL, here as in EncryptText, so the buffer always fits. out is
// assigned last, which lets a caller pass the same string as text and out.
void EncryptWith(const char* keyName, const std::string& text, std::string& out) {
    const std::array<unsigned char, 16> key = KeyFromSetting(keyName);
    const CBm53AES cipher(key.data());
    const size_t length = std::strlen(text.c_str());
    std::vector<char> buffer(CBm53AES::CipherTextBufferSize(length));
    cipher.EncryptText(text.c_str(), buffer.data(), buffer.size());
    out.assign(buffer.data());
}

// When DecryptText refuses its input the buffer holds an empty string, so out becomes empty and
// the caller cannot tell this from an encrypted empty text. The + 1 keeps the buffer at one byte
// or more even for empty input.
void DecryptWith(const char* keyName, const std::string& cipherText, std::string& out) {
    const std::array<unsigned char, 16> key = KeyFromSetting(keyName);
    const CBm53AES cipher(key.data());
    std::vector<char> buffer(std::strlen(cipherText.c_str()) / 2 + 1);
    cipher.DecryptText(cipherText.c_str(), buffer.data(), buffer.size());
    out.assign(buffer.data());
}

}  // namespace

// Expands the key. sbox_ must be filled before the loop, since the key schedule substitutes
// through it, and each round key is derived from the one before.
CBm53AES::CBm53AES(const unsigned char* key) {
    std::memcpy(sbox_, kSbox.data(), sizeof sbox_);
    std::memcpy(inverseSbox_, kInverseSbox.data(), sizeof inverseSbox_);
    std::memcpy(roundKeys_[0], key, kBlock);
    for (int round = 1; round <= 10; ++round) {
        const unsigned char* previous = roundKeys_[round - 1];
        unsigned char* next = roundKeys_[round];
        // The last four bytes of the previous round key, rotated by one place and substituted;
        // this is the nonlinear step of the schedule.
        unsigned char word[4] = {sbox_[previous[13]], sbox_[previous[14]], sbox_[previous[15]], sbox_[previous[12]]};
        word[0] ^= kRoundConstants[round - 1];
        for (int k = 0; k < 4; ++k)
            next[k] = previous[k] ^ word[k];
        // next[k - 4] was written just before, so k has to run upwards.
        for (int k = 4; k < 16; ++k)
            next[k] = previous[k] ^ next[k - 4];
    }
}

CBm53AES::~CBm53AES() = default;

size_t CBm53AES::CipherTextBufferSize(size_t plainLength) {
    // Padding adds at least one byte, so a full last block brings another one: lengths 0 and 15
    // need 33 characters, length 16 needs 65.
    return (plainLength / kBlock + 1) * 2 * kBlock + 1;
}

void CBm53AES::EncryptBlock(unsigned char block[16]) const {
    AddRoundKey(block, roundKeys_[0]);
    for (int round = 1; round <= 10; ++round) {
        for (size_t k = 0; k < kBlock; ++k)
            block[k] = sbox_[block[k]];
        ShiftRows(block);
        // The last round has no column mixing, and DecryptBlock leaves it out at the matching
        // place.
        if (round != 10)
            MixColumns(block);
        AddRoundKey(block, roundKeys_[round]);
    }
}

// Undoes EncryptBlock from the last step to the first. The round key comes off before
// InverseMixColumns, so the encryption's round keys can be used unchanged in reverse order.
void CBm53AES::DecryptBlock(unsigned char block[16]) const {
    AddRoundKey(block, roundKeys_[10]);
    for (int round = 9; round >= 0; --round) {
        InverseShiftRows(block);
        for (size_t k = 0; k < kBlock; ++k)
            block[k] = inverseSbox_[block[k]];
        AddRoundKey(block, roundKeys_[round]);
        if (round != 0)
            InverseMixColumns(block);
    }
}

bool CBm53AES::EncryptText(const char* plain, char* out, size_t outSize) const {
    const size_t length = std::strlen(plain);
    // Between 1 and 16, never 0: a text of 5 bytes gets eleven bytes of value 11, and one of 16
    // bytes gets a whole block of value 16.
    const size_t padding = kBlock - length % kBlock;
    const size_t total = length + padding;
    if (out == nullptr || outSize < CipherTextBufferSize(length)) {
        return false;
    }
    unsigned char block[kBlock];
    for (size_t offset = 0; offset < total; offset += kBlock) {
        for (size_t k = 0; k < kBlock; ++k) {
            const size_t at = offset + k;
            block[k] = at < length ? static_cast<unsigned char>(plain[at]) : static_cast<unsigned char>(padding);
        }
        EncryptBlock(block);
        for (size_t k = 0; k < kBlock; ++k) {
            out[2 * (offset + k)] = kHexDigits[block[k] >> 4];
            out[2 * (offset + k) + 1] = kHexDigits[block[k] & 0x0F];
        }
    }
    out[2 * total] = '\0';
    return true;
}

bool CBm53AES::DecryptText(const char* cipher, char* out, size_t outSize) const {
    if (out == nullptr || outSize == 0)
        return false;
    // Emptied before the checks, so a refusal further down leaves a valid empty string.
    out[0] = '\0';
    const size_t digits = std::strlen(cipher);
    if (digits % (2 * kBlock) != 0 || outSize < digits / 2 + 1) {
        return false;  // odd, not whole blocks, or no room
    }
    if (digits == 0)
        return true;  // the empty text
    const size_t count = digits / 2;
    // Decoding goes to a separate buffer, so a bad digit near the end leaves no partial text in
    // out.
    std::vector<unsigned char> bytes(count);
    for (size_t k = 0; k < count; ++k) {
        const int high = HexValue(cipher[2 * k]);
        const int low = HexValue(cipher[2 * k + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[k] = static_cast<unsigned char>((high << 4) | low);
    }
    for (size_t offset = 0; offset < count; offset += kBlock)
        DecryptBlock(bytes.data() + offset);

    size_t length = count;
    const unsigned char last = count > 0 ? bytes[count - 1] : 0;
    // The last byte gives the padding length, and that many bytes at the end must all have its
    // value. A block ending in 3, 3, 3 passes and keeps 13 bytes; one ending in 2, 5 fails.
    bool wellFormed = last >= 1 && last <= kBlock && last <= count;
    for (size_t k = 0; wellFormed && k < last; ++k)
        wellFormed = bytes[count - 1 - k] == last;
    if (wellFormed) {
        length = count - last;
        // The result is a C string, so it ends at the first zero byte even inside the unpadded
        // length.
        length = strnlen(reinterpret_cast<const char*>(bytes.data()), length);
    } else {
        // Not the cipher's own padding: drop trailing bytes of value 1 to 16, at most 16.
        length = strnlen(reinterpret_cast<const char*>(bytes.data()), length);
        // A tail of 'A', 2, 5 loses the 5 and the 2 and stops at 'A', whose value is above 16.
        for (size_t removed = 0;
             removed < kBlock && length > 0 && bytes[length - 1] >= 1 && bytes[length - 1] <= kBlock; ++removed) {
            --length;
        }
    }
    std::memcpy(out, bytes.data(), length);
    out[length] = '\0';
    return true;
}

void AesEncryptUserData(const std::string& text, std::string& out) {
    EncryptWith("UserDataKey", text, out);
}

void AesDecryptUserData(const std::string& cipherText, std::string& out) {
    DecryptWith("UserDataKey", cipherText, out);
}

void AesEncryptUpdateData(const std::string& text, std::string& out) {
    EncryptWith("UpdateKey", text, out);
}

std::string AesDecryptUpdateData(const std::string& hexText) {
    std::string out;
    DecryptWith("UpdateKey", hexText, out);
    return out;
}
