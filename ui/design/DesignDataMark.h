// The remark dialog of a drawing of the web service: shows the drawing's number and name, takes
// the remark, sends the changed record to the service and refreshes the list the drawing came
// from (by the tab kind; a cloud drawing downloads the car-data catalogue again). OK closes with
// 1 after the service took it, Cancel with 0, the close button with 16; a refusal is told and
// the dialog stays open. The tab's own record is not changed. UI thread only; the request and
// the refreshes block the dialog.
#pragma once

#include "files/records/CProjectData.h"
#include "foundation/controls/WndDPIBase.h"

#include <string>

class CEditUI;
class CLabelUI;

class DesignDataMark : public WndDPIBase {
public:
    DesignDataMark(int kind, const CProjectData& project);
    ~DesignDataMark() override;

    LPCTSTR GetWindowClassName() const override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    CDuiString GetSkinFile() override;
    void Notify(TNotifyUI& msg) override;

protected:
    LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

private:
    void SaveRemark();
    void RefreshSourceList() const;

    int kind = 0;
    CProjectData project;
    CEditUI* remarkEdit = nullptr;
    CLabelUI* numberLabel = nullptr;
    CLabelUI* nameLabel = nullptr;
    std::wstring editText;  // the remark as the edit was last left
};
