/*
 * Wraps Clipper for the engine: point lists become paths and back, and offsets and boolean
 * operations run with fixed settings. Clipper's own exceptions turn into an empty result, while
 * running out of memory is passed on to the caller.
 */
#include "nesting-engine/geometry/ClipperPaths.h"

#include <algorithm>
#include <exception>
#include <new>

namespace nxe {

ClipperLib::Path ToPath(const PointList& points) {
    ClipperLib::Path path;
    path.reserve(points.size());
    for (const PackedPoint& p : points)
        path.emplace_back(p.x, p.y);
    return path;
}

// Clipper's coordinates are narrowed to 32 bits, so they must lie in that range.
PointList FromPath(const ClipperLib::Path& path) {
    PointList points;
    points.reserve(path.size());
    for (const ClipperLib::IntPoint& p : path)
        points.emplace_back(static_cast<int32_t>(p.X), static_cast<int32_t>(p.Y));
    return points;
}

ClipperLib::Paths OffsetClosed(const PointList& points, double delta) {
    ClipperLib::Paths result;
    // bad_alloc is itself a std::exception, so its handler has to come first.
    try {
        ClipperLib::ClipperOffset offsetter(kOffsetMiterLimit, kOffsetArcTolerance);
        offsetter.AddPath(ToPath(points), ClipperLib::jtSquare, ClipperLib::etClosedPolygon);
        offsetter.Execute(result, delta);
    } catch (const std::bad_alloc&) {
        throw;  // an empty result would read as an empty shape
    } catch (const std::exception&) {
        // Discards whatever was written before the exception, so no partial shape gets out.
        result.clear();
    }
    return result;
}

ClipperLib::Paths BooleanOp(ClipperLib::ClipType op, const ClipperLib::Paths& subject, const ClipperLib::Paths& clip) {
    ClipperLib::Paths result;
    try {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(subject, ClipperLib::ptSubject, true);
        clipper.AddPaths(clip, ClipperLib::ptClip, true);
        // Even-odd filling makes the result independent of the direction of the input rings.
        clipper.Execute(op, result, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        result.clear();
    }
    return result;
}

double PathBoxArea(const ClipperLib::Path& path) {
    if (path.empty())
        return 0.0;
    auto [minX, maxX] =
        std::minmax_element(path.begin(), path.end(),
                            [](const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b) { return a.X < b.X; });
    auto [minY, maxY] =
        std::minmax_element(path.begin(), path.end(),
                            [](const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b) { return a.Y < b.Y; });
    // The sides become doubles before multiplying, as two sides of 2^32 would overflow 64 bits.
    return double(maxX->X - minX->X) * double(maxY->Y - minY->Y);
}

}  // namespace nxe
