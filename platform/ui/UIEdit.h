// A single-line text field that edits in place as the Windows edit control does (CEditBuffer):
// a caret placed by a click and moved by the keys, selection by Shift, by a drag and by a
// double click, the clipboard and undo, within its limits (maximum length, numbers only,
// read-only). Taking the focus by Tab selects the whole text. It paints its tip text
// ("tipvalue") while empty and unfocused, password characters in password mode, and while
// focused the selection and the caret. Sends "textchanged" after each change and "return" for
// the Return key.
#pragma once

#include "platform/ui/EditBuffer.h"
#include "platform/ui/EditLayout.h"
#include "platform/ui/UILabel.h"

class CEditUI : public CLabelUI {
public:
    CEditUI();

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    UINT GetControlFlags() const override;

    void SetEnabled(bool bEnable = true) override;
    void SetText(LPCTSTR pstrText) override;
    void SetMaxChar(UINT uMax);
    UINT GetMaxChar() const;
    void SetReadOnly(bool bReadOnly);
    bool IsReadOnly() const;
    void SetPasswordMode(bool bPasswordMode);
    bool IsPasswordMode() const;
    void SetPasswordChar(TCHAR cPasswordChar);
    TCHAR GetPasswordChar() const;
    void SetNumberOnly(bool bNumberOnly);
    bool IsNumberOnly() const;
    void SetTipValue(LPCTSTR pStrTipValue);
    LPCTSTR GetTipValue();
    void SetTipValueColor(DWORD dwColor);
    DWORD GetTipValueColor() const;
    void SetNormalImage(LPCTSTR pStrImage);
    void SetHotImage(LPCTSTR pStrImage);
    void SetFocusedImage(LPCTSTR pStrImage);
    void SetDisabledImage(LPCTSTR pStrImage);

    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void PaintStatusImage(HDC hDC) override;
    void PaintText(HDC hDC) override;

    // The caret and the selection (EM_GETSEL's start and end), and EM_SETSEL.
    size_t GetCaret() const { return m_edit.Caret(); }
    size_t GetSelStart() const { return m_edit.SelectionStart(); }
    size_t GetSelEnd() const { return m_edit.SelectionEnd(); }
    void SetSel(long nStartChar, long nEndChar);
    void SetSelAll();
    void ReplaceSel(LPCTSTR lpszReplace);

protected:
    // The buffer again holds the control's text (the program may have set it behind our back)
    // and its styles.
    void SyncBuffer();
    TEditLayout Layout();
    // After a key, a character or the mouse: repaint, tell the IME where the caret is, and
    // report a changed text.
    void Apply(EditOutcome outcome);
    void TellCaretPlace();

    CEditBuffer m_edit;
    size_t m_firstShown = 0;  // the scroll: the first character shown
    bool m_bDragging = false;

    UINT m_uMaxChar = 255;
    bool m_bReadOnly = false;
    bool m_bPasswordMode = false;
    bool m_bNumberOnly = false;
    TCHAR m_cPasswordChar = L'*';
    CDuiString m_sTipValue;
    DWORD m_dwTipValueColor = 0xFFBAC0C5;
    UINT m_uButtonState = 0;
    CDuiString m_sNormalImage;
    CDuiString m_sHotImage;
    CDuiString m_sFocusedImage;
    CDuiString m_sDisabledImage;
};
