#pragma once

#include "files/CADObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A B-spline of degree 1 to 3. Evaluated on the file's knots and weights when they
// describe it (n + degree + 1 knots that never decrease), else on uniform knots.
class SplineObject : public CADObject {
public:
    // The flags value of a closed spline.
    static constexpr int kClosedFlags = 11;
    static constexpr uint32_t kMaxDegree = 3;
    static constexpr size_t kMaxOutputPoints = 4000;

    SplineObject(uint32_t splineDegree, uint32_t knots, uint32_t controls, int splineFlags);
    void AddControlPoint(const ImportPoint& p, double weight = 1.0);
    void AddKnot(double value);
    void Discretize(double tolerance) override;

    uint32_t degree = 0;
    uint32_t knotCount = 0;
    uint32_t controlCount = 0;
    int flags = 0;
    std::vector<double> knots;
    std::vector<ImportPoint> controlPoints;
    std::vector<double> weights;

private:
    bool FileKnotsUsable() const;
};
