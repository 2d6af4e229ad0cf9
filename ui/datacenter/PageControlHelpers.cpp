/*
 * Sets colours, captions, unit texts and thumbnails on controls that the caller has already looked
 * up. The functions stand alone except for the unit: SetDesignUnitSource stores a callback that
 * GetAreaUnitText asks on each call. A picture goes from bytes to a decoded image, to a bitmap
 * registered in the paint manager, to the name the container draws.
 */
#include "ui/datacenter/PageControlHelpers.h"

#include "foundation/LanguagePack.h"
#include "platform/gdi/PictureDecoder.h"
#include "platform/ui/UIContainer.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UIPaintManager.h"

#include <cstdio>
#include <utility>

namespace datacenter {

namespace {

constexpr DWORD kHighlightBk = 0xFFBDE71C;
constexpr DWORD kHighlightText = 0xFFEEEEEE;
constexpr DWORD kHotText = 0xFF464646;
constexpr double kSquareFeetPerSquareMetre = 10.76;
constexpr float kWideThumbnail = 420.0f;

// The callback lives in a function-local static, made on first use and empty until
// SetDesignUnitSource fills it.
std::function<int()>& UnitSource() {
    static std::function<int()> source;  // UI thread only
    return source;
}

void SetCaption(CControlUI* control, const wchar_t* key) {
    if (control != nullptr) {
        control->SetText(GetLanguageText(key).c_str());
    }
}

}  // namespace

void SetOptionHighlightColors(COptionUI* option) {
    if (option == nullptr) {
        return;
    }
    // These strings repeat the value of kHighlightBk, so a new highlight colour has to be changed
    // here as well as in the constant.
    option->SetAttribute(L"hotbkcolor", L"#FFBDE71C");
    option->SetAttribute(L"pushedbkcolor", L"#FFBDE71C");
    option->SetSelectedBkColor(kHighlightBk);
    option->SetTextColor(kHighlightText);
    option->SetHotTextColor(kHotText);
    option->SetSelectedTextColor(kHotText);
}

void SetPagingLabelTexts(CControlUI* turn, CControlUI* page, CControlUI* sum, CControlUI* record,
                         CControlUI* secondTurn, CControlUI* secondPage) {
    SetCaption(turn, L"MainWndTurn");
    SetCaption(page, L"MainWndPage");
    SetCaption(sum, L"MainWndSum");
    if (sum != nullptr) {
        sum->SetText(L"");
    }
    SetCaption(record, L"MainWndRecord");
    SetCaption(secondTurn, L"MainWndTurn");
    SetCaption(secondPage, L"MainWndPage");
}

void GetAreaUnitText(double& factor, std::wstring& unitText) {
    const int unit = UnitSource() ? UnitSource()() : 0;
    if (unit == 0) {
        factor = 1.0;
        unitText = GetLanguageText(L"MainWndDesignSquareMeter");
    } else {
        // An area of 2.5 square metres times this factor is shown as 26.90 square feet.
        factor = kSquareFeetPerSquareMetre;
        unitText = GetLanguageText(L"MainWndDesignSquareFT");
    }
}

void SetDesignUnitSource(std::function<int()> source) {
    UnitSource() = std::move(source);
}

std::string FormatTwoDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2lf", value);
    return text;
}

void SetListThumbnail(CContainerUI* container, CPaintManagerUI* manager, const std::wstring& name,
                      const std::string& bytes, float width) {
    if (container == nullptr || manager == nullptr) {
        return;
    }
    container->SetBkColor(0xFFFFFFFF);
    // The comparison is exact: a width of precisely 420 keeps the padding and corners of the
    // layout, while any other width loses the left and right padding and gets rounded corners.
    if (width != kWideThumbnail) {
        container->SetPadding(RECT{0, container->GetPadding().top, 0, container->GetPadding().bottom});
        container->SetBorderRound(SIZE{30, 30});
    }
    const ardenix::DecodedPicture picture = ardenix::DecodePicture(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                                   bytes.size(), ardenix::PictureAlpha::Premultiplied);
    if (!picture) {
        // A tile used before may still show its last picture, so the image is cleared as well.
        container->SetBkImage(L"");
        return;
    }
    HBITMAP bitmap = CRenderEngine::CreatePictureBitmap(picture);
    if (bitmap == nullptr) {
        return;
    }
    // The picture registered under this name before is dropped first, so that the name stands for
    // the new bytes.
    manager->RemoveImage(name.c_str());
    if (manager->AddImage(name.c_str(), bitmap, picture.width, picture.height, true, false) == nullptr) {
        // A bitmap the manager did not take still belongs to this function and is freed here;
        // after a successful add it is left to the manager.
        CRenderEngine::FreeBitmap(bitmap);
        return;
    }
    container->SetBkImage(name.c_str());
}

}  // namespace datacenter
