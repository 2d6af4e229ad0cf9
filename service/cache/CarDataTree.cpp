/*
 * Files a flat record list into a tree of choices and answers lookups from both. SetData stores
 * the list and Build places each record under its names, once for each year it spans;
 * GetChildNames and GetLeafData walk that tree by child positions through Follow. FindByKeywords
 * bypasses the tree and tests the flat list. The public methods take treeLock and the private ones
 * rely on it, since one thread cannot lock the mutex twice.
 */
#include "service/cache/CarDataTree.h"

#include "foundation/language/LanguageFlag.h"
#include "foundation/text/TextConvert.h"
#include "service/LoginState.h"
#include "service/cache/CarDataText.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cwchar>

namespace {

// Compared with its case; ReadCarDataList upper-cases the name fields but leaves the years alone.
const wchar_t* const kCurrentYear = L"Current";
const wchar_t* const kCurrentKeyword = L"current";  // kCurrentYear lower-cased
// The keyword separators, in the order a cut is looked for.
const wchar_t kSeparators[] = {L',', L'\uFF0C', L';', L'\uFF1B'};

// The leading base-10 number of the text; -1 when there is none or it leaves the int range.
int LeadingYear(const std::wstring& text) {
    if (text.empty()) {
        return -1;
    }
    wchar_t* end = nullptr;
    // wcstol sets errno on overflow but never clears it, so an older ERANGE would make a good
    // number fail.
    errno = 0;
    const long value = std::wcstol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return -1;
    }
    return static_cast<int>(value);
}

// Returns a reference to one of its arguments, so both must outlive the result.
const std::wstring& OrCurrent(const std::wstring& year, const std::wstring& currentYear) {
    return year == kCurrentYear ? currentYear : year;
}

// Empty pieces are dropped: "A,,B" gives "a" and "b", and a text of commas alone gives no
// keywords.
std::vector<std::wstring> SplitKeywords(std::wstring rest) {
    std::vector<std::wstring> keywords;
    for (;;) {
        std::size_t cut = std::wstring::npos;
        for (const wchar_t separator : kSeparators) {
            cut = rest.find(separator);
            if (cut != std::wstring::npos) {
                break;
            }
        }
        if (cut == std::wstring::npos) {
            if (!rest.empty()) {
                keywords.push_back(AsciiLower(rest));
            }
            return keywords;
        }
        if (cut > 0) {
            keywords.push_back(AsciiLower(rest.substr(0, cut)));
        }
        rest.erase(0, cut + 1);
    }
}

// The whole keyword reads as a floating-point number other than +infinity.
bool IsNumber(const std::wstring& keyword) {
    wchar_t* end = nullptr;
    const double value = std::wcstod(keyword.c_str(), &end);
    return end != keyword.c_str() && end == keyword.c_str() + keyword.size() && value != HUGE_VAL;
}

// A record's searched fields, lower-cased.
struct SearchFields {
    std::wstring type, brand, year, startYear, endYear, series, model, subModel;
};

bool Contains(const std::wstring& field, const std::wstring& keyword) {
    return field.find(keyword) != std::wstring::npos;
}

