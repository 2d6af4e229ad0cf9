// What the fuzz targets share: the fuzz bytes read as a stream of small numbers and texts,
// and a private scratch folder per process for targets that go through files.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

// Reads numbers from the front of the bytes; past the end every read gives zero.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t Byte() { return position_ < size_ ? data_[position_++] : 0; }
    uint16_t Word() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
    // A value in [0, count).
    unsigned Below(unsigned count) { return count == 0 ? 0 : Word() % count; }
    // Any double, NaN and infinities included.
    double RawDouble() {
        uint64_t bits = 0;
        for (int k = 0; k < 8; ++k)
            bits |= static_cast<uint64_t>(Byte()) << (8 * k);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // The bytes not read yet.
    std::string Rest() {
        std::string rest(reinterpret_cast<const char*>(data_ + position_), size_ - position_);
        position_ = size_;
        return rest;
    }
    // Fills out with the next count bytes, zeros past the end.
    void Bytes(unsigned char* out, size_t count) {
        const size_t taken = std::min(count, size_ - position_);
        std::memcpy(out, data_ + position_, taken);
        std::memset(out + taken, 0, count - taken);
        position_ += taken;
    }
    bool Done() const { return position_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

// A folder of this process's own under ARDENIX_TEST_TMP (or /tmp), made on first use and
// removed at exit.
inline const std::filesystem::path& ScratchFolder() {
    struct Scratch {
        std::filesystem::path folder;
        ~Scratch() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    };
    static const Scratch scratch = [] {
        const char* base = std::getenv("ARDENIX_TEST_TMP");
        std::filesystem::path parent = base ? base : "/tmp";
        std::filesystem::create_directories(parent);
        std::string pattern = (parent / "fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return Scratch{pattern};
    }();
    return scratch.folder;
}

}  // namespace fuzz
