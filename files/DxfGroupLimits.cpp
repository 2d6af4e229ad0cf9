#include "files/DxfGroupLimits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// dxflib reads lines into a buffer of 1024 bytes and stops making progress on longer ones.
constexpr size_t kMaxLineLength = 1000;
constexpr std::string_view kWhitespace = " \t\r\n";

std::string_view Stripped(std::string_view s) {
    const size_t first = s.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos)
        return {};
    const size_t last = s.find_last_not_of(kWhitespace);
    return s.substr(first, last - first + 1);
}

int CodeOf(std::string_view line) {
    const std::string code(Stripped(line));
    return static_cast<int>(std::strtol(code.c_str(), nullptr, 10));
}

// A count group of an entity and the group whose occurrences it counts (0: none, capped).
struct CountRule {
    std::string_view entity;
    int countCode;
    int valueCode;
};

constexpr CountRule kCountRules[] = {
    {"LWPOLYLINE", 90, 10}, {"LEADER", 76, 10}, {"SPLINE", 72, 40}, {"SPLINE", 73, 10},
    {"SPLINE", 74, 11},     {"HATCH", 91, 0},   {"HATCH", 93, 0},   {"HATCH", 95, 0},
    {"HATCH", 96, 0},       {"HATCH", 97, 0},   {"HATCH", 98, 0},
};

// Group codes of real numbers.
bool IsRealCode(int code) {
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
           (code >= 1010 && code <= 1059);
}

// dxflib reads "nan" and "inf" as 0 and a number too large as the largest double; the
// latter is what the reader refuses, so every value that is not finite is written so.
constexpr const char* kNotFinite = "1e999";

struct PendingCount {
    size_t line;
    int valueCode;
};

}  // namespace

std::string LimitDxfGroupCounts(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (line.size() > kMaxLineLength)
            line = line.substr(0, kMaxLineLength);
        if (!(last && line.empty()))
            lines.emplace_back(line);
        if (last)
            break;
        start = end + 1;
    }
    const size_t pairs = lines.size() / 2;

    std::string entity;
    std::vector<PendingCount> pending;
    std::vector<size_t> occurrences(1000, 0);
    const auto finish = [&]() {
        for (const PendingCount& count : pending) {
            const std::string_view value = Stripped(lines[count.line]);
            const long long stated = std::strtoll(std::string(value).c_str(), nullptr, 10);
            long long wanted = 0;
            if (count.valueCode != 0)
                wanted = static_cast<long long>(occurrences[static_cast<size_t>(count.valueCode)]);
            else
                wanted = std::clamp<long long>(stated, 0, static_cast<long long>(pairs));
            if (wanted != stated || value.empty())
                lines[count.line] = std::to_string(wanted);
        }
        pending.clear();
        std::fill(occurrences.begin(), occurrences.end(), 0);
    };
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        const int code = CodeOf(lines[i]);
        if (code == 0) {
            finish();
            entity = std::string(Stripped(lines[i + 1]));
            continue;
        }
        if (IsRealCode(code)) {
            const std::string value(Stripped(lines[i + 1]));
            if (!value.empty() && !std::isfinite(std::strtod(value.c_str(), nullptr)))
                lines[i + 1] = kNotFinite;
        }
        if (code > 0 && code < static_cast<int>(occurrences.size()))
            ++occurrences[static_cast<size_t>(code)];
        for (const CountRule& rule : kCountRules) {
            if (rule.entity == entity && rule.countCode == code)
                pending.push_back({i + 1, rule.valueCode});
        }
    }
    finish();

    std::string out;
    out.reserve(text.size() + 16);
    for (const std::string& line : lines) {
        out += line;
        out += '\n';
    }
    return out;
}
