/*
 * Turns curve domains of the model into BlockLoopWire records for export. Every export goes
 * through AppendGroupRecords or DomainRecord, and domains without a filled outer curve are left
 * out. The nesting export of the selection does more: it sorts the domains by area, checks their
 * polygons and hangs the pieces lying in a hole on the record of the container around it. The car
 * type export works on copies, which it centres and turns before writing them. Results are added
 * to the caller's containers, which are not cleared here.
 */
#include "model/CGLCurveModel.h"

#include "geometry/CanBuildGeosPolygon.h"

#include <algorithm>
#include <numbers>
#include <set>

namespace {

// Holes up to this area (square millimetres) are marked as taken when empty, and their
// pieces always ride with the container.
constexpr double kSmallHoleArea = 30000.0;

bool Exportable(CGLCurveDomain& domain) {
    return !domain.IsEmpty() && !domain.GetOuterCurve().IsEmpty();
}

// Callers test Exportable first, because the outer curve is read here without a check.
BlockLoopWire DomainRecord(CGLCurveDomain& domain) {
    BlockLoopWire record;
    CGLCurve& outer = domain.GetOuterCurve();
    record.outerPts = outer.GetGeomCurve().GetPolyLine1();
    std::vector<CGLCurve*> holes;
    domain.GetHoleCurve(holes);
    // Open holes are recorded too, so innerLoops has one entry per hole in GetHoleCurve order. The
    // keys in children count the holes in the same order.
    for (CGLCurve* hole : holes)
        record.innerLoops.emplace_back(hole->IsClosed(), hole->GetGeomCurve().GetPolyLine1());
    record.box = outer.GetGLCurveMinBox();
    record.area = outer.GetArea();
    domain.GetDamainDisplayName(record.displayName1, record.displayName2);
    record.colour = domain.GetDomainClr();
    return record;
}

void AppendGroupRecords(CGLCurveGroup& group, std::vector<BlockLoopWire>& out) {
    std::vector<CGLCurveDomain*> domains;
    group.GetAllDomain(domains);
    for (CGLCurveDomain* domain : domains) {
        if (Exportable(*domain))
            out.push_back(DomainRecord(*domain));
    }
}

// One domain of the selection in the nesting export.
struct NestEntry {
    CGLCurveDomain* domain;
    // Holds -1.0 for a domain that can't be exported, which sorts it behind all areas of zero or
    // more.
    double area;
    // Set once the domain rides in another one's hole, so it is neither written on its own nor
    // taken a second time.
    bool removed;
};

}  // namespace

// Without forNesting the records are written group by group, with no polygon check. With it, false
// means that a closed curve makes no valid polygon; its bad point is then in markPoints, and out
// may already hold the records of domains handled earlier.
bool CGLCurveModel::GetAllSelectdGLCurve(std::vector<BlockLoopWire>& out, bool forNesting) {
    GroupLock lock(*this);
    markPoints.clear();
    std::vector<CGLCurveGroup*> selected;
    GetSelectedGroup(selected);
    if (!forNesting) {
        for (CGLCurveGroup* group : selected)
            AppendGroupRecords(*group, out);
        return true;
    }

    std::vector<NestEntry> entries;
    for (CGLCurveGroup* group : selected) {
        std::vector<CGLCurveDomain*> domains;
        group->GetAllDomain(domains);
        for (CGLCurveDomain* domain : domains)
            entries.push_back({domain, Exportable(*domain) ? domain->GetOuterCurve().GetArea() : -1.0, false});
    }
    // Largest first, so a container comes before the pieces that fit into it and the search for
    // pieces only has to look at later entries.
    std::sort(entries.begin(), entries.end(), [](const NestEntry& a, const NestEntry& b) { return a.area > b.area; });

    // Whether one selected group holds exactly the container and the pieces in its hole.
    auto groupedWith = [&selected](const CGLCurveDomain& container, const std::vector<NestEntry*>& inside) {
        std::set<std::string> members{container.GetDomainGuid()};
        for (const NestEntry* entry : inside)
            members.insert(entry->domain->GetDomainGuid());
        // An equal count plus every id being a member gives an exact match: a container with two
        // pieces needs a selected group of three domains, all among those ids.
        for (CGLCurveGroup* group : selected) {
            if (group->DomainCount() < 2 || group->DomainCount() != inside.size() + 1)
                continue;
            std::vector<std::string> ids;
            group->GetAllDomainGuid(ids);
            if (std::all_of(ids.begin(), ids.end(), [&](const std::string& id) { return members.count(id) != 0; }))
                return true;
        }
        return false;
    };

    for (size_t i = 0; i < entries.size(); ++i) {
        NestEntry& entry = entries[i];
        if (entry.removed || !Exportable(*entry.domain))
            continue;
        CGLCurveDomain& domain = *entry.domain;
        CGLCurve& outer = domain.GetOuterCurve();
        Position3D bad(0.0f, 0.0f, 0.0f, 1.0f);
        if (outer.IsClosed() && !CanBuildGeosPolygon(outer.GetGeomCurve().GetPolyLine(), bad)) {
            markPoints.push_back(bad);
            return false;
        }
        std::vector<CGLCurve*> holes;
        domain.GetHoleCurve(holes);
        // All holes are checked before the domain's record is built, so a failing domain adds
        // nothing to out.
        for (CGLCurve* hole : holes) {
            if (hole->IsClosed() && !hole->IsEmpty() && !CanBuildGeosPolygon(hole->GetGeomCurve().GetPolyLine(), bad)) {
                markPoints.push_back(bad);
                return false;
            }
        }
        BlockLoopWire record = DomainRecord(domain);
        for (size_t k = 0; k < holes.size(); ++k) {
            CGLCurve& hole = *holes[k];
            if (!hole.IsClosed())
                continue;
            const double holeArea = hole.GetArea();
            std::vector<NestEntry*> inside;
            double insideArea = 0.0;
            // The cheap area test comes before CurveRelationship, where 1 counts as inside. Pieces
            // lying in a hole of another piece are gathered into this same list, since riders get
            // no children of their own.
            for (size_t j = i + 1; j < entries.size(); ++j) {
                NestEntry& later = entries[j];
                if (later.removed || !Exportable(*later.domain) || later.area >= holeArea)
                    continue;
                if (CGLCurve::CurveRelationship(hole, later.domain->GetOuterCurve()) != 1)
                    continue;
                inside.push_back(&later);
                insideArea += later.area;
            }
            const int key = static_cast<int>(k);
            // An empty hole of 20000 gets a key with an empty list and one of 40000 gets no key,
            // so a missing key and an empty list mean different things.
            if (inside.empty()) {
                if (holeArea <= kSmallHoleArea)
                    record.children.emplace(key, std::vector<BlockLoopWire>());
                continue;
            }
            // A large hole that is mostly empty stays free for the nesting unless its
            // pieces form one group with the container.
            if (insideArea < 0.5 * holeArea && holeArea > kSmallHoleArea && !groupedWith(domain, inside))
                continue;
            // With a hole of 100000, pieces adding up to 60000 ride along. Pieces adding up to
            // 40000 do so only when grouped with the container; otherwise they stay in entries and
            // get records of their own.
            std::vector<BlockLoopWire> riders;
            for (NestEntry* rider : inside) {
                riders.push_back(DomainRecord(*rider->domain));
                rider->removed = true;
            }
            record.children.emplace(key, std::move(riders));
        }
        out.push_back(std::move(record));
    }
    return true;
}

