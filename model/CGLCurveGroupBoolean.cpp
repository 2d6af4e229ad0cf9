/*
 * Combines the domains of pattern pieces by cut, union, xor and intersection, walking them one by
 * one or in pairs and leaving the geometry itself to CGLCurveDomain. New domains are appended to a
 * result list, while domains that were used up are cleared or deleted, so the inputs change along
 * with the output. The list forms clear domains in place through the caller's pointers; the
 * two-piece forms delete them from the owning piece. The xor over a list keeps its outcome in the
 * first domain and borrows the list union to merge holes.
 */
#include "model/CGLCurveGroup.h"

namespace {

// A domain of one of two pieces, as the two-piece operations walk them.
struct PieceDomain {
    CGLCurveGroup* owner;
    std::string id;
    CGLCurveDomain* domain;  // into owner's map; invalid once removed
    bool removed = false;
};

// Lists a's domains first, then b's. The pointers outlive the removal of other domains, because
// erasing from an unordered_map invalidates only the erased element.
std::vector<PieceDomain> DomainsOf(CGLCurveGroup& a, CGLCurveGroup& b) {
    std::vector<PieceDomain> out;
    for (CGLCurveGroup* piece : {&a, &b}) {
        std::vector<CGLCurveDomain*> domains;
        piece->GetAllDomain(domains);
        for (CGLCurveDomain* domain : domains)
            out.push_back({piece, domain->GetDomainGuid(), domain});
    }
    return out;
}

// Deletes by the copied identifier, then nulls the pointer, so callers must test removed before
// they read domain.
void RemoveFromPiece(PieceDomain& entry) {
    entry.owner->delDomain(entry.id);
    if (entry.owner->isEmpty())
        entry.owner->ClearGroup();
    entry.removed = true;
    entry.domain = nullptr;
}

}  // namespace

bool CGLCurveGroup::CutCurveDomain(const Position3D& p1, const Position3D& p2, std::vector<CGLCurveDomain>& pieces) {
    bool cut = false;
    for (auto it = m_domains.begin(); it != m_domains.end();) {
        // A domain without an outer loop, or one the line does not cut, stays in the piece; the
        // others are replaced by what was appended to pieces.
        if (!it->second.HasOutWireLoop() || !it->second.CutCurveDomain(p1, p2, pieces)) {
            ++it;
            continue;
        }
        cut = true;
        it->second.ClearDomain();
        it = m_domains.erase(it);
        if (m_domains.empty())
            return true;
    }
    return cut;
}

// True means that the list held a closed domain, not that anything was united: a lone closed
// domain without force gives true and adds nothing. Merging runs on copies in work.
bool CGLCurveGroup::UnionCurveGroup(std::vector<CGLCurveDomain*>& domains, std::vector<CGLCurveDomain>& results,
                                    bool force) {
    std::vector<CGLCurveDomain> work;
    bool openSeen = false;
    for (CGLCurveDomain* domain : domains) {
        if (!domain)
            continue;
        if (domain->GetOuterCurve().IsClosed())
            work.push_back(*domain);
        else
            openSeen = true;
    }
    if (openSeen && work.size() == 1 && !force)
        return true;
    if (work.size() == 1 && force) {
        results.push_back(work.front());
        return true;
    }
    if (work.empty())
        return false;

    // Carries a merge back to the caller's domains, since work holds only copies. An empty
    // identifier is refused because it would match all domains that have none.
    auto clearInputs = [&domains](const std::string& id) {
        if (id.empty())
            return;
        for (CGLCurveDomain* domain : domains) {
            if (domain && domain->GetDomainGuid() == id)
                domain->ClearDomain();
        }
    };

    bool attempted = false;
    for (size_t i = 0; i < work.size(); ++i) {
        CGLCurveDomain current = work[i];
        if (current.IsEmpty())
            continue;
        std::vector<size_t> partners;
        for (size_t j = 0; j < work.size(); ++j) {
            // With force every other non-empty domain is tried, otherwise just those that meet
            // this one.
            if (j != i && !work[j].IsEmpty() && (force || current.IsIntersectWithDomain(work[j])))
                partners.push_back(j);
        }
        if (partners.empty())
            continue;
        attempted = true;
        CGLCurveDomain accumulated;
        for (size_t j : partners) {
            CGLCurveDomain& partner = work[j];
            if (partner.IsEmpty())
                continue;
            std::vector<CGLCurveDomain> united;
            // A union counts only when it yields exactly one domain; after any other outcome both
            // sides stay as they were.
            if (!CGLCurveDomain::UnionCurveDomain(current, partner, united) || united.size() != 1)
                continue;
            const std::string currentId = current.GetDomainGuid();
            const std::string partnerId = partner.GetDomainGuid();
            if (currentId == work[i].GetDomainGuid())
                work[i].ClearDomain();
            clearInputs(currentId);
            clearInputs(partnerId);
            current.ClearDomain();
            partner.ClearDomain();
            accumulated = united.front();
            current = united.front();
        }
        if (!accumulated.IsEmpty())
            results.push_back(accumulated);
    }
    // Leftovers are returned only when some pair was tried. If A and B of A, B, C meet and unite,
    // results receive the union and then C; if no pair meets, nothing is added.
    if (attempted) {
        for (const CGLCurveDomain& left : work) {
            if (!left.IsEmpty())
                results.push_back(left);
        }
    }
    return true;
}

