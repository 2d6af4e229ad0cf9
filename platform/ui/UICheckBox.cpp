/*
 * A check box keeps no state of its own: checked is the option's selected state, set and read
 * through COptionUI.
 */
#include "platform/ui/UICheckBox.h"

#include <cwchar>

LPCTSTR CCheckBoxUI::GetClass() const {
    return L"CheckBoxUI";
}

LPVOID CCheckBoxUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"CheckBox") == 0)
        return static_cast<CCheckBoxUI*>(this);
    return COptionUI::GetInterface(pstrName);
}

// bTriggerEvent is handed on to Selected unchanged.
void CCheckBoxUI::SetCheck(bool bCheck, bool bTriggerEvent) {
    Selected(bCheck, bTriggerEvent);
}

bool CCheckBoxUI::GetCheck() const {
    return IsSelected();
}
