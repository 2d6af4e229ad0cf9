/*
 * Installs a package in two phases. First every entry is unpacked into a staging folder beside the
 * installation, where a failure touches no installed file. Then the staged files are renamed into
 * place one at a time, each replaced file being set aside in a backup folder, and a failure part
 * way walks the recorded steps backwards. Both phases work from one list of entries, and installed
 * files the package does not name are left alone.
 */
#include "updater/UnzipPackage.h"

#include "updater/PackageEntries.h"

#include <minizip/unzip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPieceBytes = 64 * 1024;
constexpr mode_t kFileMode = 0644;
constexpr mode_t kProgramMode = 0755;

// The path in double quotes, for the reasons below. A char, not "\"": GCC 12 at -O3 reports a
// bogus overlap (-Wrestrict) for a one-letter literal put before a string.
std::string Quoted(const fs::path& path) {
    return '"' + path.string() + '"';
}

struct UnzipDeleter {
    void operator()(void* zip) const { unzClose(zip); }
};

// A folder of its own beside `base` ("<base>.<label>-XXXXXX"), removed with everything in it.
class SideFolder {
public:
    // mkdtemp fills in the X's in place, hence the writable string. When it fails, path_ stays
    // empty, which UnzipPackage tests for and the destructor takes as nothing to remove.
    SideFolder(const fs::path& base, const char* label) {
        std::string pattern = base.string() + "." + label + "-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~SideFolder() {
        if (!path_.empty()) {
            std::error_code ignored;
            fs::remove_all(path_, ignored);
        }
    }
    SideFolder(const SideFolder&) = delete;
    SideFolder& operator=(const SideFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A mode from the archive is masked: 0777 becomes 0755 and 0664 becomes 0644. Without one,
// programs and libraries are told by their extension.
mode_t ModeOf(const PackageEntry& entry) {
    if (entry.unixMode != 0) {
        return static_cast<mode_t>(entry.unixMode & 0755);  // never set-id or writable by others
    }
    return EndsWith(entry.relativePath, ".exe") || EndsWith(entry.relativePath, ".dll") ? kProgramMode : kFileMode;
}

// Writes the current entry of the archive into a new file, checking its size and checksum.
bool ExtractEntry(void* zip, const PackageEntry& entry, const fs::path& target, std::string& reason) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
        reason = "the entry \"" + entry.storedName + "\" cannot be read";
        return false;
    }
    // O_EXCL fails if anything already has this name, so an entry cannot write over or through an
    // earlier one.
    const int file = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, ModeOf(entry));
    if (file < 0) {
        unzCloseCurrentFile(zip);
        reason = "the entry \"" + entry.storedName + "\" cannot be written";
        return false;
    }
    std::vector<char> piece(kPieceBytes);
    std::uint64_t written = 0;
    bool ok = true;
    for (;;) {
        const int count = unzReadCurrentFile(zip, piece.data(), static_cast<unsigned>(piece.size()));
        if (count == 0) {
            break;
        }
        // Tested before the write, so no more than the declared size reaches the file: with 10
        // bytes declared, a piece of 12 is dropped whole.
        if (count < 0 || written + static_cast<std::uint64_t>(count) > entry.size) {
            ok = false;  // broken data, or more than the entry declared
            break;
        }
        // write may take only part of the piece, so the rest is offered again from done onwards;
        // an interrupted call is repeated.
        for (int done = 0; done < count;) {
            const ssize_t put = ::write(file, piece.data() + done, static_cast<size_t>(count - done));
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put <= 0) {
                ok = false;
                break;
            }
            done += static_cast<int>(put);
        }
        if (!ok) {
            break;
        }
        written += static_cast<std::uint64_t>(count);
    }
    // Closed in a statement of its own so that it happens even when ok is already false. Data that
    // ends too early passes the loop's size test, so the total is compared below.
    const bool checksumOk = unzCloseCurrentFile(zip) == UNZ_OK;  // UNZ_CRCERROR on a bad checksum
    ok = ok && checksumOk && written == entry.size;
    ::fchmod(file, ModeOf(entry));  // the creation mode went through the umask
    if (::close(file) != 0) {
        ok = false;
    }
    if (!ok) {
        reason = "the entry \"" + entry.storedName + "\" is damaged or cannot be written";
        return false;
    }
    // mktime adjusts the structure it is given, so it gets a copy. A time it cannot represent
    // leaves the file with the time of writing.
    std::tm modified = entry.modified;
    const std::time_t time = std::mktime(&modified);
    if (time != static_cast<std::time_t>(-1)) {
        const timespec times[2] = {{time, 0}, {time, 0}};
        ::utimensat(AT_FDCWD, target.c_str(), times, 0);
    }
    return true;
}

// Unpacks every entry below the staging folder.
bool Stage(const std::string& zipPath, const std::vector<PackageEntry>& entries, const fs::path& staging,
           std::string& reason) {
    std::unique_ptr<void, UnzipDeleter> zip(unzOpen64(zipPath.c_str()));
    if (!zip) {
        reason = "the archive cannot be opened";
        return false;
    }
    std::size_t index = 0;
    // The n-th entry of the archive is paired with entries[n], so the list must be in the
    // archive's own order.
    for (int status = unzGoToFirstFile(zip.get()); status == UNZ_OK && index < entries.size();
         status = unzGoToNextFile(zip.get()), ++index) {
        const PackageEntry& entry = entries[index];
        const fs::path target = staging / entry.relativePath;
        std::error_code error;
        // An archive need not list its folders, so a file's parents are made here too. A folder
        // that already exists is no error.
        fs::create_directories(entry.folder ? target : target.parent_path(), error);
        if (error) {
            reason = "the staging folder cannot be written";
            return false;
        }
        if (!entry.folder && !ExtractEntry(zip.get(), entry, target, reason)) {
            return false;
        }
    }
    if (index != entries.size()) {
        reason = "the archive changed while it was read";
        return false;
    }
    return true;
}

