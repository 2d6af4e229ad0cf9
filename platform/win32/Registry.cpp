/*
 * Keeps the registry below HKEY_CURRENT_USER in one text file in the user's store folder. A call
 * on a key turns its handle and sub-key into a UTF-8 path, loads the file into a Hive sorted by
 * folded path and works on that copy. Reading calls load without a lock; changing calls go through
 * ModifyHive, which locks, loads, changes and saves. The hive is not cached between calls, so a
 * handle is just a remembered path, and changes by other processes are seen at the next call.
 */
#include "platform/win32/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/CodePage.h"

namespace {

struct Value {
    std::string name;  // UTF-8, as first written
    DWORD type = REG_NONE;
    std::string data;
};

struct StoredKey {
    std::string path;                     // UTF-8, parts joined by '\'
    std::map<std::string, Value> values;  // by folded name
};

using Hive = std::map<std::string, StoredKey>;  // by folded path; "" is HKEY_CURRENT_USER itself

struct OpenKey {
    std::string path;  // UTF-8 spelling of the key's full path
};

std::mutex handlesMutex;            // guards openKeys
std::set<const OpenKey*> openKeys;  // every handle that RegOpenKeyExA/RegCreateKeyExA gave out

// Lower-cases A to Z alone and leaves other bytes as they are, so names that differ in the case of
// an accented letter are different keys. The result serves for lookup; the spelling to show is
// stored beside it.
std::string Fold(const std::string& text) {
    std::string folded = text;
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

std::string AnsiToUtf8Name(LPCSTR text) {
    if (text == nullptr || *text == '\0')
        return "";
    if (GetACP() == CP_UTF8)
        return text;
    const int wideCount = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::vector<wchar_t> wide(static_cast<size_t>(wideCount));
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), wideCount);
    const int count = WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
    std::vector<char> narrow(static_cast<size_t>(count));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, narrow.data(), count, nullptr, nullptr);
    return narrow.data();
}

std::string Utf8ToAnsiName(const std::string& text) {
    if (text.empty() || GetACP() == CP_UTF8)
        return text;
    const int wideCount = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::vector<wchar_t> wide(static_cast<size_t>(wideCount));
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), wideCount);
    const int count = WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
    std::vector<char> narrow(static_cast<size_t>(count));
    WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, narrow.data(), count, nullptr, nullptr);
    return narrow.data();
}

// Joins a parent path and a sub-key, dropping empty parts ("a\\b\" is "a\b").
std::string JoinPath(const std::string& parent, const std::string& subKey) {
    std::string joined = parent;
    std::string part;
    std::istringstream parts(subKey);
    // Splitting is done on UTF-8, where the '\' byte never occurs inside a longer character; in
    // some ANSI code pages, such as 932, it can. Callers thus convert before joining.
    while (std::getline(parts, part, '\\')) {
        if (part.empty())
            continue;
        if (!joined.empty())
            joined += '\\';
        joined += part;
    }
    return joined;
}

// The pointer is looked up in openKeys before it is read, so one that is not in the set is never
// dereferenced. The path is returned as a copy, since the handle may be closed once the lock is
// gone.
std::optional<std::string> PathOf(HKEY key) {
    if (key == HKEY_CURRENT_USER)
        return std::string();
    std::lock_guard lock(handlesMutex);
    const auto* open = reinterpret_cast<const OpenKey*>(key);
    if (key == nullptr || openKeys.count(open) == 0)
        return std::nullopt;
    return open->path;
}

// The object lives until RegCloseKey takes it out of the set and deletes it.
HKEY MakeHandle(const std::string& path) {
    auto* open = new OpenKey{path};
    std::lock_guard lock(handlesMutex);
    openKeys.insert(open);
    return reinterpret_cast<HKEY>(open);
}

std::string StoreFolder() {
    if (const char* folder = std::getenv("ARDENIX_REGISTRY_DIR"); folder && *folder)
        return folder;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/ardenix";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.config/ardenix";
}

