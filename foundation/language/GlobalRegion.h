// The region list: countries and their provinces, in Chinese and in English.
#pragma once

#include <list>
#include <string>
#include <vector>

struct GlobalRegion {
    std::wstring name;                    // the country's name
    std::vector<std::wstring> provinces;  // in the order of the file
};

using GlobalRegionList = std::vector<GlobalRegion>;

// Reads the region list (an array of countries with "areaName", "nameEn" and
// "provinces") into a Chinese and an English list of the same length and order.
bool ParseGlobalRegion(const std::string& utf8Text, GlobalRegionList& chineseList, GlobalRegionList& englishList);
// Appends a list; start-up adds the Chinese list first, then the English one.
void AddGlobalRegionList(const GlobalRegionList& regionList);
// A copy of the current list; empty until a language is made current.
GlobalRegionList GetGlobalRegionList();
// With two or more lists registered, makes list 0 current for the Simplified Chinese
// pack and list 1 for any other pack name.
void SelectGlobalRegionForLanguage(const std::wstring& packName);
// Forgets every list and empties the current one.
void ClearGlobalRegionLists();
