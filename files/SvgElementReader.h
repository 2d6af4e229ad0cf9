#pragma once

#include "files/SvgDoc.h"

#include <optional>
#include <string_view>

// Parses SVG text (XML through pugixml, which expands no entities) into the drawing's
// shapes; nothing when the text is not well-formed XML. Text and image elements are
// reported on the standard error stream and left out.
std::optional<SvgImage> ReadSvgElements(std::string_view text);