bool MakeFolders(const std::string& folder) {
    std::string partial;
    std::istringstream parts(folder);
    std::string part;
    // A char, not "/": GCC 12 at -O3 reports a bogus overlap (-Wrestrict) for a one-letter literal.
    if (!folder.empty() && folder[0] == '/')
        partial = '/';
    while (std::getline(parts, part, '/')) {
        if (part.empty())
            continue;
        partial += part;
        // EEXIST also comes back when a plain file has the name, so the stat at the end decides
        // whether the whole path is a folder.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        partial += '/';
    }
    struct stat status {};
    return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string StoreFile(const std::string& folder) {
    return folder + "/HKEY_CURRENT_USER.registry";
}

constexpr const char* kHeader = "ardenix-registry 1";

// Hex keeps blanks, line breaks and zero bytes in names and data from breaking the blank-separated
// lines: "Ab" becomes "4162". Empty text is written as "-", as an empty field would vanish when
// the line is read with >>.
std::string ToHex(const std::string& bytes) {
    if (bytes.empty())
        return "-";
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    // With a signed char, bytes from 0x80 up would give a negative index into kDigits.
    for (unsigned char byte : bytes) {
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0F]);
    }
    return hex;
}

std::optional<std::string> FromHex(const std::string& hex) {
    if (hex == "-")
        return std::string();
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    for (size_t k = 0; k < hex.size(); k += 2) {
        const std::string pair = hex.substr(k, 2);
        char* end = nullptr;
        const long value = std::strtol(pair.c_str(), &end, 16);
        // strtol stops at the first character that is no hex digit, so a pair such as "4g" ends
        // early and is refused.
        if (end != pair.c_str() + 2)
            return std::nullopt;
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

// The stored keys; an empty hive when there is no file yet, nothing when the file is broken.
std::optional<Hive> LoadHive(const std::string& folder) {
    Hive hive;
    // HKEY_CURRENT_USER exists even before anything is stored, so that opening it or setting a
    // value on it finds a key.
    hive[""] = StoredKey{};
    std::ifstream in(StoreFile(folder), std::ios::binary);
    if (!in)
        return hive;
    std::string line;
    if (!std::getline(in, line) || line != kHeader)
        return std::nullopt;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind, pathHex;
        fields >> kind >> pathHex;
        const std::optional<std::string> path = FromHex(pathHex);
        if (!path)
            return std::nullopt;
        StoredKey& key = hive[Fold(*path)];
        key.path = *path;
        if (kind == "K")
            continue;
        if (kind != "V")
            return std::nullopt;
        std::string nameHex, dataHex;
        DWORD type = 0;
        fields >> nameHex >> type >> dataHex;
        const std::optional<std::string> name = FromHex(nameHex);
        const std::optional<std::string> data = FromHex(dataHex);
        // FromHex takes an empty string as valid, so a line cut short is noticed by fail() alone.
        if (fields.fail() || !name || !data)
            return std::nullopt;
        key.values[Fold(*name)] = Value{*name, type, *data};
    }
    return hive;
}

// Writes a K line for a key and a V line for each of its values. Value "Ab" of type 4 with bytes
// 01 00 00 00 in key "Soft" becomes "V 536f6674 4162 4 01000000".
bool SaveHive(const std::string& folder, const Hive& hive) {
    std::ostringstream text;
    text << kHeader << '\n';
    for (const auto& [folded, key] : hive) {
        // LoadHive adds this key by itself, so it needs a line just when it has values.
        if (folded.empty() && key.values.empty())
            continue;
        text << "K " << ToHex(key.path) << '\n';
        for (const auto& [foldedName, value] : key.values) {
            text << "V " << ToHex(key.path) << ' ' << ToHex(value.name) << ' ' << value.type << ' ' << ToHex(value.data)
                 << '\n';
        }
    }
    const std::string content = text.str();
    const std::string target = StoreFile(folder);
    // The temporary file lies in the same folder because rename replaces a file in one step just
    // within a file system. Readers, which take no lock, thus see the old content or the new,
    // never a half-written file.
    const std::string temporary = target + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        written += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename; otherwise a crash could leave the final name on
    // an incomplete file.
    const bool ok = written == content.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// Runs change on the hive under the store's lock and saves it when change returns ERROR_SUCCESS.
template <typename Change> LONG ModifyHive(Change change) {
    const std::string folder = StoreFolder();
    if (!MakeFolders(folder))
        return ERROR_ACCESS_DENIED;
    // The lock has a file of its own because SaveHive replaces the data file: a lock on that would
    // stay with the old file while the next caller locks the new one. As flock belongs to the open
    // file and each call opens its own, threads of one process exclude each other too.
    const std::string lockPath = folder + "/HKEY_CURRENT_USER.lock";
    const int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0)
        return ERROR_ACCESS_DENIED;
    while (::flock(lockFd, LOCK_EX) != 0 && errno == EINTR) {
    }
    // Stays like this when LoadHive finds a broken file, which is then left untouched.
    LONG result = ERROR_INVALID_DATA;
    if (std::optional<Hive> hive = LoadHive(folder)) {
        result = change(*hive);
        if (result == ERROR_SUCCESS && !SaveHive(folder, *hive))
            result = ERROR_WRITE_FAULT;
    }
    ::close(lockFd);  // releases the lock
    return result;
}

// Adds the levels one by one: "Software\App\View" adds "Software", "Software\App" and the full
// path. A level that exists keeps its spelling. RegEnumKeyExA lists just direct children with an
// entry, so a missing level would hide the keys below it.
void AddKeyWithParents(Hive& hive, const std::string& path) {
    std::string partial;
    std::istringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '\\')) {
        partial = partial.empty() ? part : partial + '\\' + part;
        StoredKey& key = hive[Fold(partial)];
        if (key.path.empty())
            key.path = partial;
    }
}

}  // namespace

