// The user-interface language Windows picks its own texts by (the buttons of a message box,
// the common dialogs' buttons). The process's preferred UI language when the program set one,
// else the user's: here the environment's locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, the
// first that is set; "zh_CN.UTF-8" is zh-CN, "zh_TW" and "zh_HK" zh-TW), else en-US.
#pragma once

#include <string>

#include "platform/win32/WinDef.h"

using LANGID = WORD;
using PCZZWSTR = const wchar_t*;  // texts each ended by a zero, the list by a second one
using PULONG = ULONG*;

#define MUI_LANGUAGE_NAME 0x8u

// Only MUI_LANGUAGE_NAME ("zh-CN"); the first language of the list is used, the list given
// empty (or null) goes back to the user's. Unknown names are refused with
// ERROR_INVALID_PARAMETER and change nothing; `count` gets the number of languages taken.
// Process-wide; any thread may call it.
BOOL SetProcessPreferredUILanguages(DWORD flags, PCZZWSTR languages, PULONG count);
// 0x0804 (zh-CN), 0x0404 (zh-TW) or 0x0409 (en-US), from the environment.
LANGID GetUserDefaultUILanguage();

namespace ardenix {
// The language the system's own texts are in now: "zh-CN", "zh-TW" or "en-US".
std::wstring UILanguageName();
}  // namespace ardenix
