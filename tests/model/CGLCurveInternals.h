/*
 * Lets tests call a curve's private steps for gathering edit points, cutting strips and finding
 * intersections. The wrappers pass their arguments on and return the curve's own answer, which
 * compiles only while CGLCurve grants this struct access.
 */
#pragma once

#include "model/CGLCurve.h"
#include "model/SegCurve.h"

#include <map>
#include <vector>

// Reaches the private gathering and strip steps of a curve.
struct CGLCurveInternals {
    static bool GetCurveEditPoint(CGLCurve& c, bool includeSelected, std::vector<float>& points) {
        return c.GetCurveEditPoint(includeSelected, points);
    }
    static SegCurve GetSegCurve(const CGLCurve& c, const std::vector<Position3D>& pts, const std::vector<int>& run) {
        return c.GetSegCurve(pts, run);
    }
    // The points come from the curve's own GetPolyLine1, so a test supplies just the cuts and
    // receives the pieces in strips.
    static bool AddSegCurve2Map(const CGLCurve& c, const std::vector<double>& cuts,
                                std::map<int, std::vector<SegCurve>>& strips) {
        return c.AddSegCurve2Map(cuts, c.GetGeomCurve().GetPolyLine1(), strips);
    }
    static bool CheckSameDemainConnect(const CGLCurve& c, std::vector<SegCurve>& pieces, int i) {
        return c.CheckSameDemainConnect(pieces, i);
    }
    static int GetIntersectionPt(const CGLCurve& c, const Position3D& p1, const Position3D& p2, double x,
                                 Position3D& out, double tolerance) {
        return c.GetIntersectionPt(p1, p2, x, out, tolerance);
    }
    // The tolerance is fixed at 0.0 here, while the wrapper above leaves it to the caller.
    static int GetIntersectionPt1(const CGLCurve& c, const Position3D& p1, const Position3D& p2, double x,
                                  Position3D& out) {
        return c.GetIntersectionPt1(p1, p2, x, out, 0.0);
    }
};
