/*
 * Places pieces on the film rectangle, divides the film along its length and turns curves into
 * plotter text. The film's extent comes from its first four corners, while dividing uses the
 * rectangle's own `length` field. Plotter output goes through a table of member functions with one
 * signature, and each of these hands over to CallPltGenerator with its own dialect. Without a film
 * rectangle no piece is moved and no text is generated.
 */
#include "model/CGLCurveModel.h"

#include "drawframe/CGLDrawFrame.h"
#include "platform/ui/WinUser.h"

#include <cmath>

namespace {

// A displacement at most this long leaves the pieces where they are.
constexpr double kAlignTolerance = 1e-6;
// Segment lines need a distance above this (millimetres).
constexpr double kMinSegmentDistance = 1.0;

// Axis-aligned, so it does not depend on the order in which the corners are stored.
struct FilmExtent {
    double minX, maxX, minY, maxY;
};

// Over the first four corners of the film rectangle.
FilmExtent FilmCorners(const CarFilmRect& film) {
    FilmExtent e{film.points[0].X(), film.points[0].X(), film.points[0].Y(), film.points[0].Y()};
    for (size_t i = 1; i < 4; ++i) {
        e.minX = std::min<double>(e.minX, film.points[i].X());
        e.maxX = std::max<double>(e.maxX, film.points[i].X());
        e.minY = std::min<double>(e.minY, film.points[i].Y());
        e.maxY = std::max<double>(e.maxY, film.points[i].Y());
    }
    return e;
}

}  // namespace

// Returns 1 when the pieces are in place, 0 when there is nothing to align or no film, -1 when an
// unselected piece also lies on the film, and -2 when a car type piece is refused. All these
// checks come before the first Translate, so a refusal moves nothing.
int CGLCurveModel::AlignGroupInCarFilm(int corner, bool refuseCarType) {
    GroupLock lock(*this);
    ExitDelFeatureOperation();
    std::vector<CGLCurveGroup*> moving;
    GetSelectedGroup(moving);
    if (moving.empty()) {
        // With nothing selected, the pieces on the film are taken. They are also selected, because
        // the test for unselected pieces and GetSelectedMinBox below both go by the selection.
        for (auto& [id, group] : groupMap) {
            if (group.IsInCarFilmRect(frame) != 0) {
                group.SetSelected(true);
                moving.push_back(&group);
            }
        }
        if (moving.empty())
            return 0;
    }
    if (refuseCarType) {
        for (CGLCurveGroup* group : moving) {
            if (!group->isEmpty() && group->IsCarTypeCurve())
                return -2;
        }
    }
    for (auto& [id, group] : groupMap) {
        if (!group.IsSelected() && group.IsInCarFilmRect(frame) != 0)
            return -1;
    }
    BoundBox box = GetSelectedMinBox();
    if (box.isEmpty())
        return 0;
    // The outlines are shifted together with the pieces, so they count in the box that is brought
    // to the corner.
    if (!outlineDomains.empty()) {
        const BoundBox outline = GetOuterlineMinBox();
        if (outline.isEmpty())
            return 0;
        box += outline;
    }
    if (!HasFilmRect())
        return 0;
    const FilmExtent film = FilmCorners(*frame->carFilmRect);
    double dx = 0.0;
    double dy = 0.0;
    // Corner 0 is min x and min y, 1 is min x and max y, 2 is max x and min y, 3 is max x and max
    // y. With corner 3, a film ending at x 1000 and a box ending at 700, dx is 300. Another value
    // leaves the displacement at zero, which returns 1 without a history entry.
    if (corner >= 0 && corner <= 3) {
        const bool high_x = corner >= 2;
        const bool high_y = corner == 1 || corner == 3;
        dx = high_x ? film.maxX - box.getMaxX() : film.minX - box.getMinX();
        dy = high_y ? film.maxY - box.getMaxY() : film.minY - box.getMinY();
    }
    if (std::sqrt(dx * dx + dy * dy) <= kAlignTolerance)
        return 1;
    const Vector3D shift(static_cast<float>(dx), static_cast<float>(dy), 0.0f, 0.0f);
    for (CGLCurveGroup* group : moving) {
        group->Translate(shift);
        group->UpdateAllDemainTriMesh();
    }
    for (CGLCurveDomain& outline : outlineDomains) {
        if (!outline.IsEmpty())
            outline.Translate(shift);
    }
    UpadteAllGroupStatic();
    AddHistory(0);
    return 1;
}

void CGLCurveModel::CalcSegmentPos(double step) {
    // A step that is not positive would never reach the film's end.
    if (!HasFilmRect() || !(step > 0.0))
        return;
    const double x0 = FilmCorners(*frame->carFilmRect).minX;
    const double length = frame->carFilmRect->length;
    segmentPositions.clear();
    double last = 0.0;
    // Each distance is multiplied out rather than summed, so rounding errors do not pile up. With
    // x0 50, length 1000 and step 300 the entries are 50, 350, 650, 950 and then the closing 1000.
    for (int i = 0;; ++i) {
        const double d = i * step;
        if (d > length)
            break;
        segmentPositions.push_back(x0 + d);
        last = d;
    }
    // The generators read the film's length, not its end, as the last entry.
    if (last != length)
        segmentPositions.push_back(length);
}

