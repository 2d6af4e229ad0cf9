// The fixed names of the program's files and of its registry key.
#pragma once

// Also the single-instance mutex's name and the module name that finds the program's folder.
inline constexpr const char* kProgramFileName = "ArdenixDudOD.exe";
inline constexpr const wchar_t* kProgramFileNameW = L"ArdenixDudOD.exe";
inline constexpr const char* kUpdaterFileName = "ArdenixDudODUpdate.exe";
inline constexpr const char* kUpdatePackageFileName = "ArdenixDudOD.zip";
inline constexpr const char* kOwnVersion = "V1.1.07";
// Under HKEY_CURRENT_USER.
inline constexpr const char* kProgramRegistryKey = "SOFTWARE\\QuorlaCutData";
