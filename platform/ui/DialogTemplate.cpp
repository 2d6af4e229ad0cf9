/*
 * Turns the text of a dialog template into a DialogTemplate, reading it line by line and handing
 * the part after each keyword to small parsers for numbers, style flags and quoted text. The first
 * bad statement ends the reading with a reason that names its line. Fields read before it stay in
 * the output, so callers must look at the result before using them. Statements may come in any
 * order, and a repeated one replaces the earlier value; only the size is required.
 */
#include "platform/ui/DialogTemplate.h"

#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/ui/WinDialog.h"

namespace {

constexpr std::size_t kMaxTemplateBytes = 64 * 1024;
constexpr int kMaxDialogUnits = 10000;

const std::map<std::string, DWORD>& StyleNames() {
    static const std::map<std::string, DWORD> names = {
        {"WS_CHILD", WS_CHILD},
        {"WS_POPUP", WS_POPUP},
        {"WS_VISIBLE", WS_VISIBLE},
        {"WS_DISABLED", WS_DISABLED},
        {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
        {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
        {"WS_CAPTION", WS_CAPTION},
        {"WS_BORDER", WS_BORDER},
        {"WS_SYSMENU", WS_SYSMENU},
        {"WS_THICKFRAME", WS_THICKFRAME},
        {"DS_SETFONT", DS_SETFONT},
        {"DS_FIXEDSYS", DS_FIXEDSYS},
        {"DS_MODALFRAME", DS_MODALFRAME},
        {"DS_CONTROL", DS_CONTROL},
    };
    return names;
}

std::string Trim(const std::string& s) {
    // The \r in the set lets text with CRLF line ends parse, since getline cuts only at \n.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool ParseNumber(const std::string& word, long long& value) {
    if (word.empty())
        return false;
    char* end = nullptr;
    // Base 0 takes decimal, 0x hexadecimal and leading-zero octal, so "010" gives 8. The whole
    // word must be used up, and a number too big for long long comes back as its limit, which the
    // callers' range checks refuse.
    value = std::strtoll(word.c_str(), &end, 0);
    return end != nullptr && *end == '\0';
}

// A flag list "A | B | 0x10"; false on an unknown name.
bool ParseStyles(const std::string& text, DWORD& style, std::string& error) {
    style = 0;
    std::string spaced;
    // Bars become blanks, so "A|B" and "A | B" split into the same words.
    for (char c : text)
        spaced += c == '|' ? ' ' : c;
    std::istringstream words(spaced);
    std::string word;
    bool any = false;
    while (words >> word) {
        any = true;
        auto found = StyleNames().find(word);
        long long number = 0;
        if (found != StyleNames().end())
            style |= found->second;
        else if (ParseNumber(word, number) && number >= 0 && number <= 0xFFFFFFFFLL)
            style |= static_cast<DWORD>(number);
        else {
            error = "unknown style " + word;
            return false;
        }
    }
    if (!any)
        error = "empty style";
    return any;
}

// A quoted text (UTF-8, no escapes) that must end the line.
bool ParseQuoted(const std::string& text, std::wstring& out) {
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return false;
    const std::string inner = text.substr(1, text.size() - 2);
    if (inner.find('"') != std::string::npos)
        return false;
    out.clear();
    for (std::size_t i = 0; i < inner.size();) {
        const unsigned char c = static_cast<unsigned char>(inner[i]);
        // The lead byte's top bits give the number of bytes that follow; a stray continuation byte
        // gives -1, and a sequence cut off by the closing quote fails the bounds test.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= inner.size())
            return false;
        // The mask keeps the lead byte's payload. For C3 A9, extra is 1, C3 & 1F gives 3, and 3 <<
        // 6 | 29 gives E9.
        wchar_t code = extra == 0 ? c : static_cast<wchar_t>(c & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(inner[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = static_cast<wchar_t>((code << 6) | (next & 0x3F));
        }
        out += code;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

}  // namespace

bool ParseDialogTemplate(const std::string& text, DialogTemplate& out, std::string& error) {
    out = DialogTemplate{};
    if (text.size() > kMaxTemplateBytes) {
        error = "template too large";
        return false;
    }
    bool sized = false;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Skipped lines count too, so the number in an error matches the text.
        ++number;
        line = Trim(line);
        if (line.empty() || line.rfind("//", 0) == 0)
            continue;
        const auto space = line.find_first_of(" \t");
        const std::string keyword = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : Trim(line.substr(space));
        const std::string where = "line " + std::to_string(number) + ": ";
        if (keyword == "DIALOGEX") {
            std::istringstream words(rest);
            std::string w, h, more;
            long long width = 0, height = 0;
            words >> w >> h;
            // A missing word leaves an empty string, which ParseNumber refuses, and a third word
            // is caught by the extra read.
            if (!ParseNumber(w, width) || !ParseNumber(h, height) || (words >> more) || width <= 0 || height <= 0 ||
                width > kMaxDialogUnits || height > kMaxDialogUnits) {
                error = where + "bad size";
                return false;
            }
            out.width = static_cast<int>(width);
            out.height = static_cast<int>(height);
            sized = true;
        } else if (keyword == "STYLE" || keyword == "EXSTYLE") {
            DWORD value = 0;
            std::string reason;
            // Parsed into a local first, so a bad list leaves the output's style as it was.
            if (!ParseStyles(rest, value, reason)) {
                error = where + reason;
                return false;
            }
            (keyword == "STYLE" ? out.style : out.exStyle) = value;
        } else if (keyword == "FONT") {
            // The first blank parts the points from the face: in 8 "MS Shell Dlg" the gap is at 1,
            // and the blanks inside the quotes stay in the face.
            const auto gap = rest.find_first_of(" \t");
            long long points = 0;
            if (gap == std::string::npos || !ParseNumber(rest.substr(0, gap), points) || points <= 0 || points > 72 ||
                !ParseQuoted(Trim(rest.substr(gap)), out.fontFace)) {
                error = where + "bad font";
                return false;
            }
            out.fontPoints = static_cast<int>(points);
        } else if (keyword == "CAPTION") {
            if (!ParseQuoted(rest, out.caption)) {
                error = where + "bad caption";
                return false;
            }
        } else {
            error = where + "unknown statement " + keyword;
            return false;
        }
    }
    if (!sized) {
        error = "no DIALOGEX size";
        return false;
    }
    return true;
}
