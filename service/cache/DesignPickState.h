// Whether the design platform waits for the user to pick a point on the design canvas: the
// canvas then takes a left click as the pick; and the interactive tool in use, which chooses
// the canvas's cursor. UI thread only.
#pragma once

struct DesignPickState {
    bool pickMode = false;
    // 0 no interactive tool, 1 a drawing or measuring tool, 2 the pen.
    int activeToolState = 0;
};
