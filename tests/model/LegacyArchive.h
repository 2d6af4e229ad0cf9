// Archives in the older project layout, written field by field, for the readers' tests.
#pragma once

#include "model/archive/ArchiveStream.h"

#include "geometry/BoundBox.h"

#include <sstream>
#include <string>
#include <vector>

struct LegacyCurve {
    std::vector<float> points;
    bool closed;
    double area;
};

inline LegacyCurve Square(float x0, float y0, float side, double area) {
    const float x1 = x0 + side, y1 = y0 + side;
    return {{x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0, x0, y0, 0}, true, area};
}

// A legacy archive of one group whose one domain holds the curves, written field by field
// from the older layout.
inline std::string LegacyArchive(const std::vector<LegacyCurve>& curves) {
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    ArchiveWriter out(stream);
    out.Count(1);
    out.Text("{group}");
    out.Count(1);  // domains
    out.Text("{domain}");
    out.Count(curves.size());
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const LegacyCurve& c = curves[i];
        out.Text("{curve-" + std::to_string(i) + "}");
        out.Int32(0x3C3C3C);
        out.Int32(0);
        out.Text("{curve-" + std::to_string(i) + "}");
        out.Int32(0);
        out.Int32(2);
        out.Floats(c.points);
        const BoundBox box(c.points);
        out.Point(box.getFirstPt());
        out.Point(box.getSecondPt());
        out.Byte(c.closed);
        out.Float64(c.area);
    }
    out.Text("{domain}");
    out.Text("");
    out.Int32(0);
    out.Text("{group}");
    out.Count(0);  // group points
    out.Byte(false);
    out.Point(Position3D());
    out.Point(Position3D());
    out.Byte(false);
    return stream.str();
}
