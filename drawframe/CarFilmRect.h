#pragma once

#include "geometry/Position3D.h"

#include <vector>

// The film roll of a frame: a closed rectangle of five corners centred on the origin,
// length along x and width along y (millimetres), at z -0.2.
class CarFilmRect {
public:
    void Set(double filmWidth, double filmLength);

    std::vector<Position3D> points;
    double width = 0.0;
    double length = 0.0;
};
