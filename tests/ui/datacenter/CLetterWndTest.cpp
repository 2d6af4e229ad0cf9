// The brand picker over an owner window that notes what it is posted: the groups it offers,
// letter clicks and scrolling, the choice and its message, and the placement on the screen.
#include "ui/datacenter/CLetterWnd.h"

#include "platform/ui/Monitor.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UITestDriver.h"
#include "tests/support/ProgramSkin.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// The picker's owner: notes the brand-chosen messages.
class OwnerWindow : public WindowImplBase {
public:
    std::vector<std::pair<WPARAM, LPARAM>> chosen;

protected:
    CDuiString GetSkinFile() override { return L"<Window><VerticalLayout/></Window>"; }
    LPCTSTR GetWindowClassName() const override { return L"PickerOwner"; }
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override {
        bHandled = uMsg == CLetterWnd::kBrandChosenMessage;
        if (bHandled) {
            chosen.emplace_back(wParam, lParam);
        }
        return 0;
    }
};

BrandsByLetter Brands() {
    return {{"A", {{L"Audi", 3}, {L"Acura", 0}}},
            {"B",
             {{L"BMW", 1},
              {L"Buick", 5},
              {L"Bentley", 7},
              {L"BYD", 8},
              {L"Baojun", 9},
              {L"Borgward", 10},
              {L"Bugatti", 11},
              {L"Brilliance", 12},
              {L"Baic", 13},
              {L"Besturn", 14}}},
            {"C",
             {{L"Chery", 2},
              {L"Changan", 4},
              {L"Citroen", 6},
              {L"Cadillac", 15},
              {L"Chevrolet", 16},
              {L"Chrysler", 17},
              {L"Cupra", 18},
              {L"Caterham", 19},
              {L"Cowin", 20},
              {L"Chana", 21}}},
            {"a", {{L"aiways", 22}}},
            {"3", {{L"3er", 23}}}};
}

class CLetterWndTest : public testing::Test {
protected:
    void SetUp() override {
        UseProgramSkin();
        ownerHwnd = driver.Open(&owner, nullptr, 0x10CF0000, 0, 900, 600);
        ASSERT_NE(ownerHwnd, nullptr);
        picker = new CLetterWnd;  // deletes itself when its window is gone
        ASSERT_NE(picker->Create(ownerHwnd, L"searchwnd", WS_POPUP, WS_EX_TOOLWINDOW, 0, 0, 1, 1), nullptr);
        picker->SetDPI(96);
        driver.PumpUntilIdle();
    }
    void TearDown() override {
        ardenix::ResetWorkArea();
        if (picker != nullptr && IsWindow(picker->GetHWND())) {
            DestroyWindow(picker->GetHWND());
        }
    }

    CListUI* BrandList() { return dynamic_cast<CListUI*>(picker->GetPaintManagerUI()->FindControl(L"brandlist")); }
    CControlUI* Control(const wchar_t* name) { return picker->GetPaintManagerUI()->FindControl(name); }
    COptionUI* Letter(const wchar_t* letter) {
        return dynamic_cast<COptionUI*>(Control((std::wstring(L"letteritem_") + letter).c_str()));
    }
    std::vector<std::wstring> Rows() {
        std::vector<std::wstring> rows;
        for (int i = 0; i < BrandList()->GetCount(); ++i) {
            rows.push_back(BrandList()->GetItemAt(i)->GetText().str());
        }
        return rows;
    }
    // Shows the filled picker under a point of the owner and drives it.
    void ShowFilled(const std::wstring& current = L"") {
        picker->FillBrandList(Brands());
        picker->ShowAt(POINT{100, 100}, current);
        driver.Use(picker->GetHWND());
        driver.PumpUntilIdle();
    }

    CUITestDriver driver;
    OwnerWindow owner;
    HWND ownerHwnd = nullptr;
    CLetterWnd* picker = nullptr;
};

TEST_F(CLetterWndTest, OffersOnlyTheCapitalLettersWithTheFirstSelectedSilently) {
    driver.ClearNotifications();
    picker->FillBrandList(Brands());
    ASSERT_EQ(picker->GetLetterGroups().size(), 3u);
    EXPECT_EQ(picker->GetLetterGroups()[0].letter, L"A");
    EXPECT_EQ(picker->GetLetterGroups()[0].brands[0].name, L"Audi");
    EXPECT_EQ(picker->GetLetterGroups()[0].brands[0].index, 3);
    EXPECT_NE(Letter(L"A"), nullptr);
    EXPECT_NE(Letter(L"C"), nullptr);
    EXPECT_EQ(Letter(L"a"), nullptr);
    EXPECT_EQ(Letter(L"3"), nullptr);
    EXPECT_TRUE(Letter(L"A")->IsSelected());
    EXPECT_FALSE(Letter(L"B")->IsSelected());
    EXPECT_TRUE(driver.NotificationsOf(L"selectchanged").empty());
    std::vector<std::wstring> rows = Rows();
    ASSERT_EQ(rows.size(), 3u + 2u + 10u + 10u);
    EXPECT_EQ((std::vector<std::wstring>(rows.begin(), rows.begin() + 4)),
              (std::vector<std::wstring>{L"A", L"Audi", L"Acura", L"B"}));
    EXPECT_EQ(Control(L"letterheader_B")->GetBkColor(), 0xFF565656u);

    // A map without capital letters leaves both lists empty, and so does clearing.
    picker->FillBrandList({{"a", {{L"aiways", 1}}}, {"7", {{L"7up", 2}}}});
    EXPECT_TRUE(picker->GetLetterGroups().empty());
    EXPECT_EQ(BrandList()->GetCount(), 0);
    picker->FillBrandList(Brands());
    picker->ClearBrandList();
    EXPECT_EQ(BrandList()->GetCount(), 0);
    EXPECT_EQ(Letter(L"A"), nullptr);
}

