#pragma once

// The older project layout, read only: a group map of domains of curves, a box and a
// trailing byte, without user texts. Only the curves' points, boxes, closed flags and
// areas are used; the drawing is rebuilt from them, working out again which curves are
// outer contours and which are their holes.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "geometry/BoundBox.h"
#include "model/CGLCurveDomain.h"

namespace geos::geom {
class Geometry;
}

class ArchiveReader;

class OldGeomCurve {
public:
    virtual ~OldGeomCurve() = default;
    // Recomputes the box and sets closed when the first and last point agree within 1e-6.
    void SetPoints(const std::vector<float>& xyz);

    std::int32_t type = 0;
    std::vector<float> points;  // x, y, z per point
    BoundBox box;
    bool closed = false;
};

class OldCurve {
public:
    OldCurve();
    // A copy takes the stored fields; its GEOS geometry is built again on demand.
    OldCurve(const OldCurve& other);
    OldCurve& operator=(const OldCurve& other);
    ~OldCurve();

    // A polygon of the points when closed, a line string when open; null without points,
    // with an empty box or when GEOS refuses them.
    const geos::geom::Geometry* GetGeometry();
    void BuildGeometry();
    void UpdateArea();

    std::uint32_t colour = 0x3C3C3C;
    std::string guid;
    OldGeomCurve geometry;
    double area = -1.0;

private:
    std::unique_ptr<geos::geom::Geometry> m_geos;
};

struct OldDomain {
    OldDomain();

    std::unordered_map<std::string, OldCurve> curves;
    std::string guid;
    std::string secondText;
    std::int32_t word = 0;
};

struct OldGroup {
    std::unordered_map<std::string, OldDomain> domains;
    std::string id;
    std::vector<Position3D> points;
    bool selected = false;
};

struct OldCurveModel {
    OldCurveModel();
    void ClearGroups();

    std::unordered_map<std::string, OldGroup> groups;
    Position3D boxMin{0.0f, 0.0f, 0.0f, 1.0f};
    Position3D boxMax{0.0f, 0.0f, 0.0f, 1.0f};
};

// Reads the whole legacy archive into the model; throws std::exception on damaged data.
void ReadOldCurveModel(ArchiveReader& in, OldCurveModel& model);

// True when at least one domain was appended to out; any read or conversion failure
// answers false. The file's path is its file-system (UTF-8) form.
bool LoadOldProjectFile(OldCurveModel* model, const std::string& path, std::vector<CGLCurveDomain>& out);
bool LoadOldProjectString(OldCurveModel* model, const std::string& data, std::vector<CGLCurveDomain>& out);
bool ConvertOldModel(OldCurveModel& model, std::vector<CGLCurveDomain>& out);
bool ConvertOldGroup(const OldGroup& group, std::vector<CGLCurveDomain>& out);
bool BuildDomainsFromOldCurves(std::vector<OldCurve>& curves, std::vector<CGLCurveDomain>& out);
