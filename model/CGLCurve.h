#pragma once

#include "geometry/BoundBox.h"
#include "geometry/GLCurveEditData.h"
#include "geometry/GeomCurve.h"
#include "geometry/Matrix4D.h"
#include "geometry/Position3D.h"
#include "geometry/Vector3D.h"
#include "platform/WinDef.h"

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
class CGLCurve
{
public:
    CGLCurve();
    explicit CGLCurve(const GeomCurve& geometry);
    CGLCurve(const CGLCurve& other);
    CGLCurve& operator=(const CGLCurve& other);
    ~CGLCurve();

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

    static void ScreenRectPt2PtData(CGLDrawFrame* frame, const CPoint& a, const CPoint& b, std::vector<Position3D>& out);
    static void ScreenRectPt2PtData(CGLDrawFrame* frame, const CPoint& a, const CPoint& b, std::vector<float>& out);
    static void ScreenRectPt2PtData(CGLDrawFrame* frame, const std::vector<CPoint>& pts, std::vector<Position3D>& out);
    static void ScreenRectPt2PtData(CGLDrawFrame* frame, const std::vector<CPoint>& pts, std::vector<float>& out);

private:
    void buildCurveGoesGeom();
    void removeCurveGoesGeom();
    void UpdateCurveArea();
    bool IsPointOnGLCurve(const std::vector<float>& points, CGLDrawFrame* frame, const CPoint& p, float& dist,
                          bool boxTest);
    bool OpenCurveTouchesRect(CGLDrawFrame* frame, const CPoint& a, const CPoint& b);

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
