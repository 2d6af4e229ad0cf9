#include "nesting-engine/nfp/NoFitPolygon.h"

#include "nesting-engine/geometry/ClipperPaths.h"
#include "nesting-engine/geometry/IntGeometry.h"
#include "nesting-engine/nfp/RingConvolution.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>

namespace {

// Inner-fit pieces reach this far (units) beyond the hole's extreme vertices.
constexpr int64_t kFitMargin = 1000;
// Pieces of a split outline at or below this area (units²) add nothing to the NFP.
constexpr int64_t kMinPieceArea = 999;

int64_t NfpX(PackedPoint p) {
    return p.x;
}
int64_t NfpY(PackedPoint p) {
    return p.y;
}

PackedPoint Point(int64_t x, int64_t y) {
    return PackedPoint(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

ClipperLib::Paths Unite(const ClipperLib::Paths& subject, const PointList& ring) {
    return nxe::BooleanOp(ClipperLib::ctUnion, subject, ClipperLib::Paths{nxe::ToPath(ring)});
}

IntPolygon RingOnly(PointList points) {
    IntPolygon ring;
    ring.points = std::move(points);
    return ring;
}

// The chain of the hole's points from index `from` forward to `to`, both included.
void AppendChain(const PointList& hole, size_t from, size_t to, PointList& out) {
    for (size_t k = from;; k = (k + 1) % hole.size()) {
        out.push_back(hole[k]);
        if (k == to) {
            break;
        }
    }
}

}  // namespace

PointList TransformRing(const PointList& points, int64_t a, int64_t b, int code) {
    PointList out;
    if (code < 1 || code > 7) {
        return out;
    }
    out.reserve(points.size());
    for (PackedPoint p : points) {
        const int64_t x = NfpX(p);
        const int64_t y = NfpY(p);
        switch (code) {
        case 1:
            out.push_back(Point(a + b - y, b + x - a));
            break;
        case 2:
            out.push_back(Point(2 * a - x, 2 * b - y));
            break;
        case 3:
            out.push_back(Point(y + a - b, a + b - x));
            break;
        case 4:
            out.push_back(Point(x, 2 * b - y));
            break;
        case 5:
            out.push_back(Point(y + a - b, b + x - a));
            break;
        case 6:
            out.push_back(Point(2 * a - x, y));
            break;
        default:
            out.push_back(Point(a + b - y, a + b - x));
            break;
        }
    }
    return out;
}

std::vector<PointList> InnerFitRegions(const IntPolygon& hole, const IntPolygon& moving, int64_t movingMinX,
                                       int64_t movingMaxX, int64_t movingMinY, int64_t movingMaxY) {
    std::vector<PointList> regions;
    const PointList& h = hole.points;
    if (h.size() < 3) {
        return regions;
    }
    size_t c = 0, d = 0, b = 0, a = 0;
    for (size_t k = 1; k < h.size(); ++k) {
        const int64_t x = NfpX(h[k]);
        const int64_t y = NfpY(h[k]);
        if (x < NfpX(h[c]) || (x == NfpX(h[c]) && y > NfpY(h[c]))) {
            c = k;
        }
        if (x > NfpX(h[d]) || (x == NfpX(h[d]) && y < NfpY(h[d]))) {
            d = k;
        }
        if (y > NfpY(h[b]) || (y == NfpY(h[b]) && x > NfpX(h[b]))) {
            b = k;
        }
        if (y < NfpY(h[a]) || (y == NfpY(h[a]) && x < NfpX(h[a]))) {
            a = k;
        }
    }
    const int64_t width = NfpX(h[d]) - NfpX(h[c]);
    const int64_t height = NfpY(h[b]) - NfpY(h[a]);
    const int64_t movingWidth = movingMaxX - movingMinX;
    const int64_t movingHeight = movingMaxY - movingMinY;
    if (!(width >= movingWidth && height >= movingHeight && width * height >= movingWidth * movingHeight)) {
        return regions;
    }

    // Two simple pieces that together cover the material around the hole.
    const int64_t K = kFitMargin;
    PointList piece1;
    PointList piece2;
    if (height < width) {
        AppendChain(h, c, d, piece1);
        piece1.push_back(Point(NfpX(h[d]) + K, NfpY(h[d])));
        piece1.push_back(Point(NfpX(h[d]) + K, NfpY(h[b]) + K));
        piece1.push_back(Point(NfpX(h[c]) - K, NfpY(h[b]) + K));
        piece1.push_back(Point(NfpX(h[c]) - K, NfpY(h[c])));
        AppendChain(h, d, c, piece2);
        piece2.push_back(Point(NfpX(h[c]) - K, NfpY(h[c])));
        piece2.push_back(Point(NfpX(h[c]) - K, NfpY(h[a]) - K));
        piece2.push_back(Point(NfpX(h[d]) + K, NfpY(h[a]) - K));
        piece2.push_back(Point(NfpX(h[d]) + K, NfpY(h[d])));
    } else {
        AppendChain(h, a, b, piece1);
        piece1.push_back(Point(NfpX(h[b]), NfpY(h[b]) + K));
        piece1.push_back(Point(NfpX(h[c]) - K, NfpY(h[b]) + K));
        piece1.push_back(Point(NfpX(h[c]) - K, NfpY(h[a]) - K));
        piece1.push_back(Point(NfpX(h[a]), NfpY(h[a]) - K));
        AppendChain(h, b, a, piece2);
        piece2.push_back(Point(NfpX(h[a]), NfpY(h[a]) - K));
        piece2.push_back(Point(NfpX(h[d]) + K, NfpY(h[a]) - K));
        piece2.push_back(Point(NfpX(h[d]) + K, NfpY(h[b]) + K));
        piece2.push_back(Point(NfpX(h[b]), NfpY(h[b]) + K));
    }

    PointList ring1;
    PointList ring2;
    ConvolveRings(piece1, moving, ring1);
    ConvolveRings(piece2, moving, ring2);
    const ClipperLib::Paths united = Unite(ClipperLib::Paths{nxe::ToPath(ring1)}, ring2);
    if (united.empty()) {
        return regions;
    }
    // The union's outer boundary is its ring of largest area; the others enclose the free
    // positions inside the hole.
    size_t outer = 0;
    for (size_t k = 1; k < united.size(); ++k) {
        if (ClipperLib::Area(united[k]) > ClipperLib::Area(united[outer])) {
            outer = k;
        }
    }
    for (size_t k = 0; k < united.size(); ++k) {
        if (k == outer) {
            continue;
        }
        ClipperLib::Path ring = united[k];
        if (ClipperLib::Area(ring) > 0) {
            std::reverse(ring.begin(), ring.end());
        }
        regions.push_back(nxe::FromPath(ring));
    }
    return regions;
}

NoFitPolygon ComputeNfp(const IntShape& fixed, const IntShape& moving) {
    const IntPolygon& a = fixed.outline;
    const IntPolygon& b = moving.outline;
    // The NFP of A moving around B is the reflection of the NFP of B moving around A; the
    // larger shape is taken as fixed.
    const bool swapped = (a.maxX - a.minX) < (b.maxX - b.minX) && (a.maxY - a.minY) < (b.maxY - b.minY);
    const IntShape& p = swapped ? moving : fixed;
    const IntShape& q = swapped ? fixed : moving;
    auto store = [swapped](PointList ring) {
        return RingOnly(swapped ? TransformRing(ring, 0, 0, 2) : std::move(ring));
    };

    NoFitPolygon nfp;
    if (p.outline.pieces.empty()) {
        PointList outer;
        ConvolveRings(p.outline.points, q.outline, outer);
        nfp.outer = store(std::move(outer));
    } else {
        ClipperLib::Paths united;
        for (const PointList& piece : p.outline.pieces) {
            if (AbsArea(piece) <= kMinPieceArea) {
                continue;
            }
            PointList ring;
            ConvolveRings(piece, q.outline, ring);
            united = Unite(united, ring);
        }
        size_t outer = united.size();
        for (size_t k = 0; k < united.size(); ++k) {
            if (outer == united.size() || ClipperLib::Area(united[k]) > ClipperLib::Area(united[outer])) {
                outer = k;
            }
        }
        for (size_t k = 0; k < united.size(); ++k) {
            if (k == outer) {
                nfp.outer = store(nxe::FromPath(united[k]));
            } else if (ClipperLib::Area(united[k]) < 0) {
                nfp.inner.push_back(store(nxe::FromPath(united[k])));
            }
        }
    }

    const IntPolygon& qOutline = q.outline;
    for (const IntPolygon& hole : p.holes) {
        const int64_t holeArea = hole.area < 0 ? -hole.area : hole.area;
        if (holeArea >= qOutline.area && hole.maxX - hole.minX >= qOutline.maxX - qOutline.minX &&
            hole.maxY - hole.minY >= qOutline.maxY - qOutline.minY) {
            for (PointList& region :
                 InnerFitRegions(hole, qOutline, qOutline.minX, qOutline.maxX, qOutline.minY, qOutline.maxY)) {
                nfp.inner.push_back(store(std::move(region)));
            }
        }
    }
    return nfp;
}
