// The brand picker: a popup under the car-film page's brand field listing the brands under
// their initial letters A to Z, letter buttons on the left, one scrolling list of letter
// headers and brand rows on the right. A click on a letter scrolls to its header, scrolling
// marks the letter at the top, a click on a brand hides the picker and posts message 2025
// (wParam -1, lParam 0) to its owner, which reads the choice back. UI thread only.
#pragma once

#include "foundation/controls/WndDPIBase.h"

#include <map>
#include <string>
#include <vector>

class CListUI;
class CVerticalLayoutUI;

// One brand as the page offers it: the name shown and its index in the car-data catalogue.
struct BrandEntry {
    std::wstring name;
    int index = -1;
};
// The page's brands by initial letter (a one-character narrow text).
using BrandsByLetter = std::map<std::string, std::vector<BrandEntry>>;

class CLetterWnd : public WndDPIBase {
public:
    // Posted to the owner after a choice.
    static constexpr UINT kBrandChosenMessage = WM_USER + 1001;

    struct BrandItem {
        int index = -1;
        std::wstring name;
    };
    struct LetterGroup {
        std::wstring letter;
        std::vector<BrandItem> brands;
    };

    CLetterWnd();

    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;

    // Rebuilds the groups (only the letters A to Z, in that order) and both lists.
    void FillBrandList(const BrandsByLetter& brands);
    void ClearBrandList();
    // Whether the brand list shows exactly these rows (letters and names in display order);
    // currentMissing is false only when a row shows the current text.
    bool IsSameBrandList(const std::vector<std::wstring>& rows, const std::wstring& currentText, bool& currentMissing);
    // Shows the popup at the screen point without activating it, no lower than the work
    // area's bottom, and selects and scrolls to the row of the current text.
    void ShowAt(POINT screenPoint, const std::wstring& currentText);
    std::wstring GetChosenBrand() const { return chosenBrand; }
    int GetChosenBrandIndex() const { return chosenBrandIndex; }
    const std::vector<LetterGroup>& GetLetterGroups() const { return letterGroups; }
    // Asks the native window to close; the object deletes itself when it is gone.
    void ClosePicker();

protected:
    LPCTSTR GetWindowClassName() const override;
    CDuiString GetSkinFile() override;
    void OnFinalMessage(HWND hWnd) override;
    LRESULT OnKillFocus(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

private:
    CListUI* FindBrandList();
    CVerticalLayoutUI* FindLetterList();
    void OnBrandClicked(CControlUI* row);
    void OnLetterSelected(CControlUI* letterButton);
    void OnBrandListScrolled();

    std::vector<LetterGroup> letterGroups;
    std::wstring chosenBrand;
    int chosenBrandIndex = -1;
    CControlUI* letterBackground = nullptr;  // "letterlistBk", looked up at start
};
