// The update publishing page, the second sub-page of the system settings: a list page for
// published versions whose add button is refused ("您无权执行该操作") and whose edit and delete
// buttons change nothing; new versions reach the service's update list by other means, so the
// list stays empty. UI thread only.
#pragma once

#include "ui/project/ProjSettingListPage.h"

class ProjSetUpdateSoftwareWnd : public ProjSettingListPage {
public:
    explicit ProjSetUpdateSoftwareWnd(ProjSystemSettingWnd* owner);
    ~ProjSetUpdateSoftwareWnd() override;

private:
    void OnAdd() override;
    void OnEdit() override {}
    void OnDelete() override {}
};
