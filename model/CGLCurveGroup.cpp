/*
 * Holds a set of domains as one unit that is transformed, edited, meshed, drawn and picked
 * together. Domains are stored by value in m_domains under their own GUID, and most calls are
 * passed on to each of them, or to one after another until the first accepts. The map is
 * unordered, so where several domains could accept, the choice follows its iteration order. The
 * group itself adds the selection, the status and the click step, which Display and the mouse
 * methods use and change.
 */
#include "model/CGLCurveGroup.h"

#include "foundation/text/GuidString.h"
#include "platform/gdi/WinGL.h"

#include <GL/gl.h>

namespace {

// The mark SetModifyGroup stores for the group as a whole; it replaces whatever marks were there
// before.
const char* const kGroupModifiedMark = "-1";
// Click steps of the three-click stretch selection run 0, 1, 2.
constexpr int kClickSteps = 3;
constexpr float kSelectedLift = 10.0f;
constexpr int kModifiedAlpha = 80;
constexpr int kPlainAlpha = 120;
constexpr unsigned long kNameColour = 0x3C3C3C;

// Colours for one draw call. Colour mode 1 lets a domain replace fill by a palette colour, mode 0
// keeps fill as it is.
struct PieceColours {
    int colourMode;
    unsigned long fill;
    unsigned long edge;
};

}  // namespace

// A new group gets an identity of its own, whereas a copied or assigned group takes over the GUID
// of its source until RenameGroupGuid is called.
CGLCurveGroup::CGLCurveGroup() : m_groupGuid(CreateGuidStringBracket()) {}

// The members are listed by hand, here and in operator=, and the status goes through its accessor.
// A new member has to be added in both places, or copies would silently lack it.
CGLCurveGroup::CGLCurveGroup(const CGLCurveGroup& other)
    : m_selected(other.m_selected), m_status(other.GetGroupStatic()), m_groupGuid(other.m_groupGuid),
      m_domains(other.m_domains), m_colour(other.m_colour), m_clickStep(other.m_clickStep),
      m_modifyMarks(other.m_modifyMarks), m_pointList(other.m_pointList) {}

CGLCurveGroup& CGLCurveGroup::operator=(const CGLCurveGroup& other) {
    if (this == &other)
        return *this;
    m_selected = other.m_selected;
    SetGroupStatic(other.GetGroupStatic());
    m_groupGuid = other.m_groupGuid;
    m_domains = other.m_domains;
    m_colour = other.m_colour;
    m_clickStep = other.m_clickStep;
    m_modifyMarks = other.m_modifyMarks;
    m_pointList = other.m_pointList;
    return *this;
}

// ClearGroup calls ClearDomain on each domain before the map is emptied; plain destruction of the
// map would skip that call.
CGLCurveGroup::~CGLCurveGroup() {
    ClearGroup();
}

// This and the other transforms below pass the call to each domain and leave the group's own state
// as it is. An empty group is left unchanged.
void CGLCurveGroup::Translate(const Vector3D& v) {
    for (auto& [id, domain] : m_domains)
        domain.Translate(v);
}

void CGLCurveGroup::Translate(const Matrix4D& m) {
    for (auto& [id, domain] : m_domains)
        domain.Translate(m);
}

void CGLCurveGroup::Rotate(const Position3D& centre, double angle) {
    for (auto& [id, domain] : m_domains)
        domain.Rotate(centre, angle);
}

void CGLCurveGroup::Rotate(double angle) {
    for (auto& [id, domain] : m_domains)
        domain.Rotate(angle);
}

void CGLCurveGroup::Scale(const Position3D& centre, const Position3D& factors) {
    for (auto& [id, domain] : m_domains)
        domain.Scale(centre, factors);
}

void CGLCurveGroup::Scale(const Position3D& factors) {
    for (auto& [id, domain] : m_domains)
        domain.Scale(factors);
}

void CGLCurveGroup::Mirror(const Position3D& p1, const Position3D& p2) {
    for (auto& [id, domain] : m_domains)
        domain.Mirror(p1, p2);
}

// Gives the group and its domains new GUIDs. The map key must equal the domain's GUID, and a key
// cannot be changed in place, so the map is rebuilt from a copy taken before ClearGroup empties
// it.
void CGLCurveGroup::RenameGroupGuid() {
    const std::unordered_map<std::string, CGLCurveDomain> copy = m_domains;
    ClearGroup();
    for (const auto& [id, domain] : copy) {
        CGLCurveDomain renamed(domain);
        renamed.RenameDomainGuid();
        const std::string newId = renamed.GetDomainGuid();
        m_domains.emplace(newId, std::move(renamed));
    }
    m_groupGuid = CreateGuidStringBracket();
}

void CGLCurveGroup::SetModifyGroup(bool modified) {
    m_modifyMarks.clear();
    if (modified)
        m_modifyMarks.emplace_back(kGroupModifiedMark);
}

