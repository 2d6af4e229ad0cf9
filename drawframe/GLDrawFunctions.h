#pragma once

#include "geometry/GLCurveSegData.h"
#include "geometry/Position3D.h"
#include "geometry/Vector3D.h"
#include "platform/win32/WinDef.h"

#include <vector>

class CGLDrawFrame;

// Drawing routines of the canvases. They take the GL state as they find it (a current
// context inside a repaint) and put back what they change. Colours are COLORREF values.

void GLDrawPoint(const Position3D& p, COLORREF c, float size, bool smooth);
// Every x, y, z triple as a smooth point; the first and last again, 2 larger, green, z + 15.
void GLDrawPoints(const std::vector<float>& xyz, COLORREF c, float size);
void GLDrawLine(const Position3D& a, const Position3D& b);
// An open antialiased line strip in the current colour and width.
void GLDrawPolyline(const std::vector<Position3D>& points);
// Nothing for fewer than 2 points.
void GLDrawLineStrip(int count, const float* xyz, COLORREF c, float width);
// The line strip, then with showPoints its points, thinned on screen when a frame is given.
void GLDrawCurveLine(const std::vector<float>& xyz, COLORREF line, COLORREF point, float width, float pointSize,
                     CGLDrawFrame* frame, bool showPoints);
// A curve drawn by its edit records: selected records red with end dots, the others
// dark blue, trimmed and joined so that they meet their neighbours.
void GLDrawCurveSegData(const std::vector<GLCurveSegData>& segments, float width, float pointSize, CGLDrawFrame* frame,
                        bool showPoints, bool closed);
// Blended triangles; an index triple naming a vertex outside the list is skipped.
void GLDrawTriMesh(const std::vector<float>& vertices, const Vector3D& normal, const std::vector<int>& triangles,
                   COLORREF c, unsigned char alpha);
void GLDrawQuad(const Position3D& a, const Position3D& b, const Position3D& c, const Position3D& d, COLORREF fill,
                bool outline);
// The points without those within 10 pixels of the previous kept one; the exact ends kept.
void GLReduceCurvePts(const std::vector<float>& xyz, std::vector<float>& out, CGLDrawFrame* frame);
// The selection box's brackets in (67, 79, 139): two strokes at each corner and one
// across the middle of each side, a tenth of the shorter side long.
void GLDrawSelectBoxCorners(const Position3D& p0, const Position3D& p1, const Position3D& p2, const Position3D& p3,
                            float width);
// A measured segment with a filled arrow head at each end, sized in pixels with a frame.
void GLDrawDimensionLine(const Position3D& a, const Position3D& b, int unused, float width, CGLDrawFrame* frame);
// A translucent rounded w x h panel about the origin in the current colour.
void GLDrawRoundedPanel(float steps, float innerRadius, float outerRadius, float unusedA, float unusedB, float w,
                        float h);
