/*
 * Shows a drawing's car-type pieces with two pictures beside them in a modeless window, and in
 * edit mode lets the user choose and upload the pictures. Creation registers the window as the one
 * open viewer and makes the host window; the first size handling then places the host and loads
 * the content once. Choosing a folder replaces both pictures together and rebuilds the canvas; OK
 * closes the window, after sending the pictures off in edit mode. The view drawn on is shared, so
 * the viewer's buttons empty it on closing. The object deletes itself when its window has ended.
 */
#include "ui/datacenter/DataCarPicture.h"

#include "app/DrawViews.h"
#include "app/FileDialogs.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/system/PathHelpers.h"
#include "foundation/system/SystemPath.h"
#include "foundation/text/TextConvert.h"
#include "geometry/BoundBox.h"
#include "platform/gdi/PictureDecoder.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UIHorizontalLayout.h"
#include "platform/win32/Module.h"
#include "service/DownloadEncryptedLink.h"
#include "service/LibraryMaintenanceRequests.h"
#include "ui/design/DrawViewHosts.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <vector>

namespace {

constexpr DWORD kViewerStyle = 0x96C80000;  // popup, visible, clip children and siblings, caption, system menu
constexpr DWORD kViewerExStyle = 0x80;      // tool window
constexpr int kSideMargin = 15;
constexpr int kTopMargin = 60;
constexpr int kViewBottomMargin = 20;
constexpr int kEditBottomMargin = 70;
constexpr int kPngCompression = 3;
constexpr DWORD kPlaceholderColour = 0xFFAAAAAA;
// The picture height as a share of the drawing's length, and the pictures' place right of it.
constexpr double kPictureShare = 0.46;
constexpr double kPictureOffset = 0.6;

const wchar_t* const kPictureExtensions[] = {L"png",  L"Png",  L"PNG",  L"jpg",  L"Jpg",  L"JPG",
                                             L"jepg", L"Jepg", L"JEPG", L"jpeg", L"Jpeg", L"JPEG"};

// Set by the viewer that made its host and cleared by its first size handling, which loads
// the drawing and pictures. UI thread only.
bool firstLayoutPending = false;
// The viewer whose window is open. UI thread only.
DataCarPicture* openViewer = nullptr;

bool IsPictureFile(const std::wstring& path) {
    const std::wstring ext = GetFileExtW(path);
    return std::find(std::begin(kPictureExtensions), std::end(kPictureExtensions), ext) != std::end(kPictureExtensions);
}

// Places picture `index` right of the drawing, `bottom` its lower edge, 0.46 L high.
void PlacePicture(CGLDrawView& view, int index, double x, double bottom, double length) {
    int width = 0, height = 0;
    view.GetPictureSize(index, width, height);
    // Both values end up in a divisor, so neither may be zero; the negated comparison also turns
    // away a NaN length.
    if (height <= 0 || !(length > 0.0))
        return;
    // The scaling factor is the inverse of this: at length 7000 the target height is 3220, and a
    // picture 1610 high gives 0.5 and is enlarged by 2. Scaling around the point it was just moved
    // to keeps that point in place.
    const double scale = height / (kPictureShare * length);
    view.TranslatePicture(index, x, bottom);
    view.ScalePicture(index, 1.0 / scale, 1.0 / scale, x, bottom);
}

}  // namespace

