/*
 * Names the plain row class and answers its own interface name before passing other lookups to the
 * shared row template.
 */
#include "platform/ui/UIListElement.h"

#include <cwchar>

LPCTSTR CListElementUI::GetClass() const {
    return L"ListElementUI";
}

LPVOID CListElementUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"ListElement") == 0)
        return static_cast<CListElementUI*>(this);
    return CListItemImpl<CControlUI>::GetInterface(pstrName);
}
