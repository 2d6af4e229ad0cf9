#pragma once

#include "drawframe/CCommand.h"
#include "view/PenPath.h"

#include "geometry/Position3D.h"
#include "model/ModelHistory.h"

#include <memory>
#include <vector>

class CGLDrawFrame;
class CGLDrawView;

// The pen tool: paths of cubic Bezier spans. A click places an anchor and a drag right
// after it pulls out its handles; clicking the first anchor closes the path, clicking a
// span inserts an anchor, clicking an anchor deletes it; Ctrl drags move anchors and
// handles, Alt drags adjust them. Enter starts another path; the right button adds every
// path to the drawing. The tool keeps its own undo history, one snapshot per release.
// UI thread only.
class CCreatePen : public CCommand {
public:
    explicit CCreatePen(CGLDrawFrame* frame);
    ~CCreatePen() override;

    int OnLButtonDown(unsigned flags, const CPoint& point, CGLDrawView* view) override;
    int OnLButtonUp(unsigned flags, const CPoint& point) override;
    int OnMButtonDown(unsigned flags, const CPoint& point) override;
    int OnMButtonUp(unsigned flags, const CPoint& point) override;
    int OnRButtonDown(unsigned flags, const CPoint& point) override;
    int OnRButtonUp(unsigned flags, const CPoint& point) override;
    int OnMouseMove(unsigned flags, const CPoint& point) override;
    int OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
    void OnDraw(bool selectMode) override;

    // 1 when a snapshot was restored, else 0.
    int Undo();
    int Redo();

    const std::vector<PenPath>& GetPaths() const { return paths; }
    int GetCurrentPath() const { return currentPath; }
    const ModelHistory& GetPenHistory() const { return *penHistory; }

    // The control point of the current path within tolerance (world units) of the window
    // point, -1 for none.
    int HitControlPoint(const CPoint& point, double tolerance);
    // The first control point of the span under the window point, -1 for none; out gets
    // the split points (split) or the foot point three times.
    int HitSegment(const CPoint& point, double tolerance, std::vector<Position3D>& out, bool split);

private:
    enum PenMode { ShapeHandles = 0, MovePoint = 2, AdjustPoint = 3 };

    PenPath& Current() { return paths[currentPath]; }
    void RebuildSampledPoints();
    void DeleteAnchor(PenPath& path, int index);
    void SaveSnapshot();
    int Restore(const HistoryEntry& entry);
    void ResetPaths();
    void DragTo(const Position3D& m);
    // The Ctrl drag's steps on the picked point of the current path (index in range): an
    // anchor moves with its handles by m - pressPt; a handle moves to m, its opposite handle
    // scaled along when smoothLink is set.
    void MoveAnchor(const Position3D& m);
    void MoveOutHandle(const Position3D& m);
    void MoveInHandle(const Position3D& m);
    void DrawHandleLines(const PenPath& path);

    int penMode = ShapeHandles;
    Position3D pressPt{0.0f, 0.0f, 0.0f, 1.0f};
    CPoint pressPixel{0, 0};
    bool pathStarted = false;
    bool mouseDown = false;
    bool smoothLink = false;
    int hoverIndex = -1;
    int pickedIndex = -1;
    int hoverSegment = -1;
    std::vector<Position3D> segmentHitPoints;
    int currentPath = 0;
    std::vector<PenPath> paths{PenPath{}};
    std::vector<Position3D> previewPoints;
    CGLDrawView* targetView = nullptr;
    std::unique_ptr<ModelHistory> penHistory;
};

std::unique_ptr<CCommand> MakePenTool(CGLDrawFrame* frame);
