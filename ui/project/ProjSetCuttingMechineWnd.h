// The cutting-machine models page, the first sub-page of the system settings: the whole list
// of models the service keeps (the global list the cutting dialog offers), with add, edit and
// delete through the model dialog. Its actions call the service on the UI thread and reload
// the list from it. UI thread only.
#pragma once

#include "service/CutMacParam.h"
#include "ui/project/ProjSettingListPage.h"

#include <map>
#include <string>
#include <vector>

class ProjSetCuttingMechineWnd : public ProjSettingListPage {
public:
    explicit ProjSetCuttingMechineWnd(ProjSystemSettingWnd* owner);
    ~ProjSetCuttingMechineWnd() override;

    // One row per model in the given order; the record map is rebuilt with them.
    void FillList(const std::vector<CutMacParam>& models);

private:
    void OnAdd() override;
    void OnEdit() override;
    void OnDelete() override;
    // The id of the one selected row; empty, after the prompt, unless exactly one is selected.
    std::wstring SelectedId();
    // Loads the list from the service into the global list and shows it with the message;
    // a failure shows its text and keeps the rows.
    void ReloadList(const std::wstring& successMessage);
    void ShowMessage(const std::wstring& text) const;

    std::map<std::wstring, CutMacParam> records;  // by id, as the list shows them
};
