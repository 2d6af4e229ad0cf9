// The font families of the system, as EnumFontFamiliesExW lists them on Windows: the families
// fontconfig knows (each by its first name), or a list a test sets in their place. Listing a
// family does not give it glyphs of its own: every face is still drawn with the one CJK font
// (WinGdi.h).
#pragma once

#include "platform/gdi/WinGdi.h"

#include <optional>
#include <string>
#include <vector>

constexpr int LF_FULLFACESIZE = 64;

// Font types of the enumeration's third argument.
constexpr DWORD RASTER_FONTTYPE = 1;
constexpr DWORD DEVICE_FONTTYPE = 2;
constexpr DWORD TRUETYPE_FONTTYPE = 4;

struct LOGFONTW {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    WCHAR lfFaceName[LF_FACESIZE] = {};
};

// What the callback's first argument points at.
struct ENUMLOGFONTEXW {
    LOGFONTW elfLogFont;
    WCHAR elfFullName[LF_FULLFACESIZE] = {};
    WCHAR elfStyle[LF_FACESIZE] = {};
    WCHAR elfScript[LF_FACESIZE] = {};
};

// Returning 0 stops the enumeration.
using FONTENUMPROCW = int (*)(const LOGFONTW* logFont, const TEXTMETRICW* metrics, DWORD fontType, LPARAM lParam);

// One call per family (an empty lfFaceName), or per family of that name (compared without
// regard to ASCII case), each under the character set asked for (ANSI_CHARSET for
// DEFAULT_CHARSET), since the one font that draws them all covers them. Each call gets the family's
// name in lfFaceName (cut to 31 characters, as LOGFONTW holds) and elfFullName, "Regular" as its
// style, TRUETYPE_FONTTYPE, and metrics of which only the weight and character set are filled.
// Answers the callback's last answer, 1 when it was never called; 0 with ERROR_INVALID_HANDLE
// for a DC that is none, with ERROR_INVALID_PARAMETER without a record or a callback.
int EnumFontFamiliesExW(HDC dc, LOGFONTW* logFont, FONTENUMPROCW proc, LPARAM lParam, DWORD flags);

namespace ardenix {
// The families EnumFontFamiliesExW lists, in order: a list set here as it was given (empty and
// repeated names included), else fontconfig's families, each once, sorted by name.
std::vector<std::wstring> FontFamilyNames();
// Lists these families in place of fontconfig's (tests); std::nullopt returns to fontconfig.
void SetFontFamilyNames(std::optional<std::vector<std::wstring>> names);
}  // namespace ardenix
