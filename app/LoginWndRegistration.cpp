// The registration panel of the login window: its controls and text copies, the checks of a
// submission and of a send-code request, the countdown of the send-code button, the shop photo
// and the country and city selectors. UI thread only; the registration task reads the panel
// through GetRegistrationInputs on this thread.
#include "app/LoginWnd.h"

#include "app/FileDialogs.h"
#include "foundation/controls/CPictureUI.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/system/SystemPath.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIListLabelElement.h"
#include "platform/ui/WinUser.h"
#include "service/AccountRequests.h"
#include "service/tasks/LoginTasks.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr int kCountdownSeconds = 60;
constexpr UINT kCountdownPeriodMs = 1000;
constexpr int kRegionItemHeight = 23;
// Both limits are inclusive and count bytes, so an address of 254 bytes passes and one of 255
// fails.
constexpr std::size_t kMinEmailBytes = 3;
constexpr std::size_t kMaxEmailBytes = 254;
// A shop photo larger than this is not read (the decoder's own limits come after).
constexpr std::uintmax_t kMaxPhotoBytes = std::uintmax_t{32} * 1024 * 1024;
// The image is stored under this name and the photo button draws it by the same name.
constexpr const wchar_t* kPhotoImageName = L"LoginRegUserPhoto";

std::wstring RegistrationText(const wchar_t* key) {
    return GetLanguageText(key);
}

std::wstring SecondsText(int seconds) {
    return std::to_wstring(seconds) + L"s";
}

// The combo takes over the row with Add and deletes it in RemoveAll, so callers must not keep or
// free it.
void AddRow(CComboUI* combo, const std::wstring& text) {
    auto* item = new CListLabelElementUI;
    item->SetText(text.c_str());
    item->SetFixedHeight(kRegionItemHeight);
    combo->Add(item);
}

// Plain ASCII ranges keep the result independent of the locale; each byte of a multi-byte UTF-8
// character is 0x80 or more and is refused.
bool EmailByteAllowed(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           byte == '_' || byte == '@' || byte == '.';
}

// The file's bytes when it can be read whole within the limit.
bool ReadPhoto(const std::wstring& path, std::string& bytes) {
    // Opening at the end makes tellg return the file's size.
    std::ifstream in(SystemPathOfWide(path), std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    const std::streamoff size = in.tellg();
    // A failed tellg gives -1, so the sign is tested before the cast to an unsigned type; an empty
    // file is refused by the same test.
    if (size <= 0 || static_cast<std::uintmax_t>(size) > kMaxPhotoBytes) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    // The stream still stands at the end from the opening, so it has to go back before the read. A
    // read that gets fewer than size bytes makes the result false.
    in.seekg(0);
    return static_cast<bool>(in.read(bytes.data(), size));
}

}  // namespace

// Counts the bytes that start a character: "abc" gives 3 and fails, "abcd" gives 4 and passes, and
// four Chinese characters count as 4 although they take 12 bytes.
bool LoginWnd::IsValidAccount(const std::string& account) {
    const auto characters = std::count_if(account.begin(), account.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;  // not a continuation byte
    });
    return characters > 3;
}

bool LoginWnd::IsValidEmail(const std::string& address) {
    if (address.size() < kMinEmailBytes || address.size() > kMaxEmailBytes) {
        return false;
    }
    if (!std::all_of(address.begin(), address.end(),
                     [](char byte) { return EmailByteAllowed(static_cast<unsigned char>(byte)); })) {
        return false;
    }
    const std::size_t at = address.find('@');
    // The count is tested first, so the position is not used when find returned npos.
    if (std::count(address.begin(), address.end(), '@') != 1 || at == 0 || at == 1 || at == address.size() - 1) {
        return false;
    }
    const std::size_t dot = address.find('.');
    if (std::count(address.begin(), address.end(), '.') != 1 || dot == address.size() - 1 || dot == at + 1) {
        return false;
    }
    // Refuses an address whose one dot stands before the '@': "a.b@cd" has the dot at 1 and the
    // '@' at 3.
    return dot > at;
}

