#include "nesting-engine/layout/ShapeClasses.h"

#include <map>
#include <numeric>

namespace {

void AddRing(std::vector<int64_t>& out, const PointList& points) {
    out.push_back(static_cast<int64_t>(points.size()));
    for (const PackedPoint& p : points) {
        out.push_back(p.x);
        out.push_back(p.y);
    }
}

// Everything placement reads of a type's geometry, in one list of numbers.
std::vector<int64_t> Signature(const PartType& type) {
    std::vector<int64_t> out;
    out.push_back(static_cast<int64_t>(type.orientations.size()));
    for (int32_t code : type.orientations)
        out.push_back(code);
    for (int32_t code : type.orientations) {
        const auto& variant = type.variants[static_cast<size_t>(code & 7)];
        if (!variant) {
            out.push_back(-1);
        } else {
            AddRing(out, variant->outline.points);
            out.push_back(static_cast<int64_t>(variant->holes.size()));
            for (const IntPolygon& hole : variant->holes)
                AddRing(out, hole.points);
        }
        const BoxList& regions = type.contactRegions[static_cast<size_t>(code & 7)];
        out.push_back(static_cast<int64_t>(regions.rows.size()));
        for (const std::vector<Box>& row : regions.rows) {
            out.push_back(static_cast<int64_t>(row.size()));
            for (const Box& box : row)
                out.insert(out.end(), {box.x0, box.x1, box.y0, box.y1});
        }
    }
    return out;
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
    std::map<std::vector<int64_t>, int32_t> first;
    for (size_t k = 0; k < count; ++k) {
        if (byIndex[k] != nullptr)
            classes[k] = first.try_emplace(Signature(*byIndex[k]), static_cast<int32_t>(k)).first->second;
    }
    return classes;
}
