#pragma once

#include <memory>
#include <string>
#include <vector>

#include "geometry/BoundBox.h"
#include "geometry/Matrix4D.h"
#include "geometry/Position3D.h"
#include "geometry/Vector3D.h"

enum GeometryType : int {
    GeomTypeCurve = 0,
    GeomTypeLine = 1,
    GeomTypePolyLine = 2,
    GeomTypeEllipse = 3,
};

// A primitive curve: a polyline kept as consecutive x, y, z floats with its closed
// flag and box. The point transforms run as OpenMP loops over the points; a curve
// must not be touched by other threads while one runs.
class GeomCurve {
public:
    GeomCurve() = default;
    explicit GeomCurve(const std::vector<float>& xyz);
    explicit GeomCurve(const std::vector<Position3D>& pts);
    GeomCurve(const GeomCurve&) = default;
    GeomCurve& operator=(const GeomCurve&) = default;
    virtual ~GeomCurve() = default;

    virtual std::unique_ptr<GeomCurve> Copy() const;
    virtual void Translate(const Vector3D& v);
    // Row-vector product of every point with m.
    virtual void Translate(const Matrix4D& m);
    virtual void Rotate(const Position3D& c, double angle);
    virtual void Rotate(double angle);
    virtual void Scale(const Position3D& c, const Position3D& f);
    virtual void Scale(const Position3D& f);
    // Mirrors every point and reverses their order.
    virtual void Mirror(const Position3D& p1, const Position3D& p2);

    GeometryType GeomType() const { return m_type; }
    const std::vector<float>& GetPolyLine() const { return m_points; }
    std::vector<Position3D> GetPolyLine1() const;
    const BoundBox& getRect() const { return m_rect; }
    bool isClosed() const { return m_closed; }
    bool isEmpty() const { return m_points.empty(); }
    Position3D GetStartPt() const;
    Position3D GetEndPt() const;

    void SetGeomCurve(const std::vector<float>& xyz);
    void SetGeomCurve(const std::vector<Position3D>& pts);
    void ClearData();
    // Drops points closer than 0.008 to the chord between kept points.
    void ReducePoint();
    // Joins the open polyline pts (at least two points) to one end; mode 1 to 4
    // says which ends meet (see the .cpp), any other mode joins nothing.
    void AddPointArray(const std::vector<Position3D>& pts, int mode);

    // Lists carried with the curve and copied with it; the kernel does not read them.
    std::vector<Position3D>& PointList() { return m_pointList; }
    const std::vector<Position3D>& PointList() const { return m_pointList; }
    std::vector<std::string>& TextList() { return m_textList; }
    const std::vector<std::string>& TextList() const { return m_textList; }

protected:
    // The project archive reads and writes the stored fields.
    friend struct ProjectArchiveAccess;

    void setRect();
    void updateClosed();
    int pointCount() const { return static_cast<int>(m_points.size() / 3); }

    GeometryType m_type = GeomTypeCurve;
    std::vector<float> m_points;
    bool m_closed = false;
    BoundBox m_rect;
    std::vector<Position3D> m_pointList;
    std::vector<std::string> m_textList;
};
