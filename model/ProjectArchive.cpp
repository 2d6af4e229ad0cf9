/*
 * Writes and reads a drawing as nested records: groups hold domains, domains hold curves, and
 * curves hold their geometry and edit data. The layout has no field tags, so each Load has to take
 * the fields in exactly the order and width in which its Save wrote them; a change to one side
 * needs the same change on the other. Every list or map starts with its count, which the reader
 * checks against the bytes left before anything is allocated. Whole projects, group lists and
 * point lists are built from the same record functions.
 */
#include "model/ProjectArchive.h"

#include <cmath>
#include <sstream>

#include "model/CGLCurve.h"
#include "model/CGLCurveDomain.h"

namespace {

// Least stored sizes, for bounding the counts before they are allocated.
constexpr std::uint64_t kGeometryBytes = 4 + 8 + 12 + 12 + 1 + 8 + 8;
constexpr std::uint64_t kEditBytes = 8 + 12 + 12 + 12 + 12 + 4 + 8;
// An empty list or text still takes its 8-byte count, so these sums are what a record needs with
// everything in it empty. A segment takes 1 + 8 + 12 + 12 + 4 + 8 = 45 bytes. A new stored field
// has to be added here too; a sum larger than the real minimum would refuse valid archives.
constexpr std::uint64_t kSegmentBytes = 1 + 8 + 12 + 12 + 4 + 8;
// 8 + 53 + 8 + 8 + 68 + 8 + 8 = 161 bytes, with 53 for the geometry and 68 for the edit data.
constexpr std::uint64_t kCurveBytes = 8 + kGeometryBytes + 8 + 8 + kEditBytes + 8 + 8;
constexpr std::uint64_t kDomainBytes = 8 + 8 + 8 + 12 + 8 + 8 + 8 + 8;
constexpr std::uint64_t kGroupBytes = 8 + 8 + 1 + 8 + 8;

void SaveBox(ArchiveWriter& out, const BoundBox& box) {
    out.Point(box.getFirstPt());
    out.Point(box.getSecondPt());
}

// Into the box's existing corners: their w stays.
void LoadBox(ArchiveReader& in, BoundBox& box) {
    // Starting from the present corners matters because Point overwrites only x, y and z.
    Position3D first = box.getFirstPt();
    Position3D second = box.getSecondPt();
    in.Point(first);
    in.Point(second);
    box = BoundBox(first, second);
}

}  // namespace

void ProjectArchiveAccess::Save(ArchiveWriter& out, const GeomCurve& g) {
    out.Int32(static_cast<std::int32_t>(g.m_type));
    out.Floats(g.m_points);
    SaveBox(out, g.m_rect);
    out.Byte(g.m_closed);
    out.Points(g.m_pointList);
    out.Texts(g.m_textList);
}

// The box and the closed flag are taken as stored; any kind is carried unchanged.
void ProjectArchiveAccess::Load(ArchiveReader& in, GeomCurve& g) {
    g.m_type = static_cast<GeometryType>(in.Int32());
    g.m_points = in.Floats();
    LoadBox(in, g.m_rect);
    g.m_closed = in.Byte();
    g.m_pointList = in.Points();
    g.m_textList = in.Texts();
}

void ProjectArchiveAccess::Save(ArchiveWriter& out, const GLCurveEditData& e) {
    out.Floats(e.m_points);
    SaveBox(out, e.m_box);
    out.Point(e.m_startPt);
    out.Point(e.m_endPt);
    out.Int32(e.m_open);
    out.Count(e.m_segDatas.size());
    for (const GLCurveSegData& s : e.m_segDatas) {
        out.Byte(s.selected);
        out.Floats(s.points);
        out.Point(s.startPt);
        out.Point(s.endPt);
        out.Int32(s.index);
        out.Ints(s.indexList);
    }
}

