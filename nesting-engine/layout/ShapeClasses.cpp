#include "nesting-engine/layout/ShapeClasses.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <tuple>

namespace {

bool SameRing(const IntPolygon& a, const IntPolygon& b) {
    return a.points.size() == b.points.size() &&
           std::equal(a.points.begin(), a.points.end(), b.points.begin(),
                      [](const PackedPoint& p, const PackedPoint& q) { return p.x == q.x && p.y == q.y; });
}

bool SameRegions(const BoxList& a, const BoxList& b) {
    if (a.rows.size() != b.rows.size())
        return false;
    for (size_t r = 0; r < a.rows.size(); ++r) {
        if (!std::equal(a.rows[r].begin(), a.rows[r].end(), b.rows[r].begin(), b.rows[r].end(),
                        [](const Box& p, const Box& q) {
                            return p.x0 == q.x0 && p.x1 == q.x1 && p.y0 == q.y0 && p.y1 == q.y1;
                        }))
            return false;
    }
    return true;
}

// Everything placement reads of a type's geometry alike, in every orientation it may take.
bool SameShape(const PartType& a, const PartType& b) {
    if (a.orientations != b.orientations)
        return false;
    for (int32_t code : a.orientations) {
        const size_t k = static_cast<size_t>(code & 7);
        const IntShape* va = a.variants[k].get();
        const IntShape* vb = b.variants[k].get();
        if ((va == nullptr) != (vb == nullptr))
            return false;
        if (va != nullptr) {
            if (!SameRing(va->outline, vb->outline) || va->holes.size() != vb->holes.size())
                return false;
            for (size_t h = 0; h < va->holes.size(); ++h) {
                if (!SameRing(va->holes[h], vb->holes[h]))
                    return false;
            }
        }
        if (!SameRegions(a.contactRegions[k], b.contactRegions[k]))
            return false;
    }
    return true;
}

// What two types of one shape share at a glance: the first variant's size and box.
using Glance = std::tuple<size_t, size_t, size_t, int64_t, int64_t, int64_t, int64_t, int64_t>;

Glance GlanceAt(const PartType& type) {
    const IntShape* first = type.variants[0].get();
    if (first == nullptr)
        return {type.orientations.size(), 0, 0, 0, 0, 0, 0, 0};
    const IntPolygon& ring = first->outline;
    return {type.orientations.size(),
            ring.points.size(),
            first->holes.size(),
            ring.area,
            ring.minX,
            ring.maxX,
            ring.minY,
            ring.maxY};
}

}  // namespace

std::vector<int32_t> ShapeClasses(const std::vector<const PartType*>& types, size_t count) {
    std::vector<int32_t> classes(count);
    std::iota(classes.begin(), classes.end(), 0);
    std::vector<const PartType*> byIndex(count, nullptr);
    for (const PartType* type : types) {
        if (type != nullptr && type->isObstacle == 0 && type->index >= 0 && static_cast<size_t>(type->index) < count)
            byIndex[static_cast<size_t>(type->index)] = type;
    }
    std::map<Glance, std::vector<int32_t>> firsts;  // the first type of each shape, by its glance
    for (size_t k = 0; k < count; ++k) {
        if (byIndex[k] == nullptr)
            continue;
        std::vector<int32_t>& group = firsts[GlanceAt(*byIndex[k])];
        bool found = false;
        for (int32_t first : group) {
            if (SameShape(*byIndex[static_cast<size_t>(first)], *byIndex[k])) {
                classes[k] = first;
                found = true;
                break;
            }
        }
        if (!found)
            group.push_back(static_cast<int32_t>(k));
    }
    return classes;
}
