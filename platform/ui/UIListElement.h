// The base of simple list rows: index, owner, selected state and button state bits.
#pragma once

#include "platform/ui/UIControl.h"
#include "platform/ui/UIListItemImpl.h"

class CListElementUI : public CListItemImpl<CControlUI> {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
};
