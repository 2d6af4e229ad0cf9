#pragma once

#include <cstddef>
#include <string_view>

// The number syntax of SVG attributes and path data: [+-] digits [. digits] [e [+-] digits].
namespace svg {

// Characters of a number that are read; the rest of a longer one is passed over.
inline constexpr std::size_t kMaxNumberChars = 63;

bool IsSpace(char c);
// Skips white space and commas.
void SkipSeparators(std::string_view text, std::size_t& pos);
// True when a number starts at pos.
bool StartsNumber(std::string_view text, std::size_t pos);
// Reads the number at pos and moves pos past it. False when none starts there (pos
// unchanged) or, with pos moved past it, when its value does not fit a float (too
// large: such numbers are skipped). A value too small for a float reads as 0.
bool ReadNumber(std::string_view text, std::size_t& pos, double& value);
// The text without white space at both ends.
std::string_view Trim(std::string_view text);

}  // namespace svg
