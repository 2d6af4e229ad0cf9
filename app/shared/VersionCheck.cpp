/*
 * Orders versions by their dot-separated numbers rather than as text. VersionNumbers parses
 * strictly, CompareVersions passes a refusal on as nullopt, and IsNewerVersion turns that into
 * false, so an unreadable version never counts as newer.
 */
#include "app/shared/VersionCheck.h"

#include <algorithm>

namespace {
constexpr std::size_t kMaxNumberDigits = 9;
constexpr std::size_t kMaxNumbers = 16;
}  // namespace

std::optional<std::vector<unsigned long>> VersionNumbers(std::string_view text) {
    if (!text.empty() && (text.front() == 'V' || text.front() == 'v')) {
        text.remove_prefix(1);
    }
    std::vector<unsigned long> numbers;
    while (true) {
        std::size_t digits = 0;
        unsigned long number = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
            number = number * 10 + static_cast<unsigned long>(text[digits] - '0');
            // Nine digits reach at most 999999999, which fits a 32-bit unsigned long; a tenth is
            // refused, leading zeros included.
            if (++digits > kMaxNumberDigits) {
                return std::nullopt;
            }
        }
        // Having no digits covers empty text, a doubled dot and a trailing one: "1." leaves empty
        // text after its dot and is refused in the next round.
        if (digits == 0 || numbers.size() == kMaxNumbers) {
            return std::nullopt;
        }
        numbers.push_back(number);
        text.remove_prefix(digits);
        if (text.empty()) {
            return numbers;
        }
        if (text.front() != '.') {
            return std::nullopt;
        }
        text.remove_prefix(1);
    }
}

std::optional<int> CompareVersions(std::string_view left, std::string_view right) {
    const auto leftNumbers = VersionNumbers(left);
    const auto rightNumbers = VersionNumbers(right);
    if (!leftNumbers || !rightNumbers) {
        return std::nullopt;
    }
    const std::size_t count = std::max(leftNumbers->size(), rightNumbers->size());
    for (std::size_t k = 0; k < count; ++k) {
        // A missing place counts as 0, so V1.1 equals V1.1.0, while V1.1.10 beats V1.1.9 because
        // 10 > 9.
        const unsigned long a = k < leftNumbers->size() ? (*leftNumbers)[k] : 0;
        const unsigned long b = k < rightNumbers->size() ? (*rightNumbers)[k] : 0;
        if (a != b) {
            return a < b ? -1 : 1;
        }
    }
    return 0;
}

bool IsNewerVersion(const char* builtIn, const std::string& version) {
    const std::optional<int> order = CompareVersions(version, builtIn);
    return order && *order > 0;
}
