// Generated reading tables of the pinyin converter (see scripts/gen-pinyin-tables.py).
#pragma once

// Blank-separated toneless syllables, one per character from U+4E00 to U+9FA5.
extern const char* const kPinyinSyllableText;
// Upper-case filing letters, one per character from U+4E00 to U+9FA5.
extern const char* const kPinyinLetterText;
