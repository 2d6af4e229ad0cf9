// MD5 digest (RFC 1321) as lower-case hexadecimal text.
#pragma once

#include <cstdint>
#include <string>

class MD5 {
public:
    explicit MD5(const std::string& bytes);
    // 32 lower-case hexadecimal digits; the first call finalizes the digest.
    std::string ToString();

private:
    void Update(const unsigned char* input, size_t length);
    void Transform(const unsigned char block[64]);
    void Finalize();

    std::uint32_t state_[4];
    std::uint32_t count_[2] = {0, 0};  // bits hashed so far, low word first
    unsigned char buffer_[64] = {};
    unsigned char digest_[16] = {};
    bool finalized_ = false;
};
