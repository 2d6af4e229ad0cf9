// The offset dialog: widens or narrows the selected pieces' outlines ("edging") by 5, 10 or
// 15 mm or by a distance typed in the display unit, as a whole or only along the selected curve
// part, through the design view's offset operation. Modal; it deletes itself when its window
// ends. UI thread only.
#pragma once

#include "foundation/controls/WndDPIBase.h"

#include <optional>
#include <string>

class CEditUI;
class CLabelUI;
class COptionUI;
class CContainerUI;

class DesignOffset : public WndDPIBase {
public:
    DesignOffset();
    ~DesignOffset() override;

    LPCTSTR GetWindowClassName() const override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    CDuiString GetSkinFile() override;
    void Notify(TNotifyUI& msg) override;

    // The distance in millimetres the presets or OK last set.
    double Distance() const { return distance; }

protected:
    LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

private:
    void OnSelectChanged(const TNotifyUI& msg);
    void OnKillFocus();
    void OnOk();
    void ShowError(const wchar_t* key) const;
    void EnableOwnDistance(bool enable);
    void EnableDirection(bool enable);
    // The typed text as a 32-bit float; empty when it is no number or out of a float's range.
    static std::optional<float> ReadDistance(const std::wstring& text);

    double distance = 5.0;   // millimetres
    double unitScale = 1.0;  // display units per millimetre
    CEditUI* distanceEdit = nullptr;
    CLabelUI* unitLabel = nullptr;
    COptionUI* presets[4] = {};
    COptionUI* outside = nullptr;
    COptionUI* inside = nullptr;
    COptionUI* wholeOption = nullptr;
    CContainerUI* directionBox = nullptr;
    std::wstring distanceText;
};
