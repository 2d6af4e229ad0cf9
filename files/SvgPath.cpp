/*
 * Turns a parsed subpath into straight elements by replacing each cubic with chords and copying
 * the end points of the lines, each element starting where the one before it ended.
 */
#include "files/SvgPath.h"

bool FlattenSvgPath(SvgPath& path, double tolerance, ImportBudget* budget) {
    path.flattened.clear();
    path.flattened.reserve(path.elements.size());
    PlanePoint from{path.startX, path.startY};
    std::vector<PlanePoint> chords;
    for (const PathElt& e : path.elements) {
        const PlanePoint to{e.x, e.y};
        if (e.type == PathElt::kCubic) {
            chords.clear();
            if (!FlattenCubic(from, {e.c1x, e.c1y}, {e.c2x, e.c2y}, to, tolerance, kCubicFlatteningMaxDepth, chords)) {
                path.flattened.clear();
                return false;
            }
            // The builder already counts each element as one point, so five chords cost four more.
            // The empty test keeps size() - 1 from wrapping round at zero.
            if (budget && !chords.empty() && !budget->AddPoints(chords.size() - 1)) {
                path.flattened.clear();
                return false;
            }
            for (const PlanePoint& p : chords) {
                PathElt line;
                line.x = static_cast<float>(p.x);
                line.y = static_cast<float>(p.y);
                path.flattened.push_back(line);
            }
        } else {
            PathElt line;
            line.x = e.x;
            line.y = e.y;
            path.flattened.push_back(line);
        }
        from = to;
    }
    return true;
}
