// The settings file: "[section]" and "key=value" lines with ';' comments, read into memory and
// written back with every line that was not changed kept as it was. Names compare without regard
// to ASCII case and are not trimmed. Text is narrow, in the ANSI code page; lines end in "\r\n".
#pragma once

#include <cstdint>
#include <list>
#include <string>

struct IniLine {
    std::uint8_t kind = 0;  // 1 section, 2 key, 3 any other line
    std::string text;       // the whole line without its line end, comment included
};

class CIniFile {
public:
    using LineList = std::list<IniLine>;
    using LinePosition = LineList::iterator;

    // Result of looking a key up.
    struct IniKeyMatch {
        LinePosition section;  // lines_.end() when not found
        LinePosition key;      // lines_.end() when not found
        std::string name;      // as written in the file
        std::string value;
        std::string comment;  // from the ';' on
    };

    static constexpr std::uint8_t kSectionLine = 1;
    static constexpr std::uint8_t kKeyLine = 2;
    static constexpr std::uint8_t kOtherLine = 3;
    static constexpr size_t kMaxLineLength = 254;

    CIniFile();
    ~CIniFile();

    // Replaces the lines with the file's; a missing file leaves none. Always false: callers read
    // what the getters find.
    bool Load(const char* path);
    // Writes every line followed by "\r\n" to a temporary file beside path and renames it over path.
    // False when that fails; the lines stay in memory and the old file stays as it was.
    bool Save(const char* path);
    void Close();

    // The value when all three are given and the key is found (valid until the next lookup), else
    // defaultText itself.
    const char* GetString(const char* section, const char* key, const char* defaultText);
    int GetInt(const char* section, const char* key, int defaultValue);
    double GetDouble(const char* section, const char* key, double defaultValue);
    // Nothing when any of the three is missing, or when the line would exceed 254 characters.
    void SetString(const char* section, const char* key, const char* value);
    void SetInt(const char* section, const char* key, int value);
    void SetDouble(const char* section, const char* key, double value);  // "%f": six decimals
    bool DeleteKey(const char* section, const char* key);

    // The lines, in file order (read-only).
    const LineList& Lines() const { return lines_; }

private:
    LinePosition FindSection(const char* section);
    IniKeyMatch FindKey(const char* section, const char* key);
    void AppendLine(std::uint8_t kind, const std::string& text);
    void InsertLineAfter(LinePosition after, std::uint8_t kind, const std::string& text);
    void FreeAllLines();

    LineList lines_;
    std::string result_;  // what GetString returned last
};
