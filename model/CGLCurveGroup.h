#pragma once

#include "geometry/BoundBox.h"
#include "geometry/Matrix4D.h"
#include "geometry/Position3D.h"
#include "geometry/Vector3D.h"
#include "model/CGLCurve.h"
#include "model/CGLCurveDomain.h"
#include "model/GroupTriMesh.h"
#include "platform/win32/WinDef.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CGLDrawFrame;

// The state of a piece against the film and the other pieces.
enum GroupStatic : int {
    GroupStaticNormal = 0,
    // Drawn like 0 with a darker edge; nothing in the curve model sets it.
    GroupStaticMarked = 1,
    // Crosses the film's border, or two of its domains overlap, or it overlaps another piece.
    GroupStaticConflict = 2,
};

// One pattern piece: domains keyed by their identifier texts, its identity, its state
// against the film, a selection flag and the marks that editing sets. A value type,
// changed on the model editor's thread. The status alone may be written by the status
// refresh from other threads, so it is atomic.
class CGLCurveGroup {
public:
    CGLCurveGroup();
    CGLCurveGroup(const CGLCurveGroup& other);
    CGLCurveGroup& operator=(const CGLCurveGroup& other);
    ~CGLCurveGroup();

    // Each runs the same operation on every domain; meshes, status and selection stay.
    virtual void Translate(const Vector3D& v);
    virtual void Translate(const Matrix4D& m);
    virtual void Rotate(const Position3D& centre, double angle);
    virtual void Rotate(double angle);
    virtual void Scale(const Position3D& centre, const Position3D& factors);
    virtual void Scale(const Position3D& factors);
    virtual void Mirror(const Position3D& p1, const Position3D& p2);

