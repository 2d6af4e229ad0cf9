/*
 * Fetches the current length unit; a zero or negative scale becomes 1.
 */
#include "ui/design/DesignLengthUnit.h"

#include "app/ListRowHelpers.h"

LengthUnitText DesignLengthUnit() {
    LengthUnitText unit;
    GetLengthUnitText(unit.scale, unit.text, unit.imperial);
    if (unit.scale <= 0.0)
        unit.scale = 1.0;
    return unit;
}
