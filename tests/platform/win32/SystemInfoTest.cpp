#include "platform/win32/SystemInfo.h"

#include "platform/win32/LastError.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class SystemInfoTest : public ::testing::Test {
protected:
    void TearDown() override { ardenix::SetProcessorTopology(std::nullopt); }

    // The core records by the two-call protocol: the length first, then the records.
    static std::vector<SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX> CoreRecords() {
        DWORD length = 0;
        EXPECT_FALSE(GetLogicalProcessorInformationEx(RelationProcessorCore, nullptr, &length));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        std::vector<BYTE> buffer(length);
        EXPECT_TRUE(GetLogicalProcessorInformationEx(
            RelationProcessorCore, reinterpret_cast<PSYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX>(buffer.data()), &length));
        EXPECT_EQ(length, buffer.size());
        std::vector<SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX> records;
        for (DWORD offset = 0; offset < length;) {
            SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX record;
            std::memcpy(&record, buffer.data() + offset, sizeof(record));
            EXPECT_GE(record.Size, sizeof(record));
            records.push_back(record);
            offset += record.Size;
        }
        return records;
    }
};

TEST_F(SystemInfoTest, SixteenProcessorsOnEightCores) {
    ardenix::ProcessorTopology topology;
    topology.logicalProcessors = 16;
    for (DWORD core = 0; core < 8; ++core)
        topology.cores.push_back({core, core + 8});
    ardenix::SetProcessorTopology(topology);

    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_EQ(info.dwNumberOfProcessors, 16u);
    EXPECT_EQ(info.dwActiveProcessorMask, 0xffffu);
    EXPECT_GT(info.dwPageSize, 0u);

    const auto records = CoreRecords();
    ASSERT_EQ(records.size(), 8u);
    for (DWORD core = 0; core < 8; ++core) {
        EXPECT_EQ(records[core].Relationship, RelationProcessorCore);
        EXPECT_EQ(records[core].Processor.Flags, LTP_PC_SMT);
        EXPECT_EQ(records[core].Processor.GroupCount, 1);
        EXPECT_EQ(records[core].Processor.GroupMask[0].Group, 0);
        EXPECT_EQ(records[core].Processor.GroupMask[0].Mask, (KAFFINITY{1} << core) | (KAFFINITY{1} << (core + 8)));
    }

    // A buffer one record short is refused with the length it needs.
    std::vector<BYTE> small(7 * sizeof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX));
    DWORD length = static_cast<DWORD>(small.size());
    EXPECT_FALSE(GetLogicalProcessorInformationEx(
        RelationProcessorCore, reinterpret_cast<PSYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX>(small.data()), &length));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(length, 8 * sizeof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX));
}

TEST_F(SystemInfoTest, CoreQueryFailsWithoutCoresAndForOtherRelations) {
    ardenix::SetProcessorTopology(ardenix::ProcessorTopology{1, {}});
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_EQ(info.dwNumberOfProcessors, 1u);
    std::vector<BYTE> buffer(4096);
    DWORD length = static_cast<DWORD>(buffer.size());
    auto* records = reinterpret_cast<PSYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX>(buffer.data());
    EXPECT_FALSE(GetLogicalProcessorInformationEx(RelationProcessorCore, records, &length));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));

    ardenix::SetProcessorTopology(ardenix::ProcessorTopology{2, {{0, 1}}});
    EXPECT_FALSE(GetLogicalProcessorInformationEx(RelationCache, records, &length));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_FALSE(GetLogicalProcessorInformationEx(RelationProcessorCore, records, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// The machine's own topology against lscpu's reading of it.
TEST_F(SystemInfoTest, MachineCoresAsLscpuCountsThem) {
    FILE* pipe = popen("lscpu -p=CPU,CORE,SOCKET 2>/dev/null", "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::pair<int, int>> lscpuCores;
    int lscpuProcessors = 0;
    char line[256];
    while (fgets(line, sizeof line, pipe)) {
        int cpu = 0, core = 0, socket = 0;
        if (line[0] != '#' && sscanf(line, "%d,%d,%d", &cpu, &core, &socket) == 3) {
            lscpuCores.insert({socket, core});
            ++lscpuProcessors;
        }
    }
    const int status = pclose(pipe);
    if (status != 0 || lscpuProcessors == 0)
        GTEST_SKIP() << "lscpu is not available";

    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_EQ(info.dwNumberOfProcessors, static_cast<DWORD>(std::min<long>(sysconf(_SC_NPROCESSORS_ONLN), 64)));
    const auto records = CoreRecords();
    EXPECT_EQ(records.size(), lscpuCores.size());
    int processors = 0;
    for (const auto& record : records)
        processors += __builtin_popcountll(record.Processor.GroupMask[0].Mask);
    EXPECT_EQ(processors, lscpuProcessors);
}

}  // namespace
