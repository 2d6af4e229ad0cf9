/*
 * Picks one of three languages for the system's own texts. UILanguageName takes the process's
 * preferred language first and falls back to the environment through GetUserDefaultUILanguage.
 * Both sources turn names into LANGID values through LanguageNamed, and NameOf turns the result
 * back into a name. The preferred language is shared state, read and written under its mutex.
 */
#include "platform/win32/UILanguage.h"

#include <cstdlib>
#include <cwchar>
#include <mutex>

#include "platform/win32/LastError.h"

namespace {

constexpr LANGID kSimplifiedChinese = 0x0804, kTraditionalChinese = 0x0404, kEnglish = 0x0409;

const wchar_t* NameOf(LANGID language) {
    switch (language) {
    case kSimplifiedChinese:
        return L"zh-CN";
    case kTraditionalChinese:
        return L"zh-TW";
    default:
        return L"en-US";
    }
}

// 0 for a name none of the system's texts are in.
LANGID LanguageNamed(const std::wstring& name) {
    // Folding ASCII capitals and turning "_" into "-" lets locale names and Windows names share
    // the comparisons below: "zh_CN" becomes "zh-cn".
    std::wstring lower;
    for (wchar_t c : name)
        lower += (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : (c == L'_' ? L'-' : c);
    if (lower == L"zh-cn" || lower == L"zh-hans" || lower == L"zh-sg" || lower == L"zh")
        return kSimplifiedChinese;
    if (lower == L"zh-tw" || lower == L"zh-hk" || lower == L"zh-mo" || lower == L"zh-hant")
        return kTraditionalChinese;
    // rfind from position 0 tests the start alone, so "en-gb" matches and "eng" does not.
    if (lower == L"en" || lower.rfind(L"en-", 0) == 0)
        return kEnglish;
    return 0;
}

// Guarded by `preferredLock`: the language SetProcessPreferredUILanguages set, 0 for none.
std::mutex preferredLock;
LANGID preferred = 0;

}  // namespace

LANGID GetUserDefaultUILanguage() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0')
            continue;
        // "zh_CN.UTF-8@euro", or LANGUAGE's list "zh_CN:en": its first entry.
        std::string locale = value;
        locale = locale.substr(0, locale.find_first_of(":.@"));
        if (locale == "C" || locale == "POSIX")
            return kEnglish;
        const LANGID language = LanguageNamed(std::wstring(locale.begin(), locale.end()));
        // The first variable with a value decides: "fr_FR.UTF-8" is cut to "fr_FR", gets 0 and
        // gives English without a look at the later variables.
        return language != 0 ? language : kEnglish;
    }
    return kEnglish;
}

BOOL SetProcessPreferredUILanguages(DWORD flags, PCZZWSTR languages, PULONG count) {
    if (flags != MUI_LANGUAGE_NAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    LANGID first = 0;
    ULONG taken = 0;
    // Each step skips a text and its ending zero; an empty text ends the list.
    for (const wchar_t* name = languages; name != nullptr && *name != L'\0'; name += std::wcslen(name) + 1) {
        const LANGID language = LanguageNamed(name);
        if (language == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (first == 0)
            first = language;
        ++taken;
    }
    {
        // Stored only once the whole list has passed, so a bad second name leaves the old choice
        // in place.
        std::lock_guard lock(preferredLock);
        preferred = first;
    }
    if (count != nullptr)
        *count = taken;
    return TRUE;
}

std::wstring ardenix::UILanguageName() {
    LANGID language = 0;
    {
        std::lock_guard lock(preferredLock);
        language = preferred;
    }
    return NameOf(language != 0 ? language : GetUserDefaultUILanguage());
}
