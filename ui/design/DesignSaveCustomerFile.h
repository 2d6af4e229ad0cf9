// The save-to-cloud dialog: the drawing open in the design workspace goes into the signed-in
// user's saved drawings under a typed name (save), or in place of one of them (overwrite,
// through the overwrite-saved-drawing dialog), with or without the saved car-type pattern
// groups. Closes with 1 once the drawing is stored either way, 16 from the close button. UI
// thread only: the requests and list reloads block the dialog.
#pragma once

#include "files/records/CProjectData.h"
#include "foundation/controls/WndDPIBase.h"
#include "foundation/threads/CThreadPool.h"

#include <string>

class CEditUI;
class COptionUI;

class DesignSaveCustomerFile : public WndDPIBase {
public:
    DesignSaveCustomerFile(const CProjectData& project, CThreadPool* pool);
    ~DesignSaveCustomerFile() override;

    LPCTSTR GetWindowClassName() const override;
    CDuiString GetSkinFolder() override;
    CDuiString GetSkinFile() override;
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    void OnFinalMessage(HWND hWnd) override;

private:
    void Save();
    void OpenOverwrite();
    bool SaveCarTypes() const;
    void Tell(const std::wstring& text) const;

    COptionUI* m_pCarTypeOpt = nullptr;
    CEditUI* m_pFileNameEdit = nullptr;
    std::wstring m_dstrFileName;  // the name as the edit was last left
    CThreadPool* m_pThreadPool = nullptr;
    CProjectData m_projectData;
};
