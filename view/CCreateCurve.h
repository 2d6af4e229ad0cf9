#pragma once

#include "drawframe/CCommand.h"

#include "geometry/Position3D.h"
#include "model/CGLCurve.h"

#include <memory>
#include <vector>

class CGLDrawFrame;
class CGLDrawView;

// The curve tool: a smooth curve through clicked control points, with a floating point
// under the mouse. Enter stops adding points and lets them be picked, dragged and nudged
// with the arrow keys; the right button adds the curve and joins it with the open curves
// it meets. UI thread only.
class CCreateCurve : public CCommand {
public:
    explicit CCreateCurve(CGLDrawFrame* frame);

    int OnLButtonDown(unsigned flags, const CPoint& point, CGLDrawView* view) override;
    int OnLButtonUp(unsigned flags, const CPoint& point) override;
    int OnMButtonDown(unsigned flags, const CPoint& point) override;
    int OnMButtonUp(unsigned flags, const CPoint& point) override;
    int OnRButtonDown(unsigned flags, const CPoint& point) override;
    int OnRButtonUp(unsigned flags, const CPoint& point) override;
    int OnMouseMove(unsigned flags, const CPoint& point) override;
    int OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
    void OnDraw(bool selectMode) override;

    int GetClickCount() const { return clickCount; }
    bool IsEditMode() const { return editMode; }
    int GetSelectedIndex() const { return selectedIndex; }
    const std::vector<Position3D>& GetControlPoints() const { return controlPoints; }
    const CGLCurve& GetRubberCurve() const { return rubberCurve; }

private:
    void RebuildPreview();
    void DropFloatingPoint();
    bool SelectedIsValid() const;
    void DragSelectedTo(const Position3D& pt);

    int clickCount = 0;
    CGLCurve rubberCurve;
    // The placed control points, then at most one floating point (drawing mode).
    std::vector<Position3D> controlPoints;
    CGLDrawView* targetView = nullptr;
    bool editMode = false;
    int selectedIndex = -1;
    Position3D dragStart{0.0f, 0.0f, 0.0f, 1.0f};
    bool dragging = false;
    Position3D dragOrigin{0.0f, 0.0f, 0.0f, 1.0f};
};

std::unique_ptr<CCommand> MakeCurveTool(CGLDrawFrame* frame);
