#include "platform/win32/Resource.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/LastError.h"

namespace {

std::string ResourceBytes(HRSRC found) {
    HGLOBAL loaded = LoadResource(nullptr, found);
    const auto* data = static_cast<const char*>(LockResource(loaded));
    return std::string(data, SizeofResource(nullptr, found));
}

}  // namespace

// The test program embeds data/sample-text.txt as (TESTTEXT, 201) and data/sample-pack.json as
// (LANGUAGECN, "Pack"); see tests/platform/CMakeLists.txt.
TEST(Resource, EmbeddedFilesAreFoundByNumberOrName) {
    HRSRC text = FindResourceW(nullptr, MAKEINTRESOURCEW(201), L"TESTTEXT");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(ResourceBytes(text), "resource text\n");

    HRSRC pack = FindResourceW(nullptr, L"pack", L"languagecn");  // names ignore ASCII case
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(ResourceBytes(pack), "{\"Language\":\"test\"}");
    EXPECT_NE(FindResourceA(nullptr, "#201", "TESTTEXT"), nullptr);
}

TEST(Resource, MissingTypeOrNameIsReported) {
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(202), L"TESTTEXT"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(201), L"ZIPSKINRES"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
    EXPECT_EQ(LockResource(LoadResource(nullptr, nullptr)), nullptr);
}
