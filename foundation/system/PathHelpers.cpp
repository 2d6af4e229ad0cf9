/*
 * Splits paths as plain text and does the file work through POSIX calls. Narrow and wide functions
 * share templates for the splitting, which never touches the disk. Functions that do reach the
 * disk convert the caller's path to a system path first and hand results back in the caller's own
 * form. Listing a tree alternates between ListA or ListW, which build the caller's paths, and
 * ListTree, which reads one folder. Failures show as false, empty text or an unchanged list, not
 * as exceptions of their own.
 */
#include "foundation/system/PathHelpers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <stack>
#include <vector>

#include "foundation/system/SystemPath.h"
#include "foundation/text/TextConvert.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/Module.h"

namespace {

std::string SystemPathA(const std::string& path) {
    return SystemPathOfAnsi(path);
}
std::string SystemPathW(const std::wstring& path) {
    return SystemPathOfWide(path);
}

template <typename String> String ExtOf(const String& path) {
    using Char = typename String::value_type;
    // The closing zero ends the list for find_last_of, which takes a null-terminated string of
    // either character type.
    const Char separators[] = {Char('/'), Char('\\'), Char(0)};
    const size_t dot = path.find_last_of(Char('.'));
    if (dot == String::npos)
        return String();
    const size_t separator = path.find_last_of(separators);
    // A dot before the last separator belongs to a folder: "a.b/c" has its dot at 1 and its
    // separator at 3, so there is no extension.
    if (separator != String::npos && dot < separator)
        return String();
    return path.substr(dot + 1);
}

template <typename String> String DirOf(const String& path) {
    using Char = typename String::value_type;
    const Char separators[] = {Char('/'), Char('\\'), Char(0)};
    const size_t separator = path.find_last_of(separators);
    // "a/b/c" gives "a/b", and both "/a" and "a" give empty text. The result is always shorter
    // than a path that is not empty, which is what ends the climbing loop in CreateDirectoriesW.
    return separator == String::npos ? String() : path.substr(0, separator);
}

template <typename String> String TitleOf(const String& path) {
    using Char = typename String::value_type;
    const Char separators[] = {Char('/'), Char('\\'), Char(0)};
    const size_t separator = path.find_last_of(separators);
    // The folder part goes first, so its dots cannot count: "a.b/c.tar.gz" becomes "c.tar.gz" and
    // then "c.tar". A name whose only dot comes first, such as ".x", has an empty title.
    const String name = separator == String::npos ? path : path.substr(separator + 1);
    const size_t dot = name.find_last_of(Char('.'));
    return dot == String::npos ? name : name.substr(0, dot);
}

template <typename String> String SlashesOf(String path) {
    using Char = typename String::value_type;
    for (Char& c : path) {
        if (c == Char('\\'))
            c = Char('/');
    }
    return path;
}

// Whether an entry is a folder, a file, or a link to a folder (neither entered nor listed).
enum class EntryKind { File, Folder, Skipped };

EntryKind EntryKindOf(const std::string& systemPath) {
    struct stat status {};
    // lstat describes a link itself rather than its target, so links can be told apart from real
    // folders. An entry that has vanished since it was read is skipped.
    if (::lstat(systemPath.c_str(), &status) != 0)
        return EntryKind::Skipped;
    if (S_ISDIR(status.st_mode))
        return EntryKind::Folder;
    if (S_ISLNK(status.st_mode)) {
        struct stat target {};
        // Following links to folders could make the listing run in a circle. A link to a file, or
        // one whose target is gone, still counts as a file.
        if (::stat(systemPath.c_str(), &target) == 0 && S_ISDIR(target.st_mode))
            return EntryKind::Skipped;
    }
    return EntryKind::File;
}

// Lists names of a folder (system paths) in the system's order.
template <typename Emit> void ListTree(const std::string& systemFolder, Emit emit) {
    DIR* folder = ::opendir(systemFolder.c_str());
    if (folder == nullptr)
        return;
    // All names are collected and the folder is closed before the first emit, because emit
    // recurses into subfolders; otherwise one folder would stay open for each level of depth.
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        names.push_back(name);
    }
    ::closedir(folder);
    for (const std::string& name : names) {
        const std::string systemPath = systemFolder + "/" + name;
        const EntryKind kind = EntryKindOf(systemPath);
        if (kind == EntryKind::Skipped)
            continue;
        emit(name, kind == EntryKind::Folder);
    }
}

template <typename List> void ListA(const std::string& folder, List& files) {
    ListTree(SystemPathA(folder), [&](const std::string& utf8Name, bool isFolder) {
        // The system's names are UTF-8, while the caller's folder is in the ANSI code page, so the
        // name is converted before joining unless that code page is UTF-8 itself. The joined path
        // is also what the recursion converts back to a system path.
        const std::string path = folder + "/" + (GetACP() == CP_UTF8 ? utf8Name : Utf8ToAnsi(utf8Name));
        if (isFolder) {
            ListA(path, files);
        } else {
            files.push_back(path);
        }
    });
}

template <typename List> void ListW(const std::wstring& folder, List& files) {
    ListTree(SystemPathW(folder), [&](const std::string& utf8Name, bool isFolder) {
        const std::wstring path = folder + L"/" + Utf8ToUnicode(utf8Name);
        if (isFolder) {
            ListW(path, files);
        } else {
            files.push_back(path);
        }
    });
}

