#pragma once

#include "drawframe/CCommand.h"

#include "geometry/Position3D.h"
#include "model/CGLCurve.h"

#include <memory>

class CGLDrawFrame;
class CGLDrawView;

// The line tool: two clicks give one straight segment, which is added to the drawing and
// joined with the open curves it meets; the tool stays ready for the next line. The model
// editor keeps one as the operation line of mirror, cut and add-point, where only the
// press without view, the move and the drawing are used. UI thread only.
class CCreateLine : public CCommand {
public:
    explicit CCreateLine(CGLDrawFrame* frame);

    int OnLButtonDown(unsigned flags, const CPoint& point) override;
    int OnLButtonDown(unsigned flags, const CPoint& point, CGLDrawView* view) override;
    int OnMButtonDown(unsigned flags, const CPoint& point) override;
    int OnMButtonUp(unsigned flags, const CPoint& point) override;
    int OnRButtonDown(unsigned flags, const CPoint& point) override;
    int OnRButtonUp(unsigned flags, const CPoint& point) override;
    int OnMouseMove(unsigned flags, const CPoint& point) override;
    int OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
    void OnDraw(bool selectMode) override;

    int GetClickCount() const { return clickCount; }
    const CGLCurve& GetRubberCurve() const { return rubberCurve; }
    const std::vector<Position3D>& GetSnapPointSet() const { return snapPointSet; }

private:
    Position3D firstPt{0.0f, 0.0f, 0.0f, 1.0f};
    Position3D secondPt{0.0f, 0.0f, 0.0f, 1.0f};
    int clickCount = 0;
    CGLCurve rubberCurve;
};

std::unique_ptr<CCommand> MakeLineTool(CGLDrawFrame* frame);
