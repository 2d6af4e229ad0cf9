/*
 * Produces the plotter text for what lies on the film. While holding the model's group mutex it
 * gathers the domains, puts them in order from left to right or by nearest pick, and copies their
 * curves; after releasing it, it passes the copies to the model's text writer. A negative segment
 * length asks for the nearest order, which needs a set film rectangle and falls back to the
 * left-to-right order when it cannot place every domain. The registration function at the end
 * connects this entry and the loop start search to the view.
 */
#include "cutting/PltTextEntry.h"

#include "cutting/CutPathPreparation.h"

#include "drawframe/CGLDrawFrame.h"
#include "model/CGLCurve.h"
#include "model/CGLCurveDomain.h"
#include "model/CGLCurveGroup.h"
#include "model/CGLCurveModel.h"
#include "view/CGLDrawView.h"

#include "geometry/BoundBox.h"

#include <algorithm>
#include <mutex>

namespace {

// Segment step of the nearest order (mm).
constexpr double kNearestStep = 2000.0;
// Corners of a set film rectangle (the first repeated).
constexpr size_t kFilmPoints = 5;

bool HasFilm(CGLDrawFrame* frame) {
    return frame && frame->carFilmRect && frame->carFilmRect->points.size() == kFilmPoints;
}

// The right edge, rounded to single precision, serves both as the sort key and as the value that
// assigns a domain to a segment. The domain pointer is borrowed from the model.
PltDomainEntry EntryOf(CGLCurveDomain* domain) {
    return {static_cast<double>(static_cast<float>(domain->GetDomainMinBox().getMaxX())), domain};
}

std::vector<PltDomainEntry> CollectDomains(CGLCurveModel& model) {
    std::vector<PltDomainEntry> entries;
    CGLDrawFrame* frame = model.GetDrawFrame();
    for (auto& [id, group] : model.GetGroupMap()) {
        // Only groups for which the film test gives exactly 1 take part; the outline domains below
        // are added without that test.
        if (group.IsInCarFilmRect(frame) != 1 || group.DomainCount() == 0)
            continue;
        std::vector<CGLCurveDomain*> domains;
        group.GetAllDomain(domains);
        for (CGLCurveDomain* domain : domains) {
            if (domain && !domain->IsEmpty())
                entries.push_back(EntryOf(domain));
        }
    }
    for (CGLCurveDomain& outline : model.outlineDomains) {
        if (!outline.IsEmpty())
            entries.push_back(EntryOf(&outline));
    }
    // Stable, so domains with equal right edges stay in the order they were gathered, groups
    // before outlines.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PltDomainEntry& a, const PltDomainEntry& b) { return a.first < b.first; });
    return entries;
}

// The nearest order, segment by segment; empty when a domain lay in no segment or a pick
// failed (the picks' changes to the curves remain).
std::vector<PltDomainEntry> NearestOrder(CGLCurveModel& model, const NearestDomainPicker& picker,
                                         std::vector<PltDomainEntry>& entries) {
    // Reads the film rectangle without a check, so the caller must have passed HasFilm first. The
    // search starts at the film's corner of lowest x and y.
    const BoundBox film(model.GetDrawFrame()->carFilmRect->points);
    Position3D current(static_cast<float>(film.getMinX()), static_cast<float>(film.getMinY()), 0.0f, 1.0f);
    Vector3D direction(0.0f, 1.0f, 0.0f, 0.0f);
    model.CalcSegmentPos(kNearestStep);
    const std::vector<double> positions = model.segmentPositions;
    std::vector<PltDomainEntry> ordered;
    for (size_t s = 1; s < positions.size() && picker; ++s) {
        std::vector<std::pair<bool, int>> candidates;
        for (size_t i = 0; i < entries.size(); ++i) {
            // The lower bound is exclusive and the upper inclusive, so no domain falls into two
            // segments: with positions 0, 2000 and 4000, a right edge at 2000 belongs to the first
            // segment only. An edge at or below the first position belongs to none, which makes
            // the final count fall short.
            if (positions[s - 1] < entries[i].first && entries[i].first <= positions[s])
                candidates.emplace_back(false, static_cast<int>(i));
        }
        const size_t picks = candidates.size();
        for (size_t p = 0; p < picks; ++p) {
            Position3D end(0.0f, 0.0f, 0.0f, 1.0f);
            int index = -1;
            std::vector<PltDomainEntry> inner;
            // A failed pick is passed over and leaves the position alone. That can be harmless, as
            // an earlier pick may have brought several nested domains with it; the count at the
            // end decides.
            if (!picker(current, direction, candidates, entries, end, index, inner))
                continue;
            if (index < 0 || static_cast<size_t>(index) >= entries.size())
                continue;
            current = end;
            entries[static_cast<size_t>(index)].second->UpdateDemainTriMesh(true);
            for (PltDomainEntry& nested : inner) {
                if (nested.second)
                    nested.second->UpdateDemainTriMesh(true);
                // Nested domains go ahead of the picked one.
                ordered.push_back(nested);
            }
            ordered.push_back(entries[static_cast<size_t>(index)]);
        }
    }
    if (ordered.size() != entries.size())
        ordered.clear();
    return ordered;
}

bool Cuttable(const CGLCurve* curve) {
    return curve && !curve->IsEmpty();
}

// Holes from the left, then the outer curve, each that has points.
void AppendDomainCurves(CGLCurveDomain& domain, std::vector<CGLCurve*>& table) {
    std::vector<CGLCurve*> holes;
    domain.GetHoleCurve(holes);
    std::stable_sort(holes.begin(), holes.end(), [](const CGLCurve* a, const CGLCurve* b) {
        // Curves that are null or empty sort last and count as equal to each other, which keeps
        // the ordering valid for the sort and keeps null pointers from being dereferenced. Left
        // edges 30, null, 10 become 10, 30, null.
        if (!Cuttable(a))
            return false;
        return !Cuttable(b) || a->GetGLCurveMinBox().getMinX() < b->GetGLCurveMinBox().getMinX();
    });
    for (CGLCurve* hole : holes) {
        if (Cuttable(hole))
            table.push_back(hole);
    }
    CGLCurve* outer = nullptr;
    domain.GetOuterCurve(outer);
    if (Cuttable(outer))
        table.push_back(outer);
}

}  // namespace

