#pragma once

#include "geometry/BoundBox.h"
#include "geometry/Position3D.h"
#include "platform/win32/WinDef.h"

#include <string>
#include <utility>
#include <vector>

class CGLDrawFrame;
class CGLDrawView;

// Base of everything that takes mouse and key input on a drawing canvas: the drawing
// tools, pan and zoom, the picture layer and the model editor. Holds the frame it draws
// in (not owned), the snap targets and flags, the polar-axis flags, the tip text and the
// joint point a finishing tool reports. Handlers answer 0 (nothing to report), 1 (a key
// was consumed) or -1 (the tool finished with a joint point). UI thread only.
class CCommand {
public:
    CCommand();
    explicit CCommand(CGLDrawFrame* frame);
    CCommand(const CCommand&) = default;
    CCommand& operator=(const CCommand&) = default;
    virtual ~CCommand();

    virtual int OnLButtonDown(unsigned flags, const CPoint& point);
    virtual int OnLButtonDown(unsigned flags, const CPoint& point, CGLDrawView* view);
    virtual int OnLButtonUp(unsigned flags, const CPoint& point);
    virtual int OnMButtonDown(unsigned flags, const CPoint& point) = 0;
    virtual int OnMButtonUp(unsigned flags, const CPoint& point) = 0;
    virtual int OnRButtonDown(unsigned flags, const CPoint& point) = 0;
    virtual int OnRButtonUp(unsigned flags, const CPoint& point) = 0;
    virtual int OnMouseMove(unsigned flags, const CPoint& point);
    virtual void OnMouseWheel(short delta, const CPoint& point);
    virtual int OnKeyDown(unsigned key, unsigned repeat, unsigned flags);
    virtual void OnDraw(bool selectMode);
    virtual bool GetSnapeState();
    virtual bool GetJointPt(Position3D& out);
    virtual void ClearJointPt();

    void SetSnapPointSet(const std::vector<Position3D>& points) { snapPointSet = points; }
    void SetUseSnap(bool on) { useSnap = on; }
    void SetPolarAxis(bool on) { polarAxis = on; }
    bool GetHorAxis() const { return horAxis; }
    void SetTipMess(const std::wstring& text) { tipMess = text; }
    const std::wstring& GetTipMess() const { return tipMess; }
    void SetGLDrawView(CGLDrawView* drawView);

    // Snap searches; each writes the target it takes into snapPoint and leaves it at the
    // mouse point when none is taken. Radii are window pixels.
    bool SnapPoint(double radius);
    bool SnapPoint(const Position3D& target, double radius);
    bool SnapPoint(const std::vector<std::pair<BoundBox, std::vector<float>>>& curves, double radius);

    // The polar-axis constraint on the second point of a segment from p1: horizontal in
    // the sectors around 0 and pi, else vertical; horAxis records the choice.
    void ConstrainToPolarAxis(const Position3D& p1, Position3D& p2);

protected:
    // A finishing tool that asked the self-crossing question reports (0, 0, 0, 1).
    void ReportJointPoint() {
        jointPt = Position3D(0.0f, 0.0f, 0.0f, 1.0f);
        hasJointPt = true;
    }

    CGLDrawFrame* frame = nullptr;
    CGLDrawView* view = nullptr;
    std::vector<Position3D> snapPointSet;
    Position3D snapPoint{0.0f, 0.0f, 0.0f, 1.0f};
    bool snapState = false;
    bool useSnap = false;
    bool polarAxis = false;
    bool horAxis = true;
    std::wstring tipMess;
    bool viewSet = false;
    Position3D jointPt{0.0f, 0.0f, 0.0f, 1.0f};
    bool hasJointPt = false;
};
