#pragma once

#include "drawframe/CCommand.h"

#include "geometry/Position3D.h"
#include "model/CGLCurve.h"

#include <memory>
#include <vector>

class CGLDrawFrame;
class CGLDrawView;

// The polyline tool: vertices clicked one by one, with a floating vertex under the mouse;
// the right button adds the polyline to the drawing and joins it with the open curves it
// meets. UI thread only.
class CCreatePolyLine : public CCommand {
public:
    explicit CCreatePolyLine(CGLDrawFrame* frame);

    int OnLButtonDown(unsigned flags, const CPoint& point, CGLDrawView* view) override;
    int OnMButtonDown(unsigned flags, const CPoint& point) override;
    int OnMButtonUp(unsigned flags, const CPoint& point) override;
    int OnRButtonDown(unsigned flags, const CPoint& point) override;
    int OnRButtonUp(unsigned flags, const CPoint& point) override;
    int OnMouseMove(unsigned flags, const CPoint& point) override;
    int OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
    void OnDraw(bool selectMode) override;

    int GetClickCount() const { return clickCount; }
    const std::vector<Position3D>& GetVertices() const { return vertices; }

private:
    void DropFloatingVertex();

    // The placed vertices, then at most one floating vertex.
    std::vector<Position3D> vertices;
    CGLDrawView* targetView = nullptr;
    int clickCount = 0;
    CGLCurve rubberCurve;
};

std::unique_ptr<CCommand> MakePolyLineTool(CGLDrawFrame* frame);
