/*
 * Formats one number by letting snprintf measure the text first and then write it into a string of
 * that size.
 */
#include "foundation/text/FormatDouble.h"

#include <cstdio>

std::string FormatDouble(const char* pattern, double value) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int count = std::snprintf(nullptr, 0, pattern, value);
    if (count <= 0) {
        return {};
    }
    // One byte more for the NUL that snprintf writes: 1.5 with "%f" takes 8 + 1, and the resize
    // below drops the NUL again.
    std::string text(static_cast<std::size_t>(count) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, value);
#pragma GCC diagnostic pop
    text.resize(static_cast<std::size_t>(count));
    return text;
}

std::string DoubleToString(double value) {
    return FormatDouble("%f", value);
}
