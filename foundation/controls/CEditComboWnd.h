// The native editor of CEditComboUI: a superclass of the system edit window that copies each
// change into its owner and reports it, reports Return, has its owner repaint the caret and
// the selection after the keys and the mouse, and closes when it loses the focus.
#pragma once

#include "platform/ui/UIWindow.h"

class CEditComboUI;

class CEditComboWnd : public CWindowWnd {
public:
    CEditComboWnd();

    void Init(CEditComboUI* pOwner);
    // The owner's text area, a band of the font's height centred in it, clipped by the parents.
    RECT CalPos();
    // The background colour the editor asked for at its last paint (0xFFFFFFFF: system colours).
    DWORD GetAppliedBkColor() const { return m_dwAppliedBkColor; }
    DWORD GetAppliedTextColor() const { return m_dwAppliedTextColor; }

protected:
    LPCTSTR GetWindowClassName() const override;
    LPCTSTR GetSuperClassName() const override;
    void OnFinalMessage(HWND hWnd) override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    CEditComboUI* m_pOwner = nullptr;  // the control that opened it
    HGDIOBJ m_hBkBrush = nullptr;      // owned, made on first use
    bool m_bInit = false;
    DWORD m_dwAppliedBkColor = 0xFFFFFFFF;
    DWORD m_dwAppliedTextColor = 0;
};
