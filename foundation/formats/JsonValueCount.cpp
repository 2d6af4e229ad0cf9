/*
 * Estimates the size of a JSON text in one pass, without allocating or checking its syntax.
 */
#include "foundation/formats/JsonValueCount.h"

std::size_t CountJsonValues(std::string_view text, std::size_t stopAbove) {
    std::size_t count = 1;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == ',' || c == '[' || c == '{') {
            // For [1,2] the count goes 1, 2, 3: the array and its two numbers.
            if (++count > stopAbove) {
                return count;
            }
        }
    }
    return count;
}
