/*
 * Edits and queries work on one key-ordered map of curves, in which m_outerCurveGuid alone decides
 * which entry is the outline; the rest count as inner curves. That key may name no entry, and the
 * queries answer this differently. Only the GetOuterCurve form that returns a writable reference
 * repairs the key, and GetArea and GetDemainArea go through it, so they can change the domain too.
 * ClearDomain is the common reset behind destruction, SetDomain and RenameDomainGuid, so anything
 * that must outlive it has to be saved first.
 */
#include "model/CGLCurveDomain.h"

#include "foundation/text/GuidString.h"

namespace {
// GetDomainClr answers this when nothing is stored, and HasSetDomainClr treats a stored "6" the
// same way as nothing.
const char* const kNoColourText = "6";
}

CGLCurveDomain::CGLCurveDomain() : m_domainGuid(CreateGuidStringBracket()) {}

// The copy takes over the source's identifiers as well; call RenameDomainGuid when the two must be
// told apart.
CGLCurveDomain::CGLCurveDomain(const CGLCurveDomain& other) {
    copyFrom(other);
}

CGLCurveDomain& CGLCurveDomain::operator=(const CGLCurveDomain& other) {
    if (this != &other)
        copyFrom(other);
    return *this;
}

CGLCurveDomain::~CGLCurveDomain() {
    ClearDomain();
}

// Every field but the name font: its handle stays with the domain that made it.
void CGLCurveDomain::copyFrom(const CGLCurveDomain& other) {
    m_meshNormal = other.m_meshNormal;
    m_triIndices = other.m_triIndices;
    m_curves = other.m_curves;
    m_domainGuid = other.m_domainGuid;
    m_outerCurveGuid = other.m_outerCurveGuid;
    m_pointList = other.m_pointList;
    m_colourTexts = other.m_colourTexts;
    m_gravityPt = other.m_gravityPt;
    m_displayName = other.m_displayName;
    m_displayName2 = other.m_displayName2;
    m_meshVertices = other.m_meshVertices;
}

// Changes the curves in place, so pointers handed out earlier see the move, while mesh vertices
// and centre of gravity stay behind until UpdateDemainTriMeshPtAndGravity rebuilds them.
void CGLCurveDomain::Translate(const Vector3D& v) {
    for (auto& [id, curve] : m_curves)
        curve.Translate(v);
}

void CGLCurveDomain::Translate(const Matrix4D& m) {
    for (auto& [id, curve] : m_curves)
        curve.Translate(m);
}

void CGLCurveDomain::Rotate(const Position3D& centre, double angle) {
    for (auto& [id, curve] : m_curves)
        curve.Rotate(centre, angle);
}

void CGLCurveDomain::Rotate(double angle) {
    for (auto& [id, curve] : m_curves)
        curve.Rotate(angle);
}

void CGLCurveDomain::Scale(const Position3D& centre, const Position3D& factors) {
    for (auto& [id, curve] : m_curves)
        curve.Scale(centre, factors);
}

void CGLCurveDomain::Scale(const Position3D& factors) {
    for (auto& [id, curve] : m_curves)
        curve.Scale(factors);
}

void CGLCurveDomain::Mirror(const Position3D& p1, const Position3D& p2) {
    for (auto& [id, curve] : m_curves)
        curve.Mirror(p1, p2);
}

// Without clear the former outline stays in the map and so turns into an inner curve. The reset
// here keeps m_domainGuid, which ClearDomain would empty.
bool CGLCurveDomain::SetDomainOuterCurve(const CGLCurve& curve, bool clear) {
    if (clear) {
        for (auto& [id, c] : m_curves)
            c.ClearGLCurve();
        m_curves.clear();
        m_outerCurveGuid.clear();
        m_triIndices.clear();
        m_displayName.clear();
        m_displayName2.clear();
        m_pointList.clear();
        m_colourTexts.clear();
        m_meshVertices.clear();
    }
    m_outerCurveGuid = curve.GetCurveGuid();
    // emplace leaves an entry already stored under this key untouched, so naming a stored curve
    // without clear switches the outline key but does not replace the curve.
    m_curves.emplace(m_outerCurveGuid, curve);
    return true;
}

bool CGLCurveDomain::RemoveInnerCurve(const std::string& id) {
    // The outline is refused so that m_outerCurveGuid keeps naming an entry; DelGLCurve has no
    // such guard.
    if (id == m_outerCurveGuid)
        return false;
    auto it = m_curves.find(id);
    if (it == m_curves.end())
        return false;
    it->second.ClearGLCurve();
    m_curves.erase(it);
    return true;
}

bool CGLCurveDomain::DelGLCurve(const std::string& id) {
    if (m_curves.empty() || id.empty())
        return false;
    auto it = m_curves.find(id);
    if (it == m_curves.end())
        return false;
    it->second.ClearGLCurve();
    m_curves.erase(it);
    // Losing the last curve resets everything, m_domainGuid included. If only the outline went,
    // m_outerCurveGuid keeps the stale key, and that mismatch is what makes GetOuterCurve() choose
    // a new outline.
    if (m_curves.empty())
        ClearDomain();
    return true;
}

