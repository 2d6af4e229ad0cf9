#pragma once

#include "geometry/Matrix4D.h"
#include "geometry/Position3D.h"
#include "geometry/Vector3D.h"
#include "platform/win32/WinDef.h"

class CGLDrawFrame;

// The drag object of the model editor and the picture layer: turns a mouse drag into a
// translation or a rotation and folds each finished drag into `transform`. The drag
// matrices are computed from the window points by UpdateDrag (in the mouse handlers), so
// the transform drawn is the one committed at the release. UI thread only.
class CGLManipulator {
public:
    CGLManipulator();

    void BeginTranslate(const CPoint& point);
    int EndTranslate();
    void BeginRotate(const CPoint& point);
    void EndRotate();
    void Reset();

    // Recomputes the running drag's matrix from dragPoint; a rotation turns about centre.
    void UpdateDrag(CGLDrawFrame* frame, const Position3D& centre);
    // Pushes the GL model-view matrix, then ApplyTranslate and ApplyRotate; the caller pops
    // it after drawing.
    void ApplyTransform();
    // Multiply the current GL matrix by the running move's, or the running turn's, matrix;
    // true when there was one to apply.
    bool ApplyTranslate();
    bool ApplyRotate();

    // World vector from start to current (z 0, w 1); zero unless active and moved.
    static Vector3D GetDragVector(CGLDrawFrame* frame, const CPoint& start, const CPoint& current, bool active,
                                  bool moved);
    // Angle in degrees from (start - centre) to (current - centre) and the turning axis;
    // angle 0 unless active and moved.
    static double GetDragRotation(CGLDrawFrame* frame, const Position3D& centre, const CPoint& start,
                                  const CPoint& current, bool active, bool moved, Vector3D& axis);
    // The picture layer's variant: the axis turns from previous to current.
    static double GetDragRotationFrom(CGLDrawFrame* frame, const Position3D& centre, const CPoint& start,
                                      const CPoint& current, const CPoint& previous, bool active, bool moved,
                                      Vector3D& axis);

    // The running drags' matrices, in GL column order as glMultMatrixd takes them.
    double translateMatrix[16];
    double rotateMatrix[16];
    int translating = 0;
    int rotating = 0;
    int moved = 0;
    CPoint translateStart{0, 0};
    CPoint rotateStart{0, 0};
    CPoint dragPoint{0, 0};
    // Read as stored from the GL arrays: the pieces' virtual translate multiplies a point
    // from the left (row vector), so a product applies its left factor first.
    Matrix4D transform;

private:
    static void SetIdentity(double m[16]);
    static bool IsIdentity(const double m[16]);
    static void StoreColumnOrder(const Matrix4D& from, double to[16]);
};
