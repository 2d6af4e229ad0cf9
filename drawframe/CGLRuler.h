#pragma once

#include <string>

class CGLDrawFrame;

// The two rulers of the design canvas (a 40-pixel band on the left, a 60-pixel band on
// top) and the display unit of the view. Owned by its frame; drawn inside a repaint.
class CGLRuler {
public:
    // The bands' extents in window pixels; what they cover of the scene is hidden.
    static constexpr int kLeftBandWidth = 40;
    static constexpr int kTopBandHeight = 60;

    explicit CGLRuler(CGLDrawFrame* owner);

    void DrawHorizontalBand(float width, float height);
    void DrawVerticalBand(float width, float height);
    void DrawVerticalTicks(float width);
    void DrawHorizontalTicks(float width);

    // The unit text and the minor tick step (millimetres) for a view `width` world
    // units wide at the camera's current scale.
    void ChooseUnit(float width, std::string& unitText, double& step) const;
    // The label of major tick i: i / 10 less the offset, "-" in front below or left of
    // the origin, the unit text behind.
    static std::string TickLabel(int i, int labelOffset, bool negative, const std::string& unitText);

    int labelOffsetX = 0;
    int labelOffsetY = 0;
    int rangeFactor = 3;
    CGLDrawFrame* frame = nullptr;
    int unit = 0;            // 0 millimetre, any other value inch
    double unitScale = 1.0;  // display value = millimetres x unitScale

private:
    void DrawBand(int x0, int y0, int x1, int y1);
    void DrawLabel(float x, float y, const std::string& text);
    void WindowSize(int& width, int& height) const;
};
