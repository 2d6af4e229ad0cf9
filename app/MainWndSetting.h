// The settings window: display unit, opening drawings on a thread, projection, the serial
// transfer mode and the cutter compensation, read from the settings record when it opens and
// written back by OK; a new unit goes to the design view at once with the film converted to
// it. Modal over the main window; it deletes itself when its window ends. UI thread only.
#pragma once

#include "foundation/controls/WndDPIBase.h"

#include <optional>
#include <string>

class CComboUI;
class CEditUI;
class COptionUI;

class MainWndSetting : public WndDPIBase {
public:
    MainWndSetting();
    ~MainWndSetting() override;

    // Creates the window over its owner, applies the main monitor's DPI, centres it and runs
    // it modally: 1 OK, 0 cancel, 16 the close button; 0 also when no window could be made.
    static UINT Open(HWND owner);

    LPCTSTR GetWindowClassName() const override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    CDuiString GetSkinFile() override;
    void Notify(TNotifyUI& msg) override;

    // The film text converted between units: a preset becomes the same roll's other text,
    // another size is scaled by 25.4 and printed with two decimals.
    static std::string ConvertFilmSize(const std::string& film, int fromUnit, int toUnit);
    // Ten times the compensation typed in millimetres, cut toward zero; empty when the text is
    // empty, no number, or its tenfold does not fit an int.
    static std::optional<int> ReadCompensation(const std::wstring& text);

protected:
    LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

private:
    void OnKillFocus();
    void OnOk();
    void ChangeUnit(int unit);
    void Select(COptionUI* option) const;

    CComboUI* unitCombo = nullptr;
    COptionUI* threadOpen = nullptr;
    COptionUI* threadClose = nullptr;
    COptionUI* projectHand = nullptr;
    COptionUI* transferModes[4] = {};  // PrintCut 1 to 4
    CEditUI* compensationEdit = nullptr;
    std::wstring offsetText;  // the compensation as last left in the edit
};