int DataCarPicture::CreateAndShow(HWND parent, const CProjectData& record, const std::string& first,
                                  const std::string& second, bool edit, const std::string& drawingId) {
    // A second call changes nothing in the open viewer: the new record, pictures and mode are
    // dropped.
    if (DataCarPicture* open = OpenViewer()) {
        // The view is shared: the open viewer keeps it and comes to the front.
        const HWND shown = open->GetHWND();
        if (::IsIconic(shown))
            ::ShowWindow(shown, SW_RESTORE);
        ::SetWindowPos(shown, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        ::SetActiveWindow(shown);
        return 1;
    }
    auto* viewer = new DataCarPicture(record, first, second, edit, drawingId);
    // A window that fails in its creation has ended, and the viewer with it.
    if (viewer->Create(parent, L"PreviewPicture", kViewerStyle, kViewerExStyle) == nullptr)
        return 1;
    viewer->CenterWindow();
    viewer->ShowWindow(true, true);
    return 1;
}

DataCarPicture* DataCarPicture::OpenViewer() {
    // The pointer is cleared only in the destructor, which runs after the window has ended, so the
    // handle is checked as well.
    return openViewer != nullptr && IsWindow(openViewer->GetHWND()) ? openViewer : nullptr;
}

DataCarPicture::DataCarPicture(const CProjectData& drawing, const std::string& first, const std::string& second,
                               bool edit, const std::string& id)
    : record(drawing), firstPicture(first), secondPicture(second), editMode(edit), drawingId(id) {}

DataCarPicture::~DataCarPicture() {
    // A viewer whose creation failed was never registered, and its end must not clear another
    // viewer's entry.
    if (openViewer == this)
        openViewer = nullptr;
}

LPCTSTR DataCarPicture::GetWindowClassName() const {
    return L"PreviewPicture";
}

CDuiString DataCarPicture::GetSkinFile() {
    return L"DataCarPicture.xml";
}

int DataCarPicture::BottomMargin() const {
    return editMode ? kEditBottomMargin : kViewBottomMargin;
}

// dynamic_cast gives null for a control that the skin lacks or that has another type, so the
// pointers are tested before use.
void DataCarPicture::InitWindow() {
    closeButton = dynamic_cast<CButtonUI*>(m_pm.FindControl(L"DataCarPictureCloseBtn"));
    maxButton = dynamic_cast<CButtonUI*>(m_pm.FindControl(L"DataCarPictureMaxbtn"));
    restoreButton = dynamic_cast<CButtonUI*>(m_pm.FindControl(L"DataCarPictureRestorebtn"));
    minButton = dynamic_cast<CButtonUI*>(m_pm.FindControl(L"DataCarPictureMinbtn"));
    pathRow = dynamic_cast<CHorizontalLayoutUI*>(m_pm.FindControl(L"DataCarPictureHor"));
    pathEdit = dynamic_cast<CEditUI*>(m_pm.FindControl(L"DataCarPictureEdits"));
    openButton = dynamic_cast<CButtonUI*>(m_pm.FindControl(L"DataCarPicture_OpenBtn"));
    okButton = dynamic_cast<CButtonUI*>(m_pm.FindControl(L"DataCarPicture_OkBtn"));
    cancelButton = dynamic_cast<CButtonUI*>(m_pm.FindControl(L"DataCarPicture_CancelBtn"));
    if (pathRow != nullptr)
        pathRow->SetVisible(editMode);
    if (closeButton != nullptr)
        closeButton->SetToolTip(GetLanguageText(L"MainWndCloseTips").c_str());
    if (maxButton != nullptr)
        maxButton->SetToolTip(GetLanguageText(L"MainWndMaxTips").c_str());
    if (restoreButton != nullptr)
        restoreButton->SetToolTip(GetLanguageText(L"MainWndRestoreTips").c_str());
    if (minButton != nullptr) {
        minButton->SetVisible(false);
        minButton->SetToolTip(GetLanguageText(L"MainWndMinTips").c_str());
    }
}

LRESULT DataCarPicture::OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    const LRESULT result = WindowImplBase::OnCreate(uMsg, wParam, lParam, bHandled);
    if (result != 0)
        return result;
    openViewer = this;
    hostWindow = CreateCarPictureViewHost(GetModuleHandleW(nullptr), m_hWnd);
    if (hostWindow != nullptr) {
        ::ShowWindow(hostWindow, SW_SHOW);
        // Set only with a host, since OnSize returns early without one and would never clear it.
        // The flag is shared by the file, which one viewer at a time allows.
        firstLayoutPending = true;
    }
    return result;
}

LRESULT DataCarPicture::OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    const LRESULT result = WindowImplBase::OnSize(uMsg, wParam, lParam, bHandled);
    // A minimized window gives no useful size, so the host keeps its place and a pending first
    // load waits for a later size message.
    if (wParam == SIZE_MINIMIZED || ::IsIconic(m_hWnd) || hostWindow == nullptr)
        return result;
    RECT outer{};
    ::GetWindowRect(m_hWnd, &outer);
    // With an outer size of 1000 by 800 the host becomes 970 wide and 720 high in view mode (800 -
    // 60 - 20), or 670 high in edit mode (800 - 60 - 70). A window smaller than its margins gives
    // 0, not a negative size.
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    ::MoveWindow(hostWindow, kSideMargin, kTopMargin, std::max(width - 2 * kSideMargin, 0),
                 std::max(height - kTopMargin - BottomMargin(), 0), TRUE);
    if (firstLayoutPending) {
        // Cleared before the load, so a size message that arrives during it cannot start a second
        // one.
        firstLayoutPending = false;
        ShowDrawingWithPictures(record.url, firstPicture, secondPicture);
    }
    return result;
}

