#pragma once

#include "drawframe/CGLBitmapFont.h"
#include "geometry/BoundBox.h"
#include "geometry/Matrix4D.h"
#include "geometry/Position3D.h"
#include "geometry/Vector3D.h"
#include "model/CGLCurve.h"
#include "model/DemainTriMesh.h"
#include "platform/win32/WinDef.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// The colour class of a domain; the values 0 to 5 stand for the colour texts "1" to "6",
// "6" meaning that no particular class is chosen.
enum DomainClrEnum : int {
    DomainClrFront = 0,
    DomainClrBack = 1,
    DomainClrLeft = 2,
    DomainClrRight = 3,
    DomainClrTop = 4,
    DomainClrOther = 5,
};

// One region of a pattern piece: an outer curve and the curves inside it (closed ones are
// holes, open ones travel with it), each held by value under its identifier text. A value
// type; a copy never takes the name font, whose Windows handle has one owner. Used by one
// thread at a time.
class CGLCurveDomain {
public:
    CGLCurveDomain();
    CGLCurveDomain(const CGLCurveDomain& other);
    CGLCurveDomain& operator=(const CGLCurveDomain& other);
    virtual ~CGLCurveDomain();

    // Each runs the same operation on every curve, in key order; the mesh, the centre of
    // gravity and the point list keep their values.
    virtual void Translate(const Vector3D& v);
    virtual void Translate(const Matrix4D& m);
    virtual void Rotate(const Position3D& centre, double angle);
    virtual void Rotate(double angle);
    virtual void Scale(const Position3D& centre, const Position3D& factors);
    virtual void Scale(const Position3D& factors);
    virtual void Mirror(const Position3D& p1, const Position3D& p2);

    // With clear the domain is emptied first (its identifier, normal and centre stay).
    bool SetDomainOuterCurve(const CGLCurve& curve, bool clear);
    // False for the outer curve or an unknown key.
    bool RemoveInnerCurve(const std::string& id);
    // Removes any curve, the outer one too; the domain is cleared when none is left.
    bool DelGLCurve(const std::string& id);
    // A copy; a new empty curve when the key is unknown.
    CGLCurve GetGLCurve(const std::string& id) const;
    void SetDomain(const std::map<std::string, CGLCurve>& curves);
    void GetDomain(std::map<std::string, CGLCurve>& curves) const;

    // The outer curve, repaired from the curve of largest area when missing or empty. Without
    // one, an empty curve that belongs to the calling thread and is reset on every such
    // answer, so no caller can change what the others are handed.
    CGLCurve& GetOuterCurve();
    CGLCurve GetOuterCurve() const;
    void GetOuterCurve(CGLCurve& out) const;
    void GetOuterCurve(CGLCurve*& out);
    const std::string& GetOuterCurveGuid() const { return m_outerCurveGuid; }

    // The appending queries walk the curves in key order and never empty their output.
    // Pointers stay valid until that curve is removed or the domain cleared, assigned or
    // destroyed.
    void GetHoleCurve(std::vector<CGLCurve>& out) const;
    void GetHoleCurve(std::vector<CGLCurve*>& out);
    void GetHoleCurveGuid(std::vector<std::string>& out) const;
    void GetAllCurve(std::vector<CGLCurve>& out) const;
    void GetAllCurve(std::vector<CGLCurve*>& out);
    void GetAllCurve(std::vector<std::pair<BoundBox, CGLCurve*>>& out);
    void GetAllCurveGuid(std::vector<std::string>& out) const;
    // Curves whose edit state holds segment records, selected or not.
    void GetWaitOperationCurve(std::vector<CGLCurve>& out) const;
    void GetWaitOperationCurve(std::vector<CGLCurve*>& out);
    void GetWaitOperationCurveGuid(std::vector<std::string>& out) const;

    bool IsEmpty() const { return m_curves.empty(); }
    // More than one curve; an open inner curve counts.
    bool HasHole() const { return m_curves.size() > 1; }
    bool HasOutWireLoop() const;

    const std::string& GetDomainGuid() const { return m_domainGuid; }
    void SetDomainGuid(const std::string& id) { m_domainGuid = id; }
    // New identifiers for the domain and every curve; the outer curve keeps its role.
    void RenameDomainGuid();

    void SetDomainClr(DomainClrEnum colour);
    void SetDomainClr(const std::string& text);
    // "6" when no colour text is set.
    std::string GetDomainClr() const;
    bool HasSetDomainClr() const;
    void SetDamainDisplayName(const std::wstring& name, const std::wstring& second);
    void GetDamainDisplayName(std::wstring& name, std::wstring& second) const;

    // The outer curve's area field; -1.0 without curves or without an outer curve of points.
    double GetArea();
    // The outer area less the closed inner curves' areas; 0.0 unless the outer curve is closed.
    double GetDemainArea();
    // The outer curve's box, the default box without one; no repair.
    BoundBox GetDomainMinBox() const;
    void ReducePoint();
    void ClearDomain();
    void delAllEqualGLCurveData() {}

    // Carried with the domain; nothing here fills it.
    std::vector<Position3D>& GetPointList() { return m_pointList; }
    const Position3D& GetGravityPt() const { return m_gravityPt; }
    const Vector3D& GetMeshNormal() const { return m_meshNormal; }
    const std::vector<int>& GetTriIndices() const { return m_triIndices; }
    const std::vector<float>& GetMeshVertices() const { return m_meshVertices; }
    CGLBitmapFont& GetNameFont() { return m_nameFont; }

