// A bound on what parsing a JSON text would build, found without building it.
#pragma once

#include <cstddef>
#include <string_view>

// The values the text holds at most: one, plus one per ',', '[' and '{' outside strings (a
// text that is no JSON counts the same way). Counting stops once it passes `stopAbove`.
std::size_t CountJsonValues(std::string_view text, std::size_t stopAbove);
