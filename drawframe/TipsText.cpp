/*
 * Looks tips up with find, so a missing key adds no entry.
 */
#include "drawframe/TipsText.h"

TipsLanguageMap tipDictionary;

std::wstring GetTipsText(const std::wstring& key) {
    const auto it = tipDictionary.find(key);
    return it == tipDictionary.end() ? std::wstring(kLanguageNoName) : it->second;
}
