/*
 * Checks an update job's package URL, then compares its two file paths with the ones the
 * installation folder implies. Both comparisons go through SameFilePath, which first brings each
 * side to an absolute, resolved form, so different spellings of one file still match. The first
 * check that fails decides the fault reported.
 */
#include "updater/UpdateJobCheck.h"

#include "app/shared/ProgramFiles.h"
#include "foundation/net/WebAddress.h"
#include "foundation/system/PathHelpers.h"
#include "foundation/text/TextConvert.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Empty for a relative path, which would depend on the working folder.
fs::path ResolvedPath(const std::string& path) {
    const fs::path given = fs::path(AnsiToUtf8(BackslashToSlashA(path))).lexically_normal();
    if (!given.is_absolute()) {
        return {};
    }
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(given, error);
    // If links cannot be resolved, the normalized path is compared as it stands.
    return error ? given : resolved;
}

}  // namespace

bool SameFilePath(const std::string& left, const std::string& right) {
    if (left.empty() || right.empty()) {
        return false;
    }
    const fs::path resolvedLeft = ResolvedPath(left);
    // Testing one side is enough: a relative right side resolves to an empty path, which cannot
    // equal a non-empty left one.
    return !resolvedLeft.empty() && resolvedLeft == ResolvedPath(right);
}

UpdateJobFault CheckUpdateJob(const std::string& url, const std::string& zipPath, const std::string& modulePath,
                              const std::string& installFolder) {
    if (!IsWebAddress(url)) {
        return UpdateJobFault::Scheme;
    }
    if (!SameFilePath(modulePath, installFolder + "/" + kProgramFileName)) {
        return UpdateJobFault::Program;
    }
    if (!SameFilePath(zipPath, installFolder + "/" + kUpdatePackageFileName)) {
        return UpdateJobFault::Package;
    }
    return UpdateJobFault::None;
}
