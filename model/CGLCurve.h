#pragma once

#include "geometry/BoundBox.h"
#include "geometry/GLCurveEditData.h"
#include "geometry/GeomCurve.h"
#include "geometry/Matrix4D.h"
#include "geometry/Position3D.h"
#include "geometry/Vector3D.h"
#include "model/SegCurve.h"
#include "platform/win32/WinDef.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace geos::geom {
class Geometry;
}  // namespace geos::geom

class CGLDrawFrame;

// One curve of the drawing model: a polyline in the drawing plane with its identity, a
// cached GEOS geometry (a polygon when closed, a line string when open) and its area,
// its point-editing state and the marks that editing and drawing set. A value type:
// every copy owns cached geometries of its own. Used on one thread at a time; the lazy
// getters build the caches and so count as changes.
class CGLCurve {
public:
    CGLCurve();
    explicit CGLCurve(const GeomCurve& geometry);
    CGLCurve(const CGLCurve& other);
    CGLCurve& operator=(const CGLCurve& other);
    virtual ~CGLCurve();

    // Transforms: the geometry's operation of the same name, then the caches rebuilt.
    // Only the translation by a vector moves the edit state too.
    virtual void Translate(const Vector3D& v);
    virtual void Translate(const Matrix4D& m);
    virtual void Rotate(const Position3D& centre, double angle);
    virtual void Rotate(double angle);
    virtual void Scale(const Position3D& centre, const Position3D& factors);
    virtual void Scale(const Position3D& factors);
    virtual void Mirror(const Position3D& p1, const Position3D& p2);

    const std::string& GetCurveGuid() const { return m_curveGuid; }
    void RenameCurveGuid();
    bool IsClosed() const { return m_geomCurve.isClosed(); }
    bool IsEmpty() const { return m_geomCurve.isEmpty(); }
    // -1.0 for open curves and while not computed.
    double GetArea() const { return m_area; }
    // Changes through this reference leave the caches and the area as they were.
    GeomCurve& GetGeomCurve() { return m_geomCurve; }
    const GeomCurve& GetGeomCurve() const { return m_geomCurve; }
    void SetGeomCurve(const GeomCurve& geometry);
    const BoundBox& GetGLCurveMinBox() const { return m_geomCurve.getRect(); }
    void ReducePoint();
    // Appends the start and end point of an open curve; nothing for a closed one.
    void GetOpenCurveSnapPt(std::vector<Position3D>& points) const;
    void ClearGLCurve();

    // The curve geometry, built first when missing; may be null.
    geos::geom::Geometry* GetGoesGeom();
    // Null for an empty box; the box polygon otherwise, built first when missing.
    geos::geom::Geometry* GetGoesGeomMinBox();

    bool IsCurveModify() const { return !m_modifyMarks.empty(); }
    void SetCurveModify(bool modified);
    void SetDrawMess(const std::vector<std::wstring>& messages) { m_drawMess = messages; }
    const std::vector<std::wstring>& GetDrawMess() const { return m_drawMess; }
    bool IsCurveSegSelected();
    bool GetGLCurveSegData(std::vector<float>& points);

    GLCurveEditData& GetEditData() { return m_editData; }
    const GLCurveEditData& GetEditData() const { return m_editData; }
    std::vector<int>& GetClickedPtIndices() { return m_clickedPtIndices; }
    std::vector<Position3D>& GetOperationSegPts() { return m_operationSegPts; }
    bool IsVertexHover() const { return m_vertexHover; }

    // ---- hit tests: window pixels against the curve, through the frame ----

