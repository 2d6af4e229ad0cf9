#include "platform/win32/SystemVersionQuery.h"

#include <gtest/gtest.h>

#include "platform/win32/LastError.h"
#include "platform/win32/Module.h"

namespace {

using VersionFunction = NTSTATUS (*)(PRTL_OSVERSIONINFOW);

VersionFunction FindVersionQuery() {
    HMODULE system = GetModuleHandleW(L"ntdll.dll");
    return system == nullptr ? nullptr : reinterpret_cast<VersionFunction>(GetProcAddress(system, "RtlGetVersion"));
}

class SystemVersionQueryTest : public testing::Test {
protected:
    void TearDown() override { ardenix::ResetSystemVersion(); }
};

}  // namespace

TEST_F(SystemVersionQueryTest, TheSystemLibraryAnswersAsWindows10UntilTestsSetAVersion) {
    ASSERT_NE(GetModuleHandleA("NTDLL.DLL"), nullptr);
    VersionFunction query = FindVersionQuery();
    ASSERT_NE(query, nullptr);
    RTL_OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    ASSERT_EQ(query(&info), STATUS_SUCCESS);
    EXPECT_EQ(info.dwMajorVersion, 10u);
    EXPECT_EQ(info.dwMinorVersion, 0u);
    EXPECT_EQ(info.dwPlatformId, 2u);

    ardenix::SetSystemVersion(6, 1, 7601);
    ASSERT_EQ(query(&info), STATUS_SUCCESS);
    EXPECT_EQ(info.dwMajorVersion, 6u);
    EXPECT_EQ(info.dwMinorVersion, 1u);
    EXPECT_EQ(info.dwBuildNumber, 7601u);

    info.dwOSVersionInfoSize = 12;  // a record of another size is refused, left as it was
    EXPECT_EQ(query(&info), STATUS_INVALID_PARAMETER);
    EXPECT_EQ(query(nullptr), STATUS_INVALID_PARAMETER);
}

TEST_F(SystemVersionQueryTest, AFailingOrMissingQueryIsReportedAsWindowsWould) {
    ardenix::SetSystemVersion(6, 1, 7601, ardenix::VersionQuery::Fails);
    RTL_OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    ASSERT_NE(FindVersionQuery(), nullptr);
    EXPECT_EQ(FindVersionQuery()(&info), STATUS_UNSUCCESSFUL);
    EXPECT_EQ(info.dwMajorVersion, 0u);

    ardenix::SetSystemVersion(6, 1, 7601, ardenix::VersionQuery::Missing);
    EXPECT_EQ(FindVersionQuery(), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // The module is no file: it has no path and is never freed.
    wchar_t path[64] = {};
    EXPECT_EQ(GetModuleFileNameW(GetModuleHandleW(L"ntdll.dll"), path, 64), 0u);
    EXPECT_FALSE(FreeLibrary(GetModuleHandleW(L"ntdll.dll")));
}
