// Taking paths apart, testing and creating files and folders, listing folder trees, file times.
// A forms take narrow paths in the ANSI code page, W forms wide paths; '/' and '\' both separate.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

std::string GetFileExtA(const std::string& path);
std::wstring GetFileExtW(const std::wstring& path);
std::string GetFileDirA(const std::string& path);
std::wstring GetFileDirW(const std::wstring& path);
std::string GetFileTitleA(const std::string& path);
std::wstring GetFileTitleW(const std::wstring& path);
// The text before the first separator; the path keeps what follows it. Without a separator:
// empty, and the path stays.
std::wstring PopFirstPathPartW(std::wstring& path);
std::string BackslashToSlashA(const std::string& path);
std::wstring BackslashToSlashW(const std::wstring& path);

// True when the file or folder exists and may be read.
bool FileExistsA(const std::string& path);
bool FileExistsW(const std::wstring& path);
// True when the file existed and was removed.
bool DeleteFileIfExists(const std::string& path);
// The folder of the loaded module of that name, without a trailing separator; a name that no
// loaded module has gives the program's own folder.
std::string GetModuleDir(const std::string& moduleName);

// Appends the path of every file under the folder, depth first in the system's order; folders
// reached through symbolic links are not entered.
void ListFilesRecursiveA(std::string folder, std::list<std::string>& files);
void ListFilesRecursiveW(std::wstring folder, std::list<std::wstring>& files);
void ListFilesRecursiveA(std::string folder, std::vector<std::string>& files);
void ListFilesRecursiveW(std::wstring folder, std::vector<std::wstring>& files);
// True when the folder exists afterwards; creates the missing levels from the top down.
bool CreateDirectoriesW(std::wstring path);
// Creation (birth time where the file system keeps it, else the status change time), modification
// and access times as local "%Y-%m-%d %H:%M:%S", and the size. All empty and 0 when the file's
// status cannot be read.
void GetFileTimeInfo(const std::string& path, std::string& creation, std::string& modification, std::string& access,
                     std::uint64_t& size);