    // World length of `pixels` screen pixels; 0.0 for a null frame.
    static double GetPickRadius(CGLDrawFrame* frame, int pixels, bool makeCurrent);
    // The curve's box in window pixels; nothing written for a null frame.
    void GetGLCurveScreenMinBox(CGLDrawFrame* frame, CPoint& lower, CPoint& upper);
    // The cheap first test of the pixel tests: p lies strictly within 10 pixels of the
    // curve's screen box.
    bool IsPointNearScreenMinBox(CGLDrawFrame* frame, const CPoint& p);
    bool IsPointInGLCurveInner(CGLDrawFrame* frame, const CPoint& p);
    bool IsPointInGLCurveInner(const Position3D& p);
    // Within 10 pixels of the outline; dist as IsPtNearScreenPolyline gives it.
    bool IsPointOnGLCurve(CGLDrawFrame* frame, const CPoint& p, float& dist);
    // Within 6 pixels (as world length) of a vertex.
    bool IsPointOnGLCurvePt(CGLDrawFrame* frame, const CPoint& p);
    bool IsRectInGLCurveInner(CGLDrawFrame* frame, const CPoint& a, const CPoint& b);
    bool IsRectIntersectionWithGLCurve(CGLDrawFrame* frame, const CPoint& a, const CPoint& b);
    bool IsGLCurveInRect(CGLDrawFrame* frame, const CPoint& a, const CPoint& b);
    bool IsOnSelectCurvePt(int x, int y, CGLDrawFrame* frame);
    // Action 1 sets the vertex-hover flag from IsPointOnGLCurvePt, 0 clears it.
    int MouseMoveCurve(int action, const CPoint& point, CGLDrawFrame* frame);

    static void ScreenRectPt2PtData(CGLDrawFrame* frame, const CPoint& a, const CPoint& b,
                                    std::vector<Position3D>& out);
    static void ScreenRectPt2PtData(CGLDrawFrame* frame, const CPoint& a, const CPoint& b, std::vector<float>& out);
    static void ScreenRectPt2PtData(CGLDrawFrame* frame, const std::vector<CPoint>& pts, std::vector<Position3D>& out);
    static void ScreenRectPt2PtData(CGLDrawFrame* frame, const std::vector<CPoint>& pts, std::vector<float>& out);

    // ---- relations and drawing ----

    // 0 apart or not comparable, 1 b inside a, 2 a inside b, 3 equal, 4 touching or
    // overlapping. Builds fresh geometries; the caches are not used.
    static int CurveRelationship(CGLCurve& a, CGLCurve& b);
    // Note the order: the argument is the first curve of the relation.
    bool IsJoint(CGLCurve& other);
    bool IsDisJoint(CGLCurve& other);
    // Into the frame's current GL context, with the edit-state overlays.
    void DrawCurve(CGLDrawFrame* frame, bool showPoints) const;

    // ---- point selection and editing ----

    void InitEditCurve();
    void CancelEditCurve(bool all);
    void CancelClickPt(bool keepSelection);
    bool IsCurvePtSelected() const;
    int ClickCurvePtNum();
    // The nearest vertex within `distance` (world units), which receives the distance found;
    // -1 when none. Ties go to the lower index.
    int ClickMinDistPt(const CPoint& point, CGLDrawFrame* frame, double& distance, bool checkBox);
    // Click steps 0, 1, 2: a first vertex, the stretch to a second, the side that stays.
    bool ClickSelectCurvePt(const CPoint& point, CGLDrawFrame* frame, int step);
    bool ClickSelectCurvePt(const CPoint& point, CGLDrawFrame* frame, int index, int step);
    bool DragSelectCurvePt(const CPoint& a, const CPoint& b, CGLDrawFrame* frame, bool add);
    bool DragSelectCurvePt(const std::vector<CPoint>& polygon, CGLDrawFrame* frame, bool add);
    void MoveCurvePt(double dx, double dy);
    // Only a curve selected as a whole rotates; angles below 1e-5 are ignored.
    void RotateCurvePt(double angle, const Position3D& centre);
    bool AcceptMoveCurvePt();
    bool AcceptDeleteCurvePt();
    // Keeps the one unselected stretch; false unless there is exactly one.
    bool AcceptDeleteCurveSeg();
    // Every unselected stretch becomes a new curve in pieces; this curve is cleared.
    bool AcceptDeleteCurveSeg(std::vector<CGLCurve>& pieces);
    // The offset's result code, 1 done.
    int AcceptOffsetCurve(double distance, bool whole);
    // Inserts the points where the segment a-b properly crosses the curve's edges.
    bool AddCurvePt(const Position3D& a, const Position3D& b);

    // ---- strips and operation points ----