void ProjectArchiveAccess::Load(ArchiveReader& in, GLCurveEditData& e) {
    e.m_points = in.Floats();
    LoadBox(in, e.m_box);
    in.Point(e.m_startPt);
    in.Point(e.m_endPt);
    e.m_open = in.Int32();
    // The count is bounded before the resize: with 450 bytes left, at most 450 / 45 = 10 segments
    // are accepted.
    e.m_segDatas.resize(in.Count(kSegmentBytes));
    for (GLCurveSegData& s : e.m_segDatas) {
        s.selected = in.Byte();
        s.points = in.Floats();
        in.Point(s.startPt);
        in.Point(s.endPt);
        s.index = in.Int32();
        s.indexList = in.Ints();
    }
}

void ProjectArchiveAccess::Save(ArchiveWriter& out, const CGLCurve& c) {
    out.WideTexts(c.m_drawMess);
    Save(out, c.m_geomCurve);
    out.Text(c.m_curveGuid);
    out.Float64(c.m_area);
    Save(out, c.m_editData);
    out.Points({});  // the curve keeps no point list of its own
    out.Texts(c.m_modifyMarks);
}

void ProjectArchiveAccess::Load(ArchiveReader& in, CGLCurve& c) {
    c.m_drawMess = in.WideTexts();
    Load(in, c.m_geomCurve);
    c.m_curveGuid = in.Text();
    const double area = in.Float64();
    // A stored NaN or infinity would poison the area sorts.
    c.m_area = std::isfinite(area) ? area : -1.0;
    Load(in, c.m_editData);
    // The list must still be consumed, because the modify marks follow it directly in the stream.
    in.Points();  // read and dropped
    c.m_modifyMarks = in.Texts();
}

void ProjectArchiveAccess::Save(ArchiveWriter& out, const CGLCurveDomain& d) {
    out.Count(d.m_curves.size());
    for (const auto& [id, curve] : d.m_curves) {
        out.Text(id);
        Save(out, curve);
    }
    out.Text(d.m_domainGuid);
    out.Text(d.m_outerCurveGuid);
    // Only three floats reach the stream, so the 0 given for w is not stored.
    out.Point(Position3D(d.m_meshNormal.X(), d.m_meshNormal.Y(), d.m_meshNormal.Z(), 0.0f));
    out.Ints(d.m_triIndices);
    out.WideText(d.m_displayName);
    out.Points(d.m_pointList);
    out.Texts(d.m_colourTexts);
}

void ProjectArchiveAccess::Load(ArchiveReader& in, CGLCurveDomain& d) {
    // Emptied first, since try_emplace would otherwise keep an old curve over a stored one with
    // the same key.
    d.m_curves.clear();
    // Each map entry is its key's text, at least a count long, followed by the curve, hence the
    // sum of both minimums.
    const std::uint64_t count = in.Count(kCountBytes + kCurveBytes);
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string id = in.Text();
        CGLCurve curve;
        Load(in, curve);
        // The copy rebuilds the curve's GEOS geometries; the first of two equal keys stays.
        d.m_curves.try_emplace(std::move(id), curve);
    }
    d.m_domainGuid = in.Text();
    d.m_outerCurveGuid = in.Text();
    Position3D normal(d.m_meshNormal.X(), d.m_meshNormal.Y(), d.m_meshNormal.Z(), 0.0f);
    in.Point(normal);
    // The w comes from the domain as it was before loading, as the archive holds none.
    d.m_meshNormal = Vector3D(normal.X(), normal.Y(), normal.Z(), d.m_meshNormal.W());
    d.m_triIndices = in.Ints();
    d.m_displayName = in.WideText();
    d.m_pointList = in.Points();
    d.m_colourTexts = in.Texts();
}

void ProjectArchiveAccess::Save(ArchiveWriter& out, const CGLCurveGroup& g) {
    out.Count(g.m_domains.size());
    for (const auto& [id, domain] : g.m_domains) {
        out.Text(id);
        Save(out, domain);
    }
    out.Text(g.m_groupGuid);
    out.Byte(g.m_selected);
    out.Points(g.m_pointList);
    out.Texts(g.m_modifyMarks);
}

