#pragma once

#include "files/SvgPathBuilder.h"

#include <string_view>

// Reads SVG path data (the `d` attribute) into the builder: M, L, H, V, C, S, Q, T, A and
// Z, upper case absolute and lower case relative, each followed by one or more argument
// groups. Quadratic curves are raised to cubics and elliptical arcs are split into cubics
// of at most 90 degrees each. Commands before the first M, unknown letters and the
// numbers after them are no drawing: such a number run moves the current point to its
// last two values. Malformed numbers are skipped; reading never stops early.
void ParseSvgPathData(std::string_view data, SvgPathBuilder& builder);
