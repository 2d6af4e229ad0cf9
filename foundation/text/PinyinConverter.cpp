/*
 * Walks UTF-8 text character by character and replaces the Chinese ones by table entries.
 * NextCharacter cuts and decodes one character, InRange decides whether the tables cover it, and
 * the code minus kFirstCode is the index into both tables. The tables are split once, when the
 * single instance is built, and are only read afterwards. Malformed bytes never stop the walk,
 * since each step advances by at least one byte.
 */
#include "foundation/text/PinyinConverter.h"

#include "foundation/text/PinyinTables.h"

#include <sstream>

namespace {

struct Character {
    std::size_t length = 1;
    bool decoded = false;
    char32_t code = 0;
};

// Cuts one character by its lead byte and decodes it without checking the trail
// bytes. A sequence running past the end is one undecodable byte.
Character NextCharacter(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    if ((lead & 0xF8) == 0xF0) {
        length = 4;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
    }
    if (at + length > text.size()) {
        length = 1;
    }
    Character character;
    character.length = length;
    // ASCII and stray trail bytes (0x80 to 0xBF) stand for their own value. That is far below
    // kFirstCode, so a stray byte is copied by ToPinyin and dropped by GetInitials.
    if (lead < 0xC0) {
        character.decoded = true;
        character.code = lead;
        return character;
    }
    std::size_t needed = 0;
    char32_t code = 0;
    if (lead <= 0xDF) {
        needed = 2, code = lead & 0x1F;
    } else if (lead <= 0xEF) {
        needed = 3, code = lead & 0x0F;
    } else if (lead <= 0xF7) {
        needed = 4, code = lead & 0x07;
    } else {
        return character;  // leads of 0xF8 and above stay single, undecodable bytes
    }
    // E4 B8 at the end of the text needs 3 bytes but was cut to length 1, so E4 is returned
    // undecoded and B8 comes next on its own.
    if (needed != length) {
        return character;  // cut at the end of the text
    }
    // Each trail byte adds its low 6 bits: E4 B8 AD starts as 4, becomes 0x138 and ends as 0x4E2D.
    for (std::size_t i = 1; i < length; ++i) {
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    character.decoded = true;
    character.code = code;
    return character;
}

// Must hold before Syllable or Letter is called, because neither checks its index.
bool InRange(const Character& character) {
    return character.decoded && character.code >= PinyinConverter::kFirstCode &&
           character.code <= PinyinConverter::kLastCode;
}

}  // namespace

const PinyinConverter& PinyinConverter::GetInstance() {
    static const PinyinConverter instance;
    return instance;
}

PinyinConverter::PinyinConverter() : letters(kPinyinLetterText) {
    syllables.reserve(kEntryCount);
    std::istringstream words{std::string(kPinyinSyllableText)};
    std::string syllable;
    while (std::getline(words, syllable, ' ')) {
        syllables.push_back(syllable);
    }
    // The generated tables always hold one entry per character; guard the lookups anyway.
    syllables.resize(kEntryCount);
    letters.resize(kEntryCount, ' ');
}

std::string PinyinConverter::ToPinyin(const std::string& text) const {
    std::string result;
    for (std::size_t at = 0; at < text.size();) {
        const Character character = NextCharacter(text, at);
        if (InRange(character)) {
            result += Syllable(character.code);
        } else {
            // Copies the original bytes, not the decoded code, so undecodable bytes pass through
            // unchanged.
            result.append(text, at, character.length);
        }
        at += character.length;
    }
    return result;
}

std::string PinyinConverter::GetInitials(const std::string& text) const {
    std::string result;
    for (std::size_t at = 0; at < text.size();) {
        const Character character = NextCharacter(text, at);
        if (InRange(character)) {
            result += Letter(character.code);
        } else if (character.decoded && character.code < 0x80) {
            const auto c = static_cast<char>(character.code);
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
                result += c;
            }
        }
        at += character.length;
    }
    return result;
}

std::string PinyinConverter::GetFirstLetter(const std::string& text) const {
    const std::string initials = GetInitials(text);
    // The result has length 1 even without initials; it then holds a NUL and is not an empty
    // string.
    return std::string(1, initials.empty() ? '\0' : initials.front());
}
