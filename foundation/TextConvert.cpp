/*
 * Converts texts between UTF-16, UTF-8 and the system's ANSI code page. The public functions go
 * through ToWide or ToNarrow, and the conversions between ANSI and UTF-8 pass through UTF-16. A
 * text is converted up to its first NUL, and a failed conversion gives an empty text.
 */
#include "foundation/TextConvert.h"

#include <vector>

#include "platform/win32/CodePage.h"

namespace {

std::wstring ToWide(UINT codePage, const std::string& text) {
  // Length -1 makes the call count the terminating NUL as well: "ab" needs 3, an empty text 1.
  const int needed = MultiByteToWideChar(codePage, 0, text.c_str(), -1, nullptr, 0);
  if (needed <= 0) return {};
  std::vector<wchar_t> buffer(static_cast<size_t>(needed));
  MultiByteToWideChar(codePage, 0, text.c_str(), -1, buffer.data(), needed);
  return std::wstring(buffer.data());
}

std::string ToNarrow(UINT codePage, const std::wstring& text) {
  const int needed = WideCharToMultiByte(codePage, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::vector<char> buffer(static_cast<size_t>(needed));
  WideCharToMultiByte(codePage, 0, text.c_str(), -1, buffer.data(), needed, nullptr, nullptr);
  return std::string(buffer.data());
}

}  // namespace

std::string UnicodeToUtf8(const std::wstring& text) { return ToNarrow(CP_UTF8, text); }
std::wstring Utf8ToUnicode(const std::string& text) { return ToWide(CP_UTF8, text); }
// Characters the ANSI code page lacks are replaced without notice, so the way back may give
// another text.
std::string UnicodeToAnsi(const std::wstring& text) { return ToNarrow(CP_ACP, text); }
std::wstring AnsiToUnicode(const std::string& text) { return ToWide(CP_ACP, text); }
std::string AnsiToUtf8(const std::string& text) { return UnicodeToUtf8(AnsiToUnicode(text)); }
std::string Utf8ToAnsi(const std::string& text) { return UnicodeToAnsi(Utf8ToUnicode(text)); }
std::wstring StringToWString(const std::string& text) { return AnsiToUnicode(text); }
std::string WStringToString(const std::wstring& text) { return UnicodeToAnsi(text); }
