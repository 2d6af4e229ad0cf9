/*
 * Builds the triangle mesh of a domain from its closed curves, finds the point where the name is
 * printed, and draws the result with OpenGL. UpdateDemainTriMesh computes the indices and then
 * calls UpdateDemainTriMeshPtAndGravity, which refreshes the flat vertex list and the name
 * position. DisplayDemain reads these cached members, so the mesh must be updated after a curve
 * changes and before the next draw. Both the triangulation and the vertex list take the outer
 * curve first and then the closed inner curves in map order; the indices are valid only while
 * these orders agree.
 */
#include "model/CGLCurveDomain.h"

#include "drawframe/GLDrawFunctions.h"
#include "model/DomainMeshBuilder.h"
#include "platform/gdi/WinGL.h"

#include <GL/gl.h>

#include <atomic>
#include <cmath>
#include <omp.h>

namespace {

// Set by the drawing view from the UI thread; read on every draw.
std::atomic<bool> g_drawTri{true};

// Starting value for the nearest-triangle search; a triangle at this distance or beyond is never
// chosen.
constexpr float kNoTriangleDistance = 1e9f;
// The display name sits left of the box centre when the centre lies in the fill.
constexpr float kNameShiftX = 10.0f;
constexpr float kWireframeLift = 3.0f;
constexpr float kWireframeWidth = 1.4f;
constexpr float kOpenEndPointSize = 6.0f;
constexpr COLORREF kModifiedEdge = RGB(128, 60, 60);
// The palette is used only at exactly this size, matching the colour texts "1" to "5".
constexpr size_t kPaletteSize = 5;

// Takes red from the lowest byte, as COLORREF does: 0xCD5A00 gives red 0, green 90 and blue 205.
void SetGLColour(unsigned long colour) {
    glColor3ub(static_cast<GLubyte>(colour & 0xFF), static_cast<GLubyte>((colour >> 8) & 0xFF),
               static_cast<GLubyte>((colour >> 16) & 0xFF));
}

// Groups the floats in threes with w set to 1. An incomplete group at the end is dropped, so 7
// floats give two positions.
std::vector<Position3D> AsPositions(const std::vector<float>& xyz) {
    std::vector<Position3D> out;
    out.reserve(xyz.size() / 3);
    for (size_t i = 0; i + 2 < xyz.size(); i += 3)
        out.emplace_back(xyz[i], xyz[i + 1], xyz[i + 2], 1.0f);
    return out;
}

}  // namespace

// The flag is shared by all domains and switches only the fill; names and edges are still drawn
// without it.
void CGLCurveDomain::SetDrawTri(bool filled) {
    g_drawTri.store(filled);
}

bool CGLCurveDomain::IsDrawTri() {
    return g_drawTri.load();
}

// An open outer curve ends the update early with no triangles. Without at least three outer points
// nothing is triangulated, and m_meshNormal keeps its last value if the builder returns no
// normals.
void CGLCurveDomain::UpdateDemainTriMesh(bool withCentre) {
    m_triIndices.clear();
    DomainMeshBuilder builder;
    auto outerIt = m_curves.find(m_outerCurveGuid);
    if (outerIt != m_curves.end()) {
        if (!outerIt->second.IsClosed())
            return;
        builder.AppendOuter(outerIt->second.GetGeomCurve().GetPolyLine1());
    }
    // Open inner curves bound no area and are left out, here as well as in GetTriMeshVert; leaving
    // them in on one side only would shift the indices.
    for (const auto& [id, curve] : m_curves) {
        if (curve.IsClosed() && id != m_outerCurveGuid)
            builder.AppendHole(curve.GetGeomCurve().GetPolyLine1());
    }
    std::vector<Vector3D> normals;
    if (builder.OuterCount() >= 3)
        builder.Build(normals, m_triIndices);
    if (!normals.empty())
        m_meshNormal = normals.front();
    UpdateDemainTriMeshPtAndGravity(withCentre);
}

// With a closed outer curve the old content of out is replaced; without an outer curve the closed
// curves are appended to it. An open outer curve returns false and leaves out alone.
bool CGLCurveDomain::GetTriMeshVert(std::vector<float>& out) const {
    auto outerIt = m_curves.find(m_outerCurveGuid);
    if (outerIt != m_curves.end()) {
        if (!outerIt->second.IsClosed())
            return false;
        out = outerIt->second.GetGeomCurve().GetPolyLine();
    }
    for (const auto& [id, curve] : m_curves) {
        if (curve.IsClosed() && id != m_outerCurveGuid) {
            const std::vector<float>& pts = curve.GetGeomCurve().GetPolyLine();
            out.insert(out.end(), pts.begin(), pts.end());
        }
    }
    return !out.empty();
}

