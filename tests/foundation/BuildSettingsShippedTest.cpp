// The settings table as a build without the test hooks compiles it (this test's own copy of
// foundation/system/BuildSettings.cpp, whatever the suite's build): the environment cannot
// change the cipher keys that a shipped program trusts, while the service's address and the
// other settings still follow it.
#include "foundation/system/BuildSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(BuildSettingsShipped, TheCipherKeysIgnoreTheEnvironment) {
    const std::string userDataKey = GetBuildSetting("UserDataKey");
    const std::string updateKey = GetBuildSetting("UpdateKey");
    ASSERT_EQ(userDataKey.size(), 16u);
    ASSERT_EQ(updateKey.size(), 16u);
    setenv("ARDENIX_USER_DATA_KEY", "another-key-0123", 1);
    setenv("ARDENIX_UPDATE_KEY", "another-key-4567", 1);
    setenv("ARDENIX_SERVICE_BASE_URL", "http://127.0.0.1:9/api", 1);
    EXPECT_EQ(GetBuildSetting("UserDataKey"), userDataKey);
    EXPECT_EQ(GetBuildSetting("UpdateKey"), updateKey);
    EXPECT_EQ(GetBuildSetting("ServiceBaseUrl"), "http://127.0.0.1:9/api");
    EXPECT_FALSE(BuildSettingFromEnvironment("UserDataKey"));
    EXPECT_FALSE(BuildSettingFromEnvironment("UpdateKey"));
    EXPECT_TRUE(BuildSettingFromEnvironment("ServiceBaseUrl"));
    unsetenv("ARDENIX_USER_DATA_KEY");
    unsetenv("ARDENIX_UPDATE_KEY");
    unsetenv("ARDENIX_SERVICE_BASE_URL");
}

}  // namespace
