#pragma once

#include <string_view>

// An SVG transform: six floats in SVG matrix order a b c d e f, taking (x, y) to
// (a x + c y + e, b x + d y + f).
struct SvgTransform {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float e = 0.0f;
    float f = 0.0f;

    static SvgTransform Translate(double tx, double ty);
    static SvgTransform Scale(double sx, double sy);
    // Angles in degrees.
    static SvgTransform Rotate(double angle);
    static SvgTransform SkewX(double angle);
    static SvgTransform SkewY(double angle);

    // This transform after inner: inner is applied to a point first.
    SvgTransform Then(const SvgTransform& outer) const;
    void Apply(float& x, float& y) const;
};

// The product of a transform list ("translate(10) rotate(45 5 5) ..."): matrix,
// translate, scale, rotate with an optional centre, skewX and skewY; the items apply to a
// point from the last to the first, as SVG nests them. An item with a wrong argument
// count or an unknown name is left out; text that is no item ends the list.
SvgTransform ParseSvgTransformList(std::string_view text);
