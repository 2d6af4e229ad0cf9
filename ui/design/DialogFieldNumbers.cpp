/*
 * Turns typed field text into numbers, with an empty optional or the caller's fallback for
 * unusable text. The float readers convert to UTF-8 and parse in a shared C numeric locale, so the
 * decimal sign is a dot whatever the system language; the integer reader walks the wide text
 * itself.
 */
#include "ui/design/DialogFieldNumbers.h"

#include "foundation/text/NumberChecks.h"
#include "foundation/text/TextConvert.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <locale.h>

namespace {

locale_t CLocale() {
    static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

}  // namespace

std::optional<float> ReadWholeFloat(const std::wstring& text) {
    const std::string utf8 = UnicodeToUtf8(text);
    if (utf8.empty() || !IsNumber(utf8))
        return std::nullopt;
    const float value = strtof_l(utf8.c_str(), nullptr, CLocale());
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// The sign is skipped, not applied: "  -12.7" gives 12. A sign without a digit behind it gives the
// fallback.
int ReadLeadingIntMagnitude(const std::wstring& text, int fallback) {
    std::size_t at = 0;
    while (at < text.size() && std::iswspace(static_cast<wint_t>(text[at])))
        ++at;
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+'))
        ++at;
    if (at == text.size() || text[at] < L'0' || text[at] > L'9')
        return fallback;
    long long magnitude = 0;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
        magnitude = magnitude * 10 + (text[at] - L'0');
        // Checked after each digit, so the sum stops growing long before a long long could
        // overflow.
        if (magnitude > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(magnitude);
}

double ReadLeadingFloat(const std::wstring& text, double fallback) {
    const std::string utf8 = UnicodeToUtf8(text);
    char* end = nullptr;
    const float value = strtof_l(utf8.c_str(), &end, CLocale());
    // An unmoved end means no number was found. "12mm" gives 12, while "1e50" overflows to
    // infinity and gives the fallback.
    if (end == utf8.c_str() || !std::isfinite(value))
        return fallback;
    return static_cast<double>(value);
}
