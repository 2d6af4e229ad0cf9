// The shared row, label, combo, unit and number helpers of the list pages.
#include "app/ListRowHelpers.h"

#include "app/DrawViews.h"
#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CPictureUI.h"
#include "foundation/language/LanguageFlag.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/language/LanguageResources.h"
#include "platform/gdi/WindowSurface.h"
#include "platform/ui/UICheckBox.h"
#include "platform/ui/UICombo.h"
#include "platform/ui/UIHorizontalLayout.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIListLabelElement.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UITestDriver.h"
#include "tests/platform/ui/TestWindow.h"
#include "tests/support/ProgramSkin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace {

std::string SkinFile(const char* name) {
    const std::wstring folder = ARDENIX_SKIN_DIR;
    std::ifstream in(std::string(folder.begin(), folder.end()) + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ListRowHelpersTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadLanguageResources()); }
    void SetUp() override {
        UseProgramSkin();
        SetEnglishLanguage(false);
        ASSERT_NE(driver.Open(&window), nullptr);
        picture = SkinFile("common/checked2.png");
        ASSERT_FALSE(picture.empty());
    }
    void TearDown() override { SetEnglishLanguage(false); }

    CUITestDriver driver;
    TestWindow window{LR"(<Window size="400,300"><VerticalLayout/></Window>)"};
    std::string picture;
};

TEST_F(ListRowHelpersTest, ThumbnailsOfThePlainWidthAreSquareAndOthersRounded) {
    struct Case {
        float width;
        int rowLeft;  // left padding in a row cell
        int setLeft;  // left padding in a given cell
        SIZE round;
    };
    for (const Case& c :
         {Case{420.0f, 1, 1, SIZE{0, 0}}, Case{420.5f, 20, 0, SIZE{30, 30}}, Case{300.9f, 20, 0, SIZE{30, 30}}}) {
        CFileListItemUI row;
        AddListThumbnail(&row, driver.Manager(), L"thumb-row", picture, c.width);
        ASSERT_EQ(row.GetCount(), 1) << c.width;
        auto* cell = dynamic_cast<CHorizontalLayoutUI*>(row.GetItemAt(0));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetBkColor(), 0x00FFFFFFu);
        auto* shown = dynamic_cast<CPictureUI*>(cell->GetItemAt(0));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetPadding().left, c.rowLeft) << c.width;
        EXPECT_EQ(shown->GetPadding().top, 15);
        EXPECT_EQ(shown->GetPadding().right, 1);
        EXPECT_EQ(shown->GetPadding().bottom, 15);
        EXPECT_EQ(shown->GetFixedWidth(), static_cast<int>(c.width)) << c.width;
        EXPECT_EQ(shown->GetBorderRound().cx, c.round.cx) << c.width;
        EXPECT_STREQ(shown->GetBkImage(), L"thumb-row");
        EXPECT_NE(driver.Manager()->GetImage(L"thumb-row"), nullptr);

        CHorizontalLayoutUI given;
        SetListThumbnail(&given, driver.Manager(), L"thumb-set", picture, c.width);
        ASSERT_EQ(given.GetCount(), 1) << c.width;
        auto* set = dynamic_cast<CPictureUI*>(given.GetItemAt(0));
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->GetPadding().left, c.setLeft) << c.width;
        EXPECT_EQ(set->GetPadding().top, 0);
        EXPECT_EQ(set->GetFixedWidth(), static_cast<int>(c.width));
        EXPECT_EQ(set->GetBorderRound().cx, c.round.cx);
        EXPECT_EQ(given.GetBorderRound().cx, c.round.cx);
        EXPECT_EQ(given.GetBkColor(), 0x00FFFFFFu);
    }
    EXPECT_EQ(static_cast<int>(420.5f), 420);
}

TEST_F(ListRowHelpersTest, UndecodableBytesAddNoCellAndKeepTheOlderImage) {
    CFileListItemUI row;
    AddListThumbnail(&row, driver.Manager(), L"thumb", picture, 420.0f);
    const TImageInfo* before = driver.Manager()->GetImage(L"thumb");
    ASSERT_NE(before, nullptr);
    for (const std::string& bytes : {std::string(), std::string("not a picture"), picture.substr(0, 40)}) {
        AddListThumbnail(&row, driver.Manager(), L"thumb", bytes, 420.0f);
        EXPECT_EQ(row.GetCount(), 1);
        CHorizontalLayoutUI given;
        SetListThumbnail(&given, driver.Manager(), L"thumb", bytes, 420.0f);
        EXPECT_EQ(given.GetCount(), 0);
    }
    EXPECT_NE(driver.Manager()->GetImage(L"thumb"), nullptr);
    SetListThumbnail(nullptr, driver.Manager(), L"thumb", picture, 420.0f);  // nothing to fill
}

