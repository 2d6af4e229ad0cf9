// A single-line text field that paints like a label (its text, password characters, or a
// grey tip text while empty) and places the system edit window CEditComboWnd over its text
// area only while it is edited.
#pragma once

#include "platform/ui/UILabel.h"

class CEditComboWnd;

class CEditComboUI : public CLabelUI {
    friend class CEditComboWnd;

public:
    CEditComboUI();
    ~CEditComboUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    UINT GetControlFlags() const override;
    // The open editor's window, or null.
    HWND GetNativeWindow() const;

    void SetEnabled(bool bEnable = true) override;
    void SetText(LPCTSTR pstrText) override;
    void SetMaxChar(UINT uMax);
    UINT GetMaxChar() const;
    void SetReadOnly(bool bReadOnly);
    bool IsReadOnly() const;
    void SetNumberOnly(bool bNumberOnly);
    bool IsNumberOnly() const;
    int GetWindowStyls() const;
    void SetPasswordMode(bool bPasswordMode);
    bool IsPasswordMode() const;
    void SetPasswordChar(TCHAR cPasswordChar);
    TCHAR GetPasswordChar() const;
    void SetNormalImage(LPCTSTR pStrImage);
    void SetHotImage(LPCTSTR pStrImage);
    void SetFocusedImage(LPCTSTR pStrImage);
    void SetDisabledImage(LPCTSTR pStrImage);
    void SetTipValue(LPCTSTR pStrTipValue);
    CDuiString GetTipValue() const;
    void SetTipValueColor(DWORD dwColor);
    DWORD GetTipValueColor() const;
    void SetNativeEditTextColor(DWORD dwColor);
    DWORD GetNativeEditTextColor() const;
    void SetNativeEditBkColor(DWORD dwColor);
    DWORD GetNativeEditBkColor() const;

    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void SetVisible(bool bVisible = true) override;
    void SetInternVisible(bool bVisible = true) override;
    SIZE EstimateSize(SIZE szAvailable) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void PaintStatusImage(HDC hDC) override;
    void PaintText(HDC hDC) override;

private:
    void OpenEditor();
    void CloseEditorByFocus();

    CEditComboWnd* m_pWindow = nullptr;  // the open editor; it deletes itself when it ends
    UINT m_uMaxChar = 255;
    bool m_bReadOnly = false;
    bool m_bPasswordMode = false;
    TCHAR m_cPasswordChar = L'*';
    UINT m_uButtonState = 0;
    CDuiString m_sNormalImage;
    CDuiString m_sHotImage;
    CDuiString m_sFocusedImage;
    CDuiString m_sDisabledImage;
    CDuiString m_sTipValue;
    bool m_bResourceText = false;
    DWORD m_dwTipValueColor = 0xFFBAC0C5;
    DWORD m_dwEditbkColor = 0xFFFFFFFF;  // 0xFFFFFFFF: the system's colours
    DWORD m_dwEditTextColor = 0;         // 0: the control's text colour
    int m_iWindowStyls = 0;              // edit styles added to the next editor
    size_t m_firstShown = 0;             // the open editor's scroll: its first character shown
};
