// Start-up's reading of the program's own resources: the language packs, the region list
// and the skin archive.
#pragma once

#include <string>

inline constexpr unsigned short kSkinZipResourceId = 107;
inline constexpr const wchar_t* kSkinZipResourceType = L"ZIPSKINRES";

// The raw bytes of the program's resource; empty when it is missing or empty.
std::string LoadResourceBytes(int id, const wchar_t* type);
// Parses the pack in the resource and registers it; false when it is missing or broken.
bool LoadLanguagePack(int id, const wchar_t* type);
// Parses the region list in the resource and registers its Chinese list, then its English
// one (lists 0 and 1); false when it is missing or broken.
bool LoadRegionList(int id, const wchar_t* type);
// The toolkit takes its skin from the archive in resource 107 (index "res.xml").
void InitSkinResources();
// Nothing happens when the resource is missing or empty.
void LoadSkinZipFromResource(unsigned short id);
