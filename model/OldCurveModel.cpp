/*
 * Reads the legacy curve archive and rebuilds its curves as domains of the current model. The
 * reader fills groups, domains and curves in stored order. The conversion then ignores the stored
 * domains: it pools each group's curves, sorts them by area and finds by GEOS cover tests which
 * curves are holes of which. Geometry is built on first use and not copied with a curve. The two
 * load functions share one stream path, which hands domains to the caller only after everything
 * has been converted.
 */
#include "model/OldCurveModel.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <geos/geom/Geometry.h>
#include <geos/geom/LineString.h>
#include <geos/geom/LinearRing.h>
#include <geos/geom/Polygon.h>

#include "foundation/text/GuidString.h"
#include "geometry/GeosBridge.h"
#include "model/CGLCurve.h"
#include "model/archive/ArchiveStream.h"

namespace {

// Least stored sizes of the legacy records, for bounding the counts.
constexpr std::uint64_t kOldCurveBytes = 4 + 4 + 8 + 4 + 4 + 8 + 12 + 12 + 1 + 8;
// An empty domain takes its curve count, two empty texts and the word: 8 + 8 + 8 + 4 = 28 bytes.
// These sizes must not exceed what the matching read function consumes at least.
constexpr std::uint64_t kOldDomainBytes = 8 + 8 + 8 + 4;
constexpr std::uint64_t kOldGroupBytes = 8 + 8 + 8 + 1;

constexpr float kClosedTolerance = 1e-6f;

// Hash maps of the legacy model start with 8 buckets and a load factor of at most 1.
template <typename Map> void PrepareMap(Map& map) {
    // The bucket count can affect the order in which the maps are walked, and with it the order of
    // the converted domains.
    map.max_load_factor(1.0f);
    map.rehash(8);
}

void ReadOldCurve(ArchiveReader& in, OldCurve& curve) {
    curve.colour = static_cast<std::uint32_t>(in.Int32());
    // This number and the one after the guid are read only to keep the stream in step.
    in.Int32();
    curve.guid = in.Text();
    in.Int32();
    curve.geometry.type = in.Int32();
    curve.geometry.points = in.Floats();
    Position3D low(0.0f, 0.0f, 0.0f, 1.0f), high(0.0f, 0.0f, 0.0f, 1.0f);
    in.Point(low);
    in.Point(high);
    curve.geometry.box = BoundBox(low, high);
    curve.geometry.closed = in.Byte();
    const double area = in.Float64();
    // A NaN would break the strict ordering that the sort by area relies on, so areas that are not
    // finite become -1, the value UpdateArea also uses for no area.
    curve.area = std::isfinite(area) ? area : -1.0;
}

void ReadOldDomain(ArchiveReader& in, OldDomain& domain) {
    const std::uint64_t count = in.Count(kCountBytes + kOldCurveBytes);
    domain.curves.clear();
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string key = in.Text();
        OldCurve curve;
        ReadOldCurve(in, curve);
        // With a repeated key the first curve stays. The later one has still been read in full, so
        // the next record starts at the right place.
        domain.curves.try_emplace(std::move(key), curve);
    }
    domain.guid = in.Text();
    domain.secondText = in.Text();
    domain.word = in.Int32();
}

void ReadOldGroup(ArchiveReader& in, OldGroup& group) {
    const std::uint64_t count = in.Count(kCountBytes + kOldDomainBytes);
    group.domains.clear();
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string key = in.Text();
        OldDomain domain;
        ReadOldDomain(in, domain);
        group.domains.try_emplace(std::move(key), std::move(domain));
    }
    group.id = in.Text();
    group.points = in.Points();
    group.selected = in.Byte();
}

CGLCurve CurveOfPoints(const std::vector<float>& xyz) {
    GeomCurve geometry;
    geometry.SetGeomCurve(xyz);
    return CGLCurve(geometry);
}

bool IsEmptied(const OldCurve& curve) {
    return curve.geometry.points.empty();
}

// Marks a curve as used up by taking its points and box. A GEOS geometry already built stays
// cached, so IsEmptied has to be asked before GetGeometry.
void Empty(OldCurve& curve) {
    curve.geometry.SetPoints({});
}

