/*
 * Derives the displacement from box edges alone.
 */
#include "view/DrawingPlacement.h"

#include <algorithm>

Vector3D PlacementBeside(const BoundBox& drawing, const BoundBox& added, const BoundBox& film, float gap) {
    if (film.isEmpty()) {
        const float dx = static_cast<float>(drawing.getMinX() - added.getMinX());
        const float dy = static_cast<float>(drawing.getMinY() - added.getMaxY()) - gap;
        return Vector3D(dx, dy, 0.0f, 0.0f);
    }
    // With the film starting at 0, the drawing ending at 500 and gap 10, left is 510; an added box
    // read at 200 moves by 310.
    const double left = std::max(film.getMinX(), drawing.getMaxX() + gap);
    return Vector3D(static_cast<float>(left - added.getMinX()), static_cast<float>(film.getMinY() - added.getMinY()),
                    0.0f, 0.0f);
}
