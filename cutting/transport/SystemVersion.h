// The operating-system version that picks the serial-port search method. This platform stands
// in for Windows 10 (NT, 10.0); tests choose other answers.
#pragma once

#include <optional>

#include "platform/win32/WinDef.h"

inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct SystemVersion {
    DWORD majorVersion = 0;
    DWORD minorVersion = 0;
    DWORD platformId = 0;
};

// Nothing when the query fails.
std::optional<SystemVersion> QuerySystemVersion();
// Tests only: the answer of later queries (nothing: a failing query); ResetSystemVersion goes back.
void SetSystemVersionForTests(std::optional<SystemVersion> answer);
void ResetSystemVersion();