void ProjectArchiveAccess::Load(ArchiveReader& in, CGLCurveGroup& g) {
    g.m_domains.clear();
    const std::uint64_t count = in.Count(kCountBytes + kDomainBytes);
    // Reserving is bounded because Count has already refused a number the remaining bytes could
    // not hold.
    g.m_domains.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string id = in.Text();
        CGLCurveDomain domain;
        Load(in, domain);
        g.m_domains.try_emplace(std::move(id), domain);
    }
    g.m_groupGuid = in.Text();
    g.m_selected = in.Byte();
    g.m_pointList = in.Points();
    g.m_modifyMarks = in.Texts();
}

void LoadCurveGroupMap(ArchiveReader& in, CurveGroupMap& groups) {
    // The count is read before the map is cleared, so a refused count leaves the map as it was. A
    // failure in a later entry leaves the entries read up to then; LoadProjectArchive passes the
    // map of its own local result, so its callers do not see such a partial map.
    const std::uint64_t count = in.Count(kCountBytes + kGroupBytes);
    groups.clear();
    groups.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string id = in.Text();
        CGLCurveGroup group;
        ProjectArchiveAccess::Load(in, group);
        groups.try_emplace(std::move(id), std::move(group));
    }
}

void SaveProjectArchive(ArchiveWriter& out, const std::string& userStringA, const std::string& userStringB,
                        const CurveGroupMap& groups, const BoundBox& selectionBox) {
    // B comes before A. Both are plain texts, so a reader taking them the other way round would
    // swap them without any error.
    out.Text(userStringB);
    out.Text(userStringA);
    out.Count(groups.size());
    for (const auto& [id, group] : groups) {
        out.Text(id);
        ProjectArchiveAccess::Save(out, group);
    }
    SaveBox(out, selectionBox);
    out.Byte(false);
}

ProjectArchiveFields LoadProjectArchive(ArchiveReader& in) {
    ProjectArchiveFields fields;
    fields.userStringB = in.Text();
    fields.userStringA = in.Text();
    LoadCurveGroupMap(in, fields.groups);
    LoadBox(in, fields.selectionBox);
    in.Byte();  // the trailing byte, dropped
    return fields;
}

// Unlike the group map, the list stores no key before each group, so the two layouts cannot be
// read for one another.
void SaveCurveGroupList(ArchiveWriter& out, const std::vector<CGLCurveGroup>& groups) {
    out.Count(groups.size());
    for (const CGLCurveGroup& group : groups)
        ProjectArchiveAccess::Save(out, group);
}

void LoadCurveGroupList(ArchiveReader& in, std::vector<CGLCurveGroup>& groups) {
    // Groups are filled in a local list and moved out at the end; an exception on the way leaves
    // the caller's list alone.
    std::vector<CGLCurveGroup> loaded(in.Count(kGroupBytes));
    for (CGLCurveGroup& group : loaded)
        ProjectArchiveAccess::Load(in, group);
    groups = std::move(loaded);
}

void SavePosition3DList(ArchiveWriter& out, const std::vector<Position3D>& points) {
    out.Points(points);
}

// The w of a point is not stored, so points come back with w = 1 whatever they had when saved.
void LoadPosition3DList(ArchiveReader& in, std::vector<Position3D>& points) {
    points = in.Points();
}

std::string SaveCurveGroupListToString(const std::vector<CGLCurveGroup>& groups) {
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    {
        // The inner scope ends the writer before the stream's bytes are copied out.
        ArchiveWriter out(stream);
        SaveCurveGroupList(out, groups);
    }
    return stream.str();
}

bool LoadCurveGroupListFromString(const std::string& data, std::vector<CGLCurveGroup>& groups) {
    try {
        std::istringstream stream(data, std::ios::in | std::ios::binary);
        ArchiveReader in(stream);
        // The list is assigned only as the last step of this call, so the catch below needs no
        // clean-up. Bytes after the last group are not looked at.
        LoadCurveGroupList(in, groups);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
