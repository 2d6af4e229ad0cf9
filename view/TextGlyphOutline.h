#pragma once

#include "geometry/Position3D.h"
#include "platform/win32/WinDef.h"

#include <string>
#include <vector>

// One run of a glyph outline as GetGlyphOutlineW gives it: its primitive type (1 a
// polyline, 2 a quadratic spline, 3 cubic Bezier spans) and its points in drawing units
// (one logical unit of the font to the millimetre, y downwards). The first run of a
// contour holds the contour's start point first.
struct GlyphCurveRecord {
    static constexpr int kPolyline = 1;
    static constexpr int kQuadratic = 2;
    static constexpr int kCubic = 3;

    int type = kPolyline;
    std::vector<Position3D> points;
};

// The runs of one closed contour.
using GlyphContour = std::vector<GlyphCurveRecord>;
// The contours of one character.
using TextGlyph = std::vector<GlyphContour>;

// Largest distance of a sampled glyph outline from its curves, millimetres.
inline constexpr double kGlyphSampleTolerance = 0.05;

// The glyph outlines of a text in a font of that character height (font units are
// drawing units), one glyph per character that has an outline, the pen advancing by each
// character's cell increment plus spacing. False for an empty text, a font that cannot be
// made or a text without any outline. Only the font made here is deleted; the font that
// the device context held is selected back.
bool GetTextGlyphContours(HDC dc, int height, int spacing, const std::wstring& fontName, const std::wstring& text,
                          std::vector<TextGlyph>& out);
// Appends one closed point loop per contour of the glyph.
void GlyphContours2PtLoops(const TextGlyph& glyph, std::vector<std::vector<Position3D>>& loops);
// One contour as a closed point loop: polylines as they are, cubic spans sampled within
// kGlyphSampleTolerance, other runs through a smooth curve; quadratic runs add nothing.
void GlyphContourToLoop(const GlyphContour& contour, std::vector<Position3D>& loop);
// Every loop point (x, y) as the floats (position.x + x, position.y - y, 0): mirrored at
// the x axis, so that the characters stand upright, and moved to the position.
void GlyphLoopToFloats(const Position3D& position, const std::vector<Position3D>& loop, std::vector<float>& out);
