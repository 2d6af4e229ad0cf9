#include "platform/ui/UIListHeader.h"

#include <algorithm>
#include <cwchar>

LPCTSTR CListHeaderUI::GetClass() const {
    return L"ListHeaderUI";
}

LPVOID CListHeaderUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"ListHeader") == 0)
        return static_cast<CListHeaderUI*>(this);
    return CHorizontalLayoutUI::GetInterface(pstrName);
}

SIZE CListHeaderUI::EstimateSize(SIZE szAvailable) {
    SIZE size = CHorizontalLayoutUI::EstimateSize(szAvailable);
    // A header without a height of its own takes the tallest column head's; an empty one none.
    if (size.cy == 0) {
        for (int i = 0; i < GetCount(); ++i)
            size.cy = std::max<LONG>(size.cy, GetItemAt(i)->GetFixedHeight());
        if (size.cy == 0 && GetCount() > 0)
            size.cy = Scale(24);
        if (GetCount() == 0 || !IsVisible())
            size.cy = 0;
    }
    return size;
}
