#pragma once

#include "model/CGLCurve.h"
#include "model/CGLCurveDomain.h"

#include <utility>
#include <vector>

// Small curve literals shared by the curve-model tests.

// A closed rectangle, counter-clockwise from (x0, y0).
inline CGLCurve Rect(float x0, float y0, float x1, float y1) {
    return CGLCurve(GeomCurve(std::vector<float>{x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0, x0, y0, 0}));
}

// An open or closed polyline through (x, y) pairs at z 0.
inline CGLCurve Polyline(const std::vector<std::pair<float, float>>& xy) {
    std::vector<float> pts;
    for (const auto& [x, y] : xy)
        pts.insert(pts.end(), {x, y, 0.0f});
    return CGLCurve(GeomCurve(pts));
}

inline std::vector<std::pair<float, float>> PointsOf(const CGLCurve& curve) {
    std::vector<std::pair<float, float>> out;
    const std::vector<float>& pts = curve.GetGeomCurve().GetPolyLine();
    for (size_t i = 0; i + 2 < pts.size(); i += 3)
        out.emplace_back(pts[i], pts[i + 1]);
    return out;
}

// A domain of an outer curve and its inner curves.
inline CGLCurveDomain DomainOf(const CGLCurve& outer, const std::vector<CGLCurve>& inner = {}) {
    CGLCurveDomain domain;
    domain.SetDomainOuterCurve(outer, true);
    for (CGLCurve curve : inner)
        domain.AddDomainInnerCurve(curve, false);
    return domain;
}

// A square 0..100 with a square hole 40..60.
inline CGLCurveDomain RingDomain() {
    return DomainOf(Rect(0, 0, 100, 100), {Rect(40, 40, 60, 60)});
}
