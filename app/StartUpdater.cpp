/*
 * Builds the updater's path from the program's own folder, checks that the file is there, and has
 * the shell launch it.
 */
#include "app/StartUpdater.h"

#include "app/shared/ProgramFiles.h"
#include "foundation/system/PathHelpers.h"
#include "platform/win32/Process.h"

#include <string>

namespace {
// ShellExecute's results up to this one are error codes.
constexpr INT_PTR kShellErrorLimit = 32;
}  // namespace

bool StartUpdater() {
    const std::string path = GetModuleDir(kProgramFileName) + "//" + kUpdaterFileName;
    if (!FileExistsA(path)) {
        return false;
    }
    HINSTANCE result = ShellExecuteA(nullptr, nullptr, path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // The returned handle serves only as a number here: 33 or more means started.
    return reinterpret_cast<INT_PTR>(result) > kShellErrorLimit;
}
