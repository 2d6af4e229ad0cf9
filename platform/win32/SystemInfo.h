// The processors of the machine: their number (GetSystemInfo) and their cores
// (GetLogicalProcessorInformationEx, the core relation only), read from /sys. Tests put a
// topology of their own in place of the machine's.
#pragma once

#include <optional>
#include <vector>

#include "platform/win32/WinDef.h"

#define PROCESSOR_ARCHITECTURE_AMD64 9
#define PROCESSOR_ARCHITECTURE_ARM64 12
#define PROCESSOR_ARCHITECTURE_UNKNOWN 0xffff
#define PROCESSOR_AMD_X8664 8664

using PDWORD = DWORD*;

#define ANYSIZE_ARRAY 1
#define LTP_PC_SMT 0x1

struct SYSTEM_INFO {
    WORD wProcessorArchitecture = 0;
    WORD wReserved = 0;
    DWORD dwPageSize = 0;
    LPVOID lpMinimumApplicationAddress = nullptr;
    LPVOID lpMaximumApplicationAddress = nullptr;
    DWORD_PTR dwActiveProcessorMask = 0;
    DWORD dwNumberOfProcessors = 0;  // of the process's processor group: at most 64
    DWORD dwProcessorType = 0;
    DWORD dwAllocationGranularity = 0;
    WORD wProcessorLevel = 0;
    WORD wProcessorRevision = 0;
};
using LPSYSTEM_INFO = SYSTEM_INFO*;

void GetSystemInfo(LPSYSTEM_INFO info);

enum LOGICAL_PROCESSOR_RELATIONSHIP : int {
    RelationProcessorCore = 0,
    RelationNumaNode = 1,
    RelationCache = 2,
    RelationProcessorPackage = 3,
    RelationGroup = 4,
    RelationAll = 0xffff,
};

using KAFFINITY = ULONG_PTR;

struct GROUP_AFFINITY {
    KAFFINITY Mask;  // the core's logical processors within the group, bit n for processor n
    WORD Group;
    WORD Reserved[3];
};

struct PROCESSOR_RELATIONSHIP {
    BYTE Flags;  // LTP_PC_SMT when the core runs more than one logical processor
    BYTE EfficiencyClass;
    BYTE Reserved[20];
    WORD GroupCount;
    GROUP_AFFINITY GroupMask[ANYSIZE_ARRAY];
};

// A variable-size record: the next one starts Size bytes after this one.
struct SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX {
    LOGICAL_PROCESSOR_RELATIONSHIP Relationship;
    DWORD Size;
    PROCESSOR_RELATIONSHIP Processor;
};
using PSYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX = SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX*;

// One RelationProcessorCore record per core. With a buffer too small (or none) it answers
// FALSE with ERROR_INSUFFICIENT_BUFFER and the length needed in *length; with room, TRUE and
// the length written. Other relations answer FALSE with ERROR_NOT_SUPPORTED, and so does a
// machine whose cores cannot be read.
BOOL GetLogicalProcessorInformationEx(LOGICAL_PROCESSOR_RELATIONSHIP relationship,
                                      PSYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX buffer, PDWORD length);

namespace ardenix {

struct ProcessorTopology {
    DWORD logicalProcessors = 1;
    // The logical processor numbers of each core. Without cores the core query fails.
    std::vector<std::vector<DWORD>> cores;
};

// The machine's: the online processors, and one core per distinct (package, die, core id) of
// /sys/devices/system/cpu/cpu*/topology.
ProcessorTopology ReadProcessorTopology();

// Puts topology in place of the machine's (nullopt restores the machine's). Guarded by a mutex.
void SetProcessorTopology(std::optional<ProcessorTopology> topology);

}  // namespace ardenix