void WritePltTextOfFilm(CGLCurveModel* model, const NearestDomainPicker& picker, int stop, std::string& out,
                        double segment, double endOffset, double startOffset, int dialectCode, double sx, double sy) {
    if (!model)
        return;
    std::vector<CGLCurve> snapshot;
    {
        // Held until the curves are copied, since the tables point into the model. The mutex is
        // not recursive, so nothing called in this block, the picker included, may lock it again.
        std::lock_guard<std::mutex> lock(model->GetGroupMutex());
        if (model->selectMode == 1)
            model->addPointActive = 0;
        else
            model->groupOperation = 0;
        std::vector<PltDomainEntry> entries = CollectDomains(*model);
        // Without a film rectangle the nearest order has no starting corner, so the call ends with
        // out untouched.
        if (segment < 0.0) {
            if (!HasFilm(model->GetDrawFrame()))
                return;
            std::vector<PltDomainEntry> ordered = NearestOrder(*model, picker, entries);
            if (!ordered.empty())
                entries = std::move(ordered);
        }
        std::vector<CGLCurve*> table;
        for (const PltDomainEntry& entry : entries) {
            if (entry.second && !entry.second->IsEmpty())
                AppendDomainCurves(*entry.second, table);
        }
        snapshot.reserve(table.size());
        for (const CGLCurve* curve : table)
            snapshot.push_back(*curve);
    }
    if (snapshot.empty())
        return;
    // Pointers are taken only once the snapshot is complete, because a vector that grows can move
    // its elements.
    std::vector<CGLCurve*> table;
    table.reserve(snapshot.size());
    for (CGLCurve& curve : snapshot)
        table.push_back(&curve);
    // The dialect code comes before the segment length here, unlike in this function's own
    // parameter list.
    model->Curve2PLTString(stop, table, out, dialectCode, segment, endOffset, startOffset, sx, sy);
}

void RegisterViewPltText() {
    CGLDrawView::SetPltTextWriter(&WritePltTextOfFilm);
    CGLDrawView::SetLoopStartFinder(&FindLoopStartPt);
}
