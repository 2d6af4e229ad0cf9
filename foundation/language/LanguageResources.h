// Start-up loading of the language packs and the region list from the program's resources.
#pragma once

#include "platform/win32/WinDef.h"

#include <string>

// Resource types and numbers of the JSON texts.
inline constexpr const wchar_t* kLanguageCnType = L"LANGUAGECN";
inline constexpr int kLanguageCnId = 135;
inline constexpr const wchar_t* kLanguageEnType = L"LANGUAGEEN";
inline constexpr int kLanguageEnId = 136;
inline constexpr const wchar_t* kGlobalRegionType = L"GlobalRegion";
inline constexpr int kGlobalRegionId = 137;

// The bytes of a resource of the program as text; false when there is none.
bool LoadResourceText(LPCWSTR type, int id, std::string& text);

// Parses and registers every pack that the program carries (a missing one is skipped),
// then the region list (Chinese, then English), and makes the default pack current.
// False when no language could be made current.
bool LoadLanguageResources();