// Refuses a domain whose GUID is already in the group and keeps the stored one. The mesh is built
// on the copy in the map, so the caller's domain is not touched.
bool CGLCurveGroup::AddDomain2Group(const CGLCurveDomain& domain) {
    auto [it, inserted] = m_domains.emplace(domain.GetDomainGuid(), domain);
    if (!inserted)
        return false;
    it->second.UpdateDemainTriMesh(true);
    return true;
}

// Adds to the domains already present instead of replacing them, and passes over GUIDs that are
// taken. Unlike AddDomain2Group it builds no mesh, which is left to UpdateAllDemainTriMesh.
void CGLCurveGroup::SetGroupCurve(const std::vector<CGLCurveDomain>& domains) {
    for (const CGLCurveDomain& domain : domains)
        m_domains.emplace(domain.GetDomainGuid(), domain);
}

// The first domain whose strict test returns 1 takes the curve. That includes an open curve that
// is joined to the domain's outer curve.
bool CGLCurveGroup::AddInnerCurve2Group(CGLCurve& curve) {
    for (auto& [id, domain] : m_domains) {
        if (domain.IsInDomain(curve, true) != 1)
            continue;
        // The strict test has just been passed, so the check is not repeated.
        domain.AddDomainInnerCurve(curve, false);
        // Only a closed curve cuts a hole into the fill; an open one leaves the triangles as they
        // are.
        if (curve.IsClosed())
            domain.UpdateDemainTriMesh(true);
        return true;
    }
    return false;
}

// Stops at the first domain that takes the curve, so one call changes at most one domain.
bool CGLCurveGroup::FillDomainInner(CGLCurve& curve) {
    for (auto& [id, domain] : m_domains) {
        if (domain.FillDomainInner(curve))
            return true;
    }
    return false;
}

// The pointers lead into m_domains. They survive the adding of further domains but not the removal
// of their own, nor RenameGroupGuid or ClearGroup. Like the other list getters here, it appends to
// out.
void CGLCurveGroup::GetAllDomain(std::vector<CGLCurveDomain*>& out) {
    for (auto& [id, domain] : m_domains)
        out.push_back(&domain);
}

void CGLCurveGroup::GetAllDomain(std::vector<CGLCurveDomain>& out) const {
    for (const auto& [id, domain] : m_domains)
        out.push_back(domain);
}

void CGLCurveGroup::GetAllDomainGuid(std::vector<std::string>& out) const {
    for (const auto& [id, domain] : m_domains)
        out.push_back(id);
}

// Returns a copy, so changes to it do not reach the group. An unknown id gives a
// default-constructed domain.
CGLCurveDomain CGLCurveGroup::getDomain(const std::string& id) const {
    auto it = m_domains.find(id);
    return it == m_domains.end() ? CGLCurveDomain() : it->second;
}

bool CGLCurveGroup::delDomain(const std::string& id) {
    auto it = m_domains.find(id);
    if (it == m_domains.end())
        return false;
    it->second.ClearDomain();
    m_domains.erase(it);
    return true;
}

// Erasing invalidates the iterator, so the loop goes on from the one that erase returns.
void CGLCurveGroup::RemoveEmptyDomain() {
    for (auto it = m_domains.begin(); it != m_domains.end();)
        it = it->second.IsEmpty() ? m_domains.erase(it) : std::next(it);
}

void CGLCurveGroup::ClearGroup() {
    for (auto& [id, domain] : m_domains)
        domain.ClearDomain();
    m_domains.clear();
}

// Stops at the first domain that deletes the curve. If this leaves the domain empty, it is removed
// from the group as well, and the return right after it means the erased iterator is not used
// again.
bool CGLCurveGroup::delGLCurve(const std::string& curveId) {
    for (auto it = m_domains.begin(); it != m_domains.end(); ++it) {
        if (!it->second.DelGLCurve(curveId))
            continue;
        if (it->second.IsEmpty()) {
            it->second.ClearDomain();
            m_domains.erase(it);
        }
        return true;
    }
    return false;
}

// An empty curve means not found, both in the search through the domains and in the result for the
// caller.
CGLCurve CGLCurveGroup::getGLCurve(const std::string& curveId) const {
    for (const auto& [id, domain] : m_domains) {
        CGLCurve curve = domain.GetGLCurve(curveId);
        if (!curve.IsEmpty())
            return curve;
    }
    return CGLCurve();
}

void CGLCurveGroup::GetOpenCurveSnapPt(std::vector<Position3D>& out) const {
    for (const auto& [id, domain] : m_domains)
        domain.GetOpenCurveSnapPt(out);
}

void CGLCurveGroup::GetHoleCurveGuid(std::vector<std::string>& out) const {
    for (const auto& [id, domain] : m_domains) {
        if (domain.HasHole())
            domain.GetHoleCurveGuid(out);
    }
}

