// The design view's display unit as the cutting dialog shows lengths.
#pragma once

#include "platform/ui/UIString.h"

struct LengthUnitText {
    double scale = 1.0;
    CDuiString text;
    bool imperial = false;
};

// The unit of GetLengthUnitText; a scale of 0 (no frame yet) counts as 1.
LengthUnitText DesignLengthUnit();
