/*
 * Turns the text of layout attributes into booleans, colours, numbers, rectangles, sizes and
 * name/value pairs. Bad input raises no error: null gives false, zeros or an empty string, and a
 * list is read only as far as it keeps its form. Decimal numbers pass through one clamping reader,
 * which ParseRect and ParseSize reach through ParseInts. ImageFileName finds its entry through
 * ForEachAttribute.
 */
#include "platform/ui/UIDefine.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace UIAttr {

bool ParseBool(LPCTSTR value) {
    return value != nullptr && std::wcscmp(value, L"true") == 0;
}

DWORD ParseColor(LPCTSTR value) {
    if (value == nullptr)
        return 0;
    while (*value == L' ')
        ++value;
    if (*value == L'#')
        ++value;
    else if (value[0] == L'0' && (value[1] == L'x' || value[1] == L'X'))
        value += 2;
    size_t digits = 0;
    while (std::iswxdigit(static_cast<wint_t>(value[digits])))
        ++digits;
    DWORD color = static_cast<DWORD>(std::wcstoul(std::wstring(value, digits).c_str(), nullptr, 16));
    // Only the counted hex digits were converted. FF8000 has six and becomes 0xFFFF8000; 80FF8000
    // has eight and keeps its own alpha of 0x80.
    if (digits == 6)
        color |= 0xFF000000;
    return color;
}

namespace {
// Reads one integer at text, clamped; end is where it stopped (text when there was none).
long ReadClampedInt(const wchar_t* text, wchar_t** end) {
    long long number = std::wcstoll(text, end, 10);  // saturates beyond long long
    return static_cast<long>(std::clamp<long long>(number, -kMaxIntAttribute, kMaxIntAttribute));
}
}  // namespace

int ParseInt(LPCTSTR value) {
    if (value == nullptr)
        return 0;
    wchar_t* end = nullptr;
    return static_cast<int>(ReadClampedInt(value, &end));
}

int ParseInts(LPCTSTR value, long* out, int count) {
    int read = 0;
    if (value == nullptr)
        return 0;
    const wchar_t* cursor = value;
    while (read < count && *cursor) {
        wchar_t* end = nullptr;
        long number = ReadClampedInt(cursor, &end);
        // wcstoll leaves end at its start when it finds no number; without this stop the loop
        // would stay on the same character.
        if (end == cursor)
            break;
        out[read++] = number;
        cursor = end;
        // A run of separators counts as one: "4,,8" gives 4 and 8, with no zero between them.
        while (*cursor == L' ' || *cursor == L',')
            ++cursor;
    }
    return read;
}

RECT ParseRect(LPCTSTR value) {
    // ParseInts writes only the entries it read, so the zeros here fill the rest: "10,20" gives
    // 10, 20, 0, 0.
    long v[4] = {0, 0, 0, 0};
    ParseInts(value, v, 4);
    return RECT{static_cast<LONG>(v[0]), static_cast<LONG>(v[1]), static_cast<LONG>(v[2]), static_cast<LONG>(v[3])};
}

SIZE ParseSize(LPCTSTR value) {
    long v[2] = {0, 0};
    ParseInts(value, v, 2);
    return SIZE{static_cast<LONG>(v[0]), static_cast<LONG>(v[1])};
}

void ForEachAttribute(LPCTSTR list, const std::function<void(const CDuiString&, const CDuiString&)>& callback) {
    if (list == nullptr)
        return;
    const wchar_t* p = list;
    for (;;) {
        while (*p && std::iswspace(static_cast<wint_t>(*p)))
            ++p;
        if (!*p)
            return;
        const wchar_t* nameStart = p;
        while (*p && *p != L'=' && !std::iswspace(static_cast<wint_t>(*p)))
            ++p;
        CDuiString name(nameStart, static_cast<int>(p - nameStart));
        while (*p && std::iswspace(static_cast<wint_t>(*p)))
            ++p;
        // A name without an equals sign ends the whole list; the pairs before it have already been
        // passed on.
        if (*p != L'=')
            return;
        ++p;
        while (*p && std::iswspace(static_cast<wint_t>(*p)))
            ++p;
        wchar_t quote = *p;
        if (quote != L'"' && quote != L'\'')
            return;
        ++p;
        const wchar_t* valueStart = p;
        // The other kind of quote may stand inside the value. If the closing quote is missing, the
        // rest of the text is the value.
        while (*p && *p != quote)
            ++p;
        CDuiString value(valueStart, static_cast<int>(p - valueStart));
        if (*p)
            ++p;
        callback(name, value);
    }
}

CDuiString ImageFileName(LPCTSTR description) {
    if (description == nullptr)
        return CDuiString();
    CDuiString text(description);
    if (text.Find(L'=') < 0)
        return text;
    CDuiString file;
    ForEachAttribute(description, [&](const CDuiString& name, const CDuiString& value) {
        // When several entries match, the last one wins.
        if (name == L"file" || name == L"res")
            file = value;
    });
    return file;
}

}  // namespace UIAttr