LRESULT DataCarPicture::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_KEYDOWN && wParam == VK_SPACE) {
        GetCarPictureView().OnKeyDown(VK_SPACE, 0, 0);
    } else if (uMsg == WM_MOUSEWHEEL) {
        const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);  // screen coordinates
        RECT outer{};
        ::GetWindowRect(m_hWnd, &outer);
        // The same margins as in OnSize, so the wheel reaches the view only with the pointer
        // inside the canvas. The base gets the message in either case.
        if (outer.left + kSideMargin < x && x < outer.right - kSideMargin && outer.top + kTopMargin < y &&
            y < outer.bottom - BottomMargin()) {
            GetCarPictureView().MouseWheel(static_cast<unsigned>(wParam), GET_WHEEL_DELTA_WPARAM(wParam), x, y);
        }
    }
    return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
}

void DataCarPicture::ShowDrawingWithPictures(const std::string& drawingLink, const std::string& first,
                                             const std::string& second) {
    CGLDrawView& view = GetCarPictureView();
    view.ClearScreen();
    Position3D centre(0.0f, 0.0f, 0.0f, 1.0f);
    BoundBox box;
    std::string drawing;
    // The view itself serves to unpack the drawing: the whole project is loaded, its car-type
    // pieces are taken out, the canvas is cleared and just the pieces go back in. When the link is
    // empty, or the download or the opening fails, the box stays empty.
    if (!drawingLink.empty() && DownloadEncryptedLink(drawingLink, drawing) &&
        view.AddProjectByString(drawing, true, false, true) == 1) {
        // Only the drawing's car-type pieces are shown.
        BlockLoopWireMap carType;
        view.GetSaveCarTypeCurveGroup(carType);
        view.ClearScreen();
        if (!carType.empty()) {
            view.AddSaveCarType2Model(carType, true);
            box = view.GetModelMinBox();
            centre = box.getCenterPt();
        }
    }
    // Pictures come in pairs: with one missing, neither is drawn.
    if (first.empty() || second.empty())
        return;
    // PlacePicture addresses the pictures by import order, 0 then 1, which counts on the clear
    // above having left none.
    view.ImportPicture(first);
    view.ImportPicture(second);
    // There are no pieces to measure against, so the pictures get a frame 5000 wide and 7000 long
    // around the origin.
    if (box.isEmpty())
        box = BoundBox(Position3D(2500, -3500, 0, 1), Position3D(2500, 3500, 0, 1), Position3D(-2500, 3500, 0, 1),
                       Position3D(-2500, -3500, 0, 1));
    const double width = box.Width();
    const double length = box.Length();
    // With the fallback frame x is 3000, 500 beyond its edge at 2500. The first picture then
    // reaches from -3500 to -280 and the second from 0 to 3220, so 0.04 of the length stays free
    // between them.
    const double x = centre.X() + kPictureOffset * width;
    PlacePicture(view, 0, x, centre.Y() - 0.5 * length, length);
    PlacePicture(view, 1, x, centre.Y(), length);
    view.UpdateViewRect(true);
}

bool DataCarPicture::LoadPictureAsPng(const std::string& path, std::string& picture) {
    const std::filesystem::path file(SystemPathOfAnsi(path));
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // Checked before reading, so an oversized file is not read into memory; this form of file_size
    // reports a missing file through the error code instead of throwing.
    if (error || size == 0 || size > ardenix::kMaxPictureFileBytes)
        return false;
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators read the stream's buffer and leave its state alone, so what this catches is a
    // file that did not open.
    if (!in.good() && !in.eof())
        return false;
    // The program's own decoder checks the header against its limits before decoding.
    const ardenix::DecodedPicture decoded =
        ardenix::DecodePicture(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!decoded)
        return false;
    std::vector<uchar> png;
    try {
        // The matrix borrows the decoded pixels, four bytes each in rows without padding, so
        // decoded must outlive it. The const_cast only satisfies the constructor: cvtColor does
        // not write to its source.
        const cv::Mat bgra(decoded.height, decoded.width, CV_8UC4, const_cast<std::uint8_t*>(decoded.pixels.data()));
        cv::Mat bgr;
        cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
        if (!cv::imencode(".png", bgr, png, {cv::IMWRITE_PNG_COMPRESSION, kPngCompression}) || png.empty())
            return false;
    } catch (const cv::Exception& e) {
        std::cerr << "picture " << path << ": " << e.what() << "\n";
        return false;
    }
    picture.assign(png.begin(), png.end());
    return true;
}