    // The pieces of the curve per strip k between cuts[k] and cuts[k + 1]; always true.
    bool GetSegmentCurve(const std::vector<double>& cuts, std::map<int, std::vector<SegCurve>>& pieces, bool exact,
                         double tolerance) const;
    int GetUnSelectedCurveSegNum();
    std::vector<GLCurveSegData>& getGLCurveSegData() { return m_editData.GetSegDatas(); }
    const std::vector<GLCurveSegData>& getGLCurveSegData() const { return m_editData.GetSegDatas(); }
    const std::vector<Position3D>& GetOperationCurveSegPt() const { return m_operationSegPts; }
    // The smooth curve through the points.
    void SetOperationCurveSegPt(std::vector<Position3D>& points);
    // The curve from a to b bent towards c.
    void SetOperationCurveSegPt(const Position3D& a, const Position3D& b, const Position3D& c);
    void ClearOperationCurveSegPt();

private:
    // The project archive reads and writes the stored fields.
    friend struct ProjectArchiveAccess;

    void buildCurveGoesGeom();
    void removeCurveGoesGeom();
    void UpdateCurveArea();
    bool IsPointOnGLCurve(const std::vector<float>& points, CGLDrawFrame* frame, const CPoint& p, float& dist,
                          bool boxTest);
    bool OpenCurveTouchesRect(CGLDrawFrame* frame, const CPoint& a, const CPoint& b);

    // Gathers the points kept from the segment records into points (appended).
    bool GetCurveEditPoint(bool includeSelected, std::vector<float>& points);
    bool SetGLCurveSegData(const std::vector<float>& points, int a, int b, bool inside,
                           std::vector<GLCurveSegData>& records);
    // True when the click lies nearer the part of the curve outside the stretch a..b.
    static bool IsChangeGLCurveSegDataSelect(const Position3D& click, const std::vector<float>& points, int a, int b);
    // The curve's screen box; false (and the selection dropped) when it is empty.
    bool screenBoxForClick(CGLDrawFrame* frame, CPoint& lower, CPoint& upper);
    void installWholeSelection();
    void installStretch(int a, int b, bool inside);
    bool dragSelect(const BoundBox& dragBox, const std::function<void(std::vector<float>&)>& makeOutline,
                    CGLDrawFrame* frame, bool add);
    void commitEditPoints(const std::vector<float>& points);

    bool isWrapOfOpenCurve(int from, int to) const;
    SegCurve GetSegCurve(const std::vector<Position3D>& points, const std::vector<int>& run) const;
    bool AddSegCurve2Map(const std::vector<double>& cuts, const std::vector<Position3D>& points,
                         std::map<int, std::vector<SegCurve>>& strips) const;
    bool CheckSameDemainConnect(std::vector<SegCurve>& pieces, int i) const;
    bool CheckCurveStartIdConnectWithNextDemain(SegCurve& a, SegCurve& b, const std::vector<double>& cuts, int from,
                                                int to, const std::vector<Position3D>& points,
                                                std::map<int, SegCurveAddPoint>& added, bool exact,
                                                double tolerance) const;
    bool CheckCurveEndIdConnectWithNextDemain(SegCurve& a, SegCurve& b, const std::vector<double>& cuts, int from,
                                              int to, const std::vector<Position3D>& points,
                                              std::map<int, SegCurveAddPoint>& added, bool exact,
                                              double tolerance) const;
    int GetIntersectionPt(const Position3D& p1, const Position3D& p2, double x, Position3D& out,
                          double tolerance) const;
    int GetIntersectionPt1(const Position3D& p1, const Position3D& p2, double x, Position3D& out,
                           double tolerance) const;

    // Lets the unit tests reach the private strip and gathering steps.
    friend struct CGLCurveInternals;

    std::string m_curveGuid;
    double m_area = -1.0;
    GeomCurve m_geomCurve;
    GLCurveEditData m_editData;
    std::vector<int> m_clickedPtIndices;
    std::unique_ptr<geos::geom::Geometry> m_goesGeom;
    std::unique_ptr<geos::geom::Geometry> m_goesGeomMinBox;
    std::vector<std::string> m_modifyMarks;
    bool m_vertexHover = false;
    std::vector<Position3D> m_operationSegPts;
    std::vector<std::wstring> m_drawMess;
};
