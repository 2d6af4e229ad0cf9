/*
 * Halves the film's length and width to place its corners, so width 1000 and length 3000 put the
 * first one, the rulers' zero, at (-1500, -500).
 */
#include "drawframe/CarFilmRect.h"

namespace {
constexpr float kFilmZ = -0.2f;
}

void CarFilmRect::Set(double filmWidth, double filmLength) {
    points.clear();
    width = filmWidth;
    length = filmLength;
    const float x = static_cast<float>(filmLength / 2.0);
    const float y = static_cast<float>(filmWidth / 2.0);
    points.emplace_back(-x, -y, kFilmZ, 1.0f);
    points.emplace_back(-x, y, kFilmZ, 1.0f);
    points.emplace_back(x, y, kFilmZ, 1.0f);
    points.emplace_back(x, -y, kFilmZ, 1.0f);
    points.emplace_back(-x, -y, kFilmZ, 1.0f);
}