bool CGLCurveDomain::GetTriMeshVert(std::vector<Position3D>& out) const {
    std::vector<float> flat;
    auto outerIt = m_curves.find(m_outerCurveGuid);
    if (outerIt != m_curves.end() && !outerIt->second.IsClosed())
        return false;
    if (outerIt == m_curves.end()) {
        // Without an outer curve the float form appends; keep what out held.
        GetTriMeshVert(flat);
        const std::vector<Position3D> more = AsPositions(flat);
        out.insert(out.end(), more.begin(), more.end());
        return !out.empty();
    }
    GetTriMeshVert(flat);
    out = AsPositions(flat);
    return !out.empty();
}

// Relies on m_triIndices being current for the fallback search. With withCentre false only the
// vertices are refreshed and the name position stays where it was.
void CGLCurveDomain::UpdateDemainTriMeshPtAndGravity(bool withCentre) {
    m_meshVertices.clear();
    if (!GetOuterCurve().IsClosed())
        return;
    if (!GetTriMeshVert(m_meshVertices) || !withCentre)
        return;

    // The box centre serves only if it lies in the fill, that is, inside the outer curve and in no
    // other curve. In a ring it falls into the hole, and the triangle search below takes over.
    const Position3D centre = GetDomainMinBox().getCenterPt();
    auto outerIt = m_curves.find(m_outerCurveGuid);
    if (outerIt != m_curves.end() && outerIt->second.IsClosed() && outerIt->second.IsPointInGLCurveInner(centre)) {
        bool inOther = false;
        for (auto& [id, curve] : m_curves) {
            if (id != m_outerCurveGuid && curve.IsPointInGLCurveInner(centre)) {
                inOther = true;
                break;
            }
        }
        if (!inOther) {
            m_gravityPt = Position3D(centre.X() - kNameShiftX, centre.Y(), centre.Z(), 1.0f);
            return;
        }
    }

    // The centroid of the triangle nearest to the box centre. Each thread keeps its own
    // best; the bests are combined by the same rule, so the answer is the serial one.
    const int triangleCount = static_cast<int>(m_triIndices.size() / 3);
    const std::vector<float>& v = m_meshVertices;
    const long long vertexFloats = static_cast<long long>(v.size());
    const std::vector<int>& tri = m_triIndices;
    float bestDistance = kNoTriangleDistance;
    int bestTriangle = -1;
    float bestX = 0.0f, bestY = 0.0f;
#pragma omp parallel
    {
        float localDistance = kNoTriangleDistance;
        int localTriangle = -1;
        float localX = 0.0f, localY = 0.0f;
#pragma omp for schedule(static)
        for (int t = 0; t < triangleCount; ++t) {
            const int i0 = tri[3 * t], i1 = tri[3 * t + 1], i2 = tri[3 * t + 2];
            // Skips triangles whose indices do not fit the vertex list. With 12 floats, index 3
            // ends at float 11 and passes, while index 4 would need float 14 and is skipped. The
            // long long factor keeps the product from overflowing.
            if (3LL * i0 + 2 >= vertexFloats || 3LL * i1 + 2 >= vertexFloats || 3LL * i2 + 2 >= vertexFloats ||
                i0 < 0 || i1 < 0 || i2 < 0)
                continue;
            const float x = (v[3 * i0] + v[3 * i1] + v[3 * i2]) / 3.0f;
            const float y = (v[3 * i0 + 1] + v[3 * i1 + 1] + v[3 * i2 + 1]) / 3.0f;
            const float dx = x - centre.X(), dy = y - centre.Y();
            // The triangles are taken as lying at z 0, so the centre's z adds the same amount to
            // each distance and x and y decide the order.
            const float d = std::sqrt(dx * dx + dy * dy + centre.Z() * centre.Z());
            if (d < localDistance) {
                localDistance = d;
                localTriangle = t;
                localX = x;
                localY = y;
            }
        }
#pragma omp critical(DomainGravityBest)
        {
            // Threads arrive here in no fixed order. Letting the lower triangle number win a tie
            // gives the same choice as one loop that keeps the first of equal distances.
            if (localTriangle >= 0 &&
                (localDistance < bestDistance || (localDistance == bestDistance && localTriangle < bestTriangle))) {
                bestDistance = localDistance;
                bestTriangle = localTriangle;
                bestX = localX;
                bestY = localY;
            }
        }
    }
    // Without a usable triangle the name goes to the origin.
    m_gravityPt = bestTriangle >= 0 ? Position3D(bestX, bestY, 0.0f, 1.0f) : Position3D(0.0f, 0.0f, 0.0f, 1.0f);
}

