/*
 * Asks Windows for the logical processor count and counts its processor core records, with a
 * fallback for each, so that both results are at least 1.
 */
#include "nesting/ProcessorCount.h"

#include "platform/win32/SystemInfo.h"

#include <vector>

int GetLogicalProcessorCount() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors < 2 ? 1 : static_cast<int>(info.dwNumberOfProcessors);
}

int GetPhysicalCoreCount() {
    constexpr int kUnknownCores = 4;
    DWORD length = 0;
    GetLogicalProcessorInformationEx(RelationProcessorCore, nullptr, &length);  // learns the length
    std::vector<BYTE> buffer(length, 0);
    // The first call leaves the needed byte count in length. A count of 0, or a second call that
    // fails, gives the fallback of 4.
    if (buffer.empty() ||
        !GetLogicalProcessorInformationEx(
            RelationProcessorCore, reinterpret_cast<PSYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX>(buffer.data()), &length))
        return kUnknownCores;
    // Variable-size records, each telling its own size.
    int cores = 0;
    DWORD offset = 0;
    do {
        const auto* record = reinterpret_cast<const SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX*>(buffer.data() + offset);
        ++cores;
        // A size of 0 would leave offset where it is, and the loop would not end.
        if (record->Size == 0)
            break;
        offset += record->Size;
    } while (offset < length);
    return cores;
}
