// The brands of a film type grouped by their initial letter, as the car-film page hands
// them to the brand picker (CLetterWnd).
#pragma once

#include "ui/datacenter/CLetterWnd.h"

#include <string>
#include <vector>

struct NameRecord;

// The one-character group of a brand name: an ASCII digit or letter (case kept) or a Greek
// small letter as it stands; a CJK ideograph by its pinyin initial (upper case), except
// that 长 (first initial Z, read "chang") goes to "C"; empty for anything else.
std::string BrandInitialLetter(const std::wstring& name);

// The records (in their sorted order) grouped by BrandInitialLetter in letter order: the
// picker's rows (each letter, then its names) and its groups of {name, index}.
struct BrandGroups {
    std::vector<std::wstring> rows;
    BrandsByLetter byLetter;
};
BrandGroups GroupBrandsByLetter(const std::vector<NameRecord>& records);
