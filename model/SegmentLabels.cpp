/*
 * Places numbered labels beside line segments given as consecutive point pairs.
 */
#include "model/SegmentLabels.h"

namespace {
Position3D MidPoint(const std::vector<Position3D>& pts, int line, double shift) {
    const Position3D& a = pts[2 * line];
    const Position3D& b = pts[2 * line + 1];
    return Position3D(static_cast<float>((a.X() + b.X()) / 2.0 + shift), (a.Y() + b.Y()) / 2.0f, (a.Z() + b.Z()) / 2.0f,
                      1.0f);
}
}  // namespace

std::vector<SegmentLabel> SegmentLabels(const std::vector<Position3D>& linePoints, int start, int end,
                                        double distance) {
    std::vector<SegmentLabel> labels;
    // An odd last point belongs to no line and is ignored.
    const int n = static_cast<int>(linePoints.size() / 2);
    if (n == 0)
        return labels;
    // Runs one past the last line, so 2 lines can give labels 0, 1 and 2. For a last line centred
    // at x = 5 and distance 10, label 1 sits at -2 and label 2 at 8.
    for (int i = 0; i <= n; ++i) {
        if (i < start || i > end)
            continue;
        SegmentLabel label;
        label.text = std::to_string(i);
        if (i < n) {
            label.hasLine = true;
            label.lineIndex = 2 * i;
            label.position = MidPoint(linePoints, i, -0.7 * distance);
        } else
            label.position = MidPoint(linePoints, n - 1, 0.3 * distance);
        labels.push_back(label);
    }
    return labels;
}
