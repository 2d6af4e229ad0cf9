/*
 * Holds a settings file in memory as a list of classified lines, so that an edit touches one line
 * and the others are written back as they are held. Load cuts the file into lines and KindOf tags
 * them. The typed getters and setters go through GetString and SetString, which find their line
 * with FindKey. Changes stay in memory until Save replaces the file.
 */
#include "foundation/formats/CIniFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

#include "foundation/system/SystemPath.h"

namespace {

// Changes ASCII letters only, whatever the locale; the result serves for comparing and is never
// stored.
std::string Upper(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

// "[section]". Built by appending: GCC 12 at -O3 reports a bogus overlap (-Wrestrict) for a
// literal inserted before a string.
std::string SectionLine(const char* section) {
    return std::string("[").append(section).append("]");
}

std::string SystemPath(const char* path) {
    return SystemPathOfAnsi(path);
}

// Looks only at the text before the first ';', so a commented-out "key=value" is an ordinary line.
// Brackets are tested before '=', so a line with both counts as a section line.
std::uint8_t KindOf(const std::string& text) {
    const std::string beforeComment = text.substr(0, text.find(';'));
    if (beforeComment.find('[') != std::string::npos && beforeComment.find(']') != std::string::npos) {
        return CIniFile::kSectionLine;
    }
    return beforeComment.find('=') != std::string::npos ? CIniFile::kKeyLine : CIniFile::kOtherLine;
}

// Created once and kept for the life of the process. With it strtod_l takes '.' as the decimal
// point even where the process locale uses a comma.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    return c;
}

std::string FixedSix(double value) {
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // is 317 characters, so 400 hold any finite value.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return error == std::errc() ? std::string(buffer, end) : std::string("0.000000");
}

}  // namespace

CIniFile::CIniFile() = default;

CIniFile::~CIniFile() {
    FreeAllLines();
}

void CIniFile::FreeAllLines() {
    lines_.clear();
}

void CIniFile::Close() {
    FreeAllLines();
}

bool CIniFile::Load(const char* path) {
    FreeAllLines();
    if (path == nullptr)
        return false;
    std::FILE* file = std::fopen(SystemPath(path).c_str(), "rb");
    if (file == nullptr)
        return false;
    std::string content;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        content.append(chunk, got);
    std::fclose(file);

    // As a text-mode read on Windows: "\r\n" is a line end, then lines of at most 254 characters,
    // a longer one taken in pieces.
    size_t at = 0;
    while (at < content.size()) {
        std::string line;
        while (at < content.size() && line.size() < kMaxLineLength) {
            if (content[at] == '\n')
                break;
            // Stops on the '\n' of the pair, which is consumed below. A '\r' without a '\n' after
            // it stays in the text.
            if (content[at] == '\r' && at + 1 < content.size() && content[at + 1] == '\n') {
                ++at;
                break;
            }
            line.push_back(content[at++]);
        }
        // Matters when the length limit ended the piece right before a line end: a line of exactly
        // 254 characters would otherwise be followed by an extra empty one. A line of 300 becomes
        // pieces of 254 and 46.
        if (at < content.size() && content[at] == '\r' && at + 1 < content.size() && content[at + 1] == '\n')
            ++at;
        if (at < content.size() && content[at] == '\n')
            ++at;
        AppendLine(KindOf(line), line);
    }
    return false;
}

