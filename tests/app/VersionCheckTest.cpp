/*
 * Checks that versions are compared number by number rather than as text, and that text which is
 * no version is never newer and has no order.
 */
#include "app/shared/VersionCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(IsNewerVersion, ComparesTheNumbers) {
    struct Case {
        const char* version;
        bool newer;
    };
    const Case cases[] = {
        {"V1.1.08", true},
        {"V1.1.070", true},
        {"V1.2", true},
        {"v1.1.8", true},
        {"V1.10.0", true},
        {"V2", true},
        {"V1.1.07.1", true},
        {"V1.1.07", false},
        {"V1.1.7", false},
        {"V1.1.7.0", false},
        {"V1.1.06", false},
        {"V1.1.0", false},
        {"V1.1", false},
        {"V1.0.99", false},
        // No version: never newer.
        {"", false},
        {"V", false},
        {"V1..2", false},
        {"V1.2.", false},
        {"V1.2a", false},
        {"\xC3\x89", false},
        {"V1.1234567890", false},
        {" V1.2", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNewerVersion("V1.1.07", c.version), c.newer) << c.version;
    }
    // As text "V1.10.0" would sort before "V1.9.0".
    EXPECT_TRUE(IsNewerVersion("V1.9.0", "V1.10.0"));
    EXPECT_FALSE(IsNewerVersion("V1.10.0", "V1.9.0"));
}

TEST(CompareVersions, OrdersNumberByNumber) {
    EXPECT_EQ(CompareVersions("V1.1", "V1.1.0"), 0);
    EXPECT_EQ(CompareVersions("V1.2", "V1.10"), -1);
    EXPECT_EQ(CompareVersions("V3", "V2.99.99"), 1);
    EXPECT_EQ(CompareVersions("V1.x", "V1.0"), std::nullopt);
}

}  // namespace
