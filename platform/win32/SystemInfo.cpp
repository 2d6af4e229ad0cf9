/*
 * Answers the processor queries from a ProcessorTopology snapshot. Both public calls take it from
 * CurrentTopology, which prefers a topology set through SetProcessorTopology and otherwise reads
 * the machine anew, with no caching. GetSystemInfo uses only the processor count,
 * GetLogicalProcessorInformationEx only the cores.
 */
#include "platform/win32/SystemInfo.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "platform/win32/LastError.h"

namespace {

constexpr DWORD kGroupSize = 64;  // logical processors in one processor group

std::mutex topologyMutex;
std::optional<ardenix::ProcessorTopology> testTopology;  // guarded by topologyMutex

// The inner block releases the mutex before the slower read of /sys. The result is a copy, so a
// later SetProcessorTopology does not disturb a query in progress.
ardenix::ProcessorTopology CurrentTopology() {
    {
        std::lock_guard<std::mutex> lock(topologyMutex);
        if (testTopology)
            return *testTopology;
    }
    return ardenix::ReadProcessorTopology();
}

// A number from a one-line file of /sys; fallback when it is missing or unreadable.
long ReadNumber(const std::filesystem::path& file, long fallback) {
    std::ifstream in(file);
    long value = 0;
    return in >> value ? value : fallback;
}

}  // namespace

namespace ardenix {

ProcessorTopology ReadProcessorTopology() {
    ProcessorTopology topology;
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    topology.logicalProcessors = online > 0 ? static_cast<DWORD>(online) : 1;

    // (package, die, core) -> logical processors; only online processors have a topology folder.
    std::map<std::tuple<long, long, long>, std::vector<DWORD>> cores;
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception; cores then stays empty and the core query reports ERROR_NOT_SUPPORTED.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/devices/system/cpu", error)) {
        // Folders cpu0, cpu1 ...
        const std::string name = entry.path().filename().string();
        // The min keeps substr from throwing on names shorter than three characters. "cpu12"
        // leaves "12", while "cpufreq" leaves "freq" and is skipped below.
        const std::string number = name.substr(std::min<size_t>(3, name.size()));
        if (name.rfind("cpu", 0) != 0 || number.empty() ||
            !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const std::filesystem::path folder = entry.path() / "topology";
        // A missing core_id drops the processor, whereas a missing package or die counts as 0, so
        // systems without die_id still group by package and core.
        const long core = ReadNumber(folder / "core_id", -1);
        if (core < 0)
            continue;
        // Core ids can repeat in different packages or dies, so the key needs all three numbers.
        const auto key =
            std::make_tuple(ReadNumber(folder / "physical_package_id", 0), ReadNumber(folder / "die_id", 0), core);
        cores[key].push_back(static_cast<DWORD>(std::stoul(number)));
    }
    for (auto& [key, processors] : cores) {
        // Directory order is unspecified. Sorting puts the lowest processor number first, and
        // GetLogicalProcessorInformationEx takes the core's group from it.
        std::sort(processors.begin(), processors.end());
        topology.cores.push_back(processors);
    }
    // Orders the cores by their first processor rather than by package: {1, 5} and {0, 4} become
    // {0, 4}, {1, 5}.
    std::sort(topology.cores.begin(), topology.cores.end());
    return topology;
}

void SetProcessorTopology(std::optional<ProcessorTopology> topology) {
    std::lock_guard<std::mutex> lock(topologyMutex);
    testTopology = std::move(topology);
}

}  // namespace ardenix

void GetSystemInfo(LPSYSTEM_INFO info) {
    if (info == nullptr)
        return;
    const ardenix::ProcessorTopology topology = CurrentTopology();
    *info = SYSTEM_INFO{};
#if defined(__x86_64__)
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
    info->dwProcessorType = PROCESSOR_AMD_X8664;
#elif defined(__aarch64__)
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_ARM64;
#else
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_UNKNOWN;
#endif
    const long page = sysconf(_SC_PAGESIZE);
    info->dwPageSize = page > 0 ? static_cast<DWORD>(page) : 4096;
    info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(static_cast<ULONG_PTR>(0x10000));
    info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(static_cast<ULONG_PTR>(0x7ffffffeffff));
    // As on Windows, the processors of one group.
    info->dwNumberOfProcessors = std::min(topology.logicalProcessors, kGroupSize);
    // Sets one bit per processor: 8 processors give (1 << 8) - 1 = 0xFF. The full group of 64 is
    // handled apart, because shifting a 64-bit value by 64 is undefined.
    info->dwActiveProcessorMask =
        info->dwNumberOfProcessors >= kGroupSize ? ~DWORD_PTR{0} : (DWORD_PTR{1} << info->dwNumberOfProcessors) - 1;
    info->dwAllocationGranularity = 65536;
}

BOOL GetLogicalProcessorInformationEx(LOGICAL_PROCESSOR_RELATIONSHIP relationship,
                                      PSYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX buffer, PDWORD length) {
    if (length == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const ardenix::ProcessorTopology topology = CurrentTopology();
    if (relationship != RelationProcessorCore || topology.cores.empty()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    constexpr DWORD recordSize = sizeof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX);  // one group each
    const DWORD needed = static_cast<DWORD>(topology.cores.size()) * recordSize;
    // A first call with a null buffer is the usual way to learn the size. Nothing is written to
    // the buffer unless all records fit.
    if (buffer == nullptr || *length < needed) {
        *length = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    auto* out = reinterpret_cast<BYTE*>(buffer);
    for (const std::vector<DWORD>& processors : topology.cores) {
        // Built zeroed in a local, so reserved fields go out as 0, then copied bytewise, which
        // asks no alignment of the caller's buffer.
        SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX record{};
        record.Relationship = RelationProcessorCore;
        record.Size = recordSize;
        record.Processor.Flags = processors.size() > 1 ? LTP_PC_SMT : 0;
        record.Processor.GroupCount = 1;
        // Processor 70 is in group 70 / 64 = 1, at bit 70 % 64 = 6.
        const DWORD group = processors.empty() ? 0 : processors.front() / kGroupSize;
        record.Processor.GroupMask[0].Group = static_cast<WORD>(group);
        for (DWORD processor : processors) {
            // The record has room for one group's mask, so only processors in the group of the
            // core's first processor set a bit.
            if (processor / kGroupSize == group)
                record.Processor.GroupMask[0].Mask |= KAFFINITY{1} << (processor % kGroupSize);
        }
        std::memcpy(out, &record, recordSize);
        out += recordSize;
    }
    *length = needed;
    return TRUE;
}
