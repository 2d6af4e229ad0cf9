// The opened customer's saved drawings, sub-page 1 of the customer page: one row per drawing
// (share number, name, time, the share's code masked), the find box and the paging row over
// the customer page's saved-drawing cache, and the opening of the selected rows' drawings.
// Thread rule: as ProjCustomerListPage; `lock` also guards the record map.
#pragma once

#include "service/tasks/ListPage.h"
#include "service/tasks/SavedFilePage.h"
#include "ui/project/ProjCustomerListPage.h"

#include <map>
#include <optional>

class ProjDataSavedFileWnd : public ProjCustomerListPage, public ProjSavedFilesPage, public SavedFilePage {
public:
    // The text the "识别码" column shows for a set share code.
    static constexpr const wchar_t* kMaskedCode = L"******";

    explicit ProjDataSavedFileWnd(ProjCustomerManageWnd* owner);

    // The labels and rows of one page of the customer's drawings, unless the page count is
    // below the current page (0 records on page 1 of 0 pass).
    void FillList(int total, int pageCount, int curPage, const std::vector<UserDraw>& rows) override;

    // ListPage and SavedFilePage.
    HWND GetTaskMessageWindow() const override { return paging.GetMainWindowHandle(); }
    void SetTaskText(const std::wstring& text) override { paging.SetOperationMsg(text); }
    std::wstring GetFindText() const override { return paging.GetFindText(); }
    ProjUserDrawCaChe& GetCustomerCache() override;
    const std::vector<std::wstring>& SelectedIds() const override { return openIds; }
    std::optional<UserDraw> FindDraw(const std::wstring& id) const override;
    void UpdateDraw(const std::wstring& id, const UserDraw& record) override;
    CloudDrawingTabGroup* GetDesignTabGroup() const override { return openTabs; }
    bool IsOwnDrawingsChosen() const override { return false; }
    bool IsFavouritesChosen() const override { return false; }
    void SetProtectedIndex(int) override {}

protected:
    WPARAM ListTaskArgument() override { return reinterpret_cast<WPARAM>(static_cast<ProjSavedFilesPage*>(this)); }
    WPARAM OpenTaskArgument() override { return reinterpret_cast<WPARAM>(static_cast<SavedFilePage*>(this)); }
    // Every selected row's id (its user data).
    void CollectSelectedIds(std::vector<std::wstring>& ids) const override;

private:
    std::map<std::wstring, UserDraw> draws;  // guarded by lock; userUrlid -> the shown record
};
