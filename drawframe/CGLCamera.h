#pragma once

#include "geometry/Position3D.h"
#include "geometry/Vector3D.h"

// The camera of a drawing frame: a look-at down the z axis with the pan translation,
// the zoom scale and the zoom offsets in front of it, and a fixed overlay camera for
// screen-space items. UI thread only.
class CGLCamera {
public:
    CGLCamera();

    // Rebuilds the points and vectors, then turns eye and up by angleX about x and
    // angleY about y (degrees, as Matrix4D::getRotateMatrix takes them).
    void Reset(double angleX, double angleY);
    // Pushes the current matrix and loads the world transform into the model-view matrix.
    void Apply();
    // Pushes the current matrix and loads the overlay look-at.
    void ApplyOverlay();
    // The same without the push; leaves the model-view matrix mode current.
    void ApplyOverlayNoPush();
    // x, y: window pixels already converted to view units.
    void Pan(float x, float y);

    Vector3D side;
    Vector3D upCopy;
    Vector3D direction;
    Position3D eye{0.0f, 0.0f, 1000.0f, 1.0f};
    Vector3D up{0.0f, 1.0f, 0.0f, 0.0f};
    Position3D centre{0.0f, 0.0f, -1000.0f, 1.0f};
    Position3D overlayEye{0.0f, 0.0f, 1000.0f, 1.0f};
    Vector3D overlayUp{0.0f, 1.0f, 0.0f, 0.0f};
    Position3D overlayCentre{0.0f, 0.0f, 0.0f, 1.0f};
    Position3D panLast{0.0f, 0.0f, 0.0f, 1.0f};
    Position3D panCurrent{0.0f, 0.0f, 0.0f, 1.0f};
    Vector3D panTranslation{0.0f, 0.0f, 0.0f, 0.0f};
    double angleX = 0.0;
    double angleY = 0.0;
    double modelViewMatrix[16];
    double scale = 1.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
};