CGLCurve CGLCurveDomain::GetGLCurve(const std::string& id) const {
    auto it = m_curves.find(id);
    if (it == m_curves.end())
        return CGLCurve();
    return it->second;
}

// The outline key and the domain identifier are empty afterwards. Outline queries find nothing
// until SetDomainOuterCurve, called without clear, names one of the curves.
void CGLCurveDomain::SetDomain(const std::map<std::string, CGLCurve>& curves) {
    ClearDomain();
    m_curves = curves;
}

void CGLCurveDomain::GetDomain(std::map<std::string, CGLCurve>& curves) const {
    curves = m_curves;
}

const CGLCurve& CGLCurveDomain::emptyCurve() {
    static const CGLCurve empty;  // initialised once, safely for concurrent first calls
    return empty;
}

CGLCurve& CGLCurveDomain::GetOuterCurve() {
    // Each thread gets its own scratch copy of the empty curve, reset on every hand-out.
    thread_local CGLCurve scratch;
    auto none = [&]() -> CGLCurve& {
        scratch = emptyCurve();
        return scratch;
    };
    // An empty key is answered without repair; only a key whose entry is missing or has no points
    // leads to the search below.
    if (m_curves.empty() || m_outerCurveGuid.empty())
        return none();
    auto it = m_curves.find(m_outerCurveGuid);
    if (it != m_curves.end()) {
        if (!it->second.IsEmpty())
            return it->second;
        // The pointless outline has to go before the search, or its stale entry would be found
        // again when no curve has a positive area. This erases the entry behind the iterator,
        // hence the fresh lookup after the loop.
        DelGLCurve(m_outerCurveGuid);
    }
    // The comparison is strict: areas 0, 12 and 30 select 30, and of equal areas the first in key
    // order wins. If no area exceeds 0 the key stays stale, the lookup fails and the scratch curve
    // is returned.
    double best = 0.0;
    for (const auto& [id, curve] : m_curves) {
        if (curve.GetArea() > best) {
            best = curve.GetArea();
            m_outerCurveGuid = id;
        }
    }
    it = m_curves.find(m_outerCurveGuid);
    if (it != m_curves.end())
        return it->second;
    return none();
}

// No repair on a const domain: an outline without points is returned as it is, and a stale key
// gives an empty curve.
CGLCurve CGLCurveDomain::GetOuterCurve() const {
    if (m_curves.empty() || m_outerCurveGuid.empty())
        return CGLCurve();
    auto it = m_curves.find(m_outerCurveGuid);
    if (it == m_curves.end())
        return CGLCurve();
    return it->second;
}

void CGLCurveDomain::GetOuterCurve(CGLCurve& out) const {
    auto it = m_curves.find(m_outerCurveGuid);
    if (it != m_curves.end())
        out = it->second;
}

// Sets nullptr only when there are no curves at all. A missing key, a stale key or an outline
// without points leaves out as it was, so callers should initialise it.
void CGLCurveDomain::GetOuterCurve(CGLCurve*& out) {
    if (m_curves.empty()) {
        out = nullptr;
        return;
    }
    if (m_outerCurveGuid.empty())
        return;
    auto it = m_curves.find(m_outerCurveGuid);
    if (it != m_curves.end() && !it->second.IsEmpty())
        out = &it->second;
}

// With an empty outline key, as after SetDomain, no entry is taken for the outline and all curves
// are listed.
void CGLCurveDomain::GetHoleCurve(std::vector<CGLCurve>& out) const {
    for (const auto& [id, curve] : m_curves)
        if (id != m_outerCurveGuid)
            out.push_back(curve);
}

void CGLCurveDomain::GetHoleCurve(std::vector<CGLCurve*>& out) {
    for (auto& [id, curve] : m_curves)
        if (id != m_outerCurveGuid)
            out.push_back(&curve);
}

void CGLCurveDomain::GetHoleCurveGuid(std::vector<std::string>& out) const {
    for (const auto& [id, curve] : m_curves)
        if (id != m_outerCurveGuid)
            out.push_back(id);
}

void CGLCurveDomain::GetAllCurve(std::vector<CGLCurve>& out) const {
    for (const auto& [id, curve] : m_curves)
        out.push_back(curve);
}

void CGLCurveDomain::GetAllCurve(std::vector<CGLCurve*>& out) {
    for (auto& [id, curve] : m_curves)
        out.push_back(&curve);
}

// The boxes are copies taken now; they do not follow a curve that is moved later through its
// pointer.
void CGLCurveDomain::GetAllCurve(std::vector<std::pair<BoundBox, CGLCurve*>>& out) {
    for (auto& [id, curve] : m_curves)
        out.emplace_back(curve.GetGLCurveMinBox(), &curve);
}

void CGLCurveDomain::GetAllCurveGuid(std::vector<std::string>& out) const {
    for (const auto& [id, curve] : m_curves)
        out.push_back(id);
}

