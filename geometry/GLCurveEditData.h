#pragma once

#include <memory>
#include <vector>

#include "geometry/BoundBox.h"
#include "geometry/CurvePtEntry.h"
#include "geometry/CurveSegRun.h"
#include "geometry/GLCurveSegData.h"
#include "geometry/Position3D.h"
#include "geometry/Vector3D.h"

namespace geos::geom {
class Geometry;
class Polygon;
}  // namespace geos::geom

// The point-editing state of one curve: a copy of its points taken when editing began,
// the region covered by the drag selections so far, and the curve cut into segment
// records. Used on the thread that edits the curve only.
class GLCurveEditData {
public:
    GLCurveEditData();
    // A copy takes the points, box, records and end points; it starts with no
    // selection region and no extra polylines, as assignment leaves the target's.
    GLCurveEditData(const GLCurveEditData& other);
    GLCurveEditData& operator=(const GLCurveEditData& other);
    GLCurveEditData(GLCurveEditData&&) noexcept;
    GLCurveEditData& operator=(GLCurveEditData&&) noexcept;
    ~GLCurveEditData();

    void Init(const std::vector<float>& points, const BoundBox& box);
    // Forgets the selection; with all also the point copy.
    void Cancel(bool all);
    // Selects the points inside the drag outline (flat x, y, z); with add the outline is
    // united with the earlier drags. False when no run was made.
    bool DragSelectPt(const std::vector<float>& region, bool add);
    void UpdateSelectedPoints(std::vector<CurveSegRun>& runs);
    bool BuildSegments(std::vector<CurvePtEntry>& entries, bool whole, std::vector<CurveSegRun>& runs);
    void SetSelectedSegments(const std::vector<GLCurveSegData>& records);
    // Joins the first two records that touch the end point when their flags match;
    // with any false only selected records take part.
    void MergeSegmentsAtEndPoint(std::vector<GLCurveSegData>& records, bool any) const;
    void Translate(const Vector3D& v);
    // Offsets the closed curve outward (positive) or inward, whole or only its selected
    // records: 1 done (out holds the closed outline), 0 no records, no polygon or a GEOS
    // error, -1 an open curve or no outline left.
    int OffsetCurve(double distance, std::vector<float>& out, bool whole) const;

    std::vector<std::vector<Position3D>>& GetPointLists() { return m_pointLists; }
    const std::vector<std::vector<Position3D>>& GetPointLists() const { return m_pointLists; }
    const geos::geom::Geometry* GetSelectRegion() const { return m_selectRegion.get(); }
    const std::vector<float>& GetCurvePoints() const { return m_points; }
    const BoundBox& GetBox() const { return m_box; }
    const Position3D& GetStartPt() const { return m_startPt; }
    const Position3D& GetEndPt() const { return m_endPt; }
    std::vector<GLCurveSegData>& GetSegDatas() { return m_segDatas; }
    const std::vector<GLCurveSegData>& GetSegDatas() const { return m_segDatas; }

private:
    // The project archive reads and writes the stored fields.
    friend struct ProjectArchiveAccess;

    void setEndsFromPoints();
    bool BufferWholeCurve(double distance, std::vector<std::vector<float>>& rings) const;
    bool OffsetSegmentsByBands(std::vector<GLCurveSegData>& work, const geos::geom::Polygon& outline,
                               double distance) const;
    void ChainSegments(const std::vector<GLCurveSegData>& work, std::vector<std::vector<int>>& chains) const;
    void OffsetSelectedSegments(std::vector<GLCurveSegData>& work, const geos::geom::Polygon& outline,
                                double distance) const;
    void JoinSegmentChains(const std::vector<GLCurveSegData>& work, const std::vector<std::vector<int>>& chains,
                           std::vector<GLCurveSegData>& joined) const;

    std::vector<std::vector<Position3D>> m_pointLists;
    std::unique_ptr<geos::geom::Geometry> m_selectRegion;
    std::vector<float> m_points;
    BoundBox m_box;
    Position3D m_startPt;
    Position3D m_endPt;
    int m_open = 0;  // stored with the state; nothing here reads it
    std::vector<GLCurveSegData> m_segDatas;
};