std::string LocalTimeText(const struct timespec& time) {
    std::tm local{};
    const time_t seconds = time.tv_sec;
    if (::localtime_r(&seconds, &local) == nullptr)
        return {};
    // A date with a four-digit year takes 19 characters and the closing zero, so 26 bytes hold it.
    char buffer[26] = {};
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

}  // namespace

std::string GetFileExtA(const std::string& path) {
    return ExtOf(path);
}
std::wstring GetFileExtW(const std::wstring& path) {
    return ExtOf(path);
}
std::string GetFileDirA(const std::string& path) {
    return DirOf(path);
}
std::wstring GetFileDirW(const std::wstring& path) {
    return DirOf(path);
}
std::string GetFileTitleA(const std::string& path) {
    return TitleOf(path);
}
std::wstring GetFileTitleW(const std::wstring& path) {
    return TitleOf(path);
}
std::string BackslashToSlashA(const std::string& path) {
    return SlashesOf(path);
}
std::wstring BackslashToSlashW(const std::wstring& path) {
    return SlashesOf(path);
}

std::wstring PopFirstPathPartW(std::wstring& path) {
    const size_t separator = path.find_first_of(L"/\\");
    if (separator == std::wstring::npos)
        return std::wstring();
    // A leading separator also gives an empty first part, but it is removed: "/a/b" returns empty
    // and leaves "a/b". To tell this from a path without separators, see whether the path changed.
    std::wstring first = path.substr(0, separator);
    path.erase(0, separator + 1);
    return first;
}

bool FileExistsA(const std::string& path) {
    return !path.empty() && ::access(SystemPathA(path).c_str(), R_OK) == 0;
}

bool FileExistsW(const std::wstring& path) {
    return !path.empty() && ::access(SystemPathW(path).c_str(), R_OK) == 0;
}

bool DeleteFileIfExists(const std::string& path) {
    if (!FileExistsA(path))
        return false;
    // unlink removes no folder, so the path of a folder passes the test above and still returns
    // false.
    return ::unlink(SystemPathA(path).c_str()) == 0;
}

std::string GetModuleDir(const std::string& moduleName) {
    const HMODULE module = GetModuleHandleA(moduleName.c_str());
    // Sized to the path: a long folder is never cut to a wrong one.
    std::vector<char> buffer(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        // A length below the buffer size means that the whole path fitted. A cut path reports the
        // full buffer size, so the buffer doubles and the call is repeated.
        if (length < buffer.size())
            break;
        buffer.assign(buffer.size() * 2, '\0');
    }
    const std::string path = buffer.data();
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

void ListFilesRecursiveA(std::string folder, std::list<std::string>& files) {
    ListA(folder, files);
}

void ListFilesRecursiveW(std::wstring folder, std::list<std::wstring>& files) {
    ListW(folder, files);
}

void ListFilesRecursiveA(std::string folder, std::vector<std::string>& files) {
    ListA(folder, files);
}

void ListFilesRecursiveW(std::wstring folder, std::vector<std::wstring>& files) {
    ListW(folder, files);
}

bool CreateDirectoriesW(std::wstring path) {
    if (path.empty())
        return false;
    struct stat status {};
    // Something already at the path settles the answer: true for a folder, false for a file.
    if (::stat(SystemPathW(path).c_str(), &status) == 0)
        return S_ISDIR(status.st_mode);
    std::stack<std::wstring> missing;
    // Climbs from the full path towards the root and stacks the missing levels, leaving the
    // highest on top. If only "a" exists of "a/b/c", then "a/b/c" and "a/b" are pushed, and "a/b"
    // is created first.
    for (std::wstring level = path; !level.empty(); level = GetFileDirW(level)) {
        if (::stat(SystemPathW(level).c_str(), &status) == 0)
            continue;
        // Any other error, such as denied access, does not prove the level missing, so it ends the
        // call before anything is created.
        if (errno != ENOENT && errno != ENOTDIR)
            return false;
        missing.push(level);
    }
    while (!missing.empty()) {
        const std::wstring level = missing.top();
        missing.pop();
        if (level.size() == 2 && level[1] == L':')
            continue;  // a drive
        // A level that exists by now is no failure: another program may have made it, or the path
        // ended in a slash, where "a/b" is created first and "a/b/" then already exists.
        if (::mkdir(SystemPathW(level).c_str(), 0777) != 0 && !FileExistsW(level))
            return false;
    }
    return true;
}

void GetFileTimeInfo(const std::string& path, std::string& creation, std::string& modification, std::string& access,
                     std::uint64_t& size) {
    creation.clear();
    modification.clear();
    access.clear();
    size = 0;
    struct statx status {};
    if (::statx(AT_FDCWD, SystemPathA(path).c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &status) != 0)
        return;
    const auto toTimespec = [](const struct statx_timestamp& t) {
        struct timespec time {};
        time.tv_sec = t.tv_sec;
        time.tv_nsec = t.tv_nsec;
        return time;
    };
    // The mask tells whether the file system really supplied a birth time; without that bit the
    // field holds no usable value.
    creation = LocalTimeText(toTimespec((status.stx_mask & STATX_BTIME) ? status.stx_btime : status.stx_ctime));
    modification = LocalTimeText(toTimespec(status.stx_mtime));
    access = LocalTimeText(toTimespec(status.stx_atime));
    size = status.stx_size;
}
