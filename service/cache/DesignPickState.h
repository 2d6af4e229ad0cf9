// Whether the design platform waits for the user to pick a point on the design canvas: the
// canvas then takes a left click as the pick. UI thread only.
#pragma once

struct DesignPickState {
    bool pickMode = false;
};