    // ---- containment and hit tests ----

    // 1 in the fill; 0 outside, in a hole or without a usable outer curve; -1 a closed
    // curve that meets or crosses the outer curve. GEOS errors answer 0.
    int IsInDomain(CGLCurve& curve, bool strict);
    // As IsInDomain, but 2 inside a hole and -1 for any curve meeting the outer curve.
    int IsInDomain1(CGLCurve& curve, bool strict);
    // With check, refused unless IsInDomain(curve, true) is 1; a present key is kept.
    bool AddDomainInnerCurve(CGLCurve& curve, bool check);
    // 1 inside the outer curve and apart from or meeting the holes; 0 outside, or inside,
    // containing or equal to an inner curve; -1 meeting the outer curve.
    int IsJointWithDomainInner(CGLCurve& curve);
    bool IsIntersectWithDomain(CGLCurveDomain& other);
    bool IsClickSelectDomain(const CPoint& point, CGLDrawFrame* frame);
    bool IsDragSelectDomain(const CPoint& a, const CPoint& b, CGLDrawFrame* frame);
    // Start and end point of every open curve, the outer one too.
    void GetOpenCurveSnapPt(std::vector<Position3D>& out) const;

    // ---- mesh, centre of gravity and drawing ----

    // Rebuilds the triangles and the normal from the closed curves, then the vertices.
    void UpdateDemainTriMesh(bool withCentre);
    // Rebuilds the vertices and, with withCentre, the centre of gravity.
    void UpdateDemainTriMeshPtAndGravity(bool withCentre);
    void SetDomainCurve(const CGLCurve& outer, std::vector<CGLCurve>& curves);
    void ClearDemainTriMeshPt() { m_meshVertices.clear(); }
    // The closed outer curve's points, then those of the other closed curves; false
    // (out untouched) for an open outer curve.
    bool GetTriMeshVert(std::vector<float>& out) const;
    bool GetTriMeshVert(std::vector<Position3D>& out) const;
    void GetDemainTriMesh(DemainTriMesh& mesh);
    // Colours are Windows colour words; a palette of exactly 5 colours serves colourMode 1.
    void DisplayDemain(CGLDrawFrame* frame, int colourMode, unsigned long fillColour, unsigned long edgeColour,
                       const std::vector<unsigned long>& palette, bool filled, int alpha, bool showName,
                       unsigned long nameColour, int nameHeight);
    void DisplayDemainDiPu(CGLDrawFrame* frame, int colourMode, unsigned long fillColour, unsigned long edgeColour,
                           const std::vector<unsigned long>& palette, bool filled, int alpha, bool showName,
                           unsigned long nameColour, int nameHeight);
    void DrawDemainWireframe(CGLDrawFrame* frame, unsigned long colour);
    // The process-wide switch that the drawing view sets: domains drawn with their fill.
    static void SetDrawTri(bool filled);
    static bool IsDrawTri();

    // ---- boolean operations ----

    // The inputs stay unchanged; new domains (with new curves) are appended to out.
    static bool UnionCurveDomain(const CGLCurveDomain& a, const CGLCurveDomain& b, std::vector<CGLCurveDomain>& out);
    // GEOS errors answer false.
    static bool XorCurveDomain(const CGLCurveDomain& a, const CGLCurveDomain& b, std::vector<CGLCurveDomain>& out);
    static bool IntersectionCurveDomain(const CGLCurveDomain& a, const CGLCurveDomain& b,
                                        std::vector<CGLCurveDomain>& out);
    // The pieces of this domain cut along p1-p2; this domain is not changed.
    bool CutCurveDomain(const Position3D& p1, const Position3D& p2, std::vector<CGLCurveDomain>& out);
    // Sorts loose curves into domains, each with the curves nested directly inside it as
    // holes. With several curves the list is emptied. GEOS errors answer false.
    static bool Save2NewDomain(std::vector<CGLCurve>& curves, std::vector<CGLCurveDomain>& out);

    // ---- editing operations ----

    bool FillDomainInner(CGLCurve& curve);
    // 1, or -1 when the outer curve lost all its points; nothing is changed on -1.
    int DeleteCurvePtOperation();
    int DeleteCurveSegOperation(std::vector<CGLCurve>& pieces);
    void OffsetCurveOperation(double distance, bool positive, bool whole, bool inner);
    // True (points in joints, nothing changed) when two closed curves meet; else moves
    // stray and nested curves out into new domains in split. GEOS errors answer false
    // with the domain unchanged.
    bool HasJointCurve(std::vector<CGLCurveDomain>& split, std::vector<std::vector<Position3D>>& joints);

private:
    // The project archive reads and writes the stored fields.
    friend struct ProjectArchiveAccess;

    void copyFrom(const CGLCurveDomain& other);
    // The pristine empty curve, made once; never handed out for writing.
    static const CGLCurve& emptyCurve();

    Vector3D m_meshNormal{0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<int> m_triIndices;
    std::map<std::string, CGLCurve> m_curves;
    std::string m_domainGuid;
    std::string m_outerCurveGuid;
    std::vector<Position3D> m_pointList;
    std::vector<std::string> m_colourTexts;
    Position3D m_gravityPt{0.0f, 0.0f, 0.0f, 1.0f};
    CGLBitmapFont m_nameFont;
    std::wstring m_displayName;
    std::wstring m_displayName2;
    std::vector<float> m_meshVertices;
};
