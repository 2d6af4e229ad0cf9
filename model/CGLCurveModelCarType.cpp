/*
 * Sorts the domains of the selected groups into up to six new groups by a side code held in their
 * colour text, and later splits, drops or looks for such groups. The build works on copies: it
 * fills the sides from them, removes the selected originals, then inserts the sides and records
 * history. The other methods walk groupMap and rely on IsCarTypeCurve to tell these groups from
 * ordinary ones. Map access happens under GroupLock.
 */
#include "model/CGLCurveModel.h"

#include "foundation/text/GuidString.h"

#include <array>

namespace {

// The side letters of a car-type build, in insertion order; colour text "1" is the first.
constexpr std::array<char, 6> kCarTypeLetters{'F', 'B', 'L', 'R', 'T', 'O'};

// The index of the side a domain's colour text codes, -1 for any other text.
int CarTypeSide(const std::string& colour) {
    // The length is tested first, so colour[0] is read only from one-character text. "3" gives
    // index 2, the letter L, while "12" and "7" give -1. The upper bound must match the length of
    // kCarTypeLetters, because the result indexes the sides.
    if (colour.size() != 1 || colour[0] < '1' || colour[0] > '6')
        return -1;
    return colour[0] - '1';
}

}  // namespace

void CGLCurveModel::BuildCarTypeCurvePt() {
    std::vector<CGLCurveGroup> copies;
    {
        GroupLock lock(*this);
        for (auto& [id, group] : groupMap) {
            if (group.IsSelected())
                copies.push_back(group);
        }
        // Nothing selected ends the call here, before any history step.
        if (copies.empty())
            return;
        std::array<CGLCurveGroup, kCarTypeLetters.size()> sides;
        // One tag serves the whole build, so the six ids differ only in their last letter.
        const std::string tag = CreateGuidTag();
        for (size_t i = 0; i < sides.size(); ++i) {
            sides[i].SetGroupGuid(tag + kCarTypeLetters[i]);
            sides[i].SetSelected(false);
            sides[i].SetGroupStatic(GroupStaticNormal);
        }
        for (CGLCurveGroup& copy : copies) {
            std::vector<CGLCurveDomain*> domains;
            copy.GetAllDomain(domains);
            for (CGLCurveDomain* domain : domains) {
                if (domain->IsEmpty())
                    continue;
                const int side = CarTypeSide(domain->GetDomainClr());
                if (side < 0)
                    continue;  // a piece without a side code leaves the drawing
                // The original still sits in groupMap at this point, so the moved copy takes an id
                // of its own.
                domain->RenameDomainGuid();
                sides[side].AddDomain2Group(*domain);
            }
            copy.ClearGroup();
        }
        RemoveSelectedGroup(false);
        // Only sides that received a domain enter the map. Codes 1, 1 and 3 give two groups: F
        // with two domains and L with one.
        for (const CGLCurveGroup& side : sides) {
            if (!side.isEmpty())
                groupMap.emplace(side.GetGroupGuid(), side);
        }
    }
    // Recorded once the sides are in, so undo and redo keep them.
    AddHistory(0);
}

// Turns each domain of a selected car-type group into an unselected group of its own, so a side
// with four domains becomes four groups. The pieces go in after the scan, which keeps them out of
// the running iteration.
void CGLCurveModel::CancelSelectedCarTypeCurvePt() {
    GroupLock lock(*this);
    std::vector<CGLCurveGroup> copies;
    for (auto it = groupMap.begin(); it != groupMap.end();) {
        if (!it->second.IsSelected() || !it->second.IsCarTypeCurve()) {
            ++it;
            continue;
        }
        copies.push_back(it->second);
        it->second.ClearGroup();
        it = groupMap.erase(it);
    }
    for (CGLCurveGroup& copy : copies) {
        std::vector<CGLCurveDomain*> domains;
        copy.GetAllDomain(domains);
        for (CGLCurveDomain* domain : domains) {
            domain->RenameDomainGuid();
            CGLCurveGroup piece;
            piece.SetSelected(false);
            piece.AddDomain2Group(*domain);
            groupMap.emplace(piece.GetGroupGuid(), piece);
        }
    }
}

void CGLCurveModel::ClearCarTypeCurvePt() {
    GroupLock lock(*this);
    for (auto it = groupMap.begin(); it != groupMap.end();) {
        if (!it->second.IsCarTypeCurve()) {
            ++it;
            continue;
        }
        it->second.ClearGroup();
        it = groupMap.erase(it);
    }
}

bool CGLCurveModel::HasCarTypeCurve() {
    GroupLock lock(*this);
    for (auto& [id, group] : groupMap) {
        if (group.IsCarTypeCurve() && !group.isEmpty())
            return true;
    }
    return false;
}

bool CGLCurveModel::IsCarTypeCurveSelected() {
    GroupLock lock(*this);
    for (auto& [id, group] : groupMap) {
        if (group.IsSelected() && group.IsCarTypeCurve() && !group.isEmpty())
            return true;
    }
    return false;
}

bool CGLCurveModel::IsCarTypeCurveInCarFilm() {
    GroupLock lock(*this);
    for (auto& [id, group] : groupMap) {
        if (group.IsCarTypeCurve() && !group.isEmpty() && group.IsInCarFilmRect(frame) == 1)
            return true;
    }
    return false;
}

// Covers every group, not just car-type ones. The ids are gathered first so that erasing can't
// upset the loop, and the lock held across both loops keeps each find valid.
void CGLCurveModel::RemoveOutCarFilmGroup() {
    GroupLock lock(*this);
    std::vector<std::string> outside;
    for (auto& [id, group] : groupMap) {
        if (group.IsInCarFilmRect(frame) != 1)
            outside.push_back(id);
    }
    for (const std::string& id : outside) {
        auto it = groupMap.find(id);
        it->second.ClearGroup();
        groupMap.erase(it);
    }
}
