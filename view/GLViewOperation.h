#pragma once

#include "drawframe/CCommand.h"

// Pan with the middle button and zoom with the wheel about the last mouse position.
// Changes only camera and frame values and asks for a repaint. UI thread only.
class GLViewOperation : public CCommand {
public:
    explicit GLViewOperation(CGLDrawFrame* frame);
    ~GLViewOperation() override;

    int OnMButtonDown(unsigned flags, const CPoint& point) override;
    int OnMButtonUp(unsigned flags, const CPoint& point) override;
    int OnRButtonDown(unsigned flags, const CPoint& point) override;
    int OnRButtonUp(unsigned flags, const CPoint& point) override;
    int OnMouseMove(unsigned flags, const CPoint& point) override;
    // Zooms about lastMouse, not about the wheel's own point.
    void OnMouseWheel(short delta, const CPoint& point) override;

    bool panning = false;
    CPoint lastMouse{0, 0};

private:
    // Window pixels in view units at zoom 1.
    void ToViewUnits(const CPoint& point, float& x, float& y) const;
    void Repaint();
};
