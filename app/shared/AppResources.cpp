/*
 * Reads the program's embedded resources as bytes and passes them to the language, region and skin
 * registries. LoadResourceBytes serves the loaders here and reports failure as an empty string, so
 * one emptiness test covers both a missing and an empty resource. Packs and regions are parsed in
 * full before anything is registered, so broken text registers nothing.
 */
#include "app/shared/AppResources.h"

#include "foundation/language/GlobalRegion.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/language/LanguageResources.h"
#include "foundation/system/PathHelpers.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UIResourceManager.h"
#include "platform/win32/Module.h"

#include <vector>

namespace {

constexpr const wchar_t* kSkinIndex = L"res.xml";

// The archive's bytes, kept for the life of the process as the toolkit reads from them.
std::vector<char>& SkinArchive() {
    static std::vector<char> bytes;  // UI thread only
    return bytes;
}

}  // namespace

std::string LoadResourceBytes(int id, const wchar_t* type) {
    std::string bytes;
    // Drops whatever a failed read may have left in the buffer, since callers judge by emptiness
    // alone.
    if (!LoadResourceText(type, id, bytes)) {
        bytes.clear();
    }
    return bytes;
}

bool LoadLanguagePack(int id, const wchar_t* type) {
    const std::string text = LoadResourceBytes(id, type);
    if (text.empty()) {
        return false;
    }
    std::wstring name;
    TipsLanguageMap texts;
    if (!ParseLanguagePack(text, name, texts)) {
        return false;
    }
    AddLanguagePack(name, texts);
    return true;
}

bool LoadRegionList(int id, const wchar_t* type) {
    const std::string text = LoadResourceBytes(id, type);
    if (text.empty()) {
        return false;
    }
    GlobalRegionList chinese;
    GlobalRegionList english;
    if (!ParseGlobalRegion(text, chinese, english)) {
        return false;
    }
    AddGlobalRegionList(chinese);
    AddGlobalRegionList(english);
    return true;
}

void InitSkinResources() {
    // Type and path are set first because the last call already loads the skin index through the
    // toolkit.
    CPaintManagerUI::SetResourceType(UILIB_ZIPRESOURCE);
    CPaintManagerUI::SetResourcePath(AnsiToUnicode(GetModuleDir("")).c_str());
    LoadSkinZipFromResource(kSkinZipResourceId);
}

void LoadSkinZipFromResource(unsigned short id) {
    const std::string bytes = LoadResourceBytes(id, kSkinZipResourceType);
    if (bytes.empty()) {
        return;
    }
    std::vector<char>& archive = SkinArchive();
    // Another load reuses this vector and may move its bytes, so the address must be given to the
    // toolkit again after each assign.
    archive.assign(bytes.begin(), bytes.end());
    CPaintManagerUI::SetResourceZip(archive.data(), static_cast<unsigned int>(archive.size()));
    CResourceManager::GetInstance()->LoadResource(kSkinIndex);
}
