/*
 * Builds, grows and merges axis-aligned boxes, narrowing double coordinates to float before they
 * are stored or compared. Emptiness is judged by the extents alone, so a box round a single point
 * counts as empty wherever it lies, and Union then passes over it.
 */
#include "files/ImportBox.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kEmptyExtent = 1e-6f;

}  // namespace

ImportBox::ImportBox(const ImportPoint& a, const ImportPoint& b)
    : minX(static_cast<float>(std::min(a.x, b.x))), minY(static_cast<float>(std::min(a.y, b.y))),
      minZ(static_cast<float>(std::min(a.z, b.z))), maxX(static_cast<float>(std::max(a.x, b.x))),
      maxY(static_cast<float>(std::max(a.y, b.y))), maxZ(static_cast<float>(std::max(a.z, b.z))) {}

bool ImportBox::IsEmpty() const {
    return std::fabs(ExtentX()) <= kEmptyExtent && std::fabs(ExtentY()) <= kEmptyExtent &&
           std::fabs(ExtentZ()) <= kEmptyExtent;
}

ImportBox ImportBox::Union(const ImportBox& other) const {
    if (other.IsEmpty())
        return *this;
    if (IsEmpty())
        return other;
    ImportBox r;
    r.minX = std::min(minX, other.minX);
    r.minY = std::min(minY, other.minY);
    r.minZ = std::min(minZ, other.minZ);
    r.maxX = std::max(maxX, other.maxX);
    r.maxY = std::max(maxY, other.maxY);
    r.maxZ = std::max(maxZ, other.maxZ);
    return r;
}

// Grows from whatever the box holds, with no test for emptiness. A default box sits at the origin
// and would keep (0, 0, 0) inside, so start from a box built on a first point.
void ImportBox::Extend(const ImportPoint& p) {
    const auto px = static_cast<float>(p.x);
    const auto py = static_cast<float>(p.y);
    const auto pz = static_cast<float>(p.z);
    minX = std::min(minX, px);
    minY = std::min(minY, py);
    minZ = std::min(minZ, pz);
    maxX = std::max(maxX, px);
    maxY = std::max(maxY, py);
    maxZ = std::max(maxZ, pz);
}
