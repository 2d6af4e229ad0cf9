/*
 * Runs a popup in which letter buttons and a scrolling brand list follow each other. FillBrandList
 * groups the brands and builds both sides, and control names ending in the letter tie each button
 * to its heading. Notify then routes three events: a brand click stores the choice, hides the
 * window and posts a message to the parent; a letter selection scrolls the list; a scroll selects
 * the letter of a visible heading. Callers fill the list, then place the window with ShowAt.
 */
#include "ui/datacenter/CLetterWnd.h"

#include "app/ListRowHelpers.h"
#include "platform/ui/Monitor.h"
#include "platform/ui/UIDialogBuilder.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UIListLabelElement.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UIVerticalLayout.h"
#include "ui/datacenter/CDialogBuilderCallbackEx.h"

#include <cmath>

namespace {

const wchar_t* const kLetterList = L"letterlist";
const wchar_t* const kBrandList = L"brandlist";
const wchar_t* const kBrandRow = L"branditem";
const wchar_t* const kLetterButtonPrefix = L"letteritem_";
const wchar_t* const kLetterHeaderPrefix = L"letterheader_";
constexpr int kPickerWidth = 240;
constexpr int kPickerHeight = 500;
constexpr int kSharedBoldFont = 140;
constexpr DWORD kHeaderColour = 0xFF565656;
constexpr DWORD kHeaderTextColour = 0xFFEEEEEE;
constexpr DWORD kHighlightColour = 0xFFBDE71C;

}  // namespace

CLetterWnd::CLetterWnd() = default;

LPCTSTR CLetterWnd::GetWindowClassName() const {
    return L"LetterWnd";
}

CDuiString CLetterWnd::GetSkinFile() {
    return L"letter.xml";
}

void CLetterWnd::InitWindow() {
    letterBackground = m_pm.FindControl(L"letterlistBk");
}

void CLetterWnd::OnFinalMessage(HWND hWnd) {
    WndDPIBase::OnFinalMessage(hWnd);
    // The object frees itself once its window is gone, so it must be created with new, and no
    // member may be touched after this line.
    delete this;
}

LRESULT CLetterWnd::OnKillFocus(UINT, WPARAM wParam, LPARAM, BOOL& bHandled) {
    // wParam is the window that gains the focus. The message counts as handled only when that is
    // this window itself; otherwise it stays open to further processing.
    bHandled = reinterpret_cast<HWND>(wParam) == m_hWnd ? TRUE : FALSE;
    return 0;
}

// Null when the layout has no control of this name or one of another class, so callers check the
// result before use.
CListUI* CLetterWnd::FindBrandList() {
    return dynamic_cast<CListUI*>(m_pm.FindControl(kBrandList));
}

CVerticalLayoutUI* CLetterWnd::FindLetterList() {
    return dynamic_cast<CVerticalLayoutUI*>(m_pm.FindControl(kLetterList));
}