// True when d is a hole of c: c covers d and no other curve of the working list lies
// between them (covers d without covering c).
bool IsHoleOf(OldCurve& c, OldCurve& d, std::vector<OldCurve>& working, std::size_t i, std::size_t j) {
    const geos::geom::Geometry* outer = c.GetGeometry();
    const geos::geom::Geometry* hole = d.GetGeometry();
    if (!outer || !hole || !GeosCovers(outer, hole))
        return false;
    for (std::size_t k = 0; k < working.size(); ++k) {
        OldCurve& between = working[k];
        // Curves whose box misses d cannot cover it, so they are passed over before the GEOS
        // calls.
        if (k == i || k == j || IsEmptied(between) || (between.geometry.box & d.geometry.box).isEmpty())
            continue;
        const geos::geom::Geometry* betweenGeom = between.GetGeometry();
        // With nested rings A around B around C, B covers C but not A, so C is no hole of A. A
        // curve that also covers A lies outside both and does not count.
        if (GeosCovers(betweenGeom, hole) && !GeosCovers(betweenGeom, outer))
            return false;
    }
    return true;
}

}  // namespace

void OldGeomCurve::SetPoints(const std::vector<float>& xyz) {
    points = xyz;
    box = xyz.size() >= 3 ? BoundBox(xyz) : BoundBox();
    const std::size_t n = xyz.size() / 3;
    // First and last point must agree on each axis separately. A single point does not count as
    // closed.
    closed = n >= 2 && std::fabs(xyz[0] - xyz[3 * (n - 1)]) <= kClosedTolerance &&
             std::fabs(xyz[1] - xyz[3 * (n - 1) + 1]) <= kClosedTolerance &&
             std::fabs(xyz[2] - xyz[3 * (n - 1) + 2]) <= kClosedTolerance;
}

OldCurve::OldCurve() : guid(CreateGuidStringBracket()) {}

// The copy keeps the guid but not the GEOS geometry, which it builds itself when first asked.
OldCurve::OldCurve(const OldCurve& other)
    : colour(other.colour), guid(other.guid), geometry(other.geometry), area(other.area) {}

OldCurve& OldCurve::operator=(const OldCurve& other) {
    if (this != &other) {
        colour = other.colour;
        guid = other.guid;
        geometry = other.geometry;
        area = other.area;
        // The cached geometry belonged to the old points and must not survive them.
        m_geos.reset();
    }
    return *this;
}

OldCurve::~OldCurve() = default;

// Null when the points give no geometry. A null is not remembered, so the next call tries again.
const geos::geom::Geometry* OldCurve::GetGeometry() {
    if (!m_geos)
        BuildGeometry();
    return m_geos.get();
}

void OldCurve::BuildGeometry() {
    if (geometry.points.empty() || geometry.box.isEmpty())
        return;
    m_geos.reset();
    try {
        // A closed curve becomes a filled polygon, so that covering includes its inside; an open
        // one stays a line.
        if (geometry.closed) {
            if (auto ring = CreateGeosLinearRing(geometry.points))
                m_geos = CreateGeosPolygon({}, std::move(ring));
        } else {
            m_geos = CreateGeosLineString(geometry.points);
        }
    } catch (const std::exception&) {
        m_geos.reset();
    }
    // Runs after a failed build too, so a stored area is replaced by -1 when no geometry came out.
    // The early return above leaves it as it was.
    UpdateArea();
}

void OldCurve::UpdateArea() {
    area = m_geos && geometry.closed ? m_geos->getArea() : -1.0;
}

OldDomain::OldDomain() : guid(CreateGuidStringBracket()) {
    PrepareMap(curves);
}

OldCurveModel::OldCurveModel() {
    PrepareMap(groups);
}

void OldCurveModel::ClearGroups() {
    for (auto& [key, group] : groups) {
        for (auto& [domainKey, domain] : group.domains)
            domain.curves.clear();
        group.domains.clear();
    }
    groups.clear();
}

void ReadOldCurveModel(ArchiveReader& in, OldCurveModel& model) {
    const std::uint64_t count = in.Count(kCountBytes + kOldGroupBytes);
    model.groups.clear();
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string key = in.Text();
        OldGroup group;
        // Prepared before reading, while the map is still empty.
        PrepareMap(group.domains);
        ReadOldGroup(in, group);
        model.groups.try_emplace(std::move(key), std::move(group));
    }
    in.Point(model.boxMin);
    in.Point(model.boxMax);
    in.Byte();  // the trailing byte, dropped
}

