// The updater's own resources and fixed names.
#pragma once

inline constexpr int kUpdaterSkinZipId = 103;
inline constexpr const wchar_t* kUpdaterSkinZipType = L"ZIPSKINRES";
inline constexpr int kUpdaterIconId = 104;
inline constexpr int kUpdaterLanguageCnId = 109;
inline constexpr int kUpdaterLanguageEnId = 110;
inline constexpr const wchar_t* kUpdaterLanguageCnType = L"LANGUAGECN";
inline constexpr const wchar_t* kUpdaterLanguageEnType = L"LANGUAGEEN";
// The publisher's public key (PEM) that packages are verified against by default.
inline constexpr int kUpdaterPublicKeyId = 111;
inline constexpr const wchar_t* kUpdaterPublicKeyType = L"UPDATEKEY";
// The updater's executable, which also names its module.
inline constexpr const char* kUpdaterModuleName = "ArdenixDudODUpdate.exe";
