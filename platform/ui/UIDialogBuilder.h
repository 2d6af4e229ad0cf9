// Builds a control tree from an XML layout: <Window> (window attributes), <Font>, <Default>
// (attributes of every control of a class), <Style> (named attribute lists for "style"),
// <Include source="..."> (another layout built in place; a missing one is skipped) and the
// control tags. Tags the toolkit does not know go to the callback's CreateControl.
#pragma once

#include "platform/ui/UIControl.h"

class CPaintManagerUI;

// A layout given by name (an XML text, a skin file name or a name of the skin index) or by a
// numbered resource.
class STRINGorID {
public:
    STRINGorID(LPCTSTR lpString) : m_lpstr(lpString) {}
    STRINGorID(UINT nID) : m_nID(nID) {}
    LPCTSTR m_lpstr = nullptr;
    UINT m_nID = 0;
};

class CDialogBuilder {
public:
    CDialogBuilder();
    ~CDialogBuilder();

    // Null when the layout is missing or not XML, or it holds no control.
    CControlUI* Create(STRINGorID xml, LPCTSTR type = nullptr, IDialogBuilderCallback* pCallback = nullptr,
                       CPaintManagerUI* pManager = nullptr, CControlUI* pParent = nullptr);
    // Builds the layout already loaded by a former Create again (for repeated rows).
    CControlUI* Create(IDialogBuilderCallback* pCallback = nullptr, CPaintManagerUI* pManager = nullptr,
                       CControlUI* pParent = nullptr);
    // The text of the last failure, empty when none.
    CDuiString GetLastErrorMessage() const;

private:
    struct Impl;
    Impl* m_impl;  // owned
};

// Makes a toolkit control from its layout tag ("Button", "VerticalLayout" ...), or null.
CControlUI* CreateToolkitControl(LPCTSTR pstrClass);
