// Decoding and measuring the thumbnails in tests; each picture is also written under the
// build folder for a person to look at.
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

inline cv::Mat DecodeThumbnail(const std::string& jpeg, const std::string& name) {
    const std::filesystem::path folder = ARDENIX_THUMBNAIL_OUT;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / (name + ".jpg"), std::ios::binary) << jpeg;
    const std::vector<uchar> bytes(jpeg.begin(), jpeg.end());
    return cv::imdecode(bytes, cv::IMREAD_COLOR);
}

// Pixels that differ from the background by more than a JPEG's ringing.
struct Ink {
    int minCol = 1 << 30, maxCol = -1, minRow = 1 << 30, maxRow = -1;
    int count = 0;
    bool Empty() const { return count == 0; }
};

inline int Distance(const cv::Vec3b& a, const cv::Vec3b& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

inline Ink InkOf(const cv::Mat& image, cv::Vec3b background, int threshold = 120) {
    Ink ink;
    for (int r = 0; r < image.rows; ++r) {
        for (int c = 0; c < image.cols; ++c) {
            if (Distance(image.at<cv::Vec3b>(r, c), background) > threshold) {
                ink.minCol = std::min(ink.minCol, c);
                ink.maxCol = std::max(ink.maxCol, c);
                ink.minRow = std::min(ink.minRow, r);
                ink.maxRow = std::max(ink.maxRow, r);
                ++ink.count;
            }
        }
    }
    return ink;
}

// Cosine between a pixel's step away from the background and the step to the colour
// (blue, green, red): near 1 when the pixel leans to that colour. JPEG halves the colour
// resolution, so a thin line keeps its hue but not its full saturation.
inline double Lean(const cv::Vec3d& step, cv::Vec3b background, cv::Vec3b colour) {
    const cv::Vec3d target =
        cv::Vec3d(colour[0], colour[1], colour[2]) - cv::Vec3d(background[0], background[1], background[2]);
    return step.dot(target) / (cv::norm(step) * cv::norm(target) + 1e-9);
}

inline cv::Vec3d Step(const cv::Vec3b& px, cv::Vec3b background) {
    return cv::Vec3d(px[0], px[1], px[2]) - cv::Vec3d(background[0], background[1], background[2]);
}

// The lean of all inked pixels together, and the lowest lean of a clearly inked one.
struct Leaning {
    double overall = 0.0;
    double lowest = 1.0;
};

inline Leaning LeaningOf(const cv::Mat& image, cv::Vec3b background, cv::Vec3b colour, int strong = 150) {
    Leaning leaning;
    cv::Vec3d sum(0, 0, 0);
    for (int r = 0; r < image.rows; ++r) {
        for (int c = 0; c < image.cols; ++c) {
            const cv::Vec3b px = image.at<cv::Vec3b>(r, c);
            const int distance = Distance(px, background);
            if (distance <= 60)
                continue;
            sum += Step(px, background);
            if (distance > strong)
                leaning.lowest = std::min(leaning.lowest, Lean(Step(px, background), background, colour));
        }
    }
    leaning.overall = Lean(sum, background, colour);
    return leaning;
}

// Inked pixels that lean to the colour more than to the other.
inline int CountLeaning(const cv::Mat& image, cv::Vec3b background, cv::Vec3b colour, cv::Vec3b other) {
    int count = 0;
    for (int r = 0; r < image.rows; ++r)
        for (int c = 0; c < image.cols; ++c) {
            const cv::Vec3b px = image.at<cv::Vec3b>(r, c);
            if (Distance(px, background) > 60 &&
                Lean(Step(px, background), background, colour) > Lean(Step(px, background), background, other) + 0.05)
                ++count;
        }
    return count;
}

inline cv::Vec3b Bgr(int red, int green, int blue) {
    return cv::Vec3b(static_cast<uchar>(blue), static_cast<uchar>(green), static_cast<uchar>(red));
}

inline const cv::Vec3b kWhite(255, 255, 255);
inline const cv::Vec3b kGrey(200, 200, 200);
inline const cv::Vec3b kRed(0, 0, 255);
inline const cv::Vec3b kBlack(0, 0, 0);