void CGLCurveDomain::SetDomainCurve(const CGLCurve& outer, std::vector<CGLCurve>& curves) {
    SetDomainOuterCurve(outer, true);
    for (const CGLCurve& curve : curves)
        m_curves.emplace(curve.GetCurveGuid(), curve);
    UpdateDemainTriMesh(true);
}

// The vertices are read from the curves now, while normal and indices come from the last
// UpdateDemainTriMesh. The two match only if that ran after the last curve change. Without
// vertices the given mesh is left unchanged.
void CGLCurveDomain::GetDemainTriMesh(DemainTriMesh& mesh) {
    std::vector<Position3D> vertices;
    if (!GetTriMeshVert(vertices))
        return;
    mesh.vertices = std::move(vertices);
    mesh.normal = m_meshNormal;
    mesh.indices = m_triIndices;
    mesh.area = GetDemainArea();
}

// Draws one of three forms: plain curves if not filled, edges alone if there are no mesh vertices,
// as with an open outer curve, or else fill, name and edges in this order.
void CGLCurveDomain::DisplayDemain(CGLDrawFrame* frame, int colourMode, unsigned long fillColour,
                                   unsigned long edgeColour, const std::vector<unsigned long>& palette, bool filled,
                                   int alpha, bool showName, unsigned long nameColour, int nameHeight) {
    if (!filled) {
        for (const auto& [id, curve] : m_curves) {
            if (!curve.IsEmpty())
                curve.DrawCurve(frame, true);
        }
        return;
    }
    if (m_meshVertices.empty()) {
        DrawDemainWireframe(frame, edgeColour);
        return;
    }
    if (IsDrawTri()) {
        unsigned long colour = fillColour;
        // In colour mode 1 the first colour text picks the palette entry: "3" gives palette[2]. A
        // longer text, another character or a palette of another size keeps fillColour.
        if (colourMode == 1 && !m_colourTexts.empty() && palette.size() == kPaletteSize) {
            const std::string& text = m_colourTexts.front();
            if (text.size() == 1 && text[0] >= '1' && text[0] <= '5')
                colour = palette[static_cast<size_t>(text[0] - '1')];
        }
        GLDrawTriMesh(m_meshVertices, m_meshNormal, m_triIndices, static_cast<COLORREF>(colour),
                      static_cast<unsigned char>(alpha));
    }
    if (showName && !m_displayName.empty()) {
        SetGLColour(nameColour);
        m_nameFont.SetFont(0, static_cast<float>(nameHeight), 0.0f);
        m_nameFont.PrintText(m_gravityPt.X(), m_gravityPt.Y(), m_displayName.c_str());
    }
    DrawDemainWireframe(frame, edgeColour);
}

void CGLCurveDomain::DisplayDemainDiPu(CGLDrawFrame* frame, int colourMode, unsigned long fillColour,
                                       unsigned long edgeColour, const std::vector<unsigned long>& palette, bool filled,
                                       int alpha, bool showName, unsigned long nameColour, int nameHeight) {
    // Adds nothing of its own, so a change to DisplayDemain shows here too.
    DisplayDemain(frame, colourMode, fillColour, edgeColour, palette, filled, alpha, showName, nameColour, nameHeight);
}

void CGLCurveDomain::DrawDemainWireframe(CGLDrawFrame*, unsigned long colour) {
    glPushMatrix();
    // Lifts the edges in z above the fill, which would otherwise share their plane.
    glTranslatef(0.0f, 0.0f, kWireframeLift);
    for (const auto& [id, curve] : m_curves) {
        if (curve.IsEmpty())
            continue;
        const std::vector<float>& pts = curve.GetGeomCurve().GetPolyLine();
        const COLORREF edge = curve.IsCurveModify() ? kModifiedEdge : static_cast<COLORREF>(colour);
        GLDrawLineStrip(static_cast<int>(pts.size() / 3), pts.data(), edge, kWireframeWidth);
        if (!curve.IsClosed()) {
            // Offset of the last vertex: with 9 floats it is 6. The curve must have at least one
            // vertex, or the subtraction would wrap around.
            const size_t last = pts.size() - 3;
            for (size_t at : {size_t(0), last}) {
                // The red end points are drawn with the light off so that shading does not change
                // their colour; it goes back on after each point.
                glDisable(GL_LIGHT0);
                glPointSize(kOpenEndPointSize);
                glColor3ub(255, 0, 0);
                glBegin(GL_POINTS);
                glVertex3f(pts[at], pts[at + 1], pts[at + 2]);
                glEnd();
                glEnable(GL_LIGHT0);
            }
        }
    }
    glPopMatrix();
}
