/*
 * Decides whether GEOS can handle an outline as a polygon, and where it fails. Both public
 * overloads pass canBuild a way to build the polygon; canBuild adds the bounding box, and
 * checkPolygon runs the validity check and then a trial overlay. A fault location comes from the
 * validity error or, when GEOS throws, from the end of the exception text.
 */
#include "geometry/CanBuildGeosPolygon.h"

#include <geos/geom/Coordinate.h>
#include <geos/geom/Geometry.h>
#include <geos/geom/Polygon.h>
#include <geos/operation/valid/IsValidOp.h>
#include <geos/operation/valid/TopologyValidationError.h>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "geometry/GeomCurve.h"
#include "geometry/GeosBridge.h"

namespace {

// Tolerance for merging crowded points of a Position3D outline.
constexpr double kThinning = 0.05;
// z of a reported fault location.
constexpr float kErrorPointZ = 80.0f;

bool IsNumberText(const std::string& text) {
    if (text.empty())
        return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole word must be consumed, so "7," is refused, as is HUGE_VAL, which strtod returns on
    // positive overflow.
    return end == text.c_str() + text.size() && value != HUGE_VAL;
}

// Splits at the last blank. Without a blank, the whole text is the word and head becomes empty.
// The two arguments must be different strings, because head is written before text is read for the
// last time.
std::string lastWord(const std::string& text, std::string& head) {
    const size_t blank = text.rfind(' ');
    if (blank == std::string::npos) {
        head.clear();
        return text;
    }
    head = text.substr(0, blank);
    return text.substr(blank + 1);
}

}  // namespace

void ReadGeosErrorLocation(const std::string& message, Position3D& errorPoint) {
    std::string head;
    // For "... at 12.5 7" this takes "7" and leaves "... at 12.5", from which the next step takes
    // "12.5".
    const std::string yText = lastWord(message, head);
    std::string rest;
    const std::string xText = head.find(' ') == std::string::npos ? head : lastWord(head, rest);
    if (!IsNumberText(xText) || !IsNumberText(yText))
        return;
    try {
        // A number that fits a double, such as 1e50, passes the test above but makes stof throw.
        const float x = std::stof(xText);
        const float y = std::stof(yText);
        errorPoint = Position3D(x, y, kErrorPointZ, 1.0f);
    } catch (const std::exception&) {
        // Out of float range: the location stays unknown.
    }
}

namespace {

bool checkPolygon(const geos::geom::Polygon& outline, const BoundBox& box, Position3D& errorPoint) {
    // GEOS's overlay no longer throws on every self-crossing outline: ask its validity check.
    // Only a crossing or touching of the outline has a place worth showing.
    using geos::operation::valid::TopologyValidationError;
    geos::operation::valid::IsValidOp validity(&outline);
    if (!validity.isValid()) {
        const TopologyValidationError* fault = validity.getValidationError();
        // With no error object the kind is -1, which matches neither case below, so fault is not
        // dereferenced and errorPoint stays as it was.
        const int kind = fault ? fault->getErrorType() : -1;
        if (kind == TopologyValidationError::eSelfIntersection ||
            kind == TopologyValidationError::eRingSelfIntersection) {
            const geos::geom::Coordinate& at = fault->getCoordinate();
            errorPoint = Position3D(static_cast<float>(at.x), static_cast<float>(at.y), kErrorPointZ, 1.0f);
        }
        return false;
    }
    const float minX = static_cast<float>(box.getMinX()), maxX = static_cast<float>(box.getMaxX());
    const float minY = static_cast<float>(box.getMinY()), maxY = static_cast<float>(box.getMaxY());
    const float z = static_cast<float>(box.getMinZ());
    const std::vector<float> rect = {minX, minY, z, maxX, minY, z, maxX, maxY, z, minX, maxY, z, minX, minY, z};
    std::unique_ptr<geos::geom::Polygon> frame;
    CreateGeosPolygonPtr(frame, rect, {});
    if (frame)
        frame->difference(&outline);
    return true;
}

template <typename Points, typename Build> bool canBuild(const Points& points, Position3D& errorPoint, Build build) {
    try {
        std::unique_ptr<geos::geom::Polygon> outline;
        build(outline);
        // An empty outline (no points) is no polygon either.
        if (!outline || outline->isEmpty())
            return false;
        // The box comes from the points as given, not from the built outline, in which close
        // points may have been merged.
        GeomCurve curve;
        curve.SetGeomCurve(points);
        return checkPolygon(*outline, curve.getRect(), errorPoint);
    } catch (const std::exception& error) {
        ReadGeosErrorLocation(error.what(), errorPoint);
        return false;
    }
}

}  // namespace

bool CanBuildGeosPolygon(const std::vector<float>& points, Position3D& errorPoint) {
    return canBuild(points, errorPoint,
                    [&points](std::unique_ptr<geos::geom::Polygon>& out) { CreateGeosPolygonPtr(out, points, {}); });
}

bool CanBuildGeosPolygon(const std::vector<Position3D>& points, Position3D& errorPoint) {
    return canBuild(points, errorPoint, [&points](std::unique_ptr<geos::geom::Polygon>& out) {
        CreateGeosPolygonPtr(out, points, {}, kThinning);
    });
}
