/*
 * Turns bytes into Base64 text and back; no state is kept between calls. The encoder packs three
 * bytes into a 24-bit number and emits it as four 6-bit indexes into kAlphabet, then pads a rest
 * of one or two bytes. The decoder gathers four characters at a time, skipping line breaks, maps
 * them back through SextetOf and lets '=' in the third and fourth place decide how many bytes come
 * out.
 */
#include "foundation/cipher/Base64.h"

#include <algorithm>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr unsigned int kGroupsPerLine = 19;  // 76 characters

unsigned int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned int>(c - 'A');
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned int>(c - 'a' + 26);
    if (c >= '0' && c <= '9')
        return static_cast<unsigned int>(c - '0' + 52);
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return 0;
}

}  // namespace

std::string Base64Encode(const unsigned char* bytes, unsigned int length) {
    std::string out;
    // Four characters for each started group of three, plus two for each full line: 57 bytes are
    // the 19 groups of one line, so 58 bytes reserve 80 + 2.
    out.reserve((length + 2) / 3 * 4 + length / 57 * 2);
    unsigned int groups = 0;
    unsigned int i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned int triple = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out.push_back(kAlphabet[(triple >> 18) & 0x3F]);
        out.push_back(kAlphabet[(triple >> 12) & 0x3F]);
        out.push_back(kAlphabet[(triple >> 6) & 0x3F]);
        out.push_back(kAlphabet[triple & 0x3F]);
        // The break follows the group that fills a line, so an input of exactly 57 bytes ends with
        // "\r\n".
        if (++groups == kGroupsPerLine) {
            out += "\r\n";
            groups = 0;
        }
    }
    const unsigned int rest = length - i;
    if (rest == 1) {
        const unsigned int value = bytes[i] << 16;
        out.push_back(kAlphabet[(value >> 18) & 0x3F]);
        out.push_back(kAlphabet[(value >> 12) & 0x3F]);
        out += "==";
    } else if (rest == 2) {
        const unsigned int value = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out.push_back(kAlphabet[(value >> 18) & 0x3F]);
        out.push_back(kAlphabet[(value >> 12) & 0x3F]);
        out.push_back(kAlphabet[(value >> 6) & 0x3F]);
        out.push_back('=');
    }
    return out;
}

std::string Base64Decode(const std::string& text, int length, int& decodedCount) {
    std::string out;
    // A negative length must be caught before the cast, which would turn it into a huge size.
    const size_t end = length < 0 ? 0 : std::min(text.size(), static_cast<size_t>(length));
    size_t i = 0;
    while (i < end) {
        if (text[i] == '\r' || text[i] == '\n') {
            ++i;
            continue;
        }
        // Starting from '=' makes a cut-off last group read as if it were padded: "TQ" decodes
        // like "TQ==", to the one byte 0x4D.
        char group[4] = {'=', '=', '=', '='};
        int taken = 0;
        while (taken < 4 && i < end) {
            const char c = text[i++];
            if (c == '\r' || c == '\n')
                continue;
            group[taken++] = c;
        }
        if (taken < 2)
            break;  // one character makes no byte
        const unsigned int value = (SextetOf(group[0]) << 18) | (SextetOf(group[1]) << 12) |
                                   (group[2] == '=' ? 0 : SextetOf(group[2]) << 6) |
                                   (group[3] == '=' ? 0 : SextetOf(group[3]));
        out.push_back(static_cast<char>((value >> 16) & 0xFF));
        ++decodedCount;
        if (group[2] != '=') {
            out.push_back(static_cast<char>((value >> 8) & 0xFF));
            ++decodedCount;
        }
        if (group[3] != '=') {
            out.push_back(static_cast<char>(value & 0xFF));
            ++decodedCount;
        }
    }
    return out;
}
