// Steps of the car-film page's selector tests: the brand picker driven through its window,
// the car combos opened and chosen through the driver.
#pragma once

#include "platform/ui/UICombo.h"
#include "platform/ui/UIList.h"
#include "tests/ui/datacenter/CarFilmPageFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

// A catalogue record of the test library's drawing i ("u<i>", "p<i>") at any depth.
inline CProjectData Car(int i, const CarDataFields& fields) {
    CProjectData record = CarDataRecord(fields);
    record.urlid = "u" + std::to_string(i);
    record.pdrawid = "p" + std::to_string(i);
    return record;
}

class CarSelectorTest : public CarFilmPageTest {
protected:
    // Drawings "u0" to "u7" of "p0" to "p7" in the service.
    void SetUp() override {
        CarFilmPageTest::SetUp();
        SeedCarFilmLibrary(service, 8);
    }

    CLetterWnd* Picker() const { return page->GetBrandPicker(); }
    bool PickerShown() const { return Picker() != nullptr && IsWindowVisible(Picker()->GetHWND()); }
    CControlUI* PickerControl(const wchar_t* name) const { return Picker()->GetPaintManagerUI()->FindControl(name); }
    // The letters the picker offers, in order.
    std::vector<std::wstring> PickerLetters() const {
        std::vector<std::wstring> letters;
        for (const CLetterWnd::LetterGroup& group : Picker()->GetLetterGroups()) {
            letters.push_back(group.letter);
        }
        return letters;
    }
    std::vector<std::wstring> PickerRows() const {
        std::vector<std::wstring> rows;
        auto* list = dynamic_cast<CListUI*>(PickerControl(L"brandlist"));
        for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
            rows.push_back(list->GetItemAt(i)->GetText().str());
        }
        return rows;
    }

    // Opens the brand combo until the picker shows (the toggle may swallow one drop-down).
    void OpenBrandPicker() {
        for (int tries = 0; tries < 2 && !PickerShown(); ++tries) {
            driver.Click(L"CarFilmPinPai");
            driver.PumpUntilIdle();
        }
        ASSERT_TRUE(PickerShown());
    }
    // Opens the picker and clicks the brand's row in it.
    void ChooseBrand(const std::wstring& name) {
        OpenBrandPicker();
        driver.Use(Picker()->GetHWND());
        driver.PumpUntilIdle();
        auto* list = dynamic_cast<CListUI*>(PickerControl(L"brandlist"));
        ASSERT_NE(list, nullptr);
        CControlUI* row = nullptr;
        for (int i = 0; i < list->GetCount() && row == nullptr; ++i) {
            CControlUI* item = list->GetItemAt(i);
            if (item->GetText() == name.c_str() && item->GetInterface(L"ListItem") != nullptr) {
                row = item;
            }
        }
        ASSERT_NE(row, nullptr) << "no brand row";
        const RECT rc = row->GetPos();
        driver.ClickAt(POINT{(rc.left + rc.right) / 2, rc.top + 5});
        driver.Use(hwnd);
        driver.PumpUntilIdle();
    }

    std::vector<std::wstring> Items(const wchar_t* combo) {
        std::vector<std::wstring> texts;
        for (const CDuiString& text : driver.Items(combo)) {
            texts.push_back(text.str());
        }
        return texts;
    }
    std::vector<UINT_PTR> Tags(const wchar_t* combo) {
        std::vector<UINT_PTR> tags;
        auto* box = driver.FindAs<CComboUI>(combo);
        for (int i = 0; i < box->GetCount(); ++i) {
            tags.push_back(box->GetItemAt(i)->GetTag());
        }
        return tags;
    }
    // Opens the combo (its drop-down notification) without choosing.
    void Open(const wchar_t* combo) {
        driver.Click(combo);
        driver.PumpUntilIdle();
    }
    // Opens the combo and chooses the item showing the text.
    void Choose(const wchar_t* combo, const std::wstring& text) {
        Open(combo);
        const std::vector<std::wstring> texts = Items(combo);
        const auto found = std::find(texts.begin(), texts.end(), text);
        ASSERT_NE(found, texts.end()) << "no item";
        driver.SelectComboItem(combo, static_cast<int>(found - texts.begin()));
        driver.PumpUntilIdle();
    }
};
