// The display units of the design view and the small text helpers the cutting dialog uses:
// the main window's unit and combo helpers do the same for the other windows.
#pragma once

#include <string>

class CComboUI;
class CGLDrawView;

struct LengthUnit {
    double scale = 1.0;  // display units per millimetre: 1 or 1/25.4
    std::wstring text;   // the text of "MainWndDesignM" or "MainWndDesignIN"
    bool imperial = false;
};
struct AreaUnit {
    double factor = 1.0;  // 1 for square metres, 10.76 for square feet
    std::wstring text;
};

// Imperial when the view's unit is not 0; a view without a frame (scale 0) counts as 1.
LengthUnit DesignLengthUnit(CGLDrawView* design);
AreaUnit DesignAreaUnit(CGLDrawView* design);
// "%.2lf".
std::string CuttingTwoDecimals(double value);
// Appends a list-label item of that fixed height; false without a combo.
bool AddCuttingComboItem(CComboUI* combo, const std::wstring& text, int height);
