/*
 * Parses language packs from JSON, registers them by name and looks texts up in the pack made
 * current. The shared state is one LanguageState behind its mutex. Selecting a pack copies its map
 * into a new constant map and swaps the pointer, so a lookup holds the lock only to take the
 * pointer and searches without it. A pack must be registered before it can be selected.
 */
#include "foundation/language/LanguagePack.h"

#include "foundation/formats/ParseJson.h"
#include "foundation/language/GlobalRegion.h"
#include "foundation/text/TextConvert.h"

#include <memory>
#include <mutex>
#include <utility>

namespace {

struct LanguageState {
    std::mutex lock;
    std::map<std::wstring, TipsLanguageMap, Utf16Less> packs;  // guarded by lock
    // Replaced whole, never changed in place: a reader keeps the map it took.
    std::shared_ptr<const TipsLanguageMap> current = std::make_shared<const TipsLanguageMap>();  // guarded by lock
};

// The local static is built on the first call, which the language makes thread-safe.
LanguageState& PackState() {
    static LanguageState state;
    return state;
}

std::shared_ptr<const TipsLanguageMap> CurrentMap() {
    LanguageState& state = PackState();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.current;
}

// Sort key of a character's first UTF-16 unit; characters above U+FFFF start with a
// lead surrogate and so sort before U+E000 to U+FFFF.
char32_t FirstUnit(wchar_t c) {
    const auto code = static_cast<char32_t>(c);
    // U+1F600 gives 0xD800 + (0xF600 >> 10) = 0xD83D, its lead surrogate, which is below 0xE000. A
    // 16-bit wchar_t takes the first branch, unchanged.
    return code < 0x10000 ? code : 0xD800 + ((code - 0x10000) >> 10);
}

bool ParseLanguageSection(const Json::Value& section, TipsLanguageMap& languageMap) {
    if (!section.isArray() || section.empty()) {
        return false;  // missing (null), empty or not a list
    }
    for (const Json::Value& entry : section) {
        // The entry is const, so a missing member reads as null, fails isString and rejects the
        // section.
        if (!entry.isObject() || !entry["Key"].isString() || !entry["Value"].isString()) {
            return false;
        }
        // A repeated key keeps its first text, also across sections, since all three fill the same
        // map.
        languageMap.emplace(Utf8ToUnicode(entry["Key"].asString()), Utf8ToUnicode(entry["Value"].asString()));
    }
    return true;
}

}  // namespace

bool Utf16Less::operator()(const std::wstring& left, const std::wstring& right) const {
    const std::size_t count = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (left[i] == right[i]) {
            continue;
        }
        const char32_t a = FirstUnit(left[i]);
        const char32_t b = FirstUnit(right[i]);
        if (a != b) {
            return a < b;
        }
        // Two characters can share a lead surrogate, as U+1F600 and U+1F601 share 0xD83D; the code
        // point then decides, as their trail surrogates would.
        return static_cast<char32_t>(left[i]) < static_cast<char32_t>(right[i]);
    }
    return left.size() < right.size();
}

bool ParseLanguagePack(const std::string& utf8Text, std::wstring& packName, TipsLanguageMap& languageMap) {
    Json::Value root;
    if (!ParseJson(utf8Text, root) || !root.isObject()) {
        return false;
    }
    if (!root["Language"].isString()) {
        return false;
    }
    packName = Utf8ToUnicode(root["Language"].asString());
    // All three sections are required: a missing one reads as null, which ParseLanguageSection
    // refuses.
    for (const char* section : {"Login", "MainWnd", "MessageTips"}) {
        if (!ParseLanguageSection(root[section], languageMap)) {
            return false;
        }
    }
    return true;
}

void AddLanguagePack(const std::wstring& packName, const TipsLanguageMap& languageMap) {
    LanguageState& state = PackState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.packs.emplace(packName, languageMap);
}

std::wstring GetDefaultLanguageName() {
    LanguageState& state = PackState();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.packs.empty() ? std::wstring() : state.packs.begin()->first;
}

bool SetCurrentLanguage(const std::wstring& packName) {
    // The region list follows the requested name even when no such pack exists.
    SelectGlobalRegionForLanguage(packName);
    LanguageState& state = PackState();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto found = state.packs.find(packName);
    if (found == state.packs.end()) {
        // The pack selected earlier stays current.
        return false;
    }
    state.current = std::make_shared<const TipsLanguageMap>(found->second);
    return true;
}

std::wstring GetLanguageText(const std::wstring& key) {
    // This pointer keeps the map alive for the search even if another thread selects a new pack
    // meanwhile.
    const std::shared_ptr<const TipsLanguageMap> current = CurrentMap();
    const auto found = current->find(key);
    return found == current->end() ? std::wstring(kLanguageNoName) : found->second;
}

TipsLanguageMap GetTipsLanguageMap() {
    return *CurrentMap();
}

bool GetLanguageNames(std::list<std::wstring>& names) {
    LanguageState& state = PackState();
    std::lock_guard<std::mutex> guard(state.lock);
    for (const auto& [name, languageMap] : state.packs) {
        if (!name.empty() && !languageMap.empty()) {
            names.push_back(name);
        }
    }
    return !names.empty();
}

void ClearLanguagePacks() {
    LanguageState& state = PackState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.packs.clear();
    // An empty map instead of a null pointer, because readers dereference current without a check.
    state.current = std::make_shared<const TipsLanguageMap>();
}
