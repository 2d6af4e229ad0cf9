#pragma once

#include "foundation/language/LanguagePack.h"

#include <string>

// The tip texts of the drawing tools, by key: filled once from the running language's
// pack by the drawing view and shared by every view. UI thread only.
extern TipsLanguageMap tipDictionary;

// The tip text of key; "NoName" when the dictionary lacks it.
std::wstring GetTipsText(const std::wstring& key);
