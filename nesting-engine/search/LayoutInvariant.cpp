/*
 * Describes in words the first thing wrong with a layout, or returns an empty string when nothing
 * is. Copies are tested against the strip first, by their boxes alone, and then every pair of
 * items is tested for overlap. Obstacles are exempt from the strip test but still count as
 * partners in the pair test.
 */
#include "nesting-engine/search/LayoutInvariant.h"

#include "nesting-engine/layout/CollisionQueries.h"

#include <sstream>

std::string CopyOutsideStrip(const PartInstance& copy, const Box& strip) {
    if (copy.x0 >= strip.x0 && copy.x1 <= strip.x1 && copy.y0 >= strip.y0 && copy.y1 <= strip.y1)
        return {};
    std::ostringstream text;
    text << "copy " << copy.instanceKey << " box (" << copy.x0 << ", " << copy.y0 << ") - (" << copy.x1 << ", "
         << copy.y1 << ") outside the strip (" << strip.x0 << ", " << strip.y0 << ") - (" << strip.x1 << ", "
         << strip.y1 << ")";
    return text.str();
}

std::string LayoutInvariantFault(const NfpGenerator& generator, const std::vector<PartInstance*>& items,
                                 const Box& strip) {
    for (const PartInstance* item : items) {
        if (item->IsObstacle())
            continue;
        if (std::string fault = CopyOutsideStrip(*item, strip); !fault.empty())
            return fault;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const PartInstance& a = *items[i];
        for (size_t j = i + 1; j < items.size(); ++j) {
            const PartInstance& b = *items[j];
            // Boxes that only touch, such as a.x1 == b.x0, are skipped, so the costlier
            // PenetrationMeasure runs only on pairs whose boxes share some interior.
            if ((a.IsObstacle() && b.IsObstacle()) || a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0)
                continue;
            const int64_t measure = PenetrationMeasure(generator, a, b);
            if (measure > 0) {
                std::ostringstream text;
                text << "items " << i << " and " << j << " (copies " << a.instanceKey << " and " << b.instanceKey
                     << ") overlap by " << measure;
                return text.str();
            }
        }
    }
    return {};
}
