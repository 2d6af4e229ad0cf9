// Code-page conversions between wide text (wchar_t, one code point per unit here) and narrow text.
// The active ANSI code page (CP_ACP) is a process setting: UTF-8 unless changed, CP936 selectable.
#pragma once

#include <string>

#include "platform/win32/WinDef.h"

#define CP_ACP 0u
#define CP_OEMCP 1u
#define CP_UTF8 65001u
#define CP_GBK 936u

// Flags are accepted and ignored; no conversion here refuses invalid input.
#define MB_PRECOMPOSED 0x00000001u
#define MB_ERR_INVALID_CHARS 0x00000008u
#define WC_NO_BEST_FIT_CHARS 0x00000400u

// Converts narrow text to wide. sourceBytes -1 takes the text up to and including its NUL.
// With wideCount 0 returns the units needed; else the units written, or 0 (ERROR_INSUFFICIENT_BUFFER).
// Invalid UTF-8 becomes U+FFFD, invalid bytes of other code pages too. Both conversions flush
// iconv at the end of the source, so a letter held for a combining mark (1255, 1258) or the
// closing shift of a stateful page comes out; a stateful page (930) may take a NUL into a shift
// sequence, so output of a -1 source need not end in a NUL: use the returned count.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceBytes, LPWSTR wide, int wideCount);

// Converts wide text to narrow. sourceUnits -1 takes the text up to and including its NUL.
// A character that the code page lacks becomes defaultChar (or '?'), and *usedDefaultChar is set;
// for UTF-8 both must be null, as on Windows, and a lone surrogate becomes U+FFFD.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceUnits, LPSTR narrow, int narrowCount,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar);

// The active ANSI code page.
UINT GetACP();

namespace ardenix {
// Selects the process's ANSI code page: CP_UTF8 or one of Windows's ANSI code pages (874, 932,
// 936, 949, 950, 1250 to 1258) that iconv knows as "CP<n>". False (nothing changed) for any other
// page: EBCDIC, OEM and stateful pages cannot be the ANSI code page. The environment variable
// ARDENIX_ANSI_CODEPAGE gives the start value.
bool SetAnsiCodePage(UINT codePage);
// Wide text to UTF-8 and back, as WideCharToMultiByte and MultiByteToWideChar with CP_UTF8 do.
std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);
}  // namespace ardenix
