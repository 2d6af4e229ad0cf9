#include "platform/win32/Registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TestFolder.h"

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("ARDENIX_REGISTRY_DIR", folder_.path().c_str(), 1); }
    void TearDown() override { unsetenv("ARDENIX_REGISTRY_DIR"); }

    HKEY Create(const char* path) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }

    static LONG SetText(HKEY key, const char* name, const std::string& text) {
        return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>(text.size() + 1));
    }

    static std::string GetText(HKEY key, const char* name) {
        char buffer[256] = {};
        DWORD size = sizeof buffer;
        if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer), &size) != ERROR_SUCCESS) {
            return "<missing>";
        }
        return std::string(buffer, strnlen(buffer, size));
    }

    TestFolder folder_;
};

// Runs body in a child process and returns its exit code.
template <typename Body> int InChildProcess(Body body) {
    const pid_t child = fork();
    if (child == 0) {
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST_F(RegistryTest, KeysOpenOnlyOnceCreatedAndParentsComeWithThem) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\QuorlaCutData", 0, KEY_ALL_ACCESS, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\QuorlaCutData", 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "software\\quorlacutdata", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(key);
    HKEY parent = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &parent), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "SOFTWARE"), ERROR_ACCESS_DENIED);  // has a sub-key
    EXPECT_EQ(RegDeleteKeyA(parent, "QuorlaCutData"), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExA(parent, "QuorlaCutData", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    RegCloseKey(parent);
}

TEST_F(RegistryTest, ValuesRoundTripWithSizesAndCaseInsensitiveNames) {
    HKEY key = Create("SOFTWARE\\QuorlaCutData");
    ASSERT_EQ(SetText(key, "QuorlaCutDataVersion", "job"), ERROR_SUCCESS);
    EXPECT_EQ(GetText(key, "quorlacutdataversion"), "job");

    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueExA(key, "QuorlaCutDataVersion", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, 4u);
    char small[2];
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExA(key, "QuorlaCutDataVersion", nullptr, nullptr, reinterpret_cast<LPBYTE>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);

    const BYTE binary[] = {0, 1, 2, 0, 255};
    ASSERT_EQ(RegSetValueExA(key, "Blob", 0, REG_BINARY, binary, sizeof binary), ERROR_SUCCESS);
    BYTE back[8] = {};
    size = sizeof back;
    ASSERT_EQ(RegQueryValueExA(key, "Blob", nullptr, &type, back, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    ASSERT_EQ(size, sizeof binary);
    EXPECT_EQ(std::memcmp(back, binary, sizeof binary), 0);

    EXPECT_EQ(RegDeleteValueA(key, "QUORLACUTDATAVERSION"), ERROR_SUCCESS);
    EXPECT_EQ(GetText(key, "QuorlaCutDataVersion"), "<missing>");
    EXPECT_EQ(RegDeleteValueA(key, "QuorlaCutDataVersion"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryTest, ClosedAndUnknownKeysAreRefused) {
    HKEY key = Create("A");
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetText(key, "x", "1"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetText(nullptr, "x", "1"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetText(reinterpret_cast<HKEY>(0x80000002u), "x"), "<missing>");
}

TEST_F(RegistryTest, StoreIsPrivateAndABrokenStoreIsNeverOverwritten) {
    HKEY key = Create("A");
    ASSERT_EQ(SetText(key, "x", "1"), ERROR_SUCCESS);
    const auto store = folder_.path() / "HKEY_CURRENT_USER.registry";
    struct stat status {};
    ASSERT_EQ(stat(store.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    std::ofstream(store, std::ios::trunc) << "not a registry\n";
    EXPECT_EQ(SetText(key, "y", "2"), ERROR_INVALID_DATA);
    EXPECT_EQ(GetText(key, "x"), "<missing>");
    std::ifstream in(store);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "not a registry");
    RegCloseKey(key);
}

TEST_F(RegistryTest, ASecondProcessReadsWhatTheFirstWrote) {
    HKEY key = Create("SOFTWARE\\QuorlaCutData");
    ASSERT_EQ(SetText(key, "QuorlaCutDataVersion", "written by the parent"), ERROR_SUCCESS);
    RegCloseKey(key);
    const int childResult = InChildProcess([] {
        HKEY childKey = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\QuorlaCutData", 0, KEY_ALL_ACCESS, &childKey) !=
            ERROR_SUCCESS) {
            return 2;
        }
        if (GetText(childKey, "QuorlaCutDataVersion") != "written by the parent")
            return 3;
        return SetText(childKey, "Answer", "written by the child") == ERROR_SUCCESS ? 0 : 4;
    });
    ASSERT_EQ(childResult, 0);
    key = Create("SOFTWARE\\QuorlaCutData");
    EXPECT_EQ(GetText(key, "Answer"), "written by the child");
    RegCloseKey(key);
}

TEST_F(RegistryTest, ConcurrentWritersLoseNoValue) {
    constexpr int kWriters = 4;
    constexpr int kValuesEach = 25;
    HKEY key = Create("Shared");
    RegCloseKey(key);
    pid_t children[kWriters];
    for (int w = 0; w < kWriters; ++w) {
        children[w] = fork();
        if (children[w] == 0) {
            HKEY childKey = nullptr;
            if (RegOpenKeyExA(HKEY_CURRENT_USER, "Shared", 0, KEY_ALL_ACCESS, &childKey) != ERROR_SUCCESS)
                _exit(2);
            for (int v = 0; v < kValuesEach; ++v) {
                const std::string name = "w" + std::to_string(w) + "v" + std::to_string(v);
                if (SetText(childKey, name.c_str(), name) != ERROR_SUCCESS)
                    _exit(3);
            }
            _exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    key = Create("Shared");
    for (int w = 0; w < kWriters; ++w) {
        for (int v = 0; v < kValuesEach; ++v) {
            const std::string name = "w" + std::to_string(w) + "v" + std::to_string(v);
            EXPECT_EQ(GetText(key, name.c_str()), name);
        }
    }
    RegCloseKey(key);
}

TEST_F(RegistryTest, SubKeysAreListedByIndexInNameOrder) {
    RegCloseKey(Create("Enum\\USBPORTS\\VID_0403"));
    RegCloseKey(Create("Enum\\ACPI\\*PNP0501\\0"));
    RegCloseKey(Create("Enum\\LongerName"));
    HKEY enumKey = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Enum", 0, KEY_READ, &enumKey), ERROR_SUCCESS);
    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
        char name[64];
        DWORD size = sizeof name;
        const LONG status = RegEnumKeyExA(enumKey, index, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(status, ERROR_SUCCESS);
        names.emplace_back(name, size);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ACPI", "LongerName", "USBPORTS"}));  // direct children only
    char tiny[4];
    DWORD size = sizeof tiny;
    EXPECT_EQ(RegEnumKeyExA(enumKey, 1, tiny, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    EXPECT_EQ(size, 11u);
    RegCloseKey(enumKey);
}
