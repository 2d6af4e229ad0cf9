// Whether the update list offers a newer version than this build.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The numbers of a version text: an optional 'V' or 'v', then decimal numbers (at most nine
// digits each) separated by single dots ("V1.10.0" -> 1, 10, 0). None for any other text.
std::optional<std::vector<unsigned long>> VersionNumbers(std::string_view text);
// Compares two versions number by number, missing numbers counting as 0 ("V1.1" equals
// "V1.1.0"): below 0, 0 or above 0. None when either text is no version.
std::optional<int> CompareVersions(std::string_view left, std::string_view right);
// True when `version` is a version whose numbers are greater than those of `builtIn`.
bool IsNewerVersion(const char* builtIn, const std::string& version);
