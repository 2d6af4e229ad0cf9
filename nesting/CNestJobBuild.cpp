// Building the job from the drawing: the sheet with its margins and bars, the defects, and
// one part per piece.
#include "nesting/CNestJob.h"

#include "geometry/BoundBox.h"
#include "geometry/Vector3D.h"

#include <algorithm>
#include <memory>

namespace {

constexpr double kBarWidth = 50.0;  // mm along the film
constexpr double kMinBarInterval = 100.0;
constexpr int kMaxBars = 100;
constexpr double kBarClearance = 0.01;  // mm between a bar and a margin

nx_contour* ContourOf(const std::vector<Position3D>& points) {
    auto contour = std::make_unique<nx_contour>();
    for (const Position3D& point : points)
        contour->points.emplace_back(point.X(), point.Y(), false, 0.0);
    return contour.release();
}

void MovePoints(std::vector<Position3D>& points, const Vector3D& by) {
    for (Position3D& point : points)
        point += by;
}

void MoveLoops(BlockLoopWire& piece, const Vector3D& by) {
    MovePoints(piece.outerPts, by);
    for (auto& [closed, points] : piece.innerLoops)
        MovePoints(points, by);
}

}  // namespace

int CNestJob::BuildJob(bool rotate, int firstGroup, double margin, double gap, int runTime,
                       const std::vector<Position3D>& filmRect, const std::vector<BlockLoopWire>& newPieces,
                       double barInterval, const std::vector<BlockLoopWire>& defects) {
    Reset();
    if (newPieces.size() == 1)
        return NEST_SELECT_MORE;
    time = runTime;
    BuildSheet(margin, margin, filmRect, barInterval);
    AddDefects(defects);
    if (!BuildParts(newPieces, rotate))
        return NEST_PARTS_REFUSED;
    return InitEngine(firstGroup, gap);
}

void CNestJob::BuildSheet(double topMargin, double bottomMargin, const std::vector<Position3D>& filmRect,
                          double barInterval) {
    delete sheet;
    sheet = nullptr;
    const BoundBox film(filmRect);
    filmOrigin = Position3D(static_cast<float>(film.getMinX()), static_cast<float>(film.getMinY()), 0.0f, 1.0f);
    filmExtentX = film.Width();
    filmExtentY = film.Length();

    sheet = new nx_strip_with_hole();
    // Parts keep off both long edges of the roll, not off its ends.
    sheet->set_margins(0.0, 0.0, bottomMargin, topMargin);
    sheet->set_size(filmExtentY, filmExtentX);
    if (barInterval <= kMinBarInterval)
        return;
    // The sheet's own bar interval stays 0: the bars go to the engine as defects.
    const double inset = std::max(0.1, sheet->margin_left);
    for (int k = 1; k <= kMaxBars; ++k) {
        const double x0 = k * barInterval;
        const double x1 = x0 + kBarWidth;
        if (x1 > filmExtentX)
            break;
        const double y0 = bottomMargin + kBarClearance;
        const double y1 = filmExtentY - inset - topMargin - kBarClearance;
        auto bar = std::make_unique<nx_contour>();
        bar->points = {nx_point(x0, y0, false, 0.0), nx_point(x1, y0, false, 0.0), nx_point(x1, y1, false, 0.0),
                       nx_point(x0, y1, false, 0.0)};
        sheet->add_defect(bar.release());
    }
}

void CNestJob::AddDefects(const std::vector<BlockLoopWire>& defects) {
    if (sheet == nullptr || defects.empty())
        return;
    for (const BlockLoopWire& defect : defects) {
        auto contour = std::make_unique<nx_contour>();
        for (const Position3D& point : defect.outerPts) {
            const float x = point.X() - filmOrigin.X();
            const float y = point.Y() - filmOrigin.Y();
            contour->points.emplace_back(x, y, false, 0.0);
        }
        sheet->add_defect(contour.release());
    }
}

bool CNestJob::BuildParts(const std::vector<BlockLoopWire>& newPieces, bool rotate) {
    if (sheet == nullptr)
        return false;
    pieces = newPieces;
    // Each piece in its own frame, the centre of its box at the origin; the pieces in its
    // holes travel with it (one level).
    for (BlockLoopWire& piece : pieces) {
        const Position3D centre = piece.box.getCenterPt();
        const Vector3D back(-centre.X(), -centre.Y(), 0.0f, 0.0f);
        MoveLoops(piece, back);
        for (auto& [hole, riders] : piece.children) {
            for (BlockLoopWire& rider : riders)
                MoveLoops(rider, back);
        }
        piece.box.Translate(back);
    }

    for (size_t i = 0; i < pieces.size(); ++i) {
        const BlockLoopWire& piece = pieces[i];
        auto part = std::make_unique<nx_part>();
        part->outline = ContourOf(piece.outerPts);
        for (size_t j = 0; j < piece.innerLoops.size(); ++j) {
            // A hole that holds pieces (or is marked taken) is no room for other parts.
            if (piece.children.count(static_cast<int>(j)) != 0)
                continue;
            const auto& [closed, points] = piece.innerLoops[j];
            if (!closed)
                continue;
            part->holes.push_back(ContourOf(points));
        }
        part->id = static_cast<int32_t>(i);
        part->quantity = 1;
        part->rotation = rotate ? 3 : 2;
        parts.push_back(part.release());
    }
    return true;
}
