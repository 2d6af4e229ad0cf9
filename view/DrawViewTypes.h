#pragma once

// The on-screen buttons of a canvas: 1 to 12 are kinds, 0 none. The view makes only the
// layout-panel toggle (12).
enum EGLButtion : int {
    GLButtonNone = 0,
    GLButtonLayoutDiagram = 12,
};

// The drawing tools that the tool switch makes, by kind.
enum class CreateObject : int {
    Line = 0,
    PolyLine = 1,
    Triangle = 2,
    Rect = 3,
    Circle = 4,
    Ellipse = 5,
    Arc = 6,
    Curve = 7,
    Measure = 8,
    Text = 9,
    Pen = 10,
};
