#pragma once

#include "files/ImportLimits.h"
#include "geometry/CubicFlattening.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One element of an SVG path, in single precision: a straight segment (or a point) or a
// cubic Bezier, ending at (x, y).
struct PathElt {
    static constexpr std::int32_t kLine = 0;
    static constexpr std::int32_t kCubic = 1;

    std::int32_t type = kLine;
    float x = 0.0f;
    float y = 0.0f;
    float c1x = 0.0f;  // control points: cubics only, 0 otherwise
    float c1y = 0.0f;
    float c2x = 0.0f;
    float c2y = 0.0f;
};

// One subpath: its start point and elements, already in document coordinates (the
// transform applied), and after flattening its copy of straight elements only.
struct SvgPath {
    float startX = 0.0f;
    float startY = 0.0f;
    std::vector<PathElt> elements;
    bool closed = false;
    std::vector<PathElt> flattened;
};

// One drawing element (path, rect, circle ...) with the id that it or its group carries.
struct SvgShape {
    // Longest id kept, in bytes.
    static constexpr std::size_t kMaxIdBytes = 63;

    std::string id;
    // In the order of the path data; the polylines are collected from the last one back.
    std::vector<SvgPath> paths;
};

using SvgPolyline = std::vector<PlanePoint>;
// The polylines of a document, filed by shape id (byte-wise key order).
using SvgPolylineMap = std::map<std::string, std::vector<SvgPolyline>>;

// Flattens the path's cubics into path.flattened at the tolerance (millimetres). False,
// with path.flattened emptied, when a coordinate is not finite, or when the chords a cubic
// adds beyond its element pass the budget's points.
bool FlattenSvgPath(SvgPath& path, double tolerance, ImportBudget* budget = nullptr);