void CGLCurveGroup::GetHoleCurve(std::vector<CGLCurve>& out) const {
    for (const auto& [id, domain] : m_domains)
        domain.GetHoleCurve(out);
}

void CGLCurveGroup::GetHoleCurve(std::vector<CGLCurve*>& out) {
    for (auto& [id, domain] : m_domains)
        domain.GetHoleCurve(out);
}

void CGLCurveGroup::GetOuterCurveGuid(std::vector<std::string>& out) const {
    for (const auto& [id, domain] : m_domains)
        out.push_back(domain.GetOuterCurveGuid());
}

// Adds one entry per domain, with a curve left as constructed if the domain fills in none. The
// pointer form below skips domains without an outer curve, so the two lists can differ in length.
void CGLCurveGroup::GetOuterCurve(std::vector<CGLCurve>& out) const {
    for (const auto& [id, domain] : m_domains) {
        CGLCurve curve;
        domain.GetOuterCurve(curve);
        out.push_back(std::move(curve));
    }
}

void CGLCurveGroup::GetOuterCurve(std::vector<CGLCurve*>& out) {
    for (auto& [id, domain] : m_domains) {
        CGLCurve* outer = nullptr;
        domain.GetOuterCurve(outer);
        if (outer)
            out.push_back(outer);
    }
}

void CGLCurveGroup::GetAllCurveGuid(std::vector<std::string>& out) const {
    for (const auto& [id, domain] : m_domains)
        domain.GetAllCurveGuid(out);
}

void CGLCurveGroup::GetAllCurve(std::vector<CGLCurve>& out) const {
    for (const auto& [id, domain] : m_domains)
        domain.GetAllCurve(out);
}

void CGLCurveGroup::GetAllCurve(std::vector<CGLCurve*>& out) {
    for (auto& [id, domain] : m_domains)
        domain.GetAllCurve(out);
}

void CGLCurveGroup::GetAllCurve(std::vector<std::pair<BoundBox, CGLCurve*>>& out) {
    for (auto& [id, domain] : m_domains)
        domain.GetAllCurve(out);
}

void CGLCurveGroup::GetWaitOperationCurveGuid(std::vector<std::string>& out) const {
    for (const auto& [id, domain] : m_domains)
        domain.GetWaitOperationCurveGuid(out);
}

void CGLCurveGroup::GetWaitOperationCurve(std::vector<CGLCurve>& out) const {
    for (const auto& [id, domain] : m_domains)
        domain.GetWaitOperationCurve(out);
}

void CGLCurveGroup::GetWaitOperationCurve(std::vector<CGLCurve*>& out) {
    for (auto& [id, domain] : m_domains)
        domain.GetWaitOperationCurve(out);
}

// Empty domains are left out. If there is no other, the result is a box with both corners at the
// origin.
BoundBox CGLCurveGroup::GetGroupMinBox() const {
    BoundBox box(Position3D(0, 0, 0, 1), Position3D(0, 0, 0, 1));
    for (const auto& [id, domain] : m_domains) {
        if (!domain.IsEmpty())
            box = box + domain.GetDomainMinBox();
    }
    return box;
}

// The result tells whether out holds anything at the end, including entries it had before the
// call.
bool CGLCurveGroup::GetAllDomainArea(std::vector<std::pair<std::string, double>>& out) {
    for (auto& [id, domain] : m_domains)
        out.emplace_back(id, domain.GetArea());
    return !out.empty();
}

void CGLCurveGroup::ReducePoint() {
    for (auto& [id, domain] : m_domains)
        domain.ReducePoint();
}

void CGLCurveGroup::SetDomainClr(DomainClrEnum colour) {
    for (auto& [id, domain] : m_domains)
        domain.SetDomainClr(colour);
}

// Triangulates anew, which is needed when curves were added, removed or changed in their number of
// points.
void CGLCurveGroup::UpdateAllDemainTriMesh() {
    for (auto& [id, domain] : m_domains)
        domain.UpdateDemainTriMesh(true);
}

// Refreshes only vertices and name positions and keeps the triangles, so it fits changes that move
// points without altering their number or order.
void CGLCurveGroup::UpdateAllDemainTriMeshPtAndGravity() {
    for (auto& [id, domain] : m_domains)
        domain.UpdateDemainTriMeshPtAndGravity(true);
}

