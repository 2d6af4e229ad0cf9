/*
 * Turns middle-button drags and wheel turns into camera and zoom changes on the frame. The button
 * press sets the pan points, mouse moves pass new positions to the camera while panning is set,
 * and the release clears it.
 */
#include "view/GLViewOperation.h"

#include "drawframe/CGLDrawFrame.h"

#include "platform/ui/WinUser.h"

namespace {
// One wheel notch is 120; a notch changes the zoom by a fifth.
constexpr float kWheelNotch = 120.0f;
constexpr float kZoomPerNotch = 0.2f;
}  // namespace

GLViewOperation::GLViewOperation(CGLDrawFrame* drawFrame) : CCommand(drawFrame) {}

GLViewOperation::~GLViewOperation() = default;

void GLViewOperation::ToViewUnits(const CPoint& point, float& x, float& y) const {
    // Casting first keeps this from being an integer division. With 1000 pixels showing 2000
    // units, pixel 250 gives 500.
    x = static_cast<float>(point.x) * frame->viewWidth / frame->viewportWidth;
    y = static_cast<float>(point.y) * frame->viewHeight / frame->viewportHeight;
}

void GLViewOperation::Repaint() {
    InvalidateRect(frame->window, nullptr, FALSE);
}

int GLViewOperation::OnMButtonDown(unsigned, const CPoint& point) {
    if (!frame)
        return 0;
    panning = true;
    float x = 0.0f, y = 0.0f;
    ToViewUnits(point, x, y);
    // Both pan points start at the press, so no difference from an earlier drag remains.
    frame->camera->panCurrent = Position3D(x, y, 0.0f, 1.0f);
    frame->camera->panLast = frame->camera->panCurrent;
    return 1;
}

int GLViewOperation::OnMouseMove(unsigned, const CPoint& point) {
    // Recorded without a pan too, because the wheel zooms about it.
    lastMouse = point;
    if (panning && frame) {
        float x = 0.0f, y = 0.0f;
        ToViewUnits(point, x, y);
        frame->camera->Pan(x, y);
        Repaint();
    }
    return 1;
}

int GLViewOperation::OnMButtonUp(unsigned, const CPoint&) {
    if (panning) {
        panning = false;
        if (frame)
            Repaint();
    }
    return 1;
}

int GLViewOperation::OnRButtonDown(unsigned, const CPoint&) {
    return frame != nullptr ? 1 : 0;
}

int GLViewOperation::OnRButtonUp(unsigned, const CPoint&) {
    return 0;
}

void GLViewOperation::OnMouseWheel(short delta, const CPoint&) {
    if (!frame)
        return;
    // One notch up gives 1.2, one down 0.8. Five notches in one message would give 2.0 or 0, and
    // the tests below then leave the zoom unchanged.
    float factor = 1.0f + static_cast<float>(delta) * kZoomPerNotch / kWheelNotch;
    if (delta <= 0 && factor <= 0.0f)
        factor = 1.0f;
    if (delta >= 1 && factor >= 2.0f)
        factor = 1.0f;
    frame->ZoomAt(factor, lastMouse.x, lastMouse.y);
    Repaint();
}
