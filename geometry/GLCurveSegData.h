#pragma once

#include <vector>

#include "geometry/Position3D.h"
#include "geometry/Vector3D.h"

// One run of consecutive points of a curve being edited, selected or not.
// Neighbouring records share their boundary vertex.
class GLCurveSegData {
public:
    GLCurveSegData() = default;
    GLCurveSegData(const GLCurveSegData&) = default;
    GLCurveSegData& operator=(const GLCurveSegData&) = default;
    GLCurveSegData(GLCurveSegData&&) = default;
    GLCurveSegData& operator=(GLCurveSegData&&) = default;
    ~GLCurveSegData();

    void Reset();
    // Resets; with at least one whole point, takes the points and their first and last.
    void SetSegPoints(const std::vector<float>& pts);
    // Adds points at the end, the first one dropped when it repeats the record's last.
    void AppendPoints(const std::vector<float>& pts, bool reversed);
    // Adds points in front, the record's first dropped when it repeats their last.
    void PrependPoints(const std::vector<float>& pts, bool reversed);
    // As above for joining offset pieces; start and end point are left to the caller.
    void AppendJoinPoints(const std::vector<float>& pts, bool reversed, bool dropEnds);
    void PrependJoinPoints(const std::vector<float>& pts, bool reversed, bool dropEnds);
    void Translate(const Vector3D& v);
    void SetIndex(int i);

    int PointCount() const { return static_cast<int>(points.size() / 3); }

    bool selected = false;
    std::vector<float> points;  // x, y, z per point, in curve order
    Position3D startPt;
    Position3D endPt;
    int index = -1;
    std::vector<int> indexList;
};