// Produces one record per domain, so a domain without vertices still takes its place with an
// otherwise untouched record. Indices and normals are the cached ones and must be up to date. The
// results go into mesh only at the end, replacing its earlier records.
void CGLCurveGroup::GetGroupTriMesh(GroupTriMesh& mesh) {
    std::vector<DemainTriMesh> records;
    double total = 0.0;
    for (auto& [id, domain] : m_domains) {
        DemainTriMesh record;
        std::vector<Position3D> vertices;
        if (domain.GetTriMeshVert(vertices)) {
            record.vertices = std::move(vertices);
            record.normal = domain.GetMeshNormal();
            record.indices = domain.GetTriIndices();
            record.area = domain.GetDemainArea();
        }
        total += record.area;
        records.push_back(std::move(record));
    }
    mesh.colour = m_colour;
    mesh.groupGuid = m_groupGuid;
    mesh.area = total;
    mesh.domainMeshes = std::move(records);
}

void CGLCurveGroup::Display(CGLDrawFrame* frame, bool filled, bool showName, int nameHeight,
                            const std::vector<unsigned long>& palette) {
    const GroupStatic status = GetGroupStatic();
    PieceColours colours{1, 0xCD5A00, 0x3C3C3C};
    // Selection goes before status, and a selected group in conflict has colours of its own. Both
    // selected forms and the unselected conflict use mode 0, so palette colours cannot hide them;
    // a marked group still shows them.
    if (m_selected)
        colours =
            status == GroupStaticConflict ? PieceColours{0, 0xA0A0FF, 0x5050B4} : PieceColours{0, 0xE1AF6A, 0xB90066};
    else if (status == GroupStaticMarked)
        colours = PieceColours{1, 0xCD5A00, 0x323232};
    else if (status == GroupStaticConflict)
        colours = PieceColours{0, 0x0A1EBC, 0x0000FF};
    int alpha = IsModifyGroup() ? kModifiedAlpha : kPlainAlpha;
    // Applied last, so this edge colour and alpha also override those chosen for selection, status
    // and modification.
    if (IsCarTypeCurve()) {
        alpha = kModifiedAlpha;
        colours.edge = 0x5A5A5A;
    }

    glPushMatrix();
    // Raises a selected group in z above the others; the matrix pushed before keeps the shift from
    // reaching later drawing.
    if (m_selected)
        glTranslatef(0.0f, 0.0f, kSelectedLift);
    for (auto& [id, domain] : m_domains)
        domain.DisplayDemain(frame, colours.colourMode, colours.fill, colours.edge, palette, filled, alpha, showName,
                             kNameColour, nameHeight);
    glPopMatrix();
}

// A drag uses both corners, a click only the first point. A hit on one domain selects the whole
// group. A miss leaves m_selected as it was, so clearing an old selection is up to the caller.
bool CGLCurveGroup::MouseSelectGroup(CGLDrawFrame* frame, bool drag, int x1, int y1, int x2, int y2) {
    for (auto& [id, domain] : m_domains) {
        const bool hit = drag ? domain.IsDragSelectDomain(CPoint(x1, y1), CPoint(x2, y2), frame)
                              : domain.IsClickSelectDomain(CPoint(x1, y1), frame);
        if (hit) {
            m_selected = true;
            return true;
        }
    }
    return false;
}

int CGLCurveGroup::MouseSelectCurvePt(CGLDrawFrame* frame, bool add, bool drag, int x1, int y1, int x2, int y2) {
    std::vector<CGLCurve*> curves;
    GetAllCurve(curves);
    if (drag) {
        for (CGLCurve* curve : curves)
            curve->DragSelectCurvePt(CPoint(x1, y1), CPoint(x2, y2), frame, add);
        // Dragging breaks off a click sequence, so the next click starts again at step 0.
        m_clickStep = 0;
        return 0;
    }
    for (CGLCurve* curve : curves) {
        if (!curve->ClickSelectCurvePt(CPoint(x1, y1), frame, m_clickStep))
            continue;
        // Returns the step as 1, 2 or 3 while the stored one wraps around: step 0 returns 1 and
        // stores 1, step 2 returns 3 and stores 0. The caller thus sees 3 when the sequence is
        // complete. A click that hits no curve starts it over.
        const int reached = m_clickStep + 1;
        m_clickStep = reached % kClickSteps;
        return reached;
    }
    m_clickStep = 0;
    return 0;
}

bool CGLCurveGroup::MouseSelectCurvePt(CGLDrawFrame* frame, const std::vector<CPoint>& polygon, bool add) {
    std::vector<CGLCurve*> curves;
    GetAllCurve(curves);
    bool any = false;
    // The call stands left of the || so that it runs for each curve; the other way round, the
    // first hit would keep the remaining curves from being selected.
    for (CGLCurve* curve : curves)
        any = curve->DragSelectCurvePt(polygon, frame, add) || any;
    m_clickStep = 0;
    return any;
}

// Orders domains from the largest area to the smallest. Equal areas compare as false in both
// directions, as std::sort requires, and neither pointer may be null.
bool DomainOuterAreaGreater(CGLCurveDomain* a, CGLCurveDomain* b) {
    return a->GetArea() > b->GetArea();
}
