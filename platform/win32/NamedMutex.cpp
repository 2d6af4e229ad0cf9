/*
 * Builds named mutexes from file locks: the name becomes a file in a runtime folder, and an
 * exclusive flock on it marks the mutex as taken. A named create gives a handle whether or not it
 * got the lock; the last error tells the two apart, ERROR_SUCCESS for the holder and
 * ERROR_ALREADY_EXISTS otherwise. CloseHandle or the end of the process drops the lock, while the
 * file stays.
 */
#include "platform/win32/NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/CodePage.h"
#include "platform/win32/LastError.h"

namespace {

// Owns the descriptor whose open file carries the lock; -1 means it holds none. It keeps the base
// Wait, so waiting on it fails.
class NamedMutexObject : public KernelObject {
public:
    explicit NamedMutexObject(int fd) : fd_(fd) {}
    ~NamedMutexObject() override {
        if (fd_ >= 0)
            ::close(fd_);  // drops the lock when this handle held it
    }

private:
    int fd_;
};

// Processes share a mutex only when they arrive at the same folder. A variable set to an empty
// text counts as unset.
std::string RuntimeFolder() {
    if (const char* folder = std::getenv("ARDENIX_RUNTIME_DIR"); folder && *folder)
        return folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/ardenix";
    return "/tmp/ardenix-" + std::to_string(::getuid());
}

// Letters, digits, '.', '-' and '_' stay; every other byte becomes %XX, so that names with
// separators ("Global\x") or non-ASCII characters make one plain file name.
std::string FileNameOf(const std::string& utf8Name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string file = "mutex-";
    // The bytes are unsigned so that c >> 4 stays within 0 to 15. "Global\x" gives
    // "mutex-Global%5Cx"; '%' is escaped too, so different names make different files.
    for (unsigned char c : utf8Name) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
            c == '_') {
            file.push_back(static_cast<char>(c));
        } else {
            file.push_back('%');
            file.push_back(kHex[c >> 4]);
            file.push_back(kHex[c & 0x0F]);
        }
    }
    return file;
}

HANDLE CreateNamed(const std::string& utf8Name) {
    if (utf8Name.size() > 200) {
        SetLastError(ERROR_INVALID_NAME);
        return nullptr;
    }
    const std::string folder = RuntimeFolder();
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const std::string path = folder + "/" + FileNameOf(utf8Name);
    // O_CLOEXEC keeps programs started by exec from inheriting the descriptor, which would hold
    // the lock after this process closed its own.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    int locked;
    // LOCK_NB makes a held lock fail at once. The lock belongs to the open file, so a second
    // create in the same process finds it held too.
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        ::close(fd);
        auto* handle = MakeKernelHandle(new NamedMutexObject(-1));
        SetLastError(ERROR_ALREADY_EXISTS);
        return handle;
    }
    auto* handle = MakeKernelHandle(new NamedMutexObject(fd));
    SetLastError(ERROR_SUCCESS);
    return handle;
}

std::string Utf8Of(LPCWSTR name) {
    const int count = WideCharToMultiByte(CP_UTF8, 0, name, -1, nullptr, 0, nullptr, nullptr);
    if (count <= 0)
        return "";
    std::vector<char> buffer(static_cast<size_t>(count));
    WideCharToMultiByte(CP_UTF8, 0, name, -1, buffer.data(), count, nullptr, nullptr);
    return buffer.data();
}

}  // namespace

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL, LPCWSTR name) {
    if (name == nullptr || *name == L'\0') {
        SetLastError(ERROR_SUCCESS);
        return MakeKernelHandle(new NamedMutexObject(-1));
    }
    return CreateNamed(Utf8Of(name));
}

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, LPCSTR name) {
    if (name == nullptr || *name == '\0')
        return CreateMutexW(security, initialOwner, nullptr);
    const int count = MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0);
    std::vector<wchar_t> wide(static_cast<size_t>(count > 0 ? count : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, name, -1, wide.data(), count);
    return CreateMutexW(security, initialOwner, wide.data());
}

BOOL ReleaseMutex(HANDLE mutex) {
    // Checks the handle only; the file lock is kept until CloseHandle.
    if (KernelObjectOf<NamedMutexObject>(mutex) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
