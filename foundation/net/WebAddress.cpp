/*
 * Applies three tests in order: no blank or control byte anywhere, a known scheme at the very
 * start, and a character after it that can begin a host.
 */
#include "foundation/net/WebAddress.h"

#include <algorithm>
#include <cctype>

bool IsWebAddress(const std::string& url) {
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; })) {
        return false;
    }
    std::string lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const std::string scheme : {"http://", "https://"}) {
        if (lower.rfind(scheme, 0) == 0) {
            const std::string rest = lower.substr(scheme.size());
            return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
        }
    }
    return false;
}
