// The film-size dialog: the film roll's width and length, one of the usual roll sizes or an own
// "width*length" in the display unit. OK stores the size in the settings record and gives it
// to the design view. Modal; it deletes itself when its window ends. UI thread only.
#pragma once

#include "foundation/controls/WndDPIBase.h"

#include <optional>
#include <string>
#include <utility>

class CComboUI;
class CEditUI;
class CLabelUI;
class COptionUI;

class DesignFilmSetting : public WndDPIBase {
public:
    explicit DesignFilmSetting(int unit);
    ~DesignFilmSetting() override;

    LPCTSTR GetWindowClassName() const override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    CDuiString GetSkinFile() override;
    void Notify(TNotifyUI& msg) override;

    // Width and length of a "width*length" text (cut at its first '*'), each wholly a number
    // and strictly between 0 and 100000000; empty otherwise.
    static std::optional<std::pair<double, double>> ReadSize(const std::string& text);

private:
    void ChooseEditOrList();
    void OnKillFocus();
    void OnOk();
    void Refuse() const;

    int unit = 0;
    CEditUI* sizeEdit = nullptr;
    CComboUI* sizeCombo = nullptr;
    CLabelUI* comboUnit = nullptr;
    CLabelUI* editUnit = nullptr;
    COptionUI* presetOption = nullptr;
    COptionUI* ownOption = nullptr;
    std::wstring sizeText;
};
