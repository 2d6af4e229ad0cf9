// The cutting-machine model dialog: adds a model, or edits a copy of one, and sends it to the
// service on OK while it waits (the request runs on the UI thread). Name, model, PID, VID and
// factory are required; an empty remark leaves the model's remark as it was. A refused request
// shows its text in the dialog, which stays open. Modal over the main window; it deletes itself
// when its window ends. UI thread only.
#pragma once

#include "platform/ui/UIWindowImplBase.h"
#include "service/CutMacParam.h"

#include <string>

class CEditUI;
class CLabelUI;

class ProjSetCuttingMechineAddWnd : public WindowImplBase {
public:
    // The title replaces the layout's when it is not empty; in edit mode the dialog works on a
    // copy of the model. 1 when the model was saved, 0 otherwise (also when no window was made).
    static int ShowAddDialog(HWND owner, const wchar_t* title, const CutMacParam* model, bool edit);

    LPCTSTR GetWindowClassName() const override;
    CDuiString GetSkinFile() override;
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    void OnFinalMessage(HWND hWnd) override;

private:
    ProjSetCuttingMechineAddWnd(std::wstring title, const CutMacParam* model, bool edit);
    ~ProjSetCuttingMechineAddWnd() override;

    struct Field {
        const wchar_t* name;
        const wchar_t* prompt;
        std::wstring CutMacParam::*member;
        CEditUI* edit = nullptr;
    };

    void OnOk();
    // The field of an edit of the dialog; null for another control.
    const Field* FieldOf(const CControlUI* control) const;

    const std::wstring title;
    const bool editMode;
    CutMacParam machine;  // empty in add mode; replaced by what was sent once it succeeded
    // Name, model, PID, VID, factory (the required ones, in the order they are checked), remark.
    Field fields[6];
    CLabelUI* messageLabel = nullptr;
    CControlUI* loadingAnimation = nullptr;
};
