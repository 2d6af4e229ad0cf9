// The part-name dialog: names the one selected piece of the design view from a fixed list of
// car body parts (English or Chinese, by the language flag) or with a name of the user's own;
// the name becomes the piece's display name with one undo step. Modal; it deletes itself when
// its window ends. UI thread only.
#pragma once

#include "foundation/controls/WndDPIBase.h"

#include <string>
#include <vector>

class CComboUI;
class CEditUI;
class COptionUI;

class DesignMarkBlockName : public WndDPIBase {
public:
    DesignMarkBlockName();
    ~DesignMarkBlockName() override;

    LPCTSTR GetWindowClassName() const override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    CDuiString GetSkinFile() override;
    void Notify(TNotifyUI& msg) override;

    // The body-part names of a language, in list order.
    static const std::vector<std::wstring>& PartNames(bool english);

private:
    void ChooseEditOrList();
    void OnKillFocus();
    void OnOk();

    bool english = false;
    CEditUI* nameEdit = nullptr;
    CComboUI* nameCombo = nullptr;
    COptionUI* fromList = nullptr;
    COptionUI* ownName = nullptr;
    std::wstring nameText;
};