void CLetterWnd::FillBrandList(const BrandsByLetter& brands) {
    letterGroups.clear();
    // Only the keys A to Z are looked up, in that order. Entries under a digit, a small letter, a
    // Greek letter or the empty key get no button and no rows.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const auto found = brands.find(std::string(1, letter));
        if (found == brands.end()) {
            continue;
        }
        LetterGroup group{std::wstring(1, static_cast<wchar_t>(letter)), {}};
        for (const BrandEntry& entry : found->second) {
            group.brands.push_back(BrandItem{entry.index, entry.name});
        }
        letterGroups.push_back(std::move(group));
    }
    // letterGroups is complete by now, so it is set even when the layout lacks one of the two
    // controls.
    CVerticalLayoutUI* letterList = FindLetterList();
    CListUI* brandList = FindBrandList();
    if (letterList == nullptr || brandList == nullptr) {
        return;
    }
    letterList->RemoveAll();
    brandList->RemoveAll();
    CDialogBuilderCallbackEx callback;
    for (std::size_t i = 0; i < letterGroups.size(); ++i) {
        const LetterGroup& group = letterGroups[i];
        auto* button = new COptionUI;
        button->SetName((kLetterButtonPrefix + group.letter).c_str());
        button->SetText(group.letter.c_str());
        button->SetUserData(group.letter.c_str());
        button->SetGroup(L"letter_group");
        button->SetFixedWidth(30);
        button->SetFixedHeight(30);
        button->SetBorderRound(SIZE{5, 5});
        button->SetBorderColor(kHighlightColour);
        button->SetFont(kSharedBoldFont);
        letterList->Add(button);
        SetOptionHighlightColors(button);
        // The first letter that has brands is marked, which need not be A.
        if (i == 0) {
            button->Selected(true, false);
        }

        auto* header = new CLabelUI;
        // The letter and scroll handlers find the heading by this name, so both prefixes must go
        // with the same letter: B has letteritem_B and letterheader_B.
        header->SetName((kLetterHeaderPrefix + group.letter).c_str());
        header->SetText(group.letter.c_str());
        header->SetFixedHeight(35);
        header->SetBkColor(kHeaderColour);
        header->SetTextPadding(RECT{10, 0, 0, 0});
        header->SetTextColor(kHeaderTextColour);
        header->SetFont(kSharedBoldFont);
        brandList->Add(header);

        for (const BrandItem& brand : group.brands) {
            CDialogBuilder builder;
            CControlUI* row = builder.Create(L"branditem.xml", nullptr, &callback, &m_pm);
            // A row that cannot be built is left out, so the list is then shorter than the
            // caller's rows and IsSameBrandList answers false.
            if (row == nullptr) {
                continue;
            }
            brandList->Add(row);
            row->SetText(brand.name.c_str());
            // The tag carries the record's index. Widening through the signed type keeps a
            // negative value intact, so -1 comes back as -1 in OnBrandClicked.
            row->SetTag(static_cast<UINT_PTR>(static_cast<INT_PTR>(brand.index)));
            brandList->SetItemTextPadding(RECT{10, 0, 0, 0});
            brandList->SetItemHotBkColor(kHighlightColour);
        }
    }
}

void CLetterWnd::ClearBrandList() {
    letterGroups.clear();
    CVerticalLayoutUI* letterList = FindLetterList();
    CListUI* brandList = FindBrandList();
    if (letterList != nullptr && brandList != nullptr) {
        letterList->RemoveAll();
        brandList->RemoveAll();
    }
}

// Compares texts position by position, headings included: A with two names and B with one need
// five matching rows. A mismatch ends the walk early, so currentMissing covers the whole list only
// when the result is true.
bool CLetterWnd::IsSameBrandList(const std::vector<std::wstring>& rows, const std::wstring& currentText,
                                 bool& currentMissing) {
    currentMissing = true;
    CListUI* brandList = FindBrandList();
    if (FindLetterList() == nullptr || brandList == nullptr || brandList->GetCount() != static_cast<int>(rows.size())) {
        return false;
    }
    for (int i = 0; i < brandList->GetCount(); ++i) {
        const CDuiString text = brandList->GetItemAt(i)->GetText();
        if (text != rows[static_cast<std::size_t>(i)].c_str()) {
            return false;
        }
        if (text == currentText.c_str()) {
            currentMissing = false;
        }
    }
    return true;
}