void CGLCurveModel::GetCurveGroupInCarFilm(std::vector<BlockLoopWire>& out) {
    GroupLock lock(*this);
    for (auto& [id, group] : groupMap) {
        if (group.IsInCarFilmRect(frame) != 0)
            AppendGroupRecords(group, out);
    }
}

// The lock is held only while copying. The moving, turning and clearing below act on the copies,
// so the groups in groupMap keep their positions.
void CGLCurveModel::GetCarTypeCurveGroup(std::map<std::string, std::vector<BlockLoopWire>>& out) {
    std::vector<CGLCurveGroup> copies;
    {
        GroupLock lock(*this);
        for (auto& [id, group] : groupMap) {
            if (group.IsCarTypeCurve())
                copies.push_back(group);
        }
    }
    BoundBox united;
    bool any = false;
    for (const CGLCurveGroup& copy : copies) {
        if (copy.isEmpty())
            continue;
        // The first box is taken as it is, so the default-built box never enters the union.
        united = any ? united + copy.GetGroupMinBox() : copy.GetGroupMinBox();
        any = true;
    }
    if (!any || united.isEmpty())
        return;
    const Position3D centre = united.getCenterPt();
    for (CGLCurveGroup& copy : copies) {
        if (!copy.isEmpty()) {
            // All copies move by the same offset, which keeps their places relative to each other.
            // The move must come before the turn, because the turn is about the origin: a layout
            // 200 wide and 400 high ends up 400 wide and 200 high around it.
            copy.Translate(Vector3D(-centre.X(), -centre.Y(), 0.0f, 0.0f));
            copy.Rotate(Position3D(0.0f, 0.0f, 0.0f, 1.0f), std::numbers::pi / 2.0);
        }
        std::vector<BlockLoopWire> records;
        AppendGroupRecords(copy, records);
        // A group without exportable domains leaves no key, and emplace keeps an entry that out
        // already has for the same guid.
        if (!records.empty())
            out.emplace(copy.GetGroupGuid(), std::move(records));
        copy.ClearGroup();
    }
}

void CGLCurveModel::SetSaveCarTypeGroup(const std::vector<CGLCurveGroup>& groups) {
    savedCarTypeGroups = groups;
}

// Unlike GetCarTypeCurveGroup, this writes the saved groups in their own coordinates, without
// centring or turning.
void CGLCurveModel::GetSaveCarTypeCurveGroup(std::map<std::string, std::vector<BlockLoopWire>>& out) {
    for (CGLCurveGroup& group : savedCarTypeGroups) {
        std::vector<BlockLoopWire> records;
        AppendGroupRecords(group, records);
        if (!records.empty())
            out.emplace(group.GetGroupGuid(), std::move(records));
    }
}
