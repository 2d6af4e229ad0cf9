#include "ui/datacenter/CDialogBuilderCallbackEx.h"

#include "foundation/CEditComboUI.h"

#include <cwctype>
#include <string_view>

CControlUI* CDialogBuilderCallbackEx::CreateControl(LPCTSTR pstrClass) {
    if (pstrClass == nullptr) {
        return nullptr;
    }
    constexpr std::wstring_view kEditCombo = L"EditCombo";
    const std::wstring_view name(pstrClass);
    if (name.size() != kEditCombo.size()) {
        return nullptr;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (std::towlower(name[i]) != std::towlower(kEditCombo[i]) || name[i] > 0x7F) {
            return nullptr;
        }
    }
    return new CEditComboUI;
}
