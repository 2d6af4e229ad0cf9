// The import dialog of the design platform: the user picks a drawing (DXF, SVG, PLT), which OK
// imports into the design view below the drawing, under a splash that says what the import is
// doing (ui/design/DrawingImportSplash.h), or a picture (PNG, JPG), which OK hands back
// to the platform through ImportPictureRequested and ImportPicturePath. Closes with 1 after OK
// with a path, 0 after Cancel, 16 after the title row's close button. UI thread only.
#pragma once

#include "foundation/controls/WndDPIBase.h"

#include <string>

class CEditUI;

class DesignImportFileUserWnd : public WndDPIBase {
public:
    DesignImportFileUserWnd();

    // The same import as ImportDrawingFileByType; the dialog's state is not used.
    bool ImportFileByType(const std::wstring& path, bool clear, int kind, std::string* failure = nullptr);

    LPCTSTR GetWindowClassName() const override;
    CDuiString GetSkinFolder() override;
    CDuiString GetSkinFile() override;
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    void OnFinalMessage(HWND hWnd) override;

private:
    void OnClick(const TNotifyUI& msg);
    void ChooseFile();
    void ImportChosenFile();

    CEditUI* m_pPathEdit = nullptr;
    std::wstring m_dstrFilePath;  // the chosen or typed path
};
