#include "files/DxfGroupLimits.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// dxflib reads lines into a buffer of 1024 bytes and stops making progress on longer ones.
constexpr size_t kMaxLineLength = 1000;

bool IsWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Stripped(std::string_view s) {
    size_t first = 0;
    size_t last = s.size();
    while (first < last && IsWhitespace(s[first]))
        ++first;
    while (last > first && IsWhitespace(s[last - 1]))
        --last;
    return s.substr(first, last - first);
}

// The group code as strtol reads it: a sign, digits, and 0 without digits.
int CodeOf(std::string_view line) {
    std::string_view code = Stripped(line);
    if (!code.empty() && code.front() == '+')
        code.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), value);
    if (error == std::errc::result_out_of_range)
        return -1;
    if (error != std::errc() || value > INT_MAX || value < INT_MIN)
        return error != std::errc() ? 0 : -1;
    return static_cast<int>(value);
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

// True for a decimal number that cannot overflow a double (few digits, a small exponent),
// so that most values need no strtod; false means "ask strtod".
bool PlainlyFinite(std::string_view value) {
    size_t digits = 0;
    size_t i = 0;
    if (i < value.size() && (value[i] == '-' || value[i] == '+'))
        ++i;
    for (; i < value.size() && (std::isdigit(static_cast<unsigned char>(value[i])) || value[i] == '.'); ++i)
        ++digits;
    if (digits == 0 || digits > 200)
        return false;
    if (i == value.size())
        return true;
    if (value[i] != 'e' && value[i] != 'E')
        return false;
    ++i;
    if (i < value.size() && (value[i] == '-' || value[i] == '+'))
        ++i;
    const size_t exponentStart = i;
    for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i) {
    }
    return i == value.size() && i > exponentStart && i - exponentStart <= 2;
}

struct PendingCount {
    size_t line;
    int valueCode;
};

}  // namespace

namespace {

// Walks the text pair by pair, one entity at a time, and finds the lines to rewrite.
// With an output it writes the rewritten text; without one it only tells whether
// anything would change.
class GroupLimiter {
public:
    GroupLimiter(std::string_view fileText, std::string* output) : text(fileText), out(output) {
        if (out)
            out->reserve(text.size() + 16);
    }

    bool Run() {
        size_t start = 0;
        // The last line of the file without its line feed still counts.
        if (!text.empty() && text.back() != '\n')
            changed = true;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                end = text.size();
            std::string_view line = text.substr(start, end - start);
            if (line.size() > kMaxLineLength) {
                line = line.substr(0, kMaxLineLength);
                changed = true;
            }
            Line(line);
            start = end + 1;
        }
        if (lines.size() % 2 == 1) {
            // A code without its value ends the file.
            Flush(lines.size() - 1);
            Write(lines.back());
            lines.clear();
        } else {
            Flush(lines.size());
        }
        return changed;
    }

private:
    void Line(std::string_view line) {
        lines.push_back(line);
        if (lines.size() % 2 == 1)
            return;
        const size_t i = lines.size() - 2;
        const int code = CodeOf(lines[i]);
        if (code == 0) {
            // A new entity: everything before it is settled.
            Flush(i);
            lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(i));
            entity = Stripped(lines[1]);
            entityCounted = std::any_of(std::begin(kCountRules), std::end(kCountRules),
                                        [&](const CountRule& rule) { return rule.entity == entity; });
            return;
        }
        if (IsRealCode(code)) {
            const std::string_view value = Stripped(lines[i + 1]);
            if (!value.empty() && !PlainlyFinite(value) && !std::isfinite(std::strtod(Terminated(value), nullptr)))
                Replace(i + 1, kNotFinite);
        }
        if (code > 0 && code < static_cast<int>(occurrences.size())) {
            if (occurrences[static_cast<size_t>(code)]++ == 0)
                counted.push_back(code);
        }
        if (!entityCounted)
            return;
        for (const CountRule& rule : kCountRules) {
            if (rule.entity == entity && rule.countCode == code)
                pending.push_back({i + 1, rule.valueCode});
        }
    }

    // Settles the counts of the entity and writes its first count lines.
    void Flush(size_t count) {
        for (const PendingCount& p : pending) {
            const std::string_view value = Stripped(lines[p.line]);
            const long long stated = std::strtoll(Terminated(value), nullptr, 10);
            long long wanted = 0;
            if (p.valueCode != 0)
                wanted = static_cast<long long>(occurrences[static_cast<size_t>(p.valueCode)]);
            else
                wanted = std::clamp<long long>(stated, 0, static_cast<long long>(Pairs()));
            if (wanted != stated || value.empty())
                Replace(p.line, std::to_string(wanted));
        }
        pending.clear();
        for (int code : counted)
            occurrences[static_cast<size_t>(code)] = 0;
        counted.clear();
        if (out) {
            std::sort(replaced.begin(), replaced.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            auto next = replaced.begin();
            for (size_t i = 0; i < count; ++i) {
                if (next != replaced.end() && next->first == i) {
                    Write(next->second);
                    while (next != replaced.end() && next->first == i)
                        ++next;
                } else {
                    Write(lines[i]);
                }
            }
        }
        replaced.clear();
    }

    // The group pairs of the whole text, counted when first asked for.
    size_t Pairs() {
        if (!pairs) {
            size_t count = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
            if (!text.empty() && text.back() != '\n')
                ++count;
            pairs = count / 2;
        }
        return *pairs;
    }

    void Replace(size_t line, std::string value) {
        changed = true;
        if (out)
            replaced.emplace_back(line, std::move(value));
    }

    void Write(std::string_view line) {
        if (!out)
            return;
        *out += line;
        *out += '\n';
    }

    const char* Terminated(std::string_view value) {
        value.copy(number, value.size());
        number[value.size()] = '\0';
        return number;
    }

    std::string_view text;
    std::string* out;
    std::optional<size_t> pairs;
    bool changed = false;
    std::vector<std::string_view> lines;  // of the current entity, from its code 0
    std::vector<std::pair<size_t, std::string>> replaced;
    std::string_view entity;
    bool entityCounted = false;  // whether a count rule names the entity
    std::vector<PendingCount> pending;
    std::vector<size_t> occurrences = std::vector<size_t>(1000, 0);
    std::vector<int> counted;  // codes with occurrences in the current entity
    char number[kMaxLineLength + 1];
};

}  // namespace

std::string LimitDxfGroupCounts(std::string_view text) {
    std::string out;
    GroupLimiter(text, &out).Run();
    return out;
}

bool DxfGroupCountsNeedLimits(std::string_view text) {
    return GroupLimiter(text, nullptr).Run();
}
