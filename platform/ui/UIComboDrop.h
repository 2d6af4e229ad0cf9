// The drop list of a combo on a desktop: a popup window below the combo (above it when the
// work area ends first) showing the combo's rows as list rows of the toolkit, scrolled by the
// wheel. A row clicked is chosen through the combo; a press outside the list closes it. The keys stay with the combo,
// which moves the highlight (arrows) and closes the list (Return, Escape). Headless, the drop list is the combo's
// state.
#pragma once

#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UIWindow.h"

class CComboUI;
class CVerticalLayoutUI;

class CComboDropWnd : public CWindowWnd {
public:
    // Opens the list of a combo; null when its window cannot be made. The window frees itself.
    static CComboDropWnd* Open(CComboUI* combo);
    // Closes the list without telling the combo again (the combo closed it).
    void Dismiss();
    // Shows the combo's current row as chosen and in view.
    void FollowSelection();

protected:
    LPCTSTR GetWindowClassName() const override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hWnd) override;

private:
    explicit CComboDropWnd(CComboUI* combo) : m_combo(combo) {}
    void Build();
    RECT PlaceBelowCombo() const;

    CComboUI* m_combo;  // null once dismissed
    CPaintManagerUI m_pm;
    CVerticalLayoutUI* m_layout = nullptr;  // owned by m_pm
};
