// Settings of the build that must not be literals scattered through the code: cipher keys,
// credentials, addresses. Each is read at run time from its environment variable and falls back
// to its built-in default; the table of names lives in BuildSettings.cpp, one row per setting.
// The cipher keys come from the environment only in a build with the test hooks
// (ARDENIX_TEST_HOOKS); what ships always uses its built-in keys.
#pragma once

#include <string>

// The value of a named setting ("UserDataKey", "UpdateKey", ...); empty for an unknown name.
std::string GetBuildSetting(const std::string& name);
// Whether the setting's environment variable is read in this build; false for an unknown name.
bool BuildSettingFromEnvironment(const std::string& name);
