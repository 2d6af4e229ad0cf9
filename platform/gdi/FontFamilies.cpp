/*
 * Lists font family names and feeds them one at a time to an enumeration callback. The names come
 * from FontFamilyNames, which answers the list set by SetFontFamilyNames or else queries
 * fontconfig afresh on each call. The set list has its own mutex, apart from the GDI one, and this
 * code holds neither while the callback runs.
 */
#include "platform/gdi/FontFamilies.h"

#include "platform/gdi/GdiState.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/LastError.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

std::mutex& ListMutex() {
    static std::mutex mutex;
    return mutex;
}

// Guarded by ListMutex().
std::optional<std::vector<std::wstring>>& SetList() {
    static std::optional<std::vector<std::wstring>> list;
    return list;
}

// Empty when fontconfig cannot load its configuration. That configuration is this function's own
// and is destroyed only after the font set, whose scope ends first. Names are converted inside
// that scope because the family pointer belongs to the pattern.
std::vector<std::wstring> FontconfigFamilies() {
    std::vector<std::wstring> names;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr)
        return names;
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr)), FcObjectSetDestroy);
    if (pattern && objects) {
        const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
            FcFontList(config, pattern.get(), objects.get()), FcFontSetDestroy);
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            FcChar8* family = nullptr;  // the family's first name; the others are translations
            if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr)
                names.push_back(ardenix::FromUtf8(reinterpret_cast<const char*>(family)));
        }
    }
    FcConfigDestroy(config);
    // unique drops only neighbours, so the sort must come first. Fonts with differing family lists
    // can share a first name, which would otherwise appear twice.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Names of different lengths never match, and only A to Z are folded: "ARIAL" equals "Arial", but
// "É" differs from "é".
bool SameFaceName(const std::wstring& a, const std::wstring& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
        auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
        return lower(x) == lower(y);
    });
}

// N comes from the target array, so a 40-character name is cut to 31 in lfFaceName but fits whole
// in elfFullName.
template <std::size_t N> void CopyName(WCHAR (&to)[N], const std::wstring& name) {
    const std::size_t count = std::min(name.size(), N - 1);
    std::copy_n(name.begin(), count, to);
    to[count] = L'\0';
}

}  // namespace

int EnumFontFamiliesExW(HDC dc, LOGFONTW* logFont, FONTENUMPROCW proc, LPARAM lParam, DWORD) {
    {
        std::lock_guard lock(gdi::Mutex());
        if (gdi::FindDC(dc) == nullptr) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
    }
    if (logFont == nullptr || proc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The search stops at LF_FACESIZE, so a name that fills the array without a terminator is not
    // read past its end.
    const std::wstring wanted(logFont->lfFaceName,
                              std::find(logFont->lfFaceName, logFont->lfFaceName + LF_FACESIZE, L'\0'));
    // Every family is listed once, under the character set asked for (ANSI for the default).
    const DWORD charSet = logFont->lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : logFont->lfCharSet;
    int answer = 1;
    // The loop runs over its own copy of the names, so a callback may call SetFontFamilyNames
    // without disturbing it.
    for (const std::wstring& name : ardenix::FontFamilyNames()) {
        if (!wanted.empty() && !SameFaceName(name, wanted))
            continue;
        ENUMLOGFONTEXW record;
        record.elfLogFont.lfHeight = 16;
        record.elfLogFont.lfWeight = FW_NORMAL;
        record.elfLogFont.lfCharSet = static_cast<BYTE>(charSet);
        record.elfLogFont.lfOutPrecision = OUT_TT_PRECIS;
        record.elfLogFont.lfQuality = PROOF_QUALITY;
        record.elfLogFont.lfPitchAndFamily = static_cast<BYTE>(VARIABLE_PITCH | FF_DONTCARE);
        CopyName(record.elfLogFont.lfFaceName, name);
        CopyName(record.elfFullName, name);
        CopyName(record.elfStyle, L"Regular");
        CopyName(record.elfScript, L"Western");
        TEXTMETRICW metrics;
        metrics.tmWeight = FW_NORMAL;
        metrics.tmCharSet = static_cast<BYTE>(charSet);
        metrics.tmPitchAndFamily = record.elfLogFont.lfPitchAndFamily;
        // The LOGFONTW is the record's first member, so the callback can cast its pointer to
        // ENUMLOGFONTEXW and read the full name. The record lasts only for this pass of the loop.
        answer = proc(&record.elfLogFont, &metrics, TRUETYPE_FONTTYPE, lParam);
        if (answer == 0)
            break;
    }
    return answer;
}

namespace ardenix {

std::vector<std::wstring> FontFamilyNames() {
    {
        std::lock_guard lock(ListMutex());
        if (SetList())
            return *SetList();
    }
    return FontconfigFamilies();
}

// An empty vector still counts as a set list and yields no families.
void SetFontFamilyNames(std::optional<std::vector<std::wstring>> names) {
    std::lock_guard lock(ListMutex());
    SetList() = std::move(names);
}

}  // namespace ardenix
