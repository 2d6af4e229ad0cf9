#pragma once

#include <string>
#include <vector>

#include "geometry/Position3D.h"

// Whether GEOS can work with the closed outline as a polygon. When it cannot because
// the outline crosses or touches itself, errorPoint becomes (x, y, 80, 1) at the fault;
// it is left alone for every other false answer.
bool CanBuildGeosPolygon(const std::vector<float>& points, Position3D& errorPoint);
// Points within 0.05 of the previous kept point or of the first are merged first.
bool CanBuildGeosPolygon(const std::vector<Position3D>& points, Position3D& errorPoint);

// Reads the location at the end of a GEOS error text ("... at 12.5 7") into errorPoint
// as (x, y, 80, 1); leaves errorPoint alone when the text does not end in two numbers.
void ReadGeosErrorLocation(const std::string& message, Position3D& errorPoint);
