// The dialog builder's callback for rows the pages build from layout files: "EditCombo"
// (any ASCII letter case) makes the program's CEditComboUI; every other tag is left to the
// toolkit.
#pragma once

#include "platform/ui/UIDefine.h"

class CDialogBuilderCallbackEx : public IDialogBuilderCallback {
public:
    CControlUI* CreateControl(LPCTSTR pstrClass) override;
};
