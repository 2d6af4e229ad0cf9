/*
 * Cuts numbers out of SVG text and leaves only the conversion to std::from_chars. The functions
 * share the caller's cursor pos: SkipSeparators moves it to the next token, StartsNumber looks
 * ahead on a copy, and ReadNumber moves it past the number's characters.
 */
#include "files/SvgTokens.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace svg {

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

void SkipSeparators(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && (IsSpace(text[pos]) || text[pos] == ','))
        ++pos;
}

// A sign and a point may come first but a digit must follow: "-.5" starts a number, "-" and "+."
// do not.
bool StartsNumber(std::string_view text, std::size_t pos) {
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    if (pos < text.size() && text[pos] == '.')
        ++pos;
    return pos < text.size() && IsDigit(text[pos]);
}

bool ReadNumber(std::string_view text, std::size_t& pos, double& value) {
    if (!StartsNumber(text, pos))
        return false;
    const std::size_t begin = pos;
    std::size_t p = pos;
    if (text[p] == '+' || text[p] == '-')
        ++p;
    while (p < text.size() && IsDigit(text[p]))
        ++p;
    if (p < text.size() && text[p] == '.') {
        ++p;
        while (p < text.size() && IsDigit(text[p]))
            ++p;
    }
    bool negativeExponent = false;
    // The exponent is taken only when a digit follows, so "2em" reads as 2 and leaves pos at "em".
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        std::size_t q = p + 1;
        if (q < text.size() && (text[q] == '+' || text[q] == '-')) {
            negativeExponent = text[q] == '-';
            ++q;
        }
        if (q < text.size() && IsDigit(text[q])) {
            while (q < text.size() && IsDigit(text[q]))
                ++q;
            p = q;
        } else {
            negativeExponent = false;
        }
    }
    // Moved before the conversion can fail, so that callers can tell a skipped number from no
    // number by comparing pos.
    pos = p;
    std::string_view token = text.substr(begin, std::min(p - begin, kMaxNumberChars));
    // from_chars takes a leading minus but no plus.
    if (!token.empty() && token.front() == '+')
        token.remove_prefix(1);
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), parsed);
    if (error == std::errc::result_out_of_range) {
        // from_chars reports overflow and underflow alike; the exponent's sign separates them:
        // 1e-400 becomes 0, 1e400 fails.
        if (!negativeExponent)
            return false;
        parsed = 0.0;
    } else if (error != std::errc()) {
        return false;
    }
    if (!(std::fabs(parsed) <= std::numeric_limits<float>::max()))
        return false;
    value = parsed;
    return true;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace svg
