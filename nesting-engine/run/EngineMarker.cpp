/*
 * Marks that an engine exists by holding an exclusive flock on a lock file. Nothing is written to
 * the file; only the lock counts. Take stores the descriptor only once the lock is granted, so fd_
 * >= 0 means the marker is held until Release, which the destructor also calls.
 */
#include "nesting-engine/run/EngineMarker.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kMarkerName = "Trevalin-G.lock";

bool HasRuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative or empty value counts as unset, so the path does not depend on the working
    // directory.
    return runtime != nullptr && runtime[0] == '/';
}

}  // namespace

EngineMarker::~EngineMarker() {
    Release();
}

std::string EngineMarker::LockPath() {
    if (HasRuntimeFolder())
        return std::string(std::getenv("XDG_RUNTIME_DIR")) + "/" + kMarkerName;
    const std::string folder = "/tmp/nxe-" + std::to_string(getuid());
    return folder + "/" + kMarkerName;
}

EngineMarker::Result EngineMarker::Take() {
    if (fd_ >= 0)
        return Result::HeldElsewhere;
    const std::string path = LockPath();
    const std::string folder = path.substr(0, path.rfind('/'));
    if (!HasRuntimeFolder()) {
        // The fallback folder must be ours and private.
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return Result::Failed;
        struct stat info {};
        // lstat does not follow a symbolic link. A folder with mode 0755 is refused, since 0755 &
        // 0077 leaves 0055.
        if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
            (info.st_mode & 0077) != 0)
            return Result::Failed;
    }
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Result::Failed;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close can overwrite it.
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return held ? Result::HeldElsewhere : Result::Failed;
    }
    fd_ = fd;
    return Result::Taken;
}

void EngineMarker::Release() {
    if (fd_ < 0)
        return;
    // The file stays: removing it would let a second process lock a fresh file meanwhile.
    flock(fd_, LOCK_UN);
    close(fd_);
    fd_ = -1;
}
