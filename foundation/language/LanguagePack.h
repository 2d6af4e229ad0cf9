// Language packs: texts of the user interface looked up by key in the current pack.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <string>

// Orders wide strings by their UTF-16 code units, as the packs are ordered on every platform.
struct Utf16Less {
    bool operator()(const std::wstring& left, const std::wstring& right) const;
};

using TipsLanguageMap = std::map<std::wstring, std::wstring, Utf16Less>;

// Text of a key missing from the current pack.
inline constexpr const wchar_t* kLanguageNoName = L"NoName";

// Reads a pack ({"Language": name, "Login": [...], "MainWnd": [...], "MessageTips": [...]},
// each section a non-empty list of {"Key", "Value"} strings) into name and map.
// False when the text or any section is malformed; the map then holds what was read.
bool ParseLanguagePack(const std::string& utf8Text, std::wstring& packName, TipsLanguageMap& languageMap);
// Registers a pack; a name that is registered already keeps its first pack.
void AddLanguagePack(const std::wstring& packName, const TipsLanguageMap& languageMap);
// The first registered name in name order; empty when none is registered.
std::wstring GetDefaultLanguageName();
// Switches the current region list (list 0 for "简体中文", else list 1, when two are
// registered), then makes the named pack current. False when no such pack exists.
bool SetCurrentLanguage(const std::wstring& packName);
// Thread-safe; "NoName" for a key that the current pack lacks.
std::wstring GetLanguageText(const std::wstring& key);
TipsLanguageMap GetTipsLanguageMap();
// Appends the names of the registered packs with a non-empty name and map, in name order.
bool GetLanguageNames(std::list<std::wstring>& names);
// Forgets every pack and empties the current map.
void ClearLanguagePacks();
