// Identifier texts made from new GUIDs, upper-case hexadecimal.
#pragma once

#include <string>

// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", 36 characters.
std::string CreateGuidString();
// The same in square brackets, 38 characters: the identity of curves, domains and pieces.
std::string CreateGuidStringBracket();
// "#XXXXXXXXXXXXXXXX#", 18 characters: Data1, Data2 and Data3 only.
std::string CreateGuidTag();
