// Settings of the build that must not be literals scattered through the code: cipher keys,
// credentials, addresses. Each is read at run time from its environment variable and falls back
// to its built-in default; the table of names lives in BuildSettings.cpp, one row per setting.
#pragma once

#include <string>

// The value of a named setting ("UserDataKey", "UpdateKey", ...); empty for an unknown name.
std::string GetBuildSetting(const std::string& name);