void CGLCurveDomain::GetWaitOperationCurve(std::vector<CGLCurve>& out) const {
    for (const auto& [id, curve] : m_curves)
        if (!curve.GetEditData().GetSegDatas().empty())
            out.push_back(curve);
}

void CGLCurveDomain::GetWaitOperationCurve(std::vector<CGLCurve*>& out) {
    for (auto& [id, curve] : m_curves)
        if (!curve.GetEditData().GetSegDatas().empty())
            out.push_back(&curve);
}

void CGLCurveDomain::GetWaitOperationCurveGuid(std::vector<std::string>& out) const {
    for (const auto& [id, curve] : m_curves)
        if (!curve.GetEditData().GetSegDatas().empty())
            out.push_back(id);
}

bool CGLCurveDomain::HasOutWireLoop() const {
    if (m_curves.empty() || m_outerCurveGuid.empty())
        return false;
    auto it = m_curves.find(m_outerCurveGuid);
    return it != m_curves.end() && !it->second.IsEmpty();
}

void CGLCurveDomain::RenameDomainGuid() {
    // Saved before ClearDomain wipes them. The point list, triangles and mesh vertices are not
    // saved and end up empty.
    std::map<std::string, CGLCurve> curves = m_curves;
    const std::string outer = m_outerCurveGuid;
    const std::wstring name = m_displayName;
    const std::wstring name2 = m_displayName2;
    const std::vector<std::string> colours = m_colourTexts;
    ClearDomain();
    m_domainGuid = CreateGuidStringBracket();
    m_displayName = name;
    m_displayName2 = name2;
    m_colourTexts = colours;
    // Map keys cannot be changed in place, so the map is refilled under the new identifiers, and
    // the old key is compared to carry the outline role across.
    for (auto& [oldId, curve] : curves) {
        curve.RenameCurveGuid();
        if (oldId == outer)
            m_outerCurveGuid = curve.GetCurveGuid();
        m_curves.emplace(curve.GetCurveGuid(), curve);
    }
}

void CGLCurveDomain::SetDomainClr(DomainClrEnum colour) {
    m_colourTexts.clear();
    const int value = static_cast<int>(colour);
    // DomainClrFront (0) is stored as "1" and DomainClrTop (4) as "5". A value out of range leaves
    // the list empty, which reads back as "6".
    if (value >= DomainClrFront && value <= DomainClrOther)
        m_colourTexts.push_back(std::to_string(value + 1));
}

void CGLCurveDomain::SetDomainClr(const std::string& text) {
    m_colourTexts.assign(1, text);
}

std::string CGLCurveDomain::GetDomainClr() const {
    return m_colourTexts.empty() ? std::string(kNoColourText) : m_colourTexts.front();
}

bool CGLCurveDomain::HasSetDomainClr() const {
    return !m_colourTexts.empty() && m_colourTexts.front() != kNoColourText;
}

void CGLCurveDomain::SetDamainDisplayName(const std::wstring& name, const std::wstring& second) {
    m_displayName = name;
    m_displayName2 = second;
}

void CGLCurveDomain::GetDamainDisplayName(std::wstring& name, std::wstring& second) const {
    name = m_displayName;
    second = m_displayName2;
}

double CGLCurveDomain::GetArea() {
    if (m_curves.empty())
        return -1.0;
    CGLCurve& outer = GetOuterCurve();
    return outer.IsEmpty() ? -1.0 : outer.GetArea();
}

// An outline of 100 with closed inner curves of 10 and 5 gives 85; open inner curves subtract
// nothing.
double CGLCurveDomain::GetDemainArea() {
    CGLCurve& outer = GetOuterCurve();
    if (outer.IsEmpty() || !outer.IsClosed())
        return 0.0;
    double area = outer.GetArea();
    const std::string outerId = outer.GetCurveGuid();
    for (const auto& [id, curve] : m_curves)
        if (id != outerId && !curve.IsEmpty() && curve.IsClosed())
            area -= curve.GetArea();
    return area;
}

BoundBox CGLCurveDomain::GetDomainMinBox() const {
    if (m_outerCurveGuid.empty())
        return BoundBox();
    auto it = m_curves.find(m_outerCurveGuid);
    return it == m_curves.end() ? BoundBox() : it->second.GetGLCurveMinBox();
}

void CGLCurveDomain::ReducePoint() {
    for (auto& [id, curve] : m_curves)
        curve.ReducePoint();
}

// m_meshNormal and m_gravityPt are not reset and keep their last values.
void CGLCurveDomain::ClearDomain() {
    for (auto& [id, curve] : m_curves)
        curve.ClearGLCurve();
    m_curves.clear();
    m_outerCurveGuid.clear();
    m_domainGuid.clear();
    m_triIndices.clear();
    m_displayName.clear();
    m_displayName2.clear();
    m_pointList.clear();
    m_colourTexts.clear();
    m_meshVertices.clear();
}
