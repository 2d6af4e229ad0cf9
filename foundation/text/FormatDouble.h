// printf-style text of one number.
#pragma once

#include <string>

// The text `pattern` makes of `value`; the pattern is the program's own and formats
// exactly one floating-point argument ("%f", "%.2f").
std::string FormatDouble(const char* pattern, double value);
// Six decimals ("%f"), as the uploads send areas.
std::string DoubleToString(double value);
