/*
 * Presents the program and shared libraries as Win32 modules on top of dlopen. An HMODULE is an
 * address: of a marker object for the program or ntdll, or of the LoadedLibrary entry of a loaded
 * file. Names arrive as ANSI or wide text and become UTF-8 for the shared helpers; paths are
 * converted back on the way out. The table of libraries is shared by all threads under
 * librariesMutex, and an entry lives until FreeLibrary has matched its loads.
 */
#include "platform/win32/Module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/CodePage.h"
#include "platform/win32/LastError.h"
#include "platform/win32/SystemVersionQuery.h"

namespace {

// Owned by the libraries table. Its address is the HMODULE, so it must not move while loaded;
// loads counts the LoadLibrary calls not yet freed.
struct LoadedLibrary {
    void* library = nullptr;
    std::string path;      // UTF-8
    std::string fileName;  // UTF-8, as given to LoadLibrary
    int loads = 0;
};

std::mutex librariesMutex;                        // guards libraries
std::map<std::string, LoadedLibrary*> libraries;  // by path

// The program's own module: a handle that is no library.
struct ProgramModule {};
ProgramModule programModule;
HMODULE ProgramHandle() {
    return reinterpret_cast<HMODULE>(&programModule);
}

// The system library "ntdll.dll": no file, a few functions of this layer.
struct SystemModule {};
SystemModule systemModule;
HMODULE SystemHandle() {
    return reinterpret_cast<HMODULE>(&systemModule);
}
FARPROC SystemExport(const std::string& name) {
    // Found only while the system version query counts as exported; otherwise the lookup fails as
    // for an unknown name.
    if (name == "RtlGetVersion" && ardenix::SystemVersionQueryExported())
        return reinterpret_cast<FARPROC>(&RtlGetVersion);
    return nullptr;
}

std::string ProgramPath() {
    std::vector<char> buffer(4096);
    for (;;) {
        // readlink adds no NUL and cuts a long path without an error, so a result that fills the
        // buffer may be incomplete and is read again into one twice as large.
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        if (static_cast<size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

std::string ProgramFolder() {
    const std::string path = ProgramPath();
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string FoldAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::wstring WideOf(UINT codePage, const char* text) {
    const int count = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    // The count includes the NUL. At least one zeroed character is kept, so a failed count gives
    // an empty string.
    std::vector<wchar_t> wide(static_cast<size_t>(count > 0 ? count : 1), L'\0');
    MultiByteToWideChar(codePage, 0, text, -1, wide.data(), count);
    return wide.data();
}

std::string NarrowOf(UINT codePage, const wchar_t* text) {
    const int count = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::vector<char> narrow(static_cast<size_t>(count > 0 ? count : 1), '\0');
    WideCharToMultiByte(codePage, 0, text, -1, narrow.data(), count, nullptr, nullptr);
    return narrow.data();
}

// Call with librariesMutex held. The handle is only compared, not followed, so one that matches no
// entry gives null.
LoadedLibrary* LibraryOf(HMODULE module) {
    for (const auto& [path, library] : libraries) {
        if (reinterpret_cast<HMODULE>(library) == module)
            return library;
    }
    return nullptr;
}

// Returns a copy, since the entry may be deleted once the lock is gone. ntdll has no entry and is
// reported as not found.
std::string ModulePath(HMODULE module, bool& found) {
    found = true;
    if (module == nullptr || module == ProgramHandle())
        return ProgramPath();
    std::lock_guard lock(librariesMutex);
    if (LoadedLibrary* library = LibraryOf(module))
        return library->path;
    found = false;
    return {};
}

template <typename Char> DWORD CopyOut(const std::basic_string<Char>& text, Char* out, DWORD size) {
    if (out == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // size counts the NUL: for "abcde", size 6 copies everything and returns 5, while size 5
    // stores "abcd" and returns 5, so a result equal to size means a cut.
    if (text.size() + 1 > size) {
        std::memcpy(out, text.data(), (size - 1) * sizeof(Char));
        out[size - 1] = Char(0);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(out, text.data(), text.size() * sizeof(Char));
    out[text.size()] = Char(0);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(text.size());
}

HMODULE HandleByName(const std::string& utf8Name) {
    const std::string program = ProgramPath();
    const std::string programName = FoldAscii(program.substr(program.find_last_of('/') + 1));
    const std::string wanted = FoldAscii(utf8Name);
    if (wanted == programName || wanted == programName + ".exe")
        return ProgramHandle();
    if (wanted == "ntdll.dll" || wanted == "ntdll")
        return SystemHandle();
    // Finding a library here does not raise its loads, so the handle must not be paired with a
    // FreeLibrary.
    std::lock_guard lock(librariesMutex);
    for (const auto& [path, library] : libraries) {
        if (FoldAscii(library->fileName) == wanted)
            return reinterpret_cast<HMODULE>(library);
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

HMODULE Load(const std::string& utf8FileName) {
    if (utf8FileName.empty() || utf8FileName.find_first_of("/\\") != std::string::npos) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::string path = ProgramFolder() + "/" + utf8FileName;
    // Held through dlopen, so two threads loading the same file end up with one entry and a count
    // of 2.
    std::lock_guard lock(librariesMutex);
    if (auto found = libraries.find(path); found != libraries.end()) {
        ++found->second->loads;
        return reinterpret_cast<HMODULE>(found->second);
    }
    if (::access(path.c_str(), R_OK) != 0) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // The path has a slash, so dlopen does no search. RTLD_NOW makes missing functions fail here
    // and not at a later call; RTLD_LOCAL keeps the library's symbols from resolving those of
    // libraries loaded later.
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    auto* loaded = new LoadedLibrary{library, path, utf8FileName, 1};
    libraries[path] = loaded;
    return reinterpret_cast<HMODULE>(loaded);
}

}  // namespace

HMODULE GetModuleHandleA(LPCSTR name) {
    if (name == nullptr)
        return ProgramHandle();
    return HandleByName(NarrowOf(CP_UTF8, WideOf(CP_ACP, name).c_str()));
}

HMODULE GetModuleHandleW(LPCWSTR name) {
    if (name == nullptr)
        return ProgramHandle();
    return HandleByName(NarrowOf(CP_UTF8, name));
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR path, DWORD size) {
    bool found = false;
    const std::string utf8 = ModulePath(module, found);
    if (!found) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    return CopyOut(NarrowOf(CP_ACP, WideOf(CP_UTF8, utf8.c_str()).c_str()), path, size);
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR path, DWORD size) {
    bool found = false;
    const std::string utf8 = ModulePath(module, found);
    if (!found) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    return CopyOut(WideOf(CP_UTF8, utf8.c_str()), path, size);
}

HMODULE LoadLibraryA(LPCSTR fileName) {
    if (fileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Load(NarrowOf(CP_UTF8, WideOf(CP_ACP, fileName).c_str()));
}

HMODULE LoadLibraryW(LPCWSTR fileName) {
    if (fileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Load(NarrowOf(CP_UTF8, fileName));
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    // Ordinals arrive as small numbers in place of a pointer (7 >> 16 is 0), so they are refused
    // before name is read as text.
    if (name == nullptr || (reinterpret_cast<ULONG_PTR>(name) >> 16) == 0) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    if (module == SystemHandle()) {
        FARPROC found = SystemExport(name);
        if (found == nullptr)
            SetLastError(ERROR_PROC_NOT_FOUND);
        return found;
    }
    void* library = nullptr;
    if (module == nullptr || module == ProgramHandle()) {
        // Opened once on first use and kept: a null file name stands for the program with the
        // libraries it was linked to.
        static void* const program = ::dlopen(nullptr, RTLD_NOW);
        library = program;
    } else {
        std::lock_guard lock(librariesMutex);
        LoadedLibrary* loaded = LibraryOf(module);
        if (loaded == nullptr) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        library = loaded->library;
    }
    void* symbol = ::dlsym(library, name);
    if (symbol == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
    std::lock_guard lock(librariesMutex);
    LoadedLibrary* loaded = LibraryOf(module);
    if (loaded == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The last matching call closes the library: two loads need two frees. The entry leaves the
    // table before the delete, because erase still reads its path.
    if (--loaded->loads == 0) {
        ::dlclose(loaded->library);
        libraries.erase(loaded->path);
        delete loaded;
    }
    return TRUE;
}

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(::getpid());
}
