/*
 * Draws a random seven-digit number and tests whether a text is, up to its last byte, a number or
 * an int.
 */
#include "foundation/text/NumberChecks.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <random>

int GenerateRandomNumber() {
    std::random_device source;
    std::mt19937 generator(source());
    std::uniform_int_distribution<int> distribution(1000000, 9999999);
    return distribution(generator);
}

bool IsNumber(const std::string& text) {
    // Made once and kept; it fixes '.' as the decimal point whatever locale the program sets.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = strtod_l(begin, &end, cLocale);
    // An embedded NUL stops strtod before the end and so fails the text; minus infinity and NaN
    // pass.
    return end == begin + text.size() && !(std::isinf(value) && value > 0);
}

bool IsIntNumber(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;  // from_chars takes '-' but not '+'
    // Without the second test "+-5" would be read as -5 once its '+' is skipped.
    if (begin == end || (*begin == '-' && text[0] == '+'))
        return false;
    int value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // "2147483648" gives a range error and "12a" stops at the 'a'; both are refused.
    return error == std::errc() && stop == end;
}