void CLetterWnd::ShowAt(POINT screenPoint, const std::wstring& currentText) {
    UINT flags = SWP_NOACTIVATE | SWP_NOZORDER;
    if (!IsWindowVisible(m_hWnd)) {
        flags |= SWP_SHOWWINDOW;
    }
    const double scale = GetDPIScale();
    // The size follows the DPI scale: at 1.5 the picker is 360 by 750.
    const int width = static_cast<int>(std::trunc(kPickerWidth * scale));
    int height = static_cast<int>(std::trunc(kPickerHeight * scale));
    MONITORINFO monitor;
    if (GetMonitorInfoW(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor) &&
        screenPoint.y + height > monitor.rcWork.bottom) {
        // The height is cut so that the picker ends at the bottom of the work area: opened at y =
        // 700 with a bottom of 1040, a height of 500 becomes 340.
        height = monitor.rcWork.bottom - screenPoint.y;
    }
    SetWindowPos(m_hWnd, nullptr, screenPoint.x, screenPoint.y, width, height, flags);

    CListUI* brandList = FindBrandList();
    if (FindLetterList() == nullptr || brandList == nullptr) {
        return;
    }
    for (int i = 0; i < brandList->GetCount(); ++i) {
        // The interface test keeps the search to list items, so a heading label with the same text
        // as the current brand is passed over.
        if (brandList->GetItemAt(i)->GetText() == currentText.c_str() &&
            brandList->GetItemAt(i)->GetInterface(L"ListItem") != nullptr) {
            brandList->SelectItem(i, false);
            brandList->EnsureVisible(i);
            return;
        }
    }
    // Without a match the selection is cleared, so that an earlier choice does not stay marked.
    brandList->SelectItem(-1, false);
}

void CLetterWnd::ClosePicker() {
    // The close is posted, not sent, so the handler that asked for it can return before the window
    // and this object go away.
    if (IsWindow(m_hWnd)) {
        ::PostMessageW(m_hWnd, WM_CLOSE, WM_CLOSE, 0);
    }
}

void CLetterWnd::Notify(TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    // The sender is matched by control name, so the row layout has to give its row this name for a
    // click to count as a choice.
    if (msg.sType == DUI_MSGTYPE_ITEMCLICK && msg.pSender->GetName() == kBrandRow) {
        OnBrandClicked(msg.pSender);
    } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED && msg.pSender->GetName().str().rfind(L"letteritem", 0) == 0) {
        OnLetterSelected(msg.pSender);
    } else if (msg.sType == DUI_MSGTYPE_SCROLL && msg.pSender->GetParent() != nullptr &&
               msg.pSender->GetParent()->GetName() == kBrandList) {
        OnBrandListScrolled();
    }
}

void CLetterWnd::OnBrandClicked(CControlUI* row) {
    if (FindBrandList() == nullptr) {
        return;
    }
    // The choice is stored before the message is posted, so the parent can read it on receipt. The
    // window is only hidden, which keeps these fields alive.
    chosenBrand = row->GetText().str();
    chosenBrandIndex = static_cast<int>(static_cast<INT_PTR>(row->GetTag()));
    ShowWindow(false, false);
    ::PostMessageW(::GetParent(m_hWnd), kBrandChosenMessage, static_cast<WPARAM>(-1), 0);
}

void CLetterWnd::OnLetterSelected(CControlUI* letterButton) {
    CListUI* brandList = FindBrandList();
    if (brandList == nullptr) {
        return;
    }
    CControlUI* header =
        m_pm.FindSubControlByName(brandList, (kLetterHeaderPrefix + letterButton->GetUserData().str()).c_str());
    if (header == nullptr) {
        return;
    }
    // The heading's offset is relative to the current scroll position, so it is added: scrolled to
    // 200, a heading at 150 gives 350, and one at -80 gives 120.
    SIZE pos = brandList->GetScrollPos();
    pos.cy += brandList->GetItemOffsetFromTop(header);
    brandList->SetScrollPos(pos);
}

void CLetterWnd::OnBrandListScrolled() {
    CListUI* brandList = FindBrandList();
    if (brandList == nullptr) {
        return;
    }
    // Marks the first letter whose heading lies at or below the top of the list. With A at -300, B
    // at -20 and C at 140, C is marked. When every heading is above the top, the marked button
    // stays as it was.
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        const std::wstring key(1, letter);
        CControlUI* header = m_pm.FindSubControlByName(brandList, (kLetterHeaderPrefix + key).c_str());
        if (header == nullptr || brandList->GetItemOffsetFromTop(header) < 0) {
            continue;
        }
        if (auto* button = dynamic_cast<COptionUI*>(m_pm.FindControl((kLetterButtonPrefix + key).c_str()))) {
            button->Selected(true, false);
        }
        return;
    }
}
