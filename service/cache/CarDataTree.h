// The car-data catalogue: the published pattern library as a six-level tree of choices
// (type, brand, series, year, model, sub-model) over the records of the downloaded car-data
// file, and a keyword search over those records. Names come in the language in force
// (IsEnglishLanguage); an end or start year "Current" is read as the year of LoginDate.
//
// Thread rule: `treeLock` guards the tree and the complete list. SetData holds it for the
// replacement and the whole build (on a pool worker or the window thread); the readers
// hold it while they read (the car-film page, on the window thread).
#pragma once

#include "files/records/CProjectData.h"
#include "service/cache/CarDataNode.h"

#include <mutex>
#include <string>
#include <vector>

class CarDataTree {
public:
    // The earliest and latest year the tree offers; the span of the records is clamped to
    // them, so that a broken year cannot make the year list endless.
    static constexpr int kFirstYear = 1900;
    static constexpr int kLastYear = 2100;

    // Keeps a copy of the records and rebuilds the tree from them; an empty list keeps the
    // tree as it was.
    void SetData(const std::vector<CProjectData>& items);

    // Follows the child indices from the root (0 to 4 of them: type, brand, series, year)
    // and appends the names of the children of the node reached. out is not cleared; an
    // index out of range appends nothing.
    void GetChildNames(const std::vector<int>& indices, std::vector<std::wstring>& out) const;
    // Follows 2 to 6 indices; when the node reached is a leaf, out becomes its records,
    // otherwise out is left as it was.
    void GetLeafData(const std::vector<int>& indices, std::vector<CProjectData>& out) const;
    // Appends every record of the complete list that matches all keywords of `text`
    // (separated by "," "，" ";" or "；"; case of ASCII letters ignored). out is not cleared.
    void FindByKeywords(const std::wstring& text, std::vector<CProjectData>& out) const;

private:
    // With treeLock held.
    void Build(const std::vector<CProjectData>& items);
    const CarDataNode* Follow(const std::vector<int>& indices) const;

    mutable std::mutex treeLock;
    CarDataNode root;                        // guarded by treeLock; never has items
    std::vector<CProjectData> completeList;  // guarded by treeLock; the file's records in order
};
