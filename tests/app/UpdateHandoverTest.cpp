/*
 * Checks the job handed to the updater: a link and two paths are written as JSON, encrypted to hex
 * text and stored in a registry value of fixed size. The encoding tests decrypt the text again to
 * see the exact JSON. The storing tests write through StoreUpdateHandover and read the raw bytes
 * back, comparing them with a separate EncodeUpdateHandover call, which works only because equal
 * input gives equal text.
 */
#include "app/shared/UpdateHandover.h"

#include "foundation/cipher/CBm53AES.h"
#include "foundation/system/RegistryValues.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(EncodeUpdateHandover, StyledJsonUnderTheUpdateKey) {
    std::string first;
    ASSERT_TRUE(EncodeUpdateHandover("https://files.example/pkg\\V1.1.08.zip", "C:/Programs/Film/ArdenixDudOD.zip",
                                     "C:/Programs/Film/ArdenixDudOD.exe", first));
    // AES works in blocks of 16 bytes and each byte takes two hex digits, so the length is a
    // multiple of 32.
    EXPECT_EQ(first.size() % 32, 0u);
    EXPECT_EQ(first.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // The keys do not match their contents: the zip path goes under ZelVersion and the link under
    // ZelFileName. The backslash in the link is doubled by JSON escaping.
    EXPECT_EQ(AesDecryptUpdateData(first), "{\n"
                                           "   \"ZelFileName\" : \"https://files.example/pkg\\\\V1.1.08.zip\",\n"
                                           "   \"ZelModulePath\" : \"C:/Programs/Film/ArdenixDudOD.exe\",\n"
                                           "   \"ZelVersion\" : \"C:/Programs/Film/ArdenixDudOD.zip\"\n"
                                           "}\n");
    std::string second;
    ASSERT_TRUE(EncodeUpdateHandover("https://files.example/pkg\\V1.1.08.zip", "C:/Programs/Film/ArdenixDudOD.zip",
                                     "C:/Programs/Film/ArdenixDudOD.exe", second));
    EXPECT_EQ(first, second);
}

TEST(EncodeUpdateHandover, TooLongForTheValueIsRefused) {
    // Starts filled so that the last check proves a refusal clears the output. 600 characters need
    // at least 1200 hex digits, more than the 1000 bytes of the value.
    std::string out = "old";
    EXPECT_FALSE(EncodeUpdateHandover(std::string(600, 'a'), "C:/a.zip", "C:/a.exe", out));
    EXPECT_TRUE(out.empty());
}

class StoreUpdateHandoverTest : public ::testing::Test {
protected:
    // Must be set before a test opens a key. The fixture is built anew for each test, so no stored
    // value carries over to the next.
    void SetUp() override { setenv("ARDENIX_REGISTRY_DIR", folder.path().c_str(), 1); }
    void TearDown() override { unsetenv("ARDENIX_REGISTRY_DIR"); }

    std::string StoredBytes() {
        HKEY key = OpenOrCreateRegKey(HKEY_CURRENT_USER, "SOFTWARE\\QuorlaCutData");
        DWORD type = 0;
        DWORD size = 2000;
        // Filled with 0x7f so that zeros found after the text must come from the stored value, not
        // from this buffer.
        std::string data(size, '\x7f');
        const LONG result = RegQueryValueExA(key, kUpdateHandoverValueName, nullptr, &type,
                                             reinterpret_cast<BYTE*>(data.data()), &size);
        CloseRegKey(key);
        // The query sets size to the bytes it read. A failed read comes back as an empty string,
        // which the tests take as no value.
        data.resize(result == ERROR_SUCCESS ? size : 0);
        return data;
    }
    TestFolder folder;
};

TEST_F(StoreUpdateHandoverTest, WindowsFolderGivesForwardSlashesInAZeroFilledValue) {
    HKEY key = OpenOrCreateRegKey(HKEY_CURRENT_USER, "SOFTWARE\\QuorlaCutData");
    ASSERT_TRUE(StoreUpdateHandover(key, "https://files.example/ArdenixDudOD-V1.1.08.zip", "C:\\Programs\\Film"));
    CloseRegKey(key);

    std::string expected;
    ASSERT_TRUE(EncodeUpdateHandover("https://files.example/ArdenixDudOD-V1.1.08.zip",
                                     "C:/Programs/Film/ArdenixDudOD.zip", "C:/Programs/Film/ArdenixDudOD.exe",
                                     expected));
    const std::string stored = StoredBytes();
    ASSERT_EQ(stored.size(), 1000u);
    EXPECT_EQ(stored.substr(0, expected.size()), expected);
    // Everything from the end of the hex text up to byte 1000 has to be zero.
    EXPECT_EQ(stored.find_first_not_of('\0', expected.size()), std::string::npos);
}

TEST_F(StoreUpdateHandoverTest, AJobThatCannotBeStoredLeavesNoValue) {
    HKEY key = OpenOrCreateRegKey(HKEY_CURRENT_USER, "SOFTWARE\\QuorlaCutData");
    // The link alone is 522 characters, so its hex form would pass 1000 digits. The null key on
    // the next line is refused as well.
    EXPECT_FALSE(StoreUpdateHandover(key, "https://files.example/" + std::string(500, 'p'), "C:\\Programs\\Film"));
    EXPECT_FALSE(StoreUpdateHandover(nullptr, "https://files.example/a.zip", "C:\\Programs\\Film"));
    CloseRegKey(key);
    EXPECT_TRUE(StoredBytes().empty());
}

}  // namespace
