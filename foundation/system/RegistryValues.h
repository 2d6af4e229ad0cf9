// Text values under a registry key, stored as REG_SZ of exactly 1000 bytes (the text, then zeros).
// Texts are narrow, in the ANSI code page.
#pragma once

#include <string>

#include "platform/win32/Registry.h"

// The sub-key of parent opened with all access, created when it does not exist; null when it can
// be neither opened nor created.
HKEY OpenOrCreateRegKey(HKEY parent, const std::string& subKey);
void CloseRegKey(HKEY key);
// The stored bytes up to the first zero byte, within the stored size and at most 1000 bytes;
// the empty text when the value is missing, larger than 1000 bytes or the key is not valid.
void RegReadString(HKEY key, const std::string& name, std::string& out);
// Stores the text in a zero-filled 1000-byte value. A text of 1000 bytes or more is refused
// (false, nothing stored), so that no cipher text is ever cut.
bool RegWriteString(HKEY key, const std::string& name, const std::string& text);
