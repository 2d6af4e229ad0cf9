#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Position3D.h"
#include "geometry/Vector3D.h"

// Coordinate checks shared by the geometry tests.
inline ::testing::AssertionResult XYZNear(float x, float y, float z, float ex, float ey, float ez, float tol) {
    if (std::abs(x - ex) <= tol && std::abs(y - ey) <= tol && std::abs(z - ez) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x << ", " << y << ", " << z << ") is not within " << tol << " of ("
                                         << ex << ", " << ey << ", " << ez << ")";
}

inline ::testing::AssertionResult PointNear(const Position3D& p, float ex, float ey, float ez, float tol = 1e-5f) {
    return XYZNear(p.X(), p.Y(), p.Z(), ex, ey, ez, tol);
}

inline ::testing::AssertionResult VectorNear(const Vector3D& v, float ex, float ey, float ez, float tol = 1e-5f) {
    return XYZNear(v.X(), v.Y(), v.Z(), ex, ey, ez, tol);
}
