// How the text and size dialogs read the numbers typed into their fields.
#pragma once

#include <optional>
#include <string>

// The whole text as a number (IsNumber) that a float holds; empty for any other text, for an
// empty one and for a value beyond a float's range (infinities and NaN included).
std::optional<float> ReadWholeFloat(const std::wstring& text);
// The magnitude of the decimal integer the text begins with (blanks and a sign before it
// allowed), at most INT_MAX; fallback when the text does not begin with one.
int ReadLeadingIntMagnitude(const std::wstring& text, int fallback);
// The number the text begins with, read as a float (C locale); fallback when the text does not
// begin with one or its value does not fit a float.
double ReadLeadingFloat(const std::wstring& text, double fallback);
