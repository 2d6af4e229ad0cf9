/*
 * Assigns each brand name to a group by its first character and flattens the groups into display
 * rows. GroupBrandsByLetter first files the records, keeping their order within a letter, and only
 * then walks the finished groups, writing each heading followed by its names.
 */
#include "ui/datacenter/BrandLetterGroups.h"

#include "foundation/text/PinyinConverter.h"
#include "foundation/text/TextConvert.h"
#include "ui/datacenter/DataCarFilmWnd.h"

namespace {

bool IsAsciiDigitOrLetter(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

bool IsGreekSmall(wchar_t c) {
    return c >= L'\u03B1' && c <= L'\u03C9';
}

bool IsCjk(wchar_t c) {
    return c >= L'\u4E00' && c <= L'\u9FFF';
}

}  // namespace

std::string BrandInitialLetter(const std::wstring& name) {
    if (name.empty()) {
        return {};
    }
    const wchar_t c = name.front();
    if (IsAsciiDigitOrLetter(c)) {
        return std::string(1, static_cast<char>(c));
    }
    if (IsGreekSmall(c)) {
        return UnicodeToUtf8(std::wstring(1, c));
    }
    if (!IsCjk(c)) {
        return {};
    }
    const PinyinConverter& pinyin = PinyinConverter::GetInstance();
    const std::string character = UnicodeToUtf8(std::wstring(1, c));
    const std::string letter = pinyin.GetFirstLetter(character);
    // The converter's answer for an unread character is a string holding one NUL, which is not
    // empty and needs its own test.
    if (letter == std::string(1, '\0')) {
        return {};  // an ideograph the table does not read
    }
    // The full reading is looked up only when the initial is Z.
    const bool readChang = letter == "Z" && pinyin.ToPinyin(character) == "chang";
    return readChang ? std::string(1, 'C') : letter;
}

BrandGroups GroupBrandsByLetter(const std::vector<NameRecord>& records) {
    BrandGroups groups;
    for (const NameRecord& record : records) {
        // Names without a usable first character share the empty key and so form a group of their
        // own.
        groups.byLetter[BrandInitialLetter(record.name)].push_back(BrandEntry{record.name, record.index});
    }
    for (const auto& [letter, entries] : groups.byLetter) {
        groups.rows.push_back(Utf8ToUnicode(letter));
        for (const BrandEntry& entry : entries) {
            groups.rows.push_back(entry.name);
        }
    }
    return groups;
}
