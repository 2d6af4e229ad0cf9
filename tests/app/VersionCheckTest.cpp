#include "app/VersionCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(IsNewerVersion, ComparesAsPlainText) {
    struct Case {
        const char* version;
        bool newer;
    };
    const Case cases[] = {
        {"V1.1.08", true},  {"V1.1.070", true}, {"V1.2", true},    {"v1.1.07", true},  // 'v' sorts after 'V'
        {"V1.1.07", false}, {"V1.1.06", false}, {"V1.1.0", false}, {"", false},
        {"V1.1.1", true},    // text order, not numbers
        {"\xC3\x89", true},  // bytes compare unsigned
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNewerVersion("V1.1.07", c.version), c.newer) << c.version;
    }
}

}  // namespace
