/*
 * Rewrites a binary DXF as ASCII DXF, one line for the group code and one for its value, so that a
 * reader of the text form can take it. BinaryDxfToText steps through the data with Bytes: the code
 * gives the value type through TypeOf, and the type decides how the value is read. Nothing else
 * marks where a group ends, so an unknown code or a value cut short ends the conversion with no
 * result.
 */
#include "files/DxfBinaryText.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace {

enum class ValueType { String, Double, Int16, Int32, Int64, Bool, Binary, Unknown };

// Code 40 gives Double and so eight bytes, 70 gives Int16 and two; 103 lies in no range and gives
// Unknown.
ValueType TypeOf(int code) {
    const auto in = [code](int lo, int hi) { return code >= lo && code <= hi; };
    if (in(0, 9) || in(100, 102) || code == 105 || in(300, 309) || in(320, 369) || in(390, 399) || in(410, 419) ||
        in(430, 439) || in(470, 481) || code == 999 || in(1000, 1003) || in(1005, 1009))
        return ValueType::String;
    if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059))
        return ValueType::Double;
    if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) || in(1060, 1070))
        return ValueType::Int16;
    if (in(90, 99) || in(420, 429) || in(440, 459) || code == 1071)
        return ValueType::Int32;
    if (in(160, 169))
        return ValueType::Int64;
    if (in(290, 299))
        return ValueType::Bool;
    if (in(310, 319) || code == 1004)
        return ValueType::Binary;
    return ValueType::Unknown;
}

// Little-endian reads that stop at the end of the data.
class Bytes {
public:
    explicit Bytes(std::string_view d) : data(d) {}

    bool AtEnd() const { return pos >= data.size(); }

    template <typename T> bool Read(T& value) {
        // No read moves pos past the end, so this subtraction cannot wrap below zero.
        if (data.size() - pos < sizeof(T))
            return false;
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, data.data() + pos, sizeof(T));
        uint64_t bits = 0;
        // Going from the last byte to the first makes the result independent of the host's byte
        // order: 34 12 gives 0x12, then 0x1234.
        for (size_t i = sizeof(T); i-- > 0;)
            bits = bits << 8 | raw[i];
        // A double takes over the bit pattern; a cast would convert the integer to a number
        // instead. Integers are narrowed, so FF FF becomes 65535 and then -1 as int16_t.
        if constexpr (sizeof(T) == 8 && std::is_floating_point_v<T>) {
            std::memcpy(&value, &bits, sizeof(T));
        } else {
            value = static_cast<T>(bits);
        }
        pos += sizeof(T);
        return true;
    }

    bool String(std::string_view& value) {
        // The value is a view into the data without its NUL, which is skipped; a string with no
        // NUL before the end is refused.
        const size_t end = data.find('\0', pos);
        if (end == std::string_view::npos)
            return false;
        value = data.substr(pos, end - pos);
        pos = end + 1;
        return true;
    }

    bool Chunk(std::string_view& value) {
        uint8_t size = 0;
        if (!Read(size) || data.size() - pos < size)
            return false;
        value = data.substr(pos, size);
        pos += size;
        return true;
    }

    unsigned char Peek(size_t ahead) const { return pos + ahead < data.size() ? data[pos + ahead] : 0; }

private:
    std::string_view data;
    size_t pos = 0;
};

// The longest text is a double of 24 characters and its line feed, so 64 bytes are enough here;
// the format must match the type passed.
void AppendNumber(std::string& out, const char* format, auto value) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, format, value);
    out.append(text, static_cast<size_t>(n > 0 ? n : 0));
}

}  // namespace

bool IsBinaryDxf(std::string_view data) {
    return data.substr(0, kBinaryDxfSentinel.size()) == kBinaryDxfSentinel;
}

std::optional<std::string> BinaryDxfToText(std::string_view data) {
    if (!IsBinaryDxf(data))
        return std::nullopt;
    Bytes in(data.substr(kBinaryDxfSentinel.size()));
    // The file starts with code 0 and "SECTION": a second zero byte means two-byte codes.
    const bool wideCodes = in.Peek(0) == 0 && in.Peek(1) == 0;
    std::string out;
    out.reserve(data.size() * 2);
    while (!in.AtEnd()) {
        int code = 0;
        if (wideCodes) {
            uint16_t c = 0;
            if (!in.Read(c))
                return std::nullopt;
            code = c;
        } else {
            uint8_t c = 0;
            if (!in.Read(c))
                return std::nullopt;
            code = c;
            // 255 announces a two-byte code: FF E8 03 is 1000.
            if (c == 255) {
                uint16_t wide = 0;
                if (!in.Read(wide))
                    return std::nullopt;
                code = wide;
            }
        }
        AppendNumber(out, "%d\n", code);
        std::string_view text;
        switch (TypeOf(code)) {
        case ValueType::String:
            if (!in.String(text))
                return std::nullopt;
            // A line feed inside a value would split the group.
            for (char c : text)
                out += c == '\n' || c == '\r' ? ' ' : c;
            out += '\n';
            // Whatever follows the EOF group is ignored.
            if (code == 0 && text == "EOF")
                return out;
            break;
        case ValueType::Double: {
            double v = 0.0;
            if (!in.Read(v))
                return std::nullopt;
            // 17 significant digits bring back the same double when read.
            AppendNumber(out, "%.17g\n", v);
            break;
        }
        case ValueType::Int16: {
            int16_t v = 0;
            if (!in.Read(v))
                return std::nullopt;
            AppendNumber(out, "%d\n", static_cast<int>(v));
            break;
        }
        case ValueType::Int32: {
            int32_t v = 0;
            if (!in.Read(v))
                return std::nullopt;
            AppendNumber(out, "%ld\n", static_cast<long>(v));
            break;
        }
        case ValueType::Int64: {
            int64_t v = 0;
            if (!in.Read(v))
                return std::nullopt;
            AppendNumber(out, "%lld\n", static_cast<long long>(v));
            break;
        }
        case ValueType::Bool: {
            uint8_t v = 0;
            if (!in.Read(v))
                return std::nullopt;
            AppendNumber(out, "%d\n", static_cast<int>(v));
            break;
        }
        case ValueType::Binary:
            if (!in.Chunk(text))
                return std::nullopt;
            // The unsigned type matters: a byte F0 held in a signed char would print as FFFFFFF0.
            for (unsigned char c : text)
                AppendNumber(out, "%02X", static_cast<unsigned>(c));
            out += '\n';
            break;
        case ValueType::Unknown:
            return std::nullopt;
        }
    }
    // Data that ends between two groups without EOF still counts as complete.
    return out;
}
