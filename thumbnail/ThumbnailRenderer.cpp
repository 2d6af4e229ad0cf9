/*
 * Both public methods reduce their input to boxes and strokes that point into the caller's
 * vectors, and Render does the rest. It merges the boxes, picks one scale for both axes, works out
 * the offsets that centre the result, draws the strokes segment by segment and encodes the image.
 * The merged extents are members that start inverted and are not reset, so each picture needs a
 * new renderer.
 */
#include "thumbnail/ThumbnailRenderer.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace thumbnail {

namespace {

constexpr std::uint32_t kRed = 0x0000FF;

// Truncation towards zero, held inside int so that a huge scaled value cannot overflow.
int TruncToInt(double value) {
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    // Written as a negation so that NaN, which fails every ordered comparison, also ends here
    // instead of reaching the cast.
    if (!(value > low))
        return std::numeric_limits<int>::min();
    if (value >= high)
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// OpenCV stores channels as blue, green, red, so the packed value is taken apart from its high
// byte down: 30975 becomes (0, 120, 255).
cv::Scalar ToBgr(std::uint32_t colour) {
    return cv::Scalar((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

}  // namespace

void ThumbnailRenderer::RenderCurvesToJpg(const std::vector<ThumbPolyline>& curves, std::string& jpeg, double width,
                                          double height, bool markLast) {
    std::vector<const BoundBox*> boxes;
    std::vector<Stroke> strokes;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        boxes.push_back(&curves[i].box);
        const bool last = markLast && i + 1 == curves.size();
        strokes.push_back({&curves[i].points, last ? kRed : curves[i].colour});
    }
    Render(boxes, strokes, jpeg, width, height, true, 200);
}

void ThumbnailRenderer::RenderPointsToJpg(const std::vector<ThumbPointList>& lists, std::string& jpeg, double width,
                                          double height, bool markLast) {
    std::vector<const BoundBox*> boxes;
    std::vector<Stroke> strokes;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        boxes.push_back(&lists[i].box);
        const bool last = markLast && i + 1 == lists.size();
        strokes.push_back({&lists[i].points, last ? kRed : 0u});
    }
    Render(boxes, strokes, jpeg, width, height, false, 255);
}

void ThumbnailRenderer::Render(const std::vector<const BoundBox*>& boxes, const std::vector<Stroke>& strokes,
                               std::string& jpeg, double width, double height, bool antiAliased,
                               std::uint8_t background) {
    if (boxes.empty())
        return;
    // The extents start at 1e6 and -1e6 the wrong way round, so the first box within that range
    // replaces them.
    for (const BoundBox* box : boxes) {
        minX = std::min(minX, box->getMinX());
        maxX = std::max(maxX, box->getMaxX());
        minY = std::min(minY, box->getMinY());
        maxY = std::max(maxY, box->getMaxY());
    }
    const double sx = width / (maxX - minX);
    const double sy = height / (maxY - minY);
    if (std::isfinite(sx) || std::isfinite(sy)) {
        scale = sx > sy ? sy : sx;
    } else {
        scale = 1.0;  // no extent either way: drawn as it is, centred
    }
    scaledMinX = TruncToInt(minX * scale);
    scaledMaxX = TruncToInt(maxX * scale);
    scaledMinY = TruncToInt(minY * scale);
    scaledMaxY = TruncToInt(maxY * scale);

    const double canvasWidth = width * 1.1;
    const double canvasHeight = height * 1.1;
    // The margin left over is halved and the scaled minimum taken off. For a square from 0 to 100
    // in 350 by 180 the scale is 1.8 and the canvas 385 by 198, so offsetX is (385 - 180) / 2 =
    // 102.5, cut to 102, and offsetY is 9. The differences are taken in double because two extreme
    // ints could overflow.
    offsetX = TruncToInt((canvasWidth - (static_cast<double>(scaledMaxX) - scaledMinX)) * 0.5 - scaledMinX);
    offsetY = TruncToInt((canvasHeight - (static_cast<double>(scaledMaxY) - scaledMinY)) * 0.5 - scaledMinY);

    try {
        cv::Mat image(TruncToInt(canvasHeight), TruncToInt(canvasWidth), CV_8UC3,
                      cv::Scalar(background, background, background));
        const float rows = static_cast<float>(image.rows);
        const float s = static_cast<float>(scale);
        const auto pixel = [&](const std::vector<float>& xyz, std::size_t k) {
            const float x = xyz[k * 3] * s;
            const float y = xyz[k * 3 + 1] * s;
            // Image rows count down from the top while drawing y goes up, so y is taken from the
            // row count; in the square above, y = 0 lands on row 198 - 9 = 189.
            return cv::Point(TruncToInt(static_cast<float>(offsetX) + x),
                             TruncToInt(rows - (static_cast<float>(offsetY) + y)));
        };
        for (const Stroke& stroke : strokes) {
            const std::vector<float>& xyz = *stroke.points;
            const cv::Scalar colour = ToBgr(stroke.colour);
            // Starts at the second point, so a stroke with one point or none draws nothing.
            for (std::size_t k = 1; k < xyz.size() / 3; ++k) {
                cv::line(image, pixel(xyz, k - 1), pixel(xyz, k), colour, 1, antiAliased ? cv::LINE_AA : cv::LINE_8);
            }
        }
        std::vector<uchar> bytes;
        if (cv::imencode(".jpg", image, bytes, {cv::IMWRITE_PNG_COMPRESSION, 3})) {
            jpeg.assign(bytes.begin(), bytes.end());
        }
    } catch (const cv::Exception&) {
        // nothing stored: the caller's bytes stay as they were
    }
}

}  // namespace thumbnail
