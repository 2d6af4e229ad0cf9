/*
 * Reads countries and their provinces from JSON into a Chinese and an English list, and keeps the
 * list chosen for the current language. ParseGlobalRegion only fills the caller's lists;
 * AddGlobalRegionList stores them, and SelectGlobalRegionForLanguage then copies one into the
 * current list. The stored state is shared by the process and guarded by one mutex.
 */
#include "foundation/language/GlobalRegion.h"

#include "foundation/formats/ParseJson.h"
#include "foundation/text/TextConvert.h"

#include <mutex>

namespace {

constexpr const wchar_t* kSimplifiedChinese = L"简体中文";

struct RegionState {
    std::mutex lock;
    std::vector<GlobalRegionList> lists;  // guarded by lock
    GlobalRegionList current;             // guarded by lock
};

RegionState& State() {
    // Built on the first call, which C++ makes thread-safe.
    static RegionState state;
    return state;
}

// The object must be a JSON object or null, since jsoncpp refuses a lookup by name on other types.
// A missing or non-string member gives an empty text.
std::wstring StringMember(const Json::Value& object, const char* name) {
    const Json::Value& member = object[name];
    return member.isString() ? Utf8ToUnicode(member.asString()) : std::wstring();
}

}  // namespace

bool ParseGlobalRegion(const std::string& utf8Text, GlobalRegionList& chineseList, GlobalRegionList& englishList) {
    Json::Value root;
    if (!ParseJson(utf8Text, root)) {
        return false;
    }
    // Valid JSON of another shape counts as parsed and adds nothing. A null root passes on and has
    // no elements to loop over.
    if (!root.isArray() && !root.isNull()) {
        return true;
    }
    for (const Json::Value& country : root) {
        if (!country.isObject() && !country.isNull()) {
            continue;
        }
        GlobalRegion chinese;
        GlobalRegion english;
        chinese.name = StringMember(country, "areaName");
        english.name = StringMember(country, "nameEn");
        const Json::Value& provinces = country["provinces"];
        if (provinces.isArray()) {
            for (const Json::Value& province : provinces) {
                if (!province.isObject()) {
                    continue;
                }
                // Each name is checked separately, so the two province lists can differ in length.
                if (province["areaName"].isString()) {
                    chinese.provinces.push_back(Utf8ToUnicode(province["areaName"].asString()));
                }
                if (province["nameEn"].isString()) {
                    english.provinces.push_back(Utf8ToUnicode(province["nameEn"].asString()));
                }
            }
        }
        // Both lists grow together, so an index means the same country in both if they started
        // equally long.
        chineseList.push_back(std::move(chinese));
        englishList.push_back(std::move(english));
    }
    return true;
}

void AddGlobalRegionList(const GlobalRegionList& regionList) {
    RegionState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.lists.push_back(regionList);
}

GlobalRegionList GetGlobalRegionList() {
    RegionState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // Returns a copy made under the lock, so later changes do not reach the caller.
    return state.current;
}

void SelectGlobalRegionForLanguage(const std::wstring& packName) {
    RegionState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.lists.size() >= 2) {
        // The order of the AddGlobalRegionList calls decides: the Chinese list must come first,
        // the English one second. With fewer than two lists the current one stays.
        state.current = state.lists[packName == kSimplifiedChinese ? 0 : 1];
    }
}

void ClearGlobalRegionLists() {
    RegionState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.lists.clear();
    state.current.clear();
}
