// Whether the update list offers a newer version than this build.
#pragma once

#include <string>

// True when `version` compares greater than `builtIn` byte by byte (unsigned), a longer text
// winning over its own prefix. Plain text order, no numbers: "V1.1.070" is newer than "V1.1.07".
bool IsNewerVersion(const char* builtIn, const std::string& version);
