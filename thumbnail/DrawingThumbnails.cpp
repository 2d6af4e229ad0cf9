/*
 * Turns drawings into small JPEG pictures by two routes. Drawing text goes through RenderInView,
 * which has a view return boxed point lists and paints them black, with the film outline added on
 * request. Piece records go through ThumbnailPolylinesOf, which flattens each loop and gives it
 * its record's colour. The project-file form opens the file in a scratch view and then joins the
 * second route. The forms with a scratch view leave their outputs untouched when that view is not
 * ready.
 */
#include "thumbnail/DrawingThumbnails.h"

#include "thumbnail/ScratchDrawingView.h"

#include <cstdio>
#include <vector>

namespace thumbnail {

namespace {

constexpr double kThumbWidth = 350.0;
constexpr double kThumbHeight = 180.0;

// Drops the fourth coordinate and keeps three floats per point, the stride by which the renderer
// reads them.
std::vector<float> FlatXyz(const std::vector<Position3D>& points) {
    std::vector<float> xyz;
    xyz.reserve(points.size() * 3);
    for (const Position3D& p : points) {
        xyz.insert(xyz.end(), {p.X(), p.Y(), p.Z()});
    }
    return xyz;
}

// The values follow the field order of ThumbPolyline: box, colour, points.
ThumbPolyline PolylineOf(const std::vector<Position3D>& points, std::uint32_t colour) {
    return {BoundBox(points), colour, FlatXyz(points)};
}

void RenderInView(CGLDrawView& view, const std::string& drawingText, double& area, std::string& jpeg, bool withFilm,
                  bool useBox) {
    BoxedCurveList curves;
    view.GetDrawMessageByString(drawingText, area, curves, useBox);
    std::vector<ThumbPointList> lists;
    // The extra place is for the film outline.
    lists.reserve(curves.size() + 1);
    for (auto& [box, points] : curves) {
        lists.push_back({box, std::move(points)});
    }
    if (withFilm) {
        std::vector<Position3D> film;
        view.GetCarFilmPt(film);
        // The film must go in last, because the renderer paints the last list red when withFilm is
        // set.
        lists.push_back({BoundBox(film), FlatXyz(film)});
    }
    ThumbnailRenderer().RenderPointsToJpg(lists, jpeg, kThumbWidth, kThumbHeight, withFilm);
}

std::string Millimetres(float extent) {
    char text[64];
    // A negative extent counts as zero: 12.5 gives "12.50mm" and -3 gives "0.00mm".
    std::snprintf(text, sizeof text, "%.2lf", extent < 0.0f ? 0.0 : static_cast<double>(extent));
    return std::string(text) + "mm";
}

}  // namespace

std::uint32_t ThumbnailColourOf(const std::string& colourText) {
    // Packed as red + green * 256 + blue * 65536, here 255 + 120 * 256 = 30975.
    if (colourText == "1")
        return 30975;  // front: 255, 120, 0
    if (colourText == "2")
        return 56319;  // back: 255, 219, 0
    if (colourText == "3")
        return 6216599;  // left: 151, 219, 94
    if (colourText == "4")
        return 16085067;  // right: 75, 112, 245
    if (colourText == "5")
        return 13780911;  // top: 175, 71, 210
    return 3947580;       // other or none: 60, 60, 60
}

std::vector<ThumbPolyline> ThumbnailPolylinesOf(const BlockLoopWireMap& groups) {
    std::vector<ThumbPolyline> lines;
    for (const auto& [key, records] : groups) {
        for (const BlockLoopWire& record : records) {
            const std::uint32_t colour = ThumbnailColourOf(record.colour);
            lines.push_back(PolylineOf(record.outerPts, colour));
            // The flag paired with the hole is not used: the renderer joins consecutive points
            // only, so a loop looks closed when its last point repeats its first.
            for (const auto& [closed, hole] : record.innerLoops) {
                lines.push_back(PolylineOf(hole, colour));
            }
        }
    }
    return lines;
}

void RenderCurveGroupsThumbnail(const BlockLoopWireMap& groups, std::string& jpeg) {
    ThumbnailRenderer().RenderCurvesToJpg(ThumbnailPolylinesOf(groups), jpeg, kThumbWidth, kThumbHeight, false);
}

void RenderThumbnailInCutView(CGLDrawView& cutView, const std::string& drawingText, double& area, std::string& jpeg,
                              bool withFilm) {
    RenderInView(cutView, drawingText, area, jpeg, withFilm, true);
}

void RenderThumbnailInDesignView(const std::string& drawingText, double& area, std::string& jpeg, bool withFilm) {
    ScratchDrawingView scratch;
    if (scratch.Ready())
        RenderInView(scratch.View(), drawingText, area, jpeg, withFilm, false);
}

void RenderProjectFileThumbnail(const std::string& path, double& area, std::string& jpeg, bool) {
    ScratchDrawingView scratch;
    if (!scratch.Ready())
        return;
    CGLDrawView& view = scratch.View();
    view.OpenProjectFile(path, false, false);
    BlockLoopWireMap groups;
    view.GetCarTypeCurveGroup(groups, area, true);
    if (groups.empty())
        view.GetCurveGroupInCarFilm(groups, area, true);
    RenderCurveGroupsThumbnail(groups, jpeg);
}

void GetUsefullDataSizeText(CGLDrawView& view, std::string& width, std::string& length) {
    float x = 0.0f;
    float y = 0.0f;
    view.GetUsefullDataSize(x, y, true);
    width = Millimetres(x);
    length = Millimetres(y);
}

}  // namespace thumbnail
