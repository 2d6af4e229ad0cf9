// Paints a drawing, given as polylines in drawing units, into a small picture and encodes it
// as JPEG bytes: the drawing fitted into width by height, centred on a canvas 1.1 times that
// size. One renderer per picture. Needs no window or GL context.
#pragma once

#include "geometry/BoundBox.h"

#include <cstdint>
#include <string>
#include <vector>

namespace thumbnail {

struct ThumbPolyline {
    BoundBox box;
    std::uint32_t colour = 0;   // red in bits 0-7, green 8-15, blue 16-23
    std::vector<float> points;  // x, y, z per point
};

struct ThumbPointList {
    BoundBox box;
    std::vector<float> points;  // x, y, z per point
};

class ThumbnailRenderer {
public:
    ThumbnailRenderer() = default;

    // Coloured lines, anti-aliased, on a light grey canvas; the last polyline red with
    // markLast. jpeg is left as it was for an empty list or when encoding fails.
    void RenderCurvesToJpg(const std::vector<ThumbPolyline>& curves, std::string& jpeg, double width, double height,
                           bool markLast);
    // Black 8-connected lines on a white canvas; the last list red with markLast.
    void RenderPointsToJpg(const std::vector<ThumbPointList>& lists, std::string& jpeg, double width, double height,
                           bool markLast);

private:
    struct Stroke {
        const std::vector<float>* points;
        std::uint32_t colour;
    };
    void Render(const std::vector<const BoundBox*>& boxes, const std::vector<Stroke>& strokes, std::string& jpeg,
                double width, double height, bool antiAliased, std::uint8_t background);

    double scale = 1.0;
    int offsetX = 0;
    int offsetY = 0;
    int scaledMinX = 0;
    int scaledMaxX = 0;
    int scaledMinY = 0;
    int scaledMaxY = 0;
    double minX = 1e6;
    double maxX = -1e6;
    double minY = 1e6;
    double maxY = -1e6;
};

}  // namespace thumbnail
