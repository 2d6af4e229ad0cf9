/*
 * Takes the first film point as the origin; fewer than two points count as no film.
 */
#include "ui/design/DesignRulerOrigin.h"

#include "app/DrawViews.h"
#include "view/CGLDrawView.h"

#include <vector>

RulerOrigin DesignRulerOrigin() {
    std::vector<Position3D> film;
    GetDesignView().GetCarFilmPt(film);
    if (film.size() < 2)
        return {};
    return {film.front().X(), film.front().Y()};
}
