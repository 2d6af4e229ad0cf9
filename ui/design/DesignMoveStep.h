// The move-step dialog: the distance by which the arrow keys move the selected pieces, shown
// and typed in the display unit and kept by the design view in millimetres. Modal; it deletes
// itself when its window ends. UI thread only.
#pragma once

#include "foundation/controls/WndDPIBase.h"

#include <optional>
#include <string>

class CEditUI;

class DesignMoveStep : public WndDPIBase {
public:
    explicit DesignMoveStep(int unit);
    ~DesignMoveStep() override;

    LPCTSTR GetWindowClassName() const override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    CDuiString GetSkinFile() override;
    void Notify(TNotifyUI& msg) override;

    // The text as a 32-bit float; empty when it is empty, no number or out of a float's range.
    static std::optional<float> ReadStep(const std::wstring& text);

private:
    void OnKillFocus();
    void OnOk();

    int unit = 0;  // only chooses the unit label
    CEditUI* stepEdit = nullptr;
    std::wstring stepText;
};
