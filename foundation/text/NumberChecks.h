// A random default identifier and the number checks of the dialogs' input fields.
#pragma once

#include <string>

// Uniform over 1000000 to 9999999, from a generator seeded by the system's random source.
int GenerateRandomNumber();
// True when strtod (C locale) consumes the whole text and the value is not plus infinity; so the
// empty text counts, "1e999" and a trailing blank do not.
bool IsNumber(const std::string& text);
// True when the whole text is a decimal integer that fits an int: an optional sign and digits.
bool IsIntNumber(const std::string& text);
