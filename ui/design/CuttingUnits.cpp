/*
 * Turns the design view's unit setting into scales and texts for display, and adds two small
 * helpers for numbers and combo items.
 */
#include "ui/design/CuttingUnits.h"

#include "foundation/LanguagePack.h"
#include "platform/ui/UICombo.h"
#include "platform/ui/UIListLabelElement.h"
#include "view/CGLDrawView.h"

#include <cstdio>

LengthUnit DesignLengthUnit(CGLDrawView* design) {
    LengthUnit unit;
    // A missing view is treated like unit 0, so the caller gets metric values and needs no test of
    // its own.
    const bool imperial = design != nullptr && design->GetUnit() != 0;
    if (imperial) {
        const double scale = design->GetUnitScale();
        unit.scale = scale > 0.0 ? scale : 1.0;
        unit.text = GetLanguageText(L"MainWndDesignIN");
        unit.imperial = true;
    } else {
        unit.text = GetLanguageText(L"MainWndDesignM");
    }
    return unit;
}

AreaUnit DesignAreaUnit(CGLDrawView* design) {
    AreaUnit unit;
    if (design != nullptr && design->GetUnit() != 0) {
        // An area of 2 square metres is shown as 21.52 with this factor.
        unit.factor = 10.76;
        unit.text = GetLanguageText(L"MainWndDesignSquareFT");
    } else {
        unit.text = GetLanguageText(L"MainWndDesignSquareMeter");
    }
    return unit;
}

std::string CuttingTwoDecimals(double value) {
    char text[64] = {};
    // The output is cut to the buffer if it is too long; 0.5 gives "0.50".
    std::snprintf(text, sizeof(text), "%.2lf", value);
    return text;
}

bool AddCuttingComboItem(CComboUI* combo, const std::wstring& text, int height) {
    if (combo == nullptr)
        return false;
    auto* item = new CListLabelElementUI;
    item->SetText(text.c_str());
    item->SetFixedHeight(height);
    // The item is handed to the combo and is not deleted here.
    combo->Add(item);
    return true;
}
