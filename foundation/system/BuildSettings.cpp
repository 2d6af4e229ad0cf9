#include "foundation/system/BuildSettings.h"

#include <cstdlib>

namespace {

#ifdef ARDENIX_TEST_HOOKS
constexpr bool kTestHooks = true;
#else
constexpr bool kTestHooks = false;
#endif

struct BuildSettingRow {
    const char* name;
    const char* environmentVariable;
    const char* defaultValue;
    bool testHooksOnly = false;  // the variable is read only in a build with the test hooks
};

// One row per setting. Cipher keys are 16 ASCII characters; the main program and the updater
// must agree on the update key. They decide which hand-overs and remembered logins a program
// trusts, so what ships takes them from no environment.
constexpr BuildSettingRow kBuildSettings[] = {
    {"UserDataKey", "ARDENIX_USER_DATA_KEY", "Qc7dN2xLp9RtV4mB", true},
    {"UpdateKey", "ARDENIX_UPDATE_KEY", "Uh3sK8wZq1YfE6jT", true},
    // The web service: its base URL (the path ends in "/api"), this edition's six-digit
    // identifier, and the client credentials (Base64 "client:secret") of sign-in and refresh.
    {"ServiceBaseUrl", "ARDENIX_SERVICE_BASE_URL", "https://service.ardenix.example/api"},
    {"EditionIdentifier", "ARDENIX_EDITION_IDENTIFIER", "318606"},
    {"LoginClientCredentials", "ARDENIX_LOGIN_CLIENT_CREDENTIALS",
     "YXJkZW5peGR1ZG9kLWRlc2t0b3A6WGs0cVA5c0x3MlJ0N3ZOYjNtSmM4"},
    {"RefreshClientCredentials", "ARDENIX_REFRESH_CLIENT_CREDENTIALS", "YXJkZW5peDpXcTdMbTJacDlUeDRL"},
    // Most answer bytes taken from the service (16 MiB) and from a link (256 MiB).
    {"ServiceAnswerLimitBytes", "ARDENIX_SERVICE_ANSWER_LIMIT_BYTES", "16777216"},
    {"LinkAnswerLimitBytes", "ARDENIX_LINK_ANSWER_LIMIT_BYTES", "268435456"},
    // The maker's web site that the main window's mail button opens; empty: the button does nothing.
    {"MakerWebSiteUrl", "ARDENIX_MAKER_WEB_SITE_URL", ""},
};

}  // namespace

std::string GetBuildSetting(const std::string& name) {
    for (const BuildSettingRow& row : kBuildSettings) {
        if (name == row.name) {
            const char* value = BuildSettingFromEnvironment(name) ? std::getenv(row.environmentVariable) : nullptr;
            return value != nullptr ? value : row.defaultValue;
        }
    }
    return {};
}

bool BuildSettingFromEnvironment(const std::string& name) {
    for (const BuildSettingRow& row : kBuildSettings) {
        if (name == row.name) {
            return kTestHooks || !row.testHooksOnly;
        }
    }
    return false;
}
