#pragma once

#include <optional>
#include <string>
#include <string_view>

// The start of a binary DXF: the sentinel, CR LF, SUB and NUL.
inline constexpr std::string_view kBinaryDxfSentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);

bool IsBinaryDxf(std::string_view data);
// The groups of a binary DXF (one-byte group codes of R12, two-byte ones of later
// versions) written as ASCII DXF text; nothing when a group is cut short or its code has
// no known value type.
std::optional<std::string> BinaryDxfToText(std::string_view data);
