#pragma once

#include "drawframe/CCommand.h"

#include "geometry/BoundBox.h"
#include "geometry/Position3D.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CGLDrawFrame;
class CGLDrawView;

using MeasureSegment = std::pair<Position3D, Position3D>;

// The segments handed over by the measure tool's right button, drawn by every view until
// CGLDrawView::ClearMeasure. UI thread only.
extern std::vector<MeasureSegment> measureResultList;

// The measure tool: two clicks give a segment, drawn as a dimension arrow with its length;
// clicks snap to the drawing's curves and the model editor's reference curves. The right
// button hands the segments to measureResultList; Esc with no click in progress loses
// them with the tool. UI thread only.
class CCreateMeasure : public CCommand {
public:
    explicit CCreateMeasure(CGLDrawFrame* frame);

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
    const std::vector<MeasureSegment>& GetMeasureResults() const { return measureResults; }
    std::size_t GetReferenceCurveCount() const { return referenceCurves.size(); }

private:
    Position3D firstPt{0.0f, 0.0f, 0.0f, 1.0f};
    Position3D secondPt{0.0f, 0.0f, 0.0f, 1.0f};
    int clickCount = 0;
    std::vector<MeasureSegment> measureResults;
    std::vector<std::pair<BoundBox, std::vector<float>>> referenceCurves;
};

// The value with two decimals ("%.2lf").
std::string FormatMeasureValue(double value);
// The label of a segment in the frame's unit, for example "125.40mm" or "3.94in".
std::string MeasureLabel(CGLDrawFrame* frame, const MeasureSegment& segment);
// Each segment as a dimension arrow with its label at the middle. Needs a current context.
void DrawMeasures(CGLDrawFrame* frame, const std::vector<MeasureSegment>& segments);

std::unique_ptr<CCommand> MakeMeasureTool(CGLDrawFrame* frame);
