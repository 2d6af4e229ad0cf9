/*
 * Reads the JSON texts embedded in the program and hands them to the language and region
 * registries. Registration comes first and selection last, because selecting searches what is
 * registered by then. A text that is absent or malformed is skipped, and the rest still loads.
 */
#include "foundation/language/LanguageResources.h"

#include "foundation/language/GlobalRegion.h"
#include "foundation/language/LanguagePack.h"
#include "platform/win32/Resource.h"

bool LoadResourceText(LPCWSTR type, int id, std::string& text) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type);
    if (!found) {
        return false;
    }
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    if (!bytes) {
        return false;
    }
    // Resource data has no terminator to rely on, so the length comes from the resource itself.
    text.assign(bytes, SizeofResource(nullptr, found));
    return true;
}

bool LoadLanguageResources() {
    struct PackResource {
        const wchar_t* type;
        int id;
    };
    for (const PackResource& resource :
         {PackResource{kLanguageCnType, kLanguageCnId}, PackResource{kLanguageEnType, kLanguageEnId}}) {
        // Fresh in each pass, since a failed parse leaves entries in the map.
        std::string text;
        std::wstring name;
        TipsLanguageMap texts;
        if (LoadResourceText(resource.type, resource.id, text) && ParseLanguagePack(text, name, texts)) {
            AddLanguagePack(name, texts);
        }
    }
    std::string regionText;
    GlobalRegionList chinese;
    GlobalRegionList english;
    if (LoadResourceText(kGlobalRegionType, kGlobalRegionId, regionText) &&
        ParseGlobalRegion(regionText, chinese, english)) {
        AddGlobalRegionList(chinese);
        AddGlobalRegionList(english);
    }
    return SetCurrentLanguage(GetDefaultLanguageName());
}