// The swap of the staged files into the installation, undone step by step on failure.
class Swap {
public:
    Swap(const fs::path& installation, const fs::path& staging, const fs::path& backup)
        : installation_(installation), staging_(staging), backup_(backup) {}
    ~Swap() {
        if (!committed_) {
            Undo();
        }
    }
    Swap(const Swap&) = delete;
    Swap& operator=(const Swap&) = delete;

    // Makes the folders above (and, for a folder entry, at) the relative path inside the
    // installation; a file or link in the way fails.
    bool MakeFolders(const fs::path& relative, std::string& reason) {
        // For "a/b" the folder a is handled before a/b, so madeFolders_ holds parents before
        // children. An empty path, from a file at the top, makes nothing.
        fs::path current = installation_;
        for (const fs::path& part : relative) {
            current /= part;
            struct stat status {};
            // lstat looks at a link itself; stat would accept a link to a folder, and files could
            // then land outside the installation.
            if (::lstat(current.c_str(), &status) == 0) {
                if (!S_ISDIR(status.st_mode)) {
                    reason = Quoted(current) + " is in the way of a folder";
                    return false;
                }
                continue;
            }
            if (::mkdir(current.c_str(), kProgramMode) != 0) {
                reason = "the folder \"" + current.string() + "\" cannot be made";
                return false;
            }
            madeFolders_.push_back(current);
        }
        return true;
    }

    bool PutFile(const std::string& relativePath, std::string& reason) {
        const fs::path relative(relativePath);
        if (!MakeFolders(relative.parent_path(), reason)) {
            return false;
        }
        const fs::path target = installation_ / relative;
        Step step{target, backup_ / relative, false, false};
        struct stat status {};
        if (::lstat(target.c_str(), &status) == 0) {
            if (S_ISDIR(status.st_mode)) {
                reason = "a folder is in the way of \"" + target.string() + "\"";
                return false;
            }
            std::error_code error;
            fs::create_directories(step.kept.parent_path(), error);
            if (error || ::rename(target.c_str(), step.kept.c_str()) != 0) {
                reason = Quoted(target) + " cannot be replaced";
                return false;
            }
            step.keptOld = true;
        }
        // Recorded before the new file moves in: if that rename fails, Undo finds keptOld set and
        // brings the old file back.
        steps_.push_back(step);
        if (::rename((staging_ / relative).c_str(), target.c_str()) != 0) {
            reason = Quoted(target) + " cannot be written";
            return false;
        }
        steps_.back().movedIn = true;
        return true;
    }

    void Commit() { committed_ = true; }

private:
    struct Step {
        fs::path target;
        fs::path kept;  // where the replaced file waits
        bool keptOld;
        bool movedIn;
    };

    void Undo() {
        // A step that failed half way has keptOld without movedIn: nothing to remove, only the old
        // file to bring back. A file new to the installation has movedIn alone and is just
        // removed.
        for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) {
            if (step->movedIn) {
                ::unlink(step->target.c_str());
            }
            if (step->keptOld) {
                ::rename(step->kept.c_str(), step->target.c_str());
            }
        }
        // Comes after the files, since rmdir takes only empty folders, and runs backwards, so that
        // a/b goes before a.
        for (auto folder = madeFolders_.rbegin(); folder != madeFolders_.rend(); ++folder) {
            ::rmdir(folder->c_str());
        }
    }

    fs::path installation_;
    fs::path staging_;
    fs::path backup_;
    std::vector<Step> steps_;
    std::vector<fs::path> madeFolders_;
    bool committed_ = false;
};

}  // namespace

bool UnzipPackage(const std::string& zipPath, const std::string& folder, std::string& reason) {
    std::vector<PackageEntry> entries;
    if (!ReadPackageEntries(zipPath, entries, reason)) {
        return false;
    }
    std::error_code error;
    // Links are resolved so that the side folders stand beside the real folder and not beside a
    // link to it, perhaps on another file system, where rename would fail.
    const fs::path installation = fs::canonical(fs::path(folder), error);
    if (error || !fs::is_directory(installation)) {
        reason = "the installation folder is missing";
        return false;
    }
    SideFolder staging(installation, "update");
    SideFolder backup(installation, "replaced");
    if (staging.path().empty() || backup.path().empty()) {
        reason = "no staging folder can be made beside the installation";
        return false;
    }
    if (!Stage(zipPath, entries, staging.path(), reason)) {
        return false;
    }
    // Declared after the side folders and so destroyed before them: Undo must bring the kept files
    // back before the backup folder is deleted. After Commit, that deletion is what discards the
    // replaced files.
    Swap swap(installation, staging.path(), backup.path());
    for (const PackageEntry& entry : entries) {
        const bool placed =
            entry.folder ? swap.MakeFolders(entry.relativePath, reason) : swap.PutFile(entry.relativePath, reason);
        if (!placed) {
            return false;  // the swap puts everything back
        }
    }
    swap.Commit();
    return true;
}
