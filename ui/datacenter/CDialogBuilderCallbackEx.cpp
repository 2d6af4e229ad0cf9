/*
 * Creates the edit combo for one layout tag and answers null for a null or different class name.
 */
#include "ui/datacenter/CDialogBuilderCallbackEx.h"

#include "foundation/controls/CEditComboUI.h"
#include "platform/ui/UIString.h"

CControlUI* CDialogBuilderCallbackEx::CreateControl(LPCTSTR pstrClass) {
    if (pstrClass == nullptr || CDuiString(pstrClass).CompareNoCase(L"EditCombo") != 0) {
        return nullptr;
    }
    return new CEditComboUI;
}
