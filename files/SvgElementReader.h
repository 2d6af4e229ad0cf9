#pragma once

#include "files/SvgDoc.h"

#include <optional>
#include <string_view>

// Parses SVG text (XML through pugixml, which expands no entities) into the drawing's
// shapes; nothing when the text is not well-formed XML. Text and image elements are
// counted and left out. The path elements count as points of the budget and the subpaths
// as contours; once it is spent the walk stops, the shapes partial.
std::optional<SvgImage> ReadSvgElements(std::string_view text, ImportBudget* budget = nullptr);