// Tries the fields from the type down to the sub-model and stops with false at the first empty one
// after the type, so a record without a brand can match by its type only.
bool MatchesKeyword(const SearchFields& fields, const std::wstring& keyword) {
    if (Contains(fields.type, keyword)) {
        return true;
    }
    if (fields.brand.empty()) {
        return false;
    }
    if (Contains(fields.brand, keyword)) {
        return true;
    }
    // With both ends known the years are a span, compared as text: "2015" lies within "2012" to
    // "2018", and also within "2012" to "current", because letters sort after digits. "201" sorts
    // before "2012" and so misses that span. A keyword outside the span is still tried on the
    // series and models below.
    if (fields.startYear.empty() || fields.endYear.empty()) {
        if (fields.year.empty()) {
            return false;
        }
        if (Contains(fields.year, keyword)) {
            return true;
        }
    } else if ((keyword == kCurrentKeyword || IsNumber(keyword)) && keyword >= fields.startYear &&
               keyword <= fields.endYear) {
        return true;
    }
    const std::wstring* const rest[] = {&fields.series, &fields.model, &fields.subModel};
    for (const std::wstring* field : rest) {
        if (field->empty()) {
            return false;
        }
        if (Contains(*field, keyword)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void CarDataTree::SetData(const std::vector<CProjectData>& items) {
    std::lock_guard<std::mutex> lock(treeLock);
    completeList = items;
    Build(completeList);
}

void CarDataTree::Build(const std::vector<CProjectData>& items) {
    if (items.empty()) {
        return;
    }
    const std::wstring currentYear = Utf8ToUnicode(LoginDate());

    std::wstring lowestStart;
    std::wstring highestEnd;
    for (const CProjectData& record : items) {
        if (record.typeName.empty() || record.startYear.empty()) {
            continue;
        }
        // "Current" cannot start the minimum, and later it cannot lower it either, since "C" sorts
        // after the digits. Text order equals number order here as long as the years have four
        // digits.
        if (lowestStart.empty()) {
            if (record.startYear != kCurrentYear) {
                lowestStart = record.startYear;
            }
        } else if (record.startYear < lowestStart) {
            lowestStart = record.startYear;
        }
        if (!record.endYear.empty()) {
            const std::wstring& end = OrCurrent(record.endYear, currentYear);
            if (highestEnd.empty() || end > highestEnd) {
                highestEnd = end;
            }
        }
    }
    // Starts of 2012 and 1998 with ends of 2015 and 2018 give the years 1998 to 2018. Without a
    // usable start LeadingYear answers -1 and the range begins at kFirstYear; without a usable end
    // it is empty.
    const int firstYear = std::max(LeadingYear(lowestStart), kFirstYear);
    const int lastYear = std::min(LeadingYear(highestEnd), kLastYear);
    std::vector<std::wstring> years;
    for (int year = firstYear; year <= lastYear; ++year) {
        years.push_back(std::to_wstring(year));
    }

    // Child positions that a reader took before this point may name other nodes after the rebuild.
    root.ClearChildren();
    for (const CProjectData& record : items) {
        const CarDataNames names = NamesOf(record, IsEnglishLanguage());
        if (names.type.empty()) {
            continue;
        }
        // The references stay valid on the way down, because each step appends only to the
        // children of the node just reached, never to the list that holds that node.
        CarDataNode& type = root.GetOrAddChild(names.type);
        if (names.brand.empty()) {
            type.AddItem(record);
            continue;
        }
        CarDataNode& brand = type.GetOrAddChild(names.brand);
        if (names.series.empty()) {
            brand.AddItem(record);
            continue;
        }
        CarDataNode& series = brand.GetOrAddChild(names.series);
        if (record.year.empty()) {
            series.AddItem(record);
            continue;
        }
        const std::wstring& start = OrCurrent(record.startYear, currentYear);
        const std::wstring& end = OrCurrent(record.endYear, currentYear);
        // A record from 2012 to 2014 is copied under three year nodes, so that each year can be
        // chosen on its own.
        for (const std::wstring& year : years) {
            if (year < start || year > end) {
                continue;
            }
            CarDataNode& yearNode = series.GetOrAddChild(year);
            if (names.model.empty()) {
                yearNode.AddItem(record);
                continue;
            }
            CarDataNode& model = yearNode.GetOrAddChild(names.model);
            if (names.subModel.empty()) {
                model.AddItem(record);
                continue;
            }
            model.GetOrAddChild(names.subModel).AddItem(record);
        }
    }
}

// Each index picks a child of the node before it: {0, 2} is the third brand of the first type, and
// no indices give the root. The pointer is good only while treeLock is held, as a rebuild destroys
// the nodes.
const CarDataNode* CarDataTree::Follow(const std::vector<int>& indices) const {
    const CarDataNode* node = &root;
    for (const int index : indices) {
        const std::vector<CarDataNode>& children = node->GetChildren();
        if (index < 0 || static_cast<std::size_t>(index) >= children.size()) {
            return nullptr;
        }
        node = &children[static_cast<std::size_t>(index)];
    }
    return node;
}

// A name's position among those appended is the index that leads to its node when added to
// `indices`.
void CarDataTree::GetChildNames(const std::vector<int>& indices, std::vector<std::wstring>& out) const {
    if (indices.size() > 4) {
        return;
    }
    std::lock_guard<std::mutex> lock(treeLock);
    if (const CarDataNode* node = Follow(indices)) {
        node->GetChildNames(out);
    }
}

void CarDataTree::GetLeafData(const std::vector<int>& indices, std::vector<CProjectData>& out) const {
    if (indices.size() < 2 || indices.size() > 6) {
        return;
    }
    std::lock_guard<std::mutex> lock(treeLock);
    if (const CarDataNode* node = Follow(indices)) {
        node->GetLeafItems(out);
    }
}

void CarDataTree::FindByKeywords(const std::wstring& text, std::vector<CProjectData>& out) const {
    const std::vector<std::wstring> keywords = SplitKeywords(text);
    if (keywords.empty()) {
        return;
    }
    std::lock_guard<std::mutex> lock(treeLock);
    // Searching the flat list returns a record once even when it spans several years. Each keyword
    // may match a different field, so "suv,2015" can meet the type with one and the span with the
    // other.
    for (const CProjectData& record : completeList) {
        if (record.typeName.empty()) {
            continue;
        }
        const CarDataNames names = NamesOf(record, IsEnglishLanguage());
        const SearchFields fields{AsciiLower(names.type),       AsciiLower(names.brand),    AsciiLower(record.year),
                                  AsciiLower(record.startYear), AsciiLower(record.endYear), AsciiLower(names.series),
                                  AsciiLower(names.model),      AsciiLower(names.subModel)};
        const bool all = std::all_of(keywords.begin(), keywords.end(),
                                     [&](const std::wstring& keyword) { return MatchesKeyword(fields, keyword); });
        if (all) {
            out.push_back(record);
        }
    }
}