TEST_F(ListRowHelpersTest, RowCellsAndRowsCarryTheSharedLook) {
    CFileListItemUI* row = nullptr;
    CreateFileListItem(row, 44);
    std::unique_ptr<CFileListItemUI> owned(row);
    EXPECT_EQ(row->GetFixedHeight(), 44);
    EXPECT_EQ(row->GetBorderSize(), 1);
    EXPECT_EQ(row->GetBorderColor(), 0xFF232323u);
    EXPECT_EQ(row->GetFocusBorderColor(), 0x00FFFFFFu);

    AddListCheckBox(row);
    AddListLabel(row, L"plain", true, false, 0xFF112233);
    AddListLabel(row, L"marked", false, true, 0xFF112233);
    AddListLabelA(row, "汽车膜", true, false, 0xFF445566);
    AddListPicture(row, "pictures/car.png");
    ASSERT_EQ(row->GetCount(), 5);

    auto* checkCell = dynamic_cast<CContainerUI*>(row->GetItemAt(0));
    ASSERT_NE(checkCell, nullptr);
    ASSERT_EQ(checkCell->GetCount(), 3);
    auto* checkBox = dynamic_cast<CCheckBoxUI*>(checkCell->GetItemAt(1));
    ASSERT_NE(checkBox, nullptr);
    EXPECT_EQ(row->GetCheckBox(), checkBox);
    EXPECT_EQ(checkBox->GetName().str(), L"FileListItemCheckBox");
    EXPECT_EQ(checkBox->GetPadding().left, 7);
    EXPECT_EQ(checkBox->GetPadding().top, 5);
    EXPECT_EQ(checkBox->GetFixedHeight(), 20);  // its pictures' height, not a third of the row's
    EXPECT_EQ(checkBox->GetFixedWidth(), 18);

    struct LabelCase {
        int index;
        const wchar_t* text;
        DWORD color;
        bool visible;
    };
    for (const LabelCase& c : {LabelCase{1, L"plain", 0xFF112233, true}, LabelCase{2, L"marked", 0xFFFF0000, false},
                               LabelCase{3, L"汽车膜", 0xFF445566, true}}) {
        auto* label = dynamic_cast<CLabelUI*>(row->GetItemAt(c.index));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetText().str(), c.text);
        EXPECT_EQ(label->GetTextColor(), c.color) << c.index;
        EXPECT_EQ(label->GetFont(), 5);
        EXPECT_EQ(label->GetPadding().left, 5);
        EXPECT_EQ(label->IsVisible(), c.visible);
    }
    auto* pictureCell = dynamic_cast<CContainerUI*>(row->GetItemAt(4));
    ASSERT_NE(pictureCell, nullptr);
    auto* shown = dynamic_cast<CPictureUI*>(pictureCell->GetItemAt(0));
    ASSERT_NE(shown, nullptr);
    EXPECT_STREQ(shown->GetBkImage(), L"pictures/car.png");
    EXPECT_EQ(shown->GetFixedWidth(), 150);
    EXPECT_EQ(shown->GetPadding().bottom, 2);

    AddListLabel(nullptr, L"nowhere", true, false, 0);  // no row: nothing happens
    AddListCheckBox(nullptr);
}

TEST_F(ListRowHelpersTest, ComboEntriesNeedACombo) {
    EXPECT_FALSE(AddComboItem(nullptr, L"red", 30));
    EXPECT_FALSE(AddComboTextItem(nullptr, L"red"));
    CComboUI combo;
    EXPECT_TRUE(AddComboItem(&combo, L"red", 30));
    EXPECT_TRUE(AddComboTextItem(&combo, L"green"));
    ASSERT_EQ(combo.GetCount(), 2);
    EXPECT_EQ(combo.GetItemAt(0)->GetText().str(), L"red");
    EXPECT_EQ(combo.GetItemAt(0)->GetFixedHeight(), 30);
    EXPECT_EQ(combo.GetItemAt(1)->GetFixedHeight(), 23);
    EXPECT_NE(dynamic_cast<CListLabelElementUI*>(combo.GetItemAt(1)), nullptr);
}