TEST_F(CLetterWndTest, TheSameListIsRecognisedAndTellsWhetherTheCurrentTextIsThere) {
    picker->FillBrandList(Brands());
    const std::vector<std::wstring> rows = Rows();
    std::vector<std::wstring> shorter(rows.begin(), rows.end() - 1);
    std::vector<std::wstring> changed = rows;
    changed[1] = L"Alpina";
    struct Case {
        const std::vector<std::wstring>* rows;
        const wchar_t* current;
        bool same;
        bool missing;
    } cases[] = {
        {&rows, L"BMW", true, false},
        {&rows, L"选择品牌", true, true},
        {&shorter, L"BMW", false, true},
        {&changed, L"BMW", false, true},
    };
    for (const Case& c : cases) {
        bool missing = false;
        EXPECT_EQ(picker->IsSameBrandList(*c.rows, c.current, missing), c.same) << c.current;
        EXPECT_EQ(missing, c.missing) << c.current;
    }
}

TEST_F(CLetterWndTest, LettersScrollTheirHeaderToTheTopAndScrollingMarksTheTopLetter) {
    ShowFilled();
    CListUI* list = BrandList();
    ASSERT_GT(list->GetScrollRange().cy, 0);
    driver.Click(L"letteritem_B");
    driver.PumpUntilIdle();
    EXPECT_EQ(list->GetItemOffsetFromTop(Control(L"letterheader_B")), 0);
    EXPECT_TRUE(Letter(L"B")->IsSelected());

    // Scrolling back to the top marks A again, without a click on it.
    list->SetScrollPos(SIZE{0, 0});
    driver.PumpUntilIdle();
    EXPECT_TRUE(Letter(L"A")->IsSelected());
    // A little below A's header: B's header is the first at or below the top.
    list->SetScrollPos(SIZE{0, 10});
    driver.PumpUntilIdle();
    EXPECT_TRUE(Letter(L"B")->IsSelected());

    // A header is a plain label: a click on it chooses nothing.
    owner.chosen.clear();
    driver.Click(L"letterheader_B");
    driver.PumpUntilIdle();
    EXPECT_TRUE(owner.chosen.empty());
    EXPECT_EQ(picker->GetChosenBrandIndex(), -1);
}

TEST_F(CLetterWndTest, ABrandClickHidesThePickerAndTellsTheOwner) {
    EXPECT_EQ(picker->GetChosenBrand(), L"");
    EXPECT_EQ(picker->GetChosenBrandIndex(), -1);
    ShowFilled(L"Acura");
    EXPECT_TRUE(IsWindowVisible(picker->GetHWND()));
    CListUI* list = BrandList();
    CControlUI* acura = list->GetItemAt(2);
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_TRUE(driver.Screenshot(picker->GetHWND(), CUITestDriver::ScreenshotFolder() + "/brand-picker.png"));

    driver.ClickAt(POINT{(acura->GetPos().left + acura->GetPos().right) / 2, acura->GetPos().top + 5});
    driver.Use(ownerHwnd);
    driver.PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(picker->GetHWND()));
    EXPECT_EQ(picker->GetChosenBrand(), L"Acura");
    EXPECT_EQ(picker->GetChosenBrandIndex(), 0);
    ASSERT_EQ(owner.chosen.size(), 1u);
    EXPECT_EQ(owner.chosen[0], (std::pair<WPARAM, LPARAM>{static_cast<WPARAM>(-1), 0}));

    // Shown again (and filled anew), the choice is kept; the same brand again still tells
    // the owner.
    ShowFilled(L"Acura");
    EXPECT_EQ(picker->GetChosenBrand(), L"Acura");
    acura = list->GetItemAt(2);
    driver.ClickAt(POINT{(acura->GetPos().left + acura->GetPos().right) / 2, acura->GetPos().top + 5});
    driver.PumpUntilIdle();
    EXPECT_EQ(owner.chosen.size(), 2u);
    EXPECT_EQ(picker->GetChosenBrand(), L"Acura");
}

TEST_F(CLetterWndTest, ShowingNearTheBottomShortensThePickerAndAnUnknownTextSelectsNothing) {
    ardenix::SetWorkArea(RECT{0, 0, 1920, 1040});
    picker->FillBrandList(Brands());
    picker->ShowAt(POINT{300, 200}, L"Cowin");
    driver.PumpUntilIdle();
    RECT rc{};
    GetWindowRect(picker->GetHWND(), &rc);
    EXPECT_EQ(rc.left, 300);
    EXPECT_EQ(rc.top, 200);
    EXPECT_EQ(rc.right - rc.left, 240);
    EXPECT_EQ(rc.bottom - rc.top, 500);
    CListUI* list = BrandList();
    const int cowin = 3 + 2 + 10 + 8;  // headers and brands before it
    EXPECT_EQ(list->GetItemAt(cowin)->GetText(), L"Cowin");
    EXPECT_EQ(list->GetCurSel(), cowin);
    const SIZE scrolled = list->GetScrollPos();
    EXPECT_GT(scrolled.cy, 0);

    picker->ShowAt(POINT{300, 940}, L"No such brand");
    driver.PumpUntilIdle();
    GetWindowRect(picker->GetHWND(), &rc);
    EXPECT_EQ(rc.left, 300);
    EXPECT_EQ(rc.top, 940);
    EXPECT_EQ(rc.bottom - rc.top, 100);
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_EQ(list->GetScrollPos().cy, scrolled.cy);
}

TEST_F(CLetterWndTest, ClosingThePickerFreesIt) {
    HWND hwnd = picker->GetHWND();
    picker->ClosePicker();
    driver.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(hwnd));
    picker = nullptr;
}

}  // namespace
