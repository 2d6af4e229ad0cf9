#pragma once

#include "geometry/Position3D.h"
#include "model/CGLCurve.h"
#include "platform/win32/WinDef.h"

#include <string>
#include <vector>

class CGLDrawFrame;
class CGLDrawView;

// Small pieces the drawing tools share: repaint requests, window points in world units,
// the preview curves, the Yes/No questions and the joining of a finished open curve.
// UI thread only.

// Asks for a repaint of the frame's window (whole client area, no erase).
void RepaintTool(CGLDrawFrame* frame);
// The window point in world units (making the frame's context current).
Position3D ToolWorldPoint(CGLDrawFrame* frame, const CPoint& point);
// The world length of the given number of pixels along x.
double PixelsToWorld(CGLDrawFrame* frame, int pixels);

CGLCurve PolylineCurve(const std::vector<Position3D>& points);
// The segment from a to b in the drawing plane (z 0).
CGLCurve LineCurve(const Position3D& a, const Position3D& b);
std::vector<Position3D> CurvePoints(const CGLCurve& curve);

// The Yes/No question of a language-pack key, captioned "MainWndDesignWaringTips", on the
// frame's window; true for Yes.
bool AskToolQuestion(CGLDrawFrame* frame, const wchar_t* textKey);

// The tip of a numbered step: the first key's text, the number, the second key's text.
std::wstring NumberedTip(const wchar_t* firstKey, int number, const wchar_t* secondKey);

// Adds a finished open curve to the view and joins it with the open curves whose ends it
// meets. When the joined outline crosses itself the user is asked whether to keep the
// join; true when that question was asked (the tool then reports its joint point). After
// a join snapSet holds the ends of every open curve left in the view's map.
bool AddAndJoinOpenCurve(CGLDrawView& view, CGLDrawFrame* frame, const std::vector<Position3D>& points,
                         std::vector<Position3D>& snapSet);