// Returns the number of lines, or -1 without a film. A distance of 1 or less only clears the old
// lines, returns 0 and keeps the previous segmentDistance.
int CGLCurveModel::SetSegPtByDet(double distance) {
    if (!frame || !frame->carFilmRect)
        return -1;
    segmentLinePoints.clear();
    if (distance > kMinSegmentDistance) {
        segmentDistance = distance;
        if (!HasFilmRect())
            return -1;
        const FilmExtent film = FilmCorners(*frame->carFilmRect);
        double length = frame->carFilmRect->length;
        const BoundBox laidOut = GetInCarFilmMinBox();
        // Lines stop where the laid-out pieces end. On a film from x 0 with length 1000, pieces
        // reaching 650 and a distance of 200 give lines at 200, 400 and 600.
        if (!laidOut.isEmpty()) {
            const double end = laidOut.getMaxX() - film.minX;
            if (end > 0.0 && end < length)
                length = end;
        }
        for (int i = 1; i * distance <= length; ++i) {
            const float x = static_cast<float>(film.minX + i * distance);
            segmentLinePoints.emplace_back(x, static_cast<float>(film.minY), 0.0f, 1.0f);
            segmentLinePoints.emplace_back(x, static_cast<float>(film.maxY), 0.0f, 1.0f);
        }
    }
    Repaint();
    return static_cast<int>(segmentLinePoints.size() / 2);
}

void CGLCurveModel::Curve2PLTString(int endPos, const std::vector<CGLCurve*>& curves, std::string& out, int dialect,
                                    double segment, double a, double b, double sx, double sy) {
    if (!HasFilmRect())
        return;
    std::vector<BoxRecord> records;
    for (size_t i = 0; i < curves.size(); ++i) {
        if (!curves[i])
            continue;
        const BoundBox& box = curves[i]->GetGLCurveMinBox();
        BoxRecord record;
        record.corner = box.isEmpty() ? kEmptyBoxCorner
                                      : Position3D(static_cast<float>(box.getMaxX()), static_cast<float>(box.getMaxY()),
                                                   0.0f, 1.0f);
        // This is the place in `curves`, not in `records`: a list of A, null, B gives the indices
        // 0 and 2.
        record.index = static_cast<std::int32_t>(i);
        records.push_back(record);
    }
    const BoundBox filmBox(frame->carFilmRect->points);
    const Position3D origin(static_cast<float>(filmBox.getMinX()), static_cast<float>(filmBox.getMinY()), 0.0f, 1.0f);
    using Generator =
        void (CGLCurveModel::*)(int, const std::vector<CGLCurve*>&, std::string&, double, const std::vector<BoxRecord>&,
                                const Position3D&, double, double, double, double);
    // The dialect code is the index: 1 picks Curve2GunnerPLT, 6 picks Curve2PLTType7. Codes
    // outside 1 to 7 fall back to Curve2PLTType1, so a new entry also needs a wider range test.
    static constexpr Generator byCode[] = {&CGLCurveModel::Curve2PLTType1, &CGLCurveModel::Curve2GunnerPLT,
                                           &CGLCurveModel::Curve2SummaPLT, &CGLCurveModel::Curve2GunnerPlatePLT,
                                           &CGLCurveModel::Curve2PLTType4, &CGLCurveModel::Curve2StripPLT,
                                           &CGLCurveModel::Curve2PLTType7, &CGLCurveModel::Curve2MimakiPLT};
    const Generator generator = dialect >= 1 && dialect <= 7 ? byCode[dialect] : &CGLCurveModel::Curve2PLTType1;
    (this->*generator)(endPos, curves, out, segment, records, origin, a, b, sx, sy);
}

#define ARDENIX_PLT_GENERATOR(name, dialect)                                                                           \
    void CGLCurveModel::name(int endPos, const std::vector<CGLCurve*>& curves, std::string& out, double segment,       \
                             const std::vector<BoxRecord>& records, const Position3D& origin, double a, double b,      \
                             double sx, double sy) {                                                                   \
        CallPltGenerator(dialect, endPos, curves, out, segment, records, origin, a, b, sx, sy);                        \
    }

ARDENIX_PLT_GENERATOR(Curve2PLTType1, PltDialect::Type1)
ARDENIX_PLT_GENERATOR(Curve2GunnerPLT, PltDialect::Gunner)
ARDENIX_PLT_GENERATOR(Curve2SummaPLT, PltDialect::Summa)
ARDENIX_PLT_GENERATOR(Curve2GunnerPlatePLT, PltDialect::GunnerPlate)
ARDENIX_PLT_GENERATOR(Curve2PLTType4, PltDialect::Type4)
ARDENIX_PLT_GENERATOR(Curve2StripPLT, PltDialect::Strip)
ARDENIX_PLT_GENERATOR(Curve2PLTType7, PltDialect::Type7)
ARDENIX_PLT_GENERATOR(Curve2MimakiPLT, PltDialect::Mimaki)

#undef ARDENIX_PLT_GENERATOR
