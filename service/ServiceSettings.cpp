/*
 * Looks up the build settings afresh on each call and forms endpoint URLs from them. The byte
 * limits fall back to built-in values when their setting is unusable.
 */
#include "service/ServiceSettings.h"

#include "foundation/system/BuildSettings.h"

#include <cstdlib>

namespace {

constexpr const char* kApiPathPrefix = "/kolt/";
// 16 shifted by 20 bits is 16,777,216 bytes.
constexpr std::size_t kServiceAnswerLimitBytes = std::size_t{16} << 20;
constexpr std::size_t kLinkAnswerLimitBytes = std::size_t{256} << 20;

// A positive decimal setting, or the fallback when the setting is not one.
std::size_t ByteCountSetting(const char* name, std::size_t fallback) {
    const std::string text = GetBuildSetting(name);
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    // A rest after the digits, as in "12x", rejects the setting, and so does "0". The minus test
    // is needed because strtoull accepts "-5" and wraps it to a huge number. The empty test must
    // precede front().
    if (text.empty() || *end != '\0' || value == 0 || text.front() == '-') {
        return fallback;
    }
    return static_cast<std::size_t>(value);
}

}  // namespace

std::string ServiceBaseUrl() {
    return GetBuildSetting("ServiceBaseUrl");
}

std::string ServiceUrl(const std::string& path) {
    return ServiceBaseUrl() + kApiPathPrefix + path;
}

std::string EditionIdentifier() {
    return GetBuildSetting("EditionIdentifier");
}

std::string LoginClientCredentials() {
    return GetBuildSetting("LoginClientCredentials");
}

std::string RefreshClientCredentials() {
    return GetBuildSetting("RefreshClientCredentials");
}

std::size_t ServiceAnswerLimitBytes() {
    return ByteCountSetting("ServiceAnswerLimitBytes", kServiceAnswerLimitBytes);
}

std::size_t LinkAnswerLimitBytes() {
    return ByteCountSetting("LinkAnswerLimitBytes", kLinkAnswerLimitBytes);
}
