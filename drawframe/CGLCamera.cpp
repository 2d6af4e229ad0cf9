/*
 * Keeps the eye, pan and zoom state and loads it into GL as the model-view matrix. Reset sets the
 * viewing direction, Pan and the owner's writes to scale and offsets move the picture, and Apply
 * combines them all. The overlay look-at ignores pan and zoom. Apply and ApplyOverlay leave a
 * pushed matrix that the caller must pop.
 */
#include "drawframe/CGLCamera.h"

#include "geometry/Matrix4D.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {
constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

CGLCamera::CGLCamera() {
    for (int i = 0; i < 16; ++i)
        modelViewMatrix[i] = kIdentity[i];
}

// Pan goes back to zero, but scale, offsetX and offsetY keep their values.
void CGLCamera::Reset(double ax, double ay) {
    eye = Position3D(0.0f, 0.0f, 1000.0f, 1.0f);
    up = Vector3D(0.0f, 1.0f, 0.0f, 0.0f);
    centre = Position3D(0.0f, 0.0f, -1000.0f, 1.0f);
    overlayEye = Position3D(0.0f, 0.0f, 1000.0f, 1.0f);
    overlayUp = Vector3D(0.0f, 1.0f, 0.0f, 0.0f);
    overlayCentre = Position3D(0.0f, 0.0f, 0.0f, 1.0f);
    panLast = Position3D(0.0f, 0.0f, 0.0f, 1.0f);
    panCurrent = Position3D(0.0f, 0.0f, 0.0f, 1.0f);
    panTranslation = Vector3D(0.0f, 0.0f, 0.0f, 0.0f);
    angleX = ax;
    angleY = ay;

    const Matrix4D turn = Matrix4D::getRotateMatrix(static_cast<float>(ay), 0.0f, 1.0f, 0.0f) *
                          Matrix4D::getRotateMatrix(static_cast<float>(ax), 1.0f, 0.0f, 0.0f);
    eye = turn * eye;
    up = turn * up;
    up.normalize();
    // The centre mirrors the eye through the origin, so the line of sight passes through the
    // origin at any angle.
    centre = Position3D(-eye.X(), -eye.Y(), -eye.Z(), 1.0f);
    upCopy = up;
    direction = centre - eye;
    side = Vector3D::crossProduct(up, direction);
    side.normalize();
}

void CGLCamera::Apply() {
    // The push acts on whichever matrix stack is current, so callers select GL_MODELVIEW first;
    // otherwise their pop would not match.
    glPushMatrix();
    centre = Position3D(-eye.X(), -eye.Y(), -eye.Z(), 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // GL applies these calls to a point in reverse order. With an unturned camera, scale 2, offset
    // 5 and pan 10, x = 3 becomes 2 * (3 + 5) + 10 = 26.
    glTranslatef(panTranslation.X(), panTranslation.Y(), panTranslation.Z());
    glScalef(static_cast<float>(scale), static_cast<float>(scale), 1.0f);
    glTranslatef(static_cast<float>(offsetX), static_cast<float>(offsetY), 0.0f);
    gluLookAt(eye.X(), eye.Y(), eye.Z(), centre.X(), centre.Y(), centre.Z(), up.X(), up.Y(), up.Z());
    glGetDoublev(GL_MODELVIEW_MATRIX, modelViewMatrix);
    // Scaling changes the length of normals, so GL has to renormalise them for lighting.
    glEnable(GL_NORMALIZE);
}

void CGLCamera::ApplyOverlay() {
    glPushMatrix();
    ApplyOverlayNoPush();
}

void CGLCamera::ApplyOverlayNoPush() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(overlayEye.X(), overlayEye.Y(), overlayEye.Z(), overlayCentre.X(), overlayCentre.Y(), overlayCentre.Z(),
              overlayUp.X(), overlayUp.Y(), overlayUp.Z());
}

void CGLCamera::Pan(float x, float y) {
    panCurrent = Position3D(x, y, 0.0f, 1.0f);
    // Window y grows downwards, hence the swapped difference: from panLast (10, 20), a call with
    // (15, 26) adds 5 and -6. A new drag needs panLast set to its starting point, or the picture
    // jumps.
    panTranslation = Vector3D(panTranslation.X() + (x - panLast.X()), panTranslation.Y() + (panLast.Y() - y),
                              panTranslation.Z(), panTranslation.W());
    panLast = panCurrent;
}
