#include "foundation/system/RegistryValues.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/TestFolder.h"

namespace {

class RegistryValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ARDENIX_REGISTRY_DIR", folder_.path().c_str(), 1);
        key_ = OpenOrCreateRegKey(HKEY_CURRENT_USER, "SOFTWARE\\QuorlaCutData");
        ASSERT_NE(key_, nullptr);
    }
    void TearDown() override {
        CloseRegKey(key_);
        unsetenv("ARDENIX_REGISTRY_DIR");
    }
    DWORD StoredSize(const char* name) {
        DWORD size = 0;
        RegQueryValueExA(key_, name, nullptr, nullptr, nullptr, &size);
        return size;
    }

    TestFolder folder_;
    HKEY key_ = nullptr;
};

}  // namespace

TEST_F(RegistryValuesTest, TextRoundTripsInAThousandByteValue) {
    ASSERT_TRUE(RegWriteString(key_, "ArdenixDudODDataValue", "abc"));
    std::string back = "old";
    RegReadString(key_, "ArdenixDudODDataValue", back);
    EXPECT_EQ(back, "abc");
    EXPECT_EQ(StoredSize("ArdenixDudODDataValue"), 1000u);

    const std::string longest(999, 'h');
    ASSERT_TRUE(RegWriteString(key_, "QuorlaCutDataVersion", longest));
    RegReadString(key_, "QuorlaCutDataVersion", back);
    EXPECT_EQ(back, longest);
}

TEST_F(RegistryValuesTest, MissingValuesAndBadKeysGiveTheEmptyText) {
    std::string back = "old";
    RegReadString(key_, "Nothing", back);
    EXPECT_EQ(back, "");
    back = "old";
    RegReadString(nullptr, "Nothing", back);
    EXPECT_EQ(back, "");
    EXPECT_FALSE(RegWriteString(nullptr, "x", "abc"));
}

TEST_F(RegistryValuesTest, TextsOfAThousandBytesOrMoreAreRefusedNotCut) {
    ASSERT_TRUE(RegWriteString(key_, "QuorlaCutDataVersion", "kept"));
    EXPECT_FALSE(RegWriteString(key_, "QuorlaCutDataVersion", std::string(1000, 'c')));
    std::string back;
    RegReadString(key_, "QuorlaCutDataVersion", back);
    EXPECT_EQ(back, "kept");
}

TEST_F(RegistryValuesTest, ReadStaysWithinTheStoredBytes) {
    // A value written by someone else: exactly 1000 bytes without a terminator, and a longer one.
    const std::string full(1000, 'f');
    ASSERT_EQ(RegSetValueExA(key_, "Full", 0, REG_BINARY, reinterpret_cast<const BYTE*>(full.data()), 1000),
              ERROR_SUCCESS);
    const std::string large(1001, 'g');
    ASSERT_EQ(RegSetValueExA(key_, "Large", 0, REG_SZ, reinterpret_cast<const BYTE*>(large.data()), 1001),
              ERROR_SUCCESS);
    const std::string shortText = "xy";
    ASSERT_EQ(RegSetValueExA(key_, "Short", 0, REG_SZ, reinterpret_cast<const BYTE*>(shortText.data()), 2),
              ERROR_SUCCESS);
    std::string back;
    RegReadString(key_, "Full", back);
    EXPECT_EQ(back, full);
    RegReadString(key_, "Large", back);
    EXPECT_EQ(back, "");
    RegReadString(key_, "Short", back);
    EXPECT_EQ(back, "xy");
}

TEST_F(RegistryValuesTest, OpenOrCreateCreatesOnceThenOpens) {
    HKEY probe = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\New\\Deep", 0, KEY_READ, &probe), ERROR_FILE_NOT_FOUND);
    HKEY created = OpenOrCreateRegKey(HKEY_CURRENT_USER, "SOFTWARE\\New\\Deep");
    ASSERT_NE(created, nullptr);
    ASSERT_TRUE(RegWriteString(created, "v", "1"));
    CloseRegKey(created);
    HKEY opened = OpenOrCreateRegKey(HKEY_CURRENT_USER, "SOFTWARE\\New\\Deep");
    std::string back;
    RegReadString(opened, "v", back);
    EXPECT_EQ(back, "1");
    CloseRegKey(opened);
    EXPECT_EQ(OpenOrCreateRegKey(nullptr, "x"), nullptr);
}
