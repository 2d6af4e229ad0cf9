#pragma once

#include "../model/CurveShapes.h"
#include "model/CGLCurveGroup.h"
#include "model/CGLCurveModel.h"

#include <cmath>
#include <vector>

// A polygon of n sides around (cx, cy), closed, counter-clockwise.
inline CGLCurve Circle(float cx, float cy, float r, int n) {
    std::vector<std::pair<float, float>> xy;
    for (int i = 0; i <= n; ++i) {
        const double a = 2.0 * 3.14159265358979 * (i % n) / n;
        xy.emplace_back(cx + r * static_cast<float>(std::cos(a)), cy + r * static_cast<float>(std::sin(a)));
    }
    return Polyline(xy);
}

// Pieces with holes near the film's lower-left corner (-7500, -760) of the default film,
// spread over three 500 mm segments; some cross segment boundaries.
inline void AddPlotterDrawing(CGLCurveModel& model) {
    const std::vector<CGLCurveDomain> domains{
        DomainOf(Rect(-7450, -700, -7150, -400), {Rect(-7400, -650, -7300, -550), Circle(-7220, -480, 40, 36)}),
        DomainOf(Circle(-6900, -500, 180, 72), {Circle(-6900, -500, 60, 48)}),
        DomainOf(Rect(-6650, -740, -6450, -250), {Rect(-6600, -700, -6500, -600), Rect(-6600, -500, -6500, -300)}),
        DomainOf(Polyline(
            {{-6400, -700}, {-6150, -700}, {-6150, -600}, {-6300, -600}, {-6300, -300}, {-6400, -300}, {-6400, -700}})),
    };
    for (const CGLCurveDomain& domain : domains) {
        CGLCurveGroup piece;
        piece.AddDomain2Group(domain);
        model.AddCurveGroup(piece, false);
    }
}
