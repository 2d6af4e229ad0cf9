#include "app/ListRowHelpers.h"

#include "app/DrawViews.h"
#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CFileListUI.h"
#include "foundation/controls/CPictureUI.h"
#include "foundation/language/LanguageFlag.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UICheckBox.h"
#include "platform/ui/UIContainer.h"
#include "platform/ui/UIHorizontalLayout.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIListLabelElement.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UIVerticalLayout.h"

#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

constexpr int kCellFont = 5;
constexpr DWORD kHighlightTextColor = 0xFFFF0000;
constexpr DWORD kNoFocusBorderColor = 0x00FFFFFF;
constexpr DWORD kThumbnailBackground = 0x00FFFFFF;
constexpr int kPictureWidth = 150;
constexpr int kCheckBoxHeight = 20;  // the check pictures are drawn at 0,2 to 18,20
constexpr int kComboItemHeight = 23;
constexpr SIZE kThumbnailRound{30, 30};
constexpr DWORD kOptionHighlight = 0xFFBDE71C;
constexpr DWORD kOptionText = 0xFFEEEEEE;
constexpr DWORD kOptionHotText = 0xFF464646;

bool IsPlainWidth(float width) {
    return width == kPlainThumbnailWidth;
}

CPictureUI* NewThumbnailPicture(float width, RECT padding) {
    auto* picture = new CPictureUI();
    picture->SetPadding(padding);
    picture->SetFixedWidth(static_cast<int>(width));
    picture->SetAttribute(L"align", L"center");
    picture->SetAttribute(L"valign", L"center");
    return picture;
}

// The cell of a list thumbnail; null when the bytes do not decode (registered under imageName).
CContainerUI* NewThumbnailCell(CPaintManagerUI* pm, const CDuiString& imageName, const std::string& imageBytes,
                               float width) {
    const bool plain = IsPlainWidth(width);
    CPictureUI* picture = NewThumbnailPicture(width, RECT{plain ? 1 : 20, 15, 1, 15});
    if (!plain) {
        picture->SetBorderRound(kThumbnailRound);
    }
    if (!CPictureUI::AddImageFromMemory(pm, imageName, imageBytes)) {
        delete picture;
        return nullptr;
    }
    picture->SetBkImage(imageName);
    auto* cell = new CHorizontalLayoutUI();
    cell->SetBkColor(kThumbnailBackground);
    cell->Add(picture);
    return cell;
}

}  // namespace

void AddListLabel(CContainerUI* row, const CDuiString& text, bool visible, bool highlight, DWORD textColor) {
    if (row == nullptr) {
        return;
    }
    auto* label = new CLabelUI();
    label->SetText(text);
    label->SetTextColor(highlight ? kHighlightTextColor : textColor);
    label->SetFont(kCellFont);
    label->SetAttribute(L"padding", L"5,0,0,0");
    label->SetAttribute(L"align", L"center");
    label->SetVisible(visible);
    row->Add(label);
}

void AddListLabelA(CContainerUI* row, const std::string& text, bool visible, bool highlight, DWORD textColor) {
    AddListLabel(row, StringToWString(text).c_str(), visible, highlight, textColor);
}

void AddListCheckBox(CFileListItemUI* row) {
    if (row == nullptr) {
        return;
    }
    auto* cell = new CVerticalLayoutUI();
    auto* checkBox = new CCheckBoxUI();
    checkBox->SetAttribute(L"align", L"center");
    checkBox->SetAttribute(L"padding", L"7,5,0,0");
    checkBox->SetAttribute(L"normalimage", L"file='common/cb_normal.png' dest='0,2,18,20'");
    checkBox->SetAttribute(L"selectedimage", L"file='common/checked2.png' dest='0,2,18,20'");
    // As tall as its pictures: the spacers around it share what the row has left.
    checkBox->SetFixedWidth(18);
    checkBox->SetFixedHeight(kCheckBoxHeight);
    cell->Add(new CControlUI());
    cell->Add(checkBox);
    cell->Add(new CControlUI());
    row->SetCheckBox(checkBox);
    row->Add(cell);
}

void AddListPicture(CContainerUI* row, const std::string& imageFile) {
    if (row == nullptr) {
        return;
    }
    auto* cell = new CHorizontalLayoutUI();
    auto* picture = new CPictureUI();
    picture->SetPadding(RECT{2, 2, 2, 2});
    picture->SetFixedWidth(kPictureWidth);
    picture->SetAttribute(L"align", L"center");
    picture->SetAttribute(L"valign", L"center");
    picture->SetBkImage(StringToWString(imageFile).c_str());
    cell->Add(picture);
    row->Add(cell);
}

void AddListThumbnail(CContainerUI* row, CPaintManagerUI* pm, const CDuiString& imageName,
                      const std::string& imageBytes, float width) {
    if (row == nullptr) {
        return;
    }
    if (CContainerUI* cell = NewThumbnailCell(pm, imageName, imageBytes, width)) {
        row->Add(cell);
    }
}

bool PutListThumbnail(CContainerUI* row, int index, CPaintManagerUI* pm, const CDuiString& imageName,
                      const std::string& imageBytes, float width) {
    if (row == nullptr || index < 0 || index >= row->GetCount()) {
        return false;
    }
    CContainerUI* cell = NewThumbnailCell(pm, imageName, imageBytes, width);
    if (cell == nullptr) {
        return false;
    }
    cell->SetFixedWidth(row->GetItemAt(index)->GetFixedWidth());
    row->RemoveAt(index);
    row->AddAt(cell, index);
    return true;
}