LONG RegOpenKeyExA(HKEY parent, LPCSTR subKey, DWORD, REGSAM, PHKEY result) {
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const std::optional<std::string> parentPath = PathOf(parent);
    if (!parentPath)
        return ERROR_INVALID_HANDLE;
    const std::string path = JoinPath(*parentPath, AnsiToUtf8Name(subKey));
    const std::optional<Hive> hive = LoadHive(StoreFolder());
    if (!hive)
        return ERROR_INVALID_DATA;
    const auto found = hive->find(Fold(path));
    if (found == hive->end())
        return ERROR_FILE_NOT_FOUND;
    *result = MakeHandle(path.empty() ? path : found->second.path);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY parent, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY result,
                     LPDWORD disposition) {
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const std::optional<std::string> parentPath = PathOf(parent);
    if (!parentPath)
        return ERROR_INVALID_HANDLE;
    const std::string path = JoinPath(*parentPath, AnsiToUtf8Name(subKey));
    bool created = false;
    std::string spelling = path;
    // Looking up and adding happen in one ModifyHive call, so of two processes creating the same
    // key just one sees created. For a key that exists the stored spelling goes into the handle.
    const LONG status = ModifyHive([&](Hive& hive) -> LONG {
        const auto found = hive.find(Fold(path));
        if (found != hive.end()) {
            if (!path.empty())
                spelling = found->second.path;
            return ERROR_SUCCESS;
        }
        AddKeyWithParents(hive, path);
        created = true;
        return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS)
        return status;
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = MakeHandle(spelling);
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    if (key == HKEY_CURRENT_USER)
        return ERROR_SUCCESS;
    std::lock_guard lock(handlesMutex);
    const auto* open = reinterpret_cast<const OpenKey*>(key);
    // erase both checks the handle and takes it out, so the object is deleted just by the call
    // that removed it.
    if (key == nullptr || openKeys.erase(open) == 0)
        return ERROR_INVALID_HANDLE;
    delete open;
    return ERROR_SUCCESS;
}

LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD, LPSTR keyClass, LPDWORD classSize,
                   PFILETIME lastWriteTime) {
    const std::optional<std::string> path = PathOf(key);
    if (!path)
        return ERROR_INVALID_HANDLE;
    if (name == nullptr || nameSize == nullptr)
        return ERROR_INVALID_PARAMETER;
    const std::optional<Hive> hive = LoadHive(StoreFolder());
    if (!hive)
        return ERROR_INVALID_DATA;
    // The closing '\' keeps siblings out: below "a" the prefix is "a\", which "ab" does not match.
    // For HKEY_CURRENT_USER it is empty and matches every key.
    const std::string prefix = path->empty() ? std::string() : Fold(*path) + '\\';
    DWORD seen = 0;
    // Keys with the same prefix stand together in the sorted map, so the walk can stop at the
    // first that lacks it.
    for (auto child = hive->lower_bound(prefix); child != hive->end(); ++child) {
        if (child->first.compare(0, prefix.size(), prefix) != 0)
            break;
        // Passes over HKEY_CURRENT_USER's own entry and deeper levels: below "a", "a\b" counts and
        // "a\b\c" does not.
        if (child->first.size() == prefix.size() || child->first.find('\\', prefix.size()) != std::string::npos)
            continue;
        if (seen++ != index)
            continue;
        const std::string childName = Utf8ToAnsiName(child->second.path.substr(child->second.path.rfind('\\') + 1));
        // The size must leave room for the terminator: "Colors" needs 7. ERROR_MORE_DATA reports
        // that 7, while success reports 6, without the terminator.
        if (*nameSize <= childName.size()) {
            *nameSize = static_cast<DWORD>(childName.size() + 1);
            return ERROR_MORE_DATA;
        }
        std::memcpy(name, childName.c_str(), childName.size() + 1);
        *nameSize = static_cast<DWORD>(childName.size());
        if (keyClass != nullptr && classSize != nullptr && *classSize > 0)
            *keyClass = '\0';
        if (classSize != nullptr)
            *classSize = 0;
        if (lastWriteTime != nullptr)
            *lastWriteTime = FILETIME{};
        return ERROR_SUCCESS;
    }
    return ERROR_NO_MORE_ITEMS;
}

LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    const std::optional<std::string> path = PathOf(key);
    if (!path)
        return ERROR_INVALID_HANDLE;
    if (data != nullptr && size == nullptr)
        return ERROR_INVALID_PARAMETER;
    const std::optional<Hive> hive = LoadHive(StoreFolder());
    if (!hive)
        return ERROR_INVALID_DATA;
    const auto foundKey = hive->find(Fold(*path));
    // The handle can outlive its key, which another call or process may have deleted.
    if (foundKey == hive->end())
        return ERROR_KEY_DELETED;
    const auto found = foundKey->second.values.find(Fold(AnsiToUtf8Name(name)));
    if (found == foundKey->second.values.end())
        return ERROR_FILE_NOT_FOUND;
    const Value& value = found->second;
    if (type)
        *type = value.type;
    if (size == nullptr)
        return ERROR_SUCCESS;
    const DWORD needed = static_cast<DWORD>(value.data.size());
    if (data == nullptr) {
        *size = needed;
        return ERROR_SUCCESS;
    }
    // The type, if asked for, and the needed size are filled in here as well, so the caller can
    // retry: 4 bytes stored and a *size of 2 give 4 and ERROR_MORE_DATA. Bytes come back as
    // stored, with no terminator added.
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, value.data.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    const std::optional<std::string> path = PathOf(key);
    if (!path)
        return ERROR_INVALID_HANDLE;
    if (data == nullptr && size != 0)
        return ERROR_INVALID_PARAMETER;
    const std::string valueName = AnsiToUtf8Name(name);
    // Null with size 0 stores empty data. For text, the caller's size decides whether a terminator
    // is stored.
    const std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
    return ModifyHive([&](Hive& hive) -> LONG {
        const auto foundKey = hive.find(Fold(*path));
        if (foundKey == hive.end())
            return ERROR_KEY_DELETED;
        Value& value = foundKey->second.values[Fold(valueName)];
        // An existing value keeps the spelling of its first writing; the default value's name is
        // empty and stays so.
        if (value.name.empty())
            value.name = valueName;
        value.type = type;
        value.data = bytes;
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteValueA(HKEY key, LPCSTR name) {
    const std::optional<std::string> path = PathOf(key);
    if (!path)
        return ERROR_INVALID_HANDLE;
    const std::string valueName = AnsiToUtf8Name(name);
    return ModifyHive([&](Hive& hive) -> LONG {
        const auto foundKey = hive.find(Fold(*path));
        if (foundKey == hive.end())
            return ERROR_KEY_DELETED;
        // A missing value is a failure for ModifyHive, so the file is not written again.
        return foundKey->second.values.erase(Fold(valueName)) == 1 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LONG RegDeleteKeyA(HKEY parent, LPCSTR subKey) {
    const std::optional<std::string> parentPath = PathOf(parent);
    if (!parentPath)
        return ERROR_INVALID_HANDLE;
    const std::string path = JoinPath(*parentPath, AnsiToUtf8Name(subKey));
    // Reached for HKEY_CURRENT_USER itself, which cannot be deleted. With another parent, an empty
    // subKey names the parent.
    if (path.empty())
        return ERROR_ACCESS_DENIED;
    const std::string folded = Fold(path);
    return ModifyHive([&](Hive& hive) -> LONG {
        const auto found = hive.find(folded);
        if (found == hive.end())
            return ERROR_FILE_NOT_FOUND;
        const std::string childPrefix = folded + '\\';
        // The first entry not less than "a\" is below "a" if such a key exists, so a single lookup
        // is enough. Erasing a key with sub-keys would leave them without their parent level.
        const auto child = hive.lower_bound(childPrefix);
        if (child != hive.end() && child->first.compare(0, childPrefix.size(), childPrefix) == 0) {
            return ERROR_ACCESS_DENIED;  // it has sub-keys
        }
        hive.erase(found);
        return ERROR_SUCCESS;
    });
}

// The folder follows the environment at each call and is not created here.
std::string ardenix::RegistryStoreFolder() {
    return StoreFolder();
}

bool ardenix::MakeRegistryStoreFolder() {
    return MakeFolders(StoreFolder());
}