bool CIniFile::Save(const char* path) {
    if (path == nullptr)
        return false;
    const std::string target = SystemPath(path);
    // The temporary file lies in the target's directory, so the rename stays on one file system.
    // The process id keeps two processes from writing to the same temporary file.
    const std::string temporary = target + ".tmp-" + std::to_string(::getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = true;
    for (const IniLine& line : lines_) {
        written = written && std::fwrite(line.text.data(), 1, line.text.size(), file) == line.text.size() &&
                  std::fwrite("\r\n", 1, 2, file) == 2;
    }
    // The calls stand before "&& written" so that they run even after a failed write; the file is
    // closed in every case.
    written = std::fflush(file) == 0 && written;
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    written = ::fsync(fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// Compares the whole line, so blanks or a comment beside the brackets prevent a match. The first
// of several equal sections wins.
CIniFile::LinePosition CIniFile::FindSection(const char* section) {
    const std::string wanted = Upper(SectionLine(section));
    for (auto line = lines_.begin(); line != lines_.end(); ++line) {
        if (line->kind == kSectionLine && Upper(line->text) == wanted)
            return line;
    }
    return lines_.end();
}

CIniFile::IniKeyMatch CIniFile::FindKey(const char* section, const char* key) {
    IniKeyMatch match{lines_.end(), lines_.end(), {}, {}, {}};
    match.section = FindSection(section);
    if (match.section == lines_.end())
        return match;
    const std::string wanted = Upper(key);
    for (auto line = std::next(match.section); line != lines_.end(); ++line) {
        // The next section line ends the search, so keys under a later repeat of the same section
        // are not seen.
        if (line->kind == kSectionLine)
            break;
        if (line->kind != kKeyLine)
            continue;
        std::string text = line->text;
        std::string comment;
        // The comment is cut off before '=' is sought: "Port=80;main" gives the name "Port", the
        // value "80" and the comment ";main". A value therefore ends at its first ';', while
        // further '=' signs belong to it.
        if (const size_t semicolon = text.find(';'); semicolon != std::string::npos) {
            comment = text.substr(semicolon);
            text.resize(semicolon);
        }
        const size_t equals = text.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string name = text.substr(0, equals);
        if (Upper(name) != wanted)
            continue;
        match.key = line;
        match.name = name;
        match.value = text.substr(equals + 1);
        match.comment = comment;
        return match;
    }
    return match;
}

void CIniFile::AppendLine(std::uint8_t kind, const std::string& text) {
    lines_.push_back(IniLine{kind, text});
}

void CIniFile::InsertLineAfter(LinePosition after, std::uint8_t kind, const std::string& text) {
    // A list insertion leaves iterators to other lines valid. The position must be a real line,
    // not lines_.end().
    lines_.insert(std::next(after), IniLine{kind, text});
}

const char* CIniFile::GetString(const char* section, const char* key, const char* defaultText) {
    if (section == nullptr || key == nullptr || defaultText == nullptr)
        return defaultText;
    const IniKeyMatch match = FindKey(section, key);
    if (match.key == lines_.end())
        return defaultText;
    // The match is a local copy, so the value moves to a member that outlives the call.
    result_ = match.value;
    return result_.c_str();
}

int CIniFile::GetInt(const char* section, const char* key, int defaultValue) {
    const std::string fallback = std::to_string(defaultValue);
    const char* text = GetString(section, key, fallback.c_str());
    // A key that is present but holds no number gives 0, not the default; "12abc" gives 12. Text
    // beyond the int range is clamped, so "3000000000" gives 2147483647.
    const long value = std::strtol(text, nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

double CIniFile::GetDouble(const char* section, const char* key, double defaultValue) {
    // The default takes the same way through text and comes back with six decimals: 0.12345678
    // returns as 0.123457.
    const std::string fallback = FixedSix(defaultValue);
    return strtod_l(GetString(section, key, fallback.c_str()), nullptr, CLocale());
}

void CIniFile::SetString(const char* section, const char* key, const char* value) {
    if (section == nullptr || key == nullptr || value == nullptr)
        return;
    const IniKeyMatch match = FindKey(section, key);
    if (match.key != lines_.end()) {
        // Keeps the name's spelling and the comment: setting "port" to 90 turns "Port=80;main"
        // into "Port=90;main".
        const std::string text = match.name + "=" + value + match.comment;
        if (text.size() > kMaxLineLength)
            return;
        match.key->text = text;
        return;
    }
    const std::string keyLine = std::string(key) + "=" + value;
    const std::string sectionLine = SectionLine(section);
    // Both lengths are checked before anything is added, so a refusal leaves no section line
    // without its key.
    if (keyLine.size() > kMaxLineLength || sectionLine.size() > kMaxLineLength)
        return;
    if (match.section != lines_.end()) {
        // A new key goes directly below the section line, above the keys already there.
        InsertLineAfter(match.section, kKeyLine, keyLine);
        return;
    }
    AppendLine(kSectionLine, sectionLine);
    AppendLine(kKeyLine, keyLine);
}

void CIniFile::SetInt(const char* section, const char* key, int value) {
    SetString(section, key, std::to_string(value).c_str());
}

void CIniFile::SetDouble(const char* section, const char* key, double value) {
    SetString(section, key, FixedSix(value).c_str());
}

bool CIniFile::DeleteKey(const char* section, const char* key) {
    if (section == nullptr || key == nullptr)
        return false;
    const IniKeyMatch match = FindKey(section, key);
    if (match.key == lines_.end())
        return false;
    // Removes the whole line with its comment. The section line stays, and a later duplicate of
    // the key becomes the one found.
    lines_.erase(match.key);
    return true;
}
