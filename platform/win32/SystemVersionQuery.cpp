/*
 * Answers RtlGetVersion from one mutex-guarded record that starts as version 10.0, build 19045.
 * SetSystemVersion replaces the whole record and ResetSystemVersion restores those defaults.
 * Readers work on a copy taken under the lock, so they do not see a mix of old and new fields.
 */
#include "platform/win32/SystemVersionQuery.h"

#include <mutex>

namespace {

constexpr DWORD kPlatformNt = 2;

struct VersionAnswer {
    DWORD major = 10;
    DWORD minor = 0;
    DWORD build = 19045;
    ardenix::VersionQuery query = ardenix::VersionQuery::Answers;
};

std::mutex answerLock;  // guards answer
VersionAnswer answer;

VersionAnswer CurrentAnswer() {
    std::lock_guard<std::mutex> lock(answerLock);
    return answer;
}

}  // namespace

NTSTATUS RtlGetVersion(PRTL_OSVERSIONINFOW info) {
    // The caller must fill in dwOSVersionInfoSize beforehand, and only the exact size is accepted.
    if (info == nullptr || info->dwOSVersionInfoSize != sizeof(RTL_OSVERSIONINFOW))
        return STATUS_INVALID_PARAMETER;
    const VersionAnswer current = CurrentAnswer();
    // Every state but Answers fails here, before any field of info is written.
    if (current.query != ardenix::VersionQuery::Answers)
        return STATUS_UNSUCCESSFUL;
    info->dwMajorVersion = current.major;
    info->dwMinorVersion = current.minor;
    info->dwBuildNumber = current.build;
    info->dwPlatformId = kPlatformNt;
    info->szCSDVersion[0] = L'\0';
    return STATUS_SUCCESS;
}

namespace ardenix {

void SetSystemVersion(DWORD major, DWORD minor, DWORD build, VersionQuery query) {
    std::lock_guard<std::mutex> lock(answerLock);
    answer = VersionAnswer{major, minor, build, query};
}

void ResetSystemVersion() {
    std::lock_guard<std::mutex> lock(answerLock);
    answer = VersionAnswer{};
}

bool SystemVersionQueryExported() {
    // A query set to fail still counts as exported; only Missing does not.
    return CurrentAnswer().query != VersionQuery::Missing;
}

}  // namespace ardenix
