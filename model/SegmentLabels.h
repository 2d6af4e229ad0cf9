#pragma once

#include "geometry/Position3D.h"

#include <string>
#include <vector>

// The numbered film segments the model editor draws: for each number i from start to
// end (and at most the line count n), the line 2i..2i+1 for i < n, and the label i at
// the line's mid-point moved left by 0.7 x distance; for i = n no line, and its label
// right of the last line (+0.3 x distance). With no line at all nothing is labelled.
struct SegmentLabel {
    std::string text;
    Position3D position;
    bool hasLine = false;
    int lineIndex = 0;  // the first point of the line when hasLine
};

std::vector<SegmentLabel> SegmentLabels(const std::vector<Position3D>& linePoints, int start, int end, double distance);