bool BuildDomainsFromOldCurves(std::vector<OldCurve>& curves, std::vector<CGLCurveDomain>& out) {
    if (curves.empty())
        return false;
    // A lone curve becomes a domain without any geometry test, even if it is open.
    if (curves.size() == 1) {
        CGLCurveDomain domain;
        domain.SetDomainOuterCurve(CurveOfPoints(curves.front().geometry.points), true);
        out.push_back(std::move(domain));
        return true;
    }
    std::vector<OldCurve> sorted = curves;
    // Largest first, so that an outer curve comes up before the curves inside it. The order uses
    // the areas as they stand; areas recomputed later do not change it. The stable sort keeps
    // equal areas in input order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const OldCurve& a, const OldCurve& b) { return a.area > b.area; });
    // Two lists with different roles: sorted shows which curves are still to be placed, while
    // working keeps curves already taken as holes so that they still count as lying between
    // others. For nested rings of area 100, 50 and 10, the first takes the second as its hole, and
    // the third becomes a domain of its own.
    std::vector<OldCurve> working = sorted;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (IsEmptied(sorted[i]))
            continue;
        // Copied before the entry is emptied, since the points are still needed below.
        OldCurve c = sorted[i];
        Empty(sorted[i]);
        Empty(working[i]);
        // A curve without a usable box or geometry is used up here and yields no domain.
        if (c.geometry.box.isEmpty() || !c.GetGeometry())
            continue;
        try {
            std::vector<std::vector<float>> holes;
            for (std::size_t j = i + 1; j < sorted.size(); ++j) {
                OldCurve& d = sorted[j];
                if (IsEmptied(d) || d.geometry.box.isEmpty() || (d.geometry.box & c.geometry.box).isEmpty())
                    continue;
                bool hole = false;
                try {
                    hole = IsHoleOf(c, d, working, i, j);
                } catch (const std::exception&) {
                    continue;  // a GEOS error skips this candidate
                }
                if (!hole)
                    continue;
                holes.push_back(d.geometry.points);
                // Once taken, a hole can become neither an outer curve nor the hole of a later
                // one.
                Empty(d);
            }
            CGLCurveDomain domain;
            domain.SetDomainOuterCurve(CurveOfPoints(c.geometry.points), true);
            for (const std::vector<float>& points : holes) {
                CGLCurve holeCurve = CurveOfPoints(points);
                domain.AddDomainInnerCurve(holeCurve, false);
            }
            // Added only when complete, so an exception above leaves no half-built domain in the
            // list.
            out.push_back(std::move(domain));
        } catch (const std::exception&) {
            // A GEOS error while building the domain drops it.
        }
    }
    // Looks at the whole list, so domains that the caller already had in it count as well.
    return !out.empty();
}

// True means that the group had curves with points, not that a domain came of them.
bool ConvertOldGroup(const OldGroup& group, std::vector<CGLCurveDomain>& out) {
    std::vector<OldCurve> curves;
    for (const auto& [domainKey, domain] : group.domains)
        for (const auto& [curveKey, curve] : domain.curves)
            if (!curve.geometry.points.empty())
                curves.push_back(curve);
    if (curves.empty())
        return false;
    BuildDomainsFromOldCurves(curves, out);
    return true;
}

bool ConvertOldModel(OldCurveModel& model, std::vector<CGLCurveDomain>& out) {
    for (const auto& [key, group] : model.groups)
        ConvertOldGroup(group, out);
    return !out.empty();
}

namespace {

bool LoadOldProjectStream(OldCurveModel& model, std::istream& stream, std::vector<CGLCurveDomain>& out) {
    try {
        ArchiveReader in(stream);
        ReadOldCurveModel(in, model);
        // Collected apart from the caller's list, so a failure during reading or conversion leaves
        // that list untouched. The model itself may by then hold part of the archive.
        std::vector<CGLCurveDomain> made;
        if (!ConvertOldModel(model, made))
            return false;
        for (CGLCurveDomain& domain : made)
            out.push_back(std::move(domain));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool LoadOldProjectFile(OldCurveModel* model, const std::string& path, std::vector<CGLCurveDomain>& out) {
    if (!model || path.empty())
        return false;
    // Binary mode matters on Windows, where text mode would translate line-end bytes inside the
    // archive.
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file)
        return false;
    return LoadOldProjectStream(*model, file, out);
}

bool LoadOldProjectString(OldCurveModel* model, const std::string& data, std::vector<CGLCurveDomain>& out) {
    if (!model || data.empty())
        return false;
    // The stream takes the string by its length, so zero bytes in the archive do not cut it short.
    std::istringstream stream(data, std::ios::in | std::ios::binary);
    return LoadOldProjectStream(*model, stream, out);
}
