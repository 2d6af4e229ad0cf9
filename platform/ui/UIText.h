// A label for longer texts: word-wrapped by default.
#pragma once

#include "platform/ui/UILabel.h"

class CTextUI : public CLabelUI {
public:
    CTextUI();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
};
