// The part-class dialog: puts the selected pieces of the design view into one of six classes
// by the side of the car (front, back, left, right, top, other), stored with their outlines as
// "1" to "6"; the pieces are then deselected, with one undo step. Modal; it deletes itself when
// its window ends. UI thread only.
#pragma once

#include "foundation/controls/WndDPIBase.h"

#include <string>

class CComboUI;

class DesignSetBlockClr : public WndDPIBase {
public:
    DesignSetBlockClr();
    ~DesignSetBlockClr() override;

    LPCTSTR GetWindowClassName() const override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    CDuiString GetSkinFile() override;
    void Notify(TNotifyUI& msg) override;

    // The class of an item of either language's list; 5 (other) for any other text.
    static int ClassOfText(const std::wstring& text);

private:
    void OnOk();

    CComboUI* classCombo = nullptr;
    std::wstring classText;
};