bool CGLCurveGroup::UnionCurveGroup(CGLCurveGroup& a, CGLCurveGroup& b, std::vector<CGLCurveDomain>& results) {
    std::vector<PieceDomain> entries = DomainsOf(a, b);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].removed || entries[i].domain->IsEmpty())
            continue;
        // A copy is needed because the entry leaves its piece at the first merge, while the
        // growing union is still compared with the later entries.
        CGLCurveDomain current = *entries[i].domain;
        bool merged = false;
        for (size_t j = i + 1; j < entries.size(); ++j) {
            if (entries[j].removed || entries[j].domain->IsEmpty())
                continue;
            CGLCurveDomain& partner = *entries[j].domain;
            std::vector<CGLCurveDomain> united;
            if (!current.IsIntersectWithDomain(partner) ||
                !CGLCurveDomain::UnionCurveDomain(current, partner, united) || united.size() != 1)
                continue;
            if (!merged)
                RemoveFromPiece(entries[i]);
            // The reference partner is dead after this call; united already holds the shape.
            RemoveFromPiece(entries[j]);
            current = united.front();
            merged = true;
        }
        if (merged)
            results.push_back(current);
    }
    return !results.empty();
}

// For a 10 by 10 base and a 6 by 6 domain inside it with a 2 by 2 hole, the base gains a 6 by 6
// hole and results a 2 by 2 island: 100 - 36 + 4 = 68. The base itself is not put in results.
bool CGLCurveGroup::XorCurveGroup(std::vector<CGLCurveDomain*>& domains, std::vector<CGLCurveDomain>& results) {
    if (domains.size() < 2 || !domains.front())
        return false;
    CGLCurveDomain& base = *domains.front();
    if (!base.GetOuterCurve().IsClosed())
        return false;

    bool anyCombined = false;
    for (size_t k = 1; k < domains.size(); ++k) {
        CGLCurveDomain* d = domains[k];
        if (!d || d->GetOuterCurve().IsEmpty())
            continue;
        // The outer curve and the holes are copied out first, because d is cleared before they are
        // used for the last time.
        CGLCurve outer = d->GetOuterCurve();
        std::vector<CGLCurve> holes;
        if (d->HasHole())
            d->GetHoleCurve(holes);

        bool combined = false;
        if (base.IsInDomain(outer, true) == 1) {
            base.AddDomainInnerCurve(outer, false);
            base.UpdateDemainTriMesh(true);
            d->ClearDomain();
            combined = true;
        } else if (base.IsInDomain(outer, false) == 1) {
            // Here the base's holes are lifted out, united with the new outline and put back as
            // inner curves.
            std::vector<CGLCurveDomain> parts;
            std::vector<CGLCurve> baseHoles;
            base.GetHoleCurve(baseHoles);
            for (CGLCurve& h : baseHoles) {
                if (h.IsEmpty())
                    continue;
                // Closed holes always take part. An open one with relationship 1 to the outline is
                // not carried over, yet it is removed from the base like the rest.
                if (h.IsClosed() || CGLCurve::CurveRelationship(outer, h) != 1) {
                    CGLCurveDomain holeDomain;
                    holeDomain.SetDomainOuterCurve(h, true);
                    parts.push_back(std::move(holeDomain));
                }
                base.RemoveInnerCurve(h.GetCurveGuid());
            }
            CGLCurveDomain outerDomain;
            outerDomain.SetDomainOuterCurve(outer, true);
            parts.push_back(std::move(outerDomain));

            // Pointers are taken only once parts is complete, since a further push_back could move
            // its elements.
            std::vector<CGLCurveDomain*> partPointers;
            for (CGLCurveDomain& part : parts)
                partPointers.push_back(&part);
            std::vector<CGLCurveDomain> united;
            if (UnionCurveGroup(partPointers, united, false))
                d->ClearDomain();
            // The union clears the parts it merged, so parts still holds what it left alone, open
            // curves included, and united holds the merged outlines. Both lists are needed to
            // refill the base.
            for (std::vector<CGLCurveDomain>* list : {&parts, &united}) {
                for (CGLCurveDomain& part : *list) {
                    if (part.IsEmpty())
                        continue;
                    CGLCurve partOuter;
                    part.GetOuterCurve(partOuter);
                    base.AddDomainInnerCurve(partOuter, false);
                    part.ClearDomain();
                }
            }
            base.UpdateDemainTriMesh(true);
            combined = true;
        }

        // The holes of a combined domain come back as pieces of their own.
        if (combined) {
            for (CGLCurve& hole : holes) {
                CGLCurveDomain island;
                island.SetDomainOuterCurve(hole, true);
                results.push_back(std::move(island));
                hole.ClearGLCurve();
            }
            anyCombined = true;
        }
    }
    return anyCombined;
}

bool CGLCurveGroup::XorCurveGroup(CGLCurveGroup& a, CGLCurveGroup& b, std::vector<CGLCurveDomain>& results) {
    for (auto& [idA, da] : a.m_domains) {
        for (auto& [idB, db] : b.m_domains) {
            if (!CGLCurveDomain::XorCurveDomain(da, db, results))
                continue;
            // The keys are copied because idA and idB refer into the map elements being deleted.
            // The loops must also end here, as their iterators are no longer valid.
            const std::string removeA = idA;
            const std::string removeB = idB;
            a.delDomain(removeA);
            b.delDomain(removeB);
            return true;
        }
    }
    return false;
}

bool CGLCurveGroup::IntersectionCurveGroup(CGLCurveGroup& a, CGLCurveGroup& b, std::vector<CGLCurveDomain>& results) {
    for (auto& [idA, da] : a.m_domains) {
        for (auto& [idB, db] : b.m_domains) {
            // The emptiness and contact tests come first, so the intersection is computed only for
            // pairs that meet.
            if (da.IsEmpty() || db.IsEmpty() || !da.IsIntersectWithDomain(db) ||
                !CGLCurveDomain::IntersectionCurveDomain(da, db, results))
                continue;
            const std::string removeA = idA;
            const std::string removeB = idB;
            a.delDomain(removeA);
            b.delDomain(removeB);
            return true;
        }
    }
    return false;
}