    const std::string& GetGroupGuid() const { return m_groupGuid; }
    void SetGroupGuid(const std::string& id) { m_groupGuid = id; }
    // New identities for every domain and curve, then for the piece.
    void RenameGroupGuid();
    // A reference piece of the model editor: the identifier begins with '#'.
    bool IsCarTypeCurve() const { return !m_groupGuid.empty() && m_groupGuid[0] == '#'; }
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }
    GroupStatic GetGroupStatic() const { return m_status.load(std::memory_order_relaxed); }
    void SetGroupStatic(GroupStatic status) { m_status.store(status, std::memory_order_relaxed); }
    bool IsModifyGroup() const { return !m_modifyMarks.empty(); }
    void SetModifyGroup(bool modified);
    void delAllEqualGLCurveData() {}
    std::uint32_t GetGroupColour() const { return m_colour; }
    int GetClickStep() const { return m_clickStep; }

    // ---- domains ----

    // False when a domain of that identifier is present; the copy's mesh is rebuilt.
    bool AddDomain2Group(const CGLCurveDomain& domain);
    // Present identifiers are skipped; meshes are not rebuilt.
    void SetGroupCurve(const std::vector<CGLCurveDomain>& domains);
    bool AddInnerCurve2Group(CGLCurve& curve);
    bool FillDomainInner(CGLCurve& curve);
    void GetAllDomain(std::vector<CGLCurveDomain*>& out);
    void GetAllDomain(std::vector<CGLCurveDomain>& out) const;
    void GetAllDomainGuid(std::vector<std::string>& out) const;
    bool isDomainInGroup(const std::string& id) const { return m_domains.count(id) != 0; }
    // A copy; a new empty domain when there is none.
    CGLCurveDomain getDomain(const std::string& id) const;
    bool delDomain(const std::string& id);
    void RemoveEmptyDomain();
    void ClearGroup();
    bool isEmpty() const { return m_domains.empty(); }
    // A domain left without curves is removed.
    bool delGLCurve(const std::string& curveId);
    CGLCurve getGLCurve(const std::string& curveId) const;
    std::size_t DomainCount() const { return m_domains.size(); }

    // ---- curve queries: appended, domain by domain ----

    void GetOpenCurveSnapPt(std::vector<Position3D>& out) const;
    void GetHoleCurveGuid(std::vector<std::string>& out) const;
    void GetHoleCurve(std::vector<CGLCurve>& out) const;
    void GetHoleCurve(std::vector<CGLCurve*>& out);
    void GetOuterCurveGuid(std::vector<std::string>& out) const;
    void GetOuterCurve(std::vector<CGLCurve>& out) const;
    void GetOuterCurve(std::vector<CGLCurve*>& out);
    void GetAllCurveGuid(std::vector<std::string>& out) const;
    void GetAllCurve(std::vector<CGLCurve>& out) const;
    void GetAllCurve(std::vector<CGLCurve*>& out);
    void GetAllCurve(std::vector<std::pair<BoundBox, CGLCurve*>>& out);
    void GetWaitOperationCurveGuid(std::vector<std::string>& out) const;
    void GetWaitOperationCurve(std::vector<CGLCurve>& out) const;
    void GetWaitOperationCurve(std::vector<CGLCurve*>& out);

    // ---- geometry and drawing ----

    // The union of the boxes of the domains that hold curves, from the box at the origin.
    BoundBox GetGroupMinBox() const;
    // Per domain its identifier and outer area (-1.0 without curves or points).
    bool GetAllDomainArea(std::vector<std::pair<std::string, double>>& out);
    void ReducePoint();
    void SetDomainClr(DomainClrEnum colour);
    void UpdateAllDemainTriMesh();
    void UpdateAllDemainTriMeshPtAndGravity();
    void GetGroupTriMesh(GroupTriMesh& mesh);
    void Display(CGLDrawFrame* frame, bool filled, bool showName, int nameHeight,
                 const std::vector<unsigned long>& palette);

    // ---- selection by mouse ----

    bool MouseSelectGroup(CGLDrawFrame* frame, bool drag, int x1, int y1, int x2, int y2);
    // The click step reached (1 to 3) on a hit, 0 on a miss or a drag.
    int MouseSelectCurvePt(CGLDrawFrame* frame, bool add, bool drag, int x1, int y1, int x2, int y2);
    bool MouseSelectCurvePt(CGLDrawFrame* frame, const std::vector<CPoint>& polygon, bool add);

    // ---- film test and overlap ----

    // 1 inside the film's box; 0 no film or no contact; -1 partly inside or crossing.
    int IsInCarFilmRect(CGLDrawFrame* frame);
    bool IsGroupPartJoint(CGLCurveGroup& other);
    // Sum of the outer areas (-1.0 per domain without curves or points); with inFilm,
    // 0.0 unless the piece lies inside the film.
    double GetArea(CGLDrawFrame* frame, bool inFilm);

    // ---- boolean operations ----

    bool CutCurveDomain(const Position3D& p1, const Position3D& p2, std::vector<CGLCurveDomain>& pieces);
    static bool UnionCurveGroup(std::vector<CGLCurveDomain*>& domains, std::vector<CGLCurveDomain>& results,
                                bool force);
    static bool UnionCurveGroup(CGLCurveGroup& a, CGLCurveGroup& b, std::vector<CGLCurveDomain>& results);
    // The first domain is the base; callers order the list largest first.
    static bool XorCurveGroup(std::vector<CGLCurveDomain*>& domains, std::vector<CGLCurveDomain>& results);
    static bool XorCurveGroup(CGLCurveGroup& a, CGLCurveGroup& b, std::vector<CGLCurveDomain>& results);
    // The common part of the first pair of domains that meet; those two domains leave
    // their pieces. False when nothing was produced.
    static bool IntersectionCurveGroup(CGLCurveGroup& a, CGLCurveGroup& b, std::vector<CGLCurveDomain>& results);

private:
    // The project archive reads and writes the stored fields.
    friend struct ProjectArchiveAccess;

    bool m_selected = false;
    std::atomic<GroupStatic> m_status{GroupStaticNormal};  // written by the status refresh threads
    std::string m_groupGuid;
    std::unordered_map<std::string, CGLCurveDomain> m_domains;
    std::uint32_t m_colour = 0x0080FFFF;
    int m_clickStep = 0;
    std::vector<std::string> m_modifyMarks;
    std::vector<Position3D> m_pointList;  // stored with the piece; nothing here reads it
};

// The area order of the xor: true when a's outer area is greater than b's (-1.0 for a
// domain without curves or without an outer curve of points).
bool DomainOuterAreaGreater(CGLCurveDomain* a, CGLCurveDomain* b);