void LoginWnd::FindRegistrationControls() {
    registerAccountEdit = Find<CEditUI>(L"LoginRegUserAccount");
    registerShopEdit = Find<CEditUI>(L"LoginRegUserShop");
    registerEmailEdit = Find<CEditUI>(L"LoginRegUserPhone");
    registerNameEdit = Find<CEditUI>(L"LoginRegUserName");
    countryCombo = Find<CComboUI>(L"LoginRegUserCountry");
    cityCombo = Find<CComboUI>(L"LoginRegUserCity");
    photoButton = Find<CButtonUI>(L"LoginRegUserAddPictureBtn");
    codeEdit = Find<CEditUI>(L"LoginRegVerificationCode");
    sendCodeButton = Find<CButtonUI>(L"LoginRegVerificationCodeSendBtn");
}

// Matches by pointer and returns the address of a member, valid as long as the window object. Null
// is refused first, since it would match the entry of an edit that the layout lacks.
std::wstring* LoginWnd::TextCopyOf(const CEditUI* edit) {
    if (edit == nullptr) {
        return nullptr;
    }
    const std::pair<const CEditUI*, std::wstring*> copies[] = {
        {accountEdit, &accountText},
        {passwordEdit, &passwordText},
        {registerAccountEdit, &registerAccountText},
        {registerShopEdit, &registerShopText},
        {registerEmailEdit, &registerEmailText},
        {registerNameEdit, &registerNameText},
        {codeEdit, &codeText},
    };
    for (const auto& [owner, copy] : copies) {
        if (owner == edit) {
            return copy;
        }
    }
    return nullptr;
}

// Checks run in a fixed order and stop at the first failure, so the user sees one message at a
// time. An empty field gets a prompt key and a malformed account or address an error key. The
// copies are tested, not the edits.
const wchar_t* LoginWnd::FirstFailingRegistrationCheck(bool withCode) const {
    if (registerAccountText.empty()) {
        return L"RegAccountTips";
    }
    if (!IsValidAccount(UnicodeToUtf8(registerAccountText))) {
        return L"RegAccountError";
    }
    if (registerShopText.empty()) {
        return L"RegShopTips";
    }
    if (registerEmailText.empty()) {
        return L"RegPhoneTips";
    }
    if (!IsValidEmail(UnicodeToUtf8(registerEmailText))) {
        return L"RegInvalidEmailTips";
    }
    if (registerNameText.empty()) {
        return L"RegNameTips";
    }
    if (withCode && codeText.empty()) {
        return L"RegGetVerifiCode";
    }
    // Tests that the selectors exist, not that something is chosen in them.
    if (countryCombo == nullptr || cityCombo == nullptr) {
        return L"RegCountry";
    }
    return nullptr;
}

// The task gets the window handle, not the values. It asks for them through GetRegistrationInputs
// when it runs, so a change made after the click can still reach it.
void LoginWnd::SubmitRegistration() {
    if (const wchar_t* key = FirstFailingRegistrationCheck(true)) {
        SetRegisterMessage(RegistrationText(key));
        return;
    }
    // One registration at a time: a second would spend the same code and overwrite the answer.
    if (registrationPending || threadPool == nullptr) {
        return;
    }
    const HWND window = m_hWnd;
    const bool queued = threadPool->PostTask(TaskRegister, reinterpret_cast<WPARAM>(window), 0, [window](int) {
        ::PostMessageW(window, kRegistrationTaskEndedMessage, 0, 0);  // nothing happens once the window is gone
    });
    // False when the pool refuses the task, which leaves the button usable for another try.
    registrationPending = queued;
}

// OnClick calls this after testing sendCodeButton, which is used here without a check. A failed
// check or request returns before the countdown starts, so the button stays enabled for a retry.
void LoginWnd::SendVerificationCode() {
    if (const wchar_t* key = FirstFailingRegistrationCheck(false)) {
        SetRegisterMessage(RegistrationText(key));
        return;
    }
    // On this thread: the window waits for the answer, at most the request's time-out.
    std::wstring message;
    if (!RequestSendRegisterCode(UnicodeToUtf8(registerAccountText), UnicodeToUtf8(registerEmailText), registrationKey,
                                 message)) {
        // A request that got no answer says nothing of its own.
        SetRegisterMessage(message.empty() ? RegistrationText(L"MainWndDesignUnknowError") : message);
        return;
    }
    countdown = kCountdownSeconds;
    ::SetTimer(m_hWnd, kCountdownTimer, kCountdownPeriodMs, nullptr);
    SetRegisterMessage(message);
    sendCodeButton->SetEnabled(false);
    sendCodeButton->SetText(SecondsText(countdown).c_str());
}

