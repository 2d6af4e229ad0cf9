#pragma once

#include "drawframe/CCommand.h"

#include "model/CGLCurve.h"

// Base of the drawing tools that place a shape by clicks (rectangle, circle, triangle, arc,
// ellipse): the count of clicks taken, the rubber-band curve that follows the mouse, Esc
// that drops a shape begun, and the middle and right buttons that do nothing. UI thread only.
class CClickShapeTool : public CCommand {
public:
    // firstTip: the tip key shown when the tool waits for its first click (null: no tip);
    // drawFlag: the rubber curve's second DrawCurve argument.
    CClickShapeTool(CGLDrawFrame* frame, const wchar_t* firstTip, bool drawFlag);

    int OnMButtonDown(unsigned flags, const CPoint& point) override;
    int OnMButtonUp(unsigned flags, const CPoint& point) override;
    int OnRButtonDown(unsigned flags, const CPoint& point) override;
    int OnRButtonUp(unsigned flags, const CPoint& point) override;
    // Esc with a shape begun: back to the first click; answers 1. Other keys answer 0.
    int OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
    void OnDraw(bool selectMode) override;

    int GetClickCount() const { return clickCount; }
    const CGLCurve& GetRubberCurve() const { return rubberCurve; }

protected:
    // What a tool drops beside the clicks and the rubber curve when Esc ends a shape.
    virtual void DropShape() {}

    int clickCount = 0;
    CGLCurve rubberCurve;

private:
    const wchar_t* firstTip;
    bool drawFlag;
};
