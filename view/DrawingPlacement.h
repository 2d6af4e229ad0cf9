#pragma once

#include "geometry/BoundBox.h"
#include "geometry/Vector3D.h"

// Where a drawing added to one already shown goes: the displacement that moves the added
// drawing's box from where it was read. On a film (a box that is not empty) it goes on the
// film beside the drawing along the roll: its left edge gap to the right of the drawing (but
// not before the film's start), its bottom on the film's lower edge. Without a film, below the
// drawing: left edges aligned, its top gap under the drawing's bottom.
Vector3D PlacementBeside(const BoundBox& drawing, const BoundBox& added, const BoundBox& film, float gap);
