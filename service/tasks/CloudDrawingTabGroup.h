// What the car-film tasks need of the design platform's tab group (PlatformTabGroup): the
// opening of a library drawing in a cloud-drawing tab. Called on a pool worker; the tab
// group does its window part on its own window's thread and returns when that is done.
#pragma once

#include "files/records/CProjectData.h"

#include <string>

class CloudDrawingTabGroup {
public:
    // Opens (or selects and reloads) the tab of `urlid`: 1 when it opened or loaded, 0 when
    // it did not or the group has no tab container. `link` is the enciphered file link.
    virtual int OpenCloudDrawingTab(const std::string& link, const std::wstring& fileName, const std::string& urlid,
                                    const CProjectData& record) = 0;

protected:
    ~CloudDrawingTabGroup() = default;
};
