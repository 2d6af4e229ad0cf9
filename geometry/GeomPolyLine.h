#pragma once

#include "geometry/GeomCurve.h"

// A polyline. Its constructor and point setter leave the box and the closed flag
// alone; SetGeomCurve or a transform brings them up to date.
class GeomPolyLine : public GeomCurve {
public:
    explicit GeomPolyLine(const std::vector<Position3D>& pts);

    std::unique_ptr<GeomCurve> Copy() const override;
    void SetPolyLine(const std::vector<Position3D>& pts);
};