TEST_F(ListRowHelpersTest, PagingLabelsSkipTheMissingOnesAndLeaveTheSumEmpty) {
    for (const bool english : {false, true}) {
        SetEnglishLanguage(english);
        CLabelUI turn, page, sum, record;
        sum.SetText(L"12");
        page.SetFixedWidth(77);
        SetPagingLabelTexts(&turn, &page, &sum, &record, nullptr, nullptr);
        EXPECT_EQ(turn.GetText().str(), GetLanguageText(L"MainWndTurn"));
        EXPECT_EQ(page.GetText().str(), GetLanguageText(L"MainWndPage"));
        EXPECT_EQ(record.GetText().str(), GetLanguageText(L"MainWndRecord"));
        EXPECT_EQ(sum.GetText().str(), L"");
        EXPECT_EQ(page.GetFixedWidth(), english ? 30 : 77);

        CLabelUI turn2, page2;
        SetPagingLabelTexts(nullptr, nullptr, nullptr, nullptr, &turn2, &page2);
        EXPECT_EQ(turn2.GetText().str(), GetLanguageText(L"MainWndTurn"));
        EXPECT_EQ(page2.GetText().str(), GetLanguageText(L"MainWndPage"));
        if (english) {
            EXPECT_EQ(page2.GetFixedWidth(), 50);
            EXPECT_EQ(sum.GetFixedWidth(), 1);
        }
    }
    SetPagingLabelTexts(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(ListRowHelpersTest, TextsAndOptionColours) {
    CLabelUI first;
    first.SetText(L"a");
    ClearControlTexts(&first, nullptr, true);
    EXPECT_EQ(first.GetText().str(), L"");

    SetOptionHighlightColors(nullptr);
    COptionUI option;
    SetOptionHighlightColors(&option);
    EXPECT_EQ(option.GetHotBkColor(), 0xFFBDE71Cu);
    EXPECT_EQ(option.GetPushedBkColor(), 0xFFBDE71Cu);
    EXPECT_EQ(option.GetSelectBkColor(), 0xFFBDE71Cu);
    EXPECT_EQ(option.GetTextColor(), 0xFFEEEEEEu);
    EXPECT_EQ(option.GetHotTextColor(), 0xFF464646u);
    EXPECT_EQ(option.GetSelectedTextColor(), 0xFF464646u);
}

TEST_F(ListRowHelpersTest, NumbersPrintWithTwoDecimalsAsPrintfRoundsThem) {
    const std::pair<double, const char*> cases[] = {{2.005, "2.00"}, {-0.001, "-0.00"},
                                                    {0.125, "0.12"}, {1234567.891, "1234567.89"},
                                                    {-2.5, "-2.50"}, {0.0, "0.00"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FormatTwoDecimals(value), text) << value;
    }
    EXPECT_EQ(FormatTwoDecimals(1e300).size(), 304u);  // 301 digits, the point and two decimals

    CDuiString out = L"old";
    EXPECT_EQ(FormatFloatText(out, L"%.1f mm", 2.5f).str(), L"2.5 mm");
    EXPECT_EQ(out.str(), L"2.5 mm");
    EXPECT_EQ(FormatFloatText(out, L"%.3f", 1e30f).str().size(), 35u);
}

TEST_F(ListRowHelpersTest, UnitTextsFollowTheDesignViewsUnit) {
    const HWND surface = CreateSurfaceWindow(200, 100);
    CGLDrawView& view = GetDesignView();
    ASSERT_EQ(view.InitOpenGL(surface, false, true, true, false), 1);
    double factor = 0;
    CDuiString text;
    double scale = 0;
    bool imperial = true;

    view.SetUnit(0);
    GetAreaUnitText(factor, text);
    EXPECT_EQ(factor, 1.0);
    EXPECT_EQ(text.str(), GetLanguageText(L"MainWndDesignSquareMeter"));
    GetLengthUnitText(scale, text, imperial);
    EXPECT_EQ(scale, 1.0);
    EXPECT_FALSE(imperial);
    EXPECT_EQ(text.str(), GetLanguageText(L"MainWndDesignM"));

    view.SetUnit(1);
    GetAreaUnitText(factor, text);
    EXPECT_EQ(factor, 10.76);
    EXPECT_EQ(text.str(), GetLanguageText(L"MainWndDesignSquareFT"));
    GetLengthUnitText(scale, text, imperial);
    EXPECT_DOUBLE_EQ(scale, 1.0 / 25.4);
    EXPECT_TRUE(imperial);
    EXPECT_EQ(text.str(), GetLanguageText(L"MainWndDesignIN"));

    view.DestroyOpenGL();
    DestroySurfaceWindow(surface);
}

}  // namespace
