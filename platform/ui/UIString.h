// The toolkit's wide text, a thin value wrapper over std::wstring with the toolkit's operations.
#pragma once

#include <cwchar>
#include <cwctype>
#include <string>

#include "platform/win32/WinDef.h"

using TCHAR = wchar_t;
using LPCTSTR = const wchar_t*;
using LPTSTR = wchar_t*;

// Holds text by value in a std::wstring and offers it through int lengths and indexes, with -1 as
// the "not found" result. Null pointers given as text are taken as empty text by the constructors,
// assignments, comparisons and searches. Conversion to LPCTSTR hands out the string's own buffer,
// so such a pointer is good until the text is changed or destroyed. The ordering operator makes
// the type usable as a std::map key.
class CDuiString {
public:
    CDuiString() = default;
    CDuiString(LPCTSTR text) : text_(text ? text : L"") {}
    // A negative length gives empty text, unlike Assign, where it means the whole text. The source
    // must hold at least length characters, since the copy does not stop at a terminator.
    CDuiString(LPCTSTR text, int length)
        : text_(text ? std::wstring(text, static_cast<size_t>(length < 0 ? 0 : length)) : L"") {}
    CDuiString(const std::wstring& text) : text_(text) {}
    CDuiString(wchar_t ch) : text_(1, ch) {}

    LPCTSTR GetData() const { return text_.c_str(); }
    operator LPCTSTR() const { return text_.c_str(); }
    const std::wstring& str() const { return text_; }
    int GetLength() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    void Empty() { text_.clear(); }
    // The index must lie between 0 and GetLength(); at GetLength() the result is the terminating
    // null character.
    wchar_t GetAt(int index) const { return text_[static_cast<size_t>(index)]; }
    void SetAt(int index, wchar_t ch) { text_[static_cast<size_t>(index)] = ch; }
    wchar_t operator[](int index) const { return GetAt(index); }
    void Append(LPCTSTR text) { text_ += text ? text : L""; }
    void Assign(LPCTSTR text, int length = -1) {
        text_ = text ? (length < 0 ? std::wstring(text) : std::wstring(text, static_cast<size_t>(length))) : L"";
    }

    CDuiString& operator=(LPCTSTR text) {
        text_ = text ? text : L"";
        return *this;
    }
    CDuiString& operator=(wchar_t ch) {
        text_.assign(1, ch);
        return *this;
    }
    CDuiString& operator+=(const CDuiString& other) {
        text_ += other.text_;
        return *this;
    }
    CDuiString& operator+=(LPCTSTR text) {
        text_ += text ? text : L"";
        return *this;
    }
    CDuiString& operator+=(wchar_t ch) {
        text_ += ch;
        return *this;
    }
    friend CDuiString operator+(const CDuiString& a, const CDuiString& b) { return CDuiString(a.text_ + b.text_); }
    friend CDuiString operator+(const CDuiString& a, LPCTSTR b) { return CDuiString(a.text_ + (b ? b : L"")); }
    friend bool operator==(const CDuiString& a, const CDuiString& b) { return a.text_ == b.text_; }
    friend bool operator==(const CDuiString& a, LPCTSTR b) { return a.text_ == (b ? b : L""); }
    friend bool operator!=(const CDuiString& a, const CDuiString& b) { return !(a == b); }
    friend bool operator!=(const CDuiString& a, LPCTSTR b) { return !(a == b); }
    // Compares character by character with case significant, so keys differing in case are
    // separate.
    friend bool operator<(const CDuiString& a, const CDuiString& b) { return a.text_ < b.text_; }

    int Compare(LPCTSTR text) const { return text_.compare(text ? text : L""); }
    // Lowercases each pair of characters and decides at the first difference; when one text is the
    // start of the other, the shorter sorts first. "abc" against "ABD" gives -1 at the third
    // character, and "AB" against "abc" gives -1 by length.
    int CompareNoCase(LPCTSTR text) const {
        std::wstring other = text ? text : L"";
        size_t n = std::min(text_.size(), other.size());
        for (size_t i = 0; i < n; ++i) {
            wint_t a = std::towlower(static_cast<wint_t>(text_[i]));
            wint_t b = std::towlower(static_cast<wint_t>(other[i]));
            if (a != b)
                return a < b ? -1 : 1;
        }
        if (text_.size() == other.size())
            return 0;
        return text_.size() < other.size() ? -1 : 1;
    }
    // A start past the end finds nothing. A negative start turns into a huge size_t and so gives
    // -1 too.
    int Find(LPCTSTR text, int start = 0) const {
        size_t at = text_.find(text ? text : L"", static_cast<size_t>(start));
        return at == std::wstring::npos ? -1 : static_cast<int>(at);
    }
    int Find(wchar_t ch, int start = 0) const {
        size_t at = text_.find(ch, static_cast<size_t>(start));
        return at == std::wstring::npos ? -1 : static_cast<int>(at);
    }
    CDuiString Left(int count) const { return CDuiString(text_.substr(0, static_cast<size_t>(count < 0 ? 0 : count))); }
    // A negative count takes the rest of the text, and a count past the end is cut. Mid(5, 2) of
    // "skin.xml" is "xm", Mid(5) is "xml".
    CDuiString Mid(int start, int count = -1) const {
        if (start < 0)
            start = 0;
        // Needed because substr throws when the start lies beyond the end.
        if (static_cast<size_t>(start) >= text_.size())
            return CDuiString();
        return CDuiString(
            text_.substr(static_cast<size_t>(start), count < 0 ? std::wstring::npos : static_cast<size_t>(count)));
    }
    CDuiString Right(int count) const {
        if (count <= 0)
            return CDuiString();
        size_t n = std::min(text_.size(), static_cast<size_t>(count));
        return CDuiString(text_.substr(text_.size() - n));
    }
    int Replace(LPCTSTR from, LPCTSTR to) {
        // Copies are taken first, so from and to may point into this string's own buffer while it
        // is rewritten.
        std::wstring f = from ? from : L"", t = to ? to : L"";
        if (f.empty())
            return 0;
        int count = 0;
        // The search resumes behind the inserted text, so a replacement that contains the searched
        // text still ends: "aba" with "a" to "aa" becomes "aabaa", count 2.
        for (size_t at = text_.find(f); at != std::wstring::npos; at = text_.find(f, at + t.size())) {
            text_.replace(at, f.size(), t);
            ++count;
        }
        return count;
    }
    void MakeUpper() {
        for (auto& ch : text_)
            ch = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(ch)));
    }
    void MakeLower() {
        for (auto& ch : text_)
            ch = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
    }
    // The result must fit 1023 characters and the terminator; otherwise swprintf returns a
    // negative value, the text becomes empty and that value is returned. Formatting goes to a
    // separate buffer, so an argument may point at this string's own text.
    template <typename... Args> int Format(LPCTSTR format, Args... args) {
        wchar_t buffer[1024];
        int n = std::swprintf(buffer, 1024, format, args...);
        text_ = n < 0 ? L"" : buffer;
        return n;
    }

private:
    std::wstring text_;
};