// Starting from 60, the first tick shows "59s" and the sixtieth "0s"; the next tick finds 0,
// enables the button, stops the timer and restores the label from the current pack.
void LoginWnd::CountDown() {
    if (countdown > 0) {
        --countdown;
        sendCodeButton->SetText(SecondsText(countdown).c_str());
        return;
    }
    sendCodeButton->SetEnabled(true);
    countdown = kCountdownSeconds;
    ::KillTimer(m_hWnd, kCountdownTimer);
    sendCodeButton->SetText(RegistrationText(L"RegVerifiCodeBtn").c_str());
}

// The path and the button change after the file has been read and decoded, so photoPath names a
// picture that was accepted.
void LoginWnd::ChoosePhoto() {
    std::wstring chosen;
    OpenPictureFileDialog(m_hWnd, chosen);
    if (chosen.empty()) {
        return;  // no file: the earlier photo stays
    }
    std::string bytes;
    if (!ReadPhoto(chosen, bytes) || !CPictureUI::AddImageFromMemory(&m_pm, kPhotoImageName, bytes)) {
        SetRegisterMessage(RegistrationText(L"MainWndDesignLoadFileFail"));  // not a picture: the earlier photo stays
        return;
    }
    photoPath = chosen;
    photoButton->SetBkImage(kPhotoImageName);
    photoButton->SetText(L"");
    // A second photo uses the same image name, so the repaint is requested explicitly.
    photoButton->Invalidate();
}

// Fills both selectors for selectedCountry. An index outside the list selects no country row and
// is then reset to 0 for the cities: with three regions, 3 would list the cities of region 0.
// Without regions both lists end up empty.
void LoginWnd::FillRegionSelectors() {
    if (countryCombo != nullptr) {
        countryCombo->RemoveAll();
        for (const GlobalRegion& region : regions) {
            AddRow(countryCombo, region.name);
        }
        if (selectedCountry >= 0 && selectedCountry < static_cast<int>(regions.size())) {
            countryCombo->SelectItem(selectedCountry, false, false);
            countryCombo->SetText(regions[selectedCountry].name.c_str());
        }
    }
    if (cityCombo == nullptr) {
        return;
    }
    cityCombo->RemoveAll();
    if (regions.empty()) {
        return;
    }
    if (selectedCountry < 0 || selectedCountry >= static_cast<int>(regions.size())) {
        selectedCountry = 0;
    }
    const std::vector<std::wstring>& cities = regions[selectedCountry].provinces;
    for (const std::wstring& city : cities) {
        AddRow(cityCombo, city);
    }
    if (!cities.empty()) {
        cityCombo->SelectItem(0, false, false);
        cityCombo->SetText(cities.front().c_str());
    }
}

// Unlike FillRegionSelectors, this ignores selectedCountry and sets the first country's name as
// text without selecting a row. GetRegistrationInputs reads the text, so that name is what a
// submission sends.
void LoginWnd::RefillRegionSelectors() {
    if (countryCombo != nullptr) {
        countryCombo->RemoveAll();
        for (const GlobalRegion& region : regions) {
            AddRow(countryCombo, region.name);
        }
        if (!regions.empty()) {
            countryCombo->SetText(regions.front().name.c_str());
        }
    }
    ListCities(0);
}

// country must not be negative, since just the upper end is tested here; OnItemSelect filters
// negative indexes and RefillRegionSelectors passes 0. The old rows go first, so an index past the
// end leaves the list empty.
void LoginWnd::ListCities(int country) {
    if (cityCombo == nullptr) {
        return;
    }
    cityCombo->RemoveAll();
    if (regions.empty() || country >= static_cast<int>(regions.size())) {
        return;
    }
    const std::vector<std::wstring>& cities = regions[country].provinces;
    for (const std::wstring& city : cities) {
        AddRow(cityCombo, city);
    }
    // A country without cities shows none, rather than the city of the country before.
    cityCombo->SetText(cities.empty() ? L"" : cities.front().c_str());
}
