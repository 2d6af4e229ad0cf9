// Chinese text to toneless pinyin or to filing initials, for the characters from
// U+4E00 to U+9FA5. Works on UTF-8 text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class PinyinConverter {
public:
    static constexpr char32_t kFirstCode = 0x4E00;
    static constexpr char32_t kLastCode = 0x9FA5;
    static constexpr std::size_t kEntryCount = kLastCode - kFirstCode + 1;

    // The process-wide converter, built on first use (thread-safe).
    static const PinyinConverter& GetInstance();

    // Every character of the range replaced by its syllable, no separator; all else kept.
    std::string ToPinyin(const std::string& text) const;
    // ASCII letters and digits kept, characters of the range replaced by their letter,
    // everything else dropped.
    std::string GetInitials(const std::string& text) const;
    // One character: the first of GetInitials, or NUL when the initials are empty.
    std::string GetFirstLetter(const std::string& text) const;

    const std::string& Syllable(char32_t code) const { return syllables[code - kFirstCode]; }
    char Letter(char32_t code) const { return letters[code - kFirstCode]; }

private:
    PinyinConverter();

    std::vector<std::string> syllables;  // read-only after construction
    std::string letters;                 // read-only after construction
};
