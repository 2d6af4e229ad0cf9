// The car picture viewer: a modeless window that shows a library drawing's car-type pieces with
// two pictures of the car beside them on the car picture view (app/DrawViews.h), in the host
// window of ui/design. In view mode it only shows; in edit mode its path row picks a folder
// holding exactly two pictures, and OK uploads them as the drawing's picture attachments.
// One viewer at a time: the view is shared. UI thread only; its downloads and the upload
// block the window while they run.
#pragma once

#include "files/records/CProjectData.h"
#include "platform/ui/UIWindowImplBase.h"

#include <string>

class CButtonUI;
class CEditUI;
class CHorizontalLayoutUI;

class DataCarPicture : public WindowImplBase {
public:
    // Opens a viewer over the parent with copies of the inputs and shows it; when one is open
    // already, that one comes to the front instead. Always 1. In edit mode the callers pass
    // an empty record and no pictures.
    static int CreateAndShow(HWND parent, const CProjectData& record, const std::string& firstPicture,
                             const std::string& secondPicture, bool editMode, const std::string& drawingId);
    // The viewer whose window is open, else null.
    static DataCarPicture* OpenViewer();

    // Reads a picture file (ANSI path; PNG, JPEG or BMP within the program's picture limits) and
    // stores it as PNG bytes; false, with the picture unchanged, when it gives no picture.
    static bool LoadPictureAsPng(const std::string& path, std::string& picture);

    // Rebuilds the canvas: the drawing's car-type pieces (when the link downloads and opens),
    // and both pictures right of them, each 0.46 of the drawing's height.
    void ShowDrawingWithPictures(const std::string& drawingLink, const std::string& firstPicture,
                                 const std::string& secondPicture);

    // What the viewer holds, for the tests.
    const std::string& FirstPicture() const { return firstPicture; }
    const std::string& SecondPicture() const { return secondPicture; }
    HWND HostWindow() const { return hostWindow; }

    LPCTSTR GetWindowClassName() const override;
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    void OnFinalMessage(HWND hWnd) override;

protected:
    CDuiString GetSkinFile() override;
    LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnClick(TNotifyUI& msg) override;

private:
    DataCarPicture(const CProjectData& record, const std::string& firstPicture, const std::string& secondPicture,
                   bool editMode, const std::string& drawingId);
    ~DataCarPicture() override;

    // The canvas's margin above the bottom: the path row's room in edit mode.
    int BottomMargin() const;
    void OnOpenClick();
    void OnOkClick();
    void CloseViewer();

    CProjectData record;
    std::string firstPicture;
    std::string secondPicture;
    const bool editMode;
    std::string drawingId;
    std::wstring pathText;
    HWND hostWindow = nullptr;

    CButtonUI* closeButton = nullptr;
    CButtonUI* maxButton = nullptr;
    CButtonUI* restoreButton = nullptr;
    CButtonUI* minButton = nullptr;
    CHorizontalLayoutUI* pathRow = nullptr;
    CEditUI* pathEdit = nullptr;
    CButtonUI* openButton = nullptr;
    CButtonUI* okButton = nullptr;
    CButtonUI* cancelButton = nullptr;
};
