// The car-film page's picture button: the first ticked drawing with its two picture
// attachments, fetched on the UI thread, in the car picture viewer.
#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "platform/gdi/PictureDecoder.h"
#include "platform/ui/UIButton.h"
#include "platform/win32/MessageBox.h"
#include "service/DownloadEncryptedLink.h"
#include "service/LibraryRequests.h"
#include "ui/datacenter/DataCarFilmWnd.h"
#include "ui/datacenter/DataCarPicture.h"

namespace {

constexpr std::size_t kPictureCount = 2;
constexpr std::size_t kLinkField = 2;  // of an attachment row: file name, id, link

// A downloaded attachment that is a picture the view can show (by its signature).
bool IsPicture(const std::string& bytes) {
    return ardenix::PictureFormatOf(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) !=
           ardenix::PictureFormat::Unknown;
}

}  // namespace

void DataCarFilmWnd::OnOpenPictureClick(TNotifyUI& msg) {
    if (openPictureButton == nullptr || msg.pSender != openPictureButton) {
        return;
    }
    const std::wstring caption = GetLanguageText(L"MainWndDesignPromptTips");
    std::vector<std::wstring> ids;
    if (!CollectSelectedIds(ids)) {
        MessageBoxW(MainHandle(), GetLanguageText(L"MainWndDesignSelectDraw").c_str(), caption.c_str(), MB_OK);
        return;
    }
    const std::string urlid = UnicodeToUtf8(ids.front());
    CProjectData record = FindShownRecord(ids.front()).value_or(CProjectData{});
    record.urlid = urlid;
    std::vector<AttachmentRow> rows;
    std::wstring errorText;
    RequestDrawSelectAttach(urlid, rows, errorText);
    std::vector<std::string> pictures;
    for (const AttachmentRow& row : rows) {
        std::string bytes;
        if (pictures.size() < kPictureCount && row.size() > kLinkField &&
            DownloadEncryptedLink(UnicodeToUtf8(row[kLinkField]), bytes) && IsPicture(bytes)) {
            pictures.push_back(std::move(bytes));
        }
    }
    if (pictures.size() < kPictureCount) {
        MessageBoxW(MainHandle(), GetLanguageText(L"MainWndDesignPhotoNotUpload").c_str(), caption.c_str(), MB_OK);
        return;
    }
    DataCarPicture::CreateAndShow(MainHandle(), record, pictures[0], pictures[1], false, "");
}