void DataCarPicture::Notify(TNotifyUI& msg) {
    if (pathEdit != nullptr && msg.pSender == pathEdit) {
        if (msg.sType == DUI_MSGTYPE_SETFOCUS) {
            // Brings the path back, since OnOpenClick may have left a failure text in the field.
            pathEdit->SetText(pathText.c_str());
        } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS) {
            pathText = pathEdit->GetText().str();
            if (pathText.empty()) {
                pathEdit->SetTipValueColor(kPlaceholderColour);
                pathEdit->SetToolTip(GetLanguageText(L"MainWndSelectPath").c_str());
            }
        }
    }
    WindowImplBase::Notify(msg);
}

void DataCarPicture::OnClick(TNotifyUI& msg) {
    CControlUI* sender = msg.pSender;
    // Buttons that the skin lacks are null here, so a null sender would match the first of them.
    if (sender == nullptr)
        return;
    if (sender == maxButton) {
        ::SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        maxButton->SetVisible(false);
        if (restoreButton != nullptr)
            restoreButton->SetVisible(true);
    } else if (sender == restoreButton) {
        ::SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
        restoreButton->SetVisible(false);
        if (maxButton != nullptr)
            maxButton->SetVisible(true);
    } else if (sender == closeButton || sender == cancelButton) {
        CloseViewer();
    } else if (sender == okButton) {
        OnOkClick();
    } else if (sender == openButton) {
        OnOpenClick();
    }
}

// The view is shared and stays after this window, so its content has to be removed here. Touch no
// member after Close: the viewer ends with its window.
void DataCarPicture::CloseViewer() {
    GetCarPictureView().ClearScreen();
    Close();
}

void DataCarPicture::OnOkClick() {
    if (firstPicture.empty() || secondPicture.empty())
        return;
    // A viewer of attachments that are stored already uploads nothing.
    if (editMode && !drawingId.empty()) {
        const std::map<std::string, std::vector<std::string>> pictures = {{drawingId, {firstPicture, secondPicture}}};
        std::wstring ignored;
        RequestDrawUploadAttach(pictures, ignored);
    }
    CloseViewer();
}

void DataCarPicture::OnOpenClick() {
    std::wstring folder;
    if (!BrowseForFolder(m_hWnd, folder) || folder.empty())
        return;
    pathText = folder;
    if (pathEdit != nullptr)
        pathEdit->SetText(pathText.c_str());
    // Subfolders count too and other files are ignored, but there must be exactly two pictures;
    // with one or three the viewer keeps what it has.
    std::vector<std::wstring> files;
    ListFilesRecursiveW(folder, files);
    std::erase_if(files, [](const std::wstring& file) { return !IsPictureFile(file); });
    if (files.size() != 2)
        return;
    // Both are loaded aside first, so a failure of the second cannot leave a mix of an old and a
    // new picture.
    std::string loaded[2];
    for (int i = 0; i < 2; ++i) {
        if (!LoadPictureAsPng(UnicodeToAnsi(files[i]), loaded[i])) {
            // Neither slot changes; the field names the file.
            if (pathEdit != nullptr)
                pathEdit->SetText((files[i] + L"  " + GetLanguageText(L"MainWndDesignLoadFileFail")).c_str());
            return;
        }
    }
    // The order of the listing decides which file is first and so takes the lower place.
    firstPicture = std::move(loaded[0]);
    secondPicture = std::move(loaded[1]);
    ShowDrawingWithPictures(record.url, firstPicture, secondPicture);
}

void DataCarPicture::OnFinalMessage(HWND hWnd) {
    if (hostWindow != nullptr && IsWindow(hostWindow))
        ::DestroyWindow(hostWindow);
    hostWindow = nullptr;
    WindowImplBase::OnFinalMessage(hWnd);
    // Must stay last, as no member can be used after it. It also means that a viewer may only be
    // made with new.
    delete this;
}