void PutArrivedListThumbnails(CFileListUI* list, int index, CPaintManagerUI* pm,
                              const std::map<std::wstring, std::string>& pictures) {
    for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
        CFileListItemUI* row = list->GetListItemAt(i);
        const auto found = row != nullptr ? pictures.find(row->GetUserData().str()) : pictures.end();
        if (found != pictures.end()) {
            PutListThumbnail(row, index, pm, found->first.c_str(), found->second, kPlainThumbnailWidth);
        }
    }
}

void SetListThumbnail(CContainerUI* cell, CPaintManagerUI* pm, const CDuiString& imageName,
                      const std::string& imageBytes, float width) {
    if (cell == nullptr) {
        return;
    }
    const bool plain = IsPlainWidth(width);
    cell->SetBkColor(kThumbnailBackground);
    CPictureUI* picture = NewThumbnailPicture(width, RECT{plain ? 1 : 0, 0, 1, 0});
    if (!plain) {
        picture->SetBorderRound(kThumbnailRound);
        cell->SetBorderRound(kThumbnailRound);
    }
    if (!CPictureUI::AddImageFromMemory(pm, imageName, imageBytes)) {
        delete picture;
        return;
    }
    picture->SetBkImage(imageName);
    cell->Add(picture);
}

void CreateFileListItem(CFileListItemUI*& item, int height) {
    item = new CFileListItemUI();
    item->SetFixedHeight(height);
    item->SetFocusBorderColor(kNoFocusBorderColor);
    item->SetAttribute(L"bordersize", L"1");
    item->SetAttribute(L"bordercolor", L"0XFF232323");
}

bool AddComboItem(CContainerUI* combo, const CDuiString& text, int height) {
    if (combo == nullptr) {
        return false;
    }
    auto* item = new CListLabelElementUI();
    item->SetText(text);
    item->SetFixedHeight(height);
    combo->Add(item);
    return true;
}

bool AddComboTextItem(CContainerUI* combo, const CDuiString& text) {
    return AddComboItem(combo, text, kComboItemHeight);
}

void SetPagingLabelTexts(CLabelUI* turn, CLabelUI* page, CLabelUI* sum, CLabelUI* record, CLabelUI* turn2,
                         CLabelUI* page2) {
    const bool english = IsEnglishLanguage();
    for (CLabelUI* label : {turn, turn2}) {
        if (label != nullptr) {
            label->SetText(GetLanguageText(L"MainWndTurn").c_str());
        }
    }
    if (page != nullptr) {
        page->SetText(GetLanguageText(L"MainWndPage").c_str());
        if (english) {
            page->SetFixedWidth(30);
        }
    }
    if (page2 != nullptr) {
        page2->SetText(GetLanguageText(L"MainWndPage").c_str());
        if (english) {
            page2->SetFixedWidth(50);
        }
    }
    if (record != nullptr) {
        record->SetText(GetLanguageText(L"MainWndRecord").c_str());
    }
    if (sum != nullptr) {
        sum->SetText(GetLanguageText(L"MainWndSum").c_str());
        sum->SetText(L"");
        if (english) {
            sum->SetFixedWidth(1);
        }
    }
}

void ClearControlTexts(CControlUI* first, CControlUI* second, bool) {
    for (CControlUI* control : {first, second}) {
        if (control != nullptr) {
            control->SetText(L"");
        }
    }
}

void SetOptionHighlightColors(COptionUI* option) {
    if (option == nullptr) {
        return;
    }
    option->SetHotBkColor(kOptionHighlight);
    option->SetPushedBkColor(kOptionHighlight);
    option->SetSelectedBkColor(kOptionHighlight);
    option->SetTextColor(kOptionText);
    option->SetHotTextColor(kOptionHotText);
    option->SetSelectedTextColor(kOptionHotText);
}

void GetAreaUnitText(double& factor, CDuiString& unitText) {
    if (GetDesignView().GetUnit() == 0) {
        factor = 1.0;
        unitText = GetLanguageText(L"MainWndDesignSquareMeter");
    } else {
        factor = kSquareFeetFactor;
        unitText = GetLanguageText(L"MainWndDesignSquareFT");
    }
}

void GetLengthUnitText(double& scale, CDuiString& unitText, bool& imperial) {
    CGLDrawView& view = GetDesignView();
    scale = view.GetUnitScale();
    imperial = view.GetUnit() != 0;
    unitText = GetLanguageText(imperial ? L"MainWndDesignIN" : L"MainWndDesignM");
}

std::string FormatTwoDecimals(const double& value) {
    char text[512];
    const int length = std::snprintf(text, sizeof(text), "%.2lf", value);
    if (length >= 0 && static_cast<size_t>(length) < sizeof(text)) {
        return std::string(text, static_cast<size_t>(length));
    }
    std::string wide(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(wide.data(), wide.size(), "%.2lf", value);
    wide.resize(static_cast<size_t>(length));
    return wide;
}

CDuiString& FormatFloatText(CDuiString& out, const wchar_t* format, float value) {
    if (format == nullptr) {
        out = L"";
        return out;
    }
    std::vector<wchar_t> buffer(64);
    while (true) {
        const int length = std::swprintf(buffer.data(), buffer.size(), format, static_cast<double>(value));
        if (length >= 0 && static_cast<size_t>(length) < buffer.size()) {
            out = CDuiString(buffer.data(), length);
            return out;
        }
        if (buffer.size() >= (1u << 20)) {
            out = L"";
            return out;
        }
        buffer.resize(buffer.size() * 4);
    }
}
