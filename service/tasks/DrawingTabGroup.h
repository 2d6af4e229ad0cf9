// What the library tasks need of the design platform's tab group (PlatformTabGroup): the
// tabs of library drawings by kind. The openings are called on a pool worker and do their
// window part on the group's own window's thread; CloseDrawingTab changes controls and is
// called on the window's thread only (the tasks hand it over).
#pragma once

#include "service/tasks/CloudDrawingTabGroup.h"

#include <string>

// The kinds of library drawing tabs; a tab is keyed by its kind and the drawing's id.
enum class DrawingTabKind { Design = 0, Review = 1, Share = 2, Test = 3 };

class DrawingTabGroup : public CloudDrawingTabGroup {
public:
    // 1: a new tab was made and selected; -1: the tab existed and was selected; 0: there is
    // no tab container.
    virtual int OpenDesignDrawingTab(const std::string& link, const std::wstring& fileName, const std::string& urlid,
                                     const CProjectData& record) = 0;
    virtual int OpenReviewDrawingTab(const std::string& link, const std::wstring& fileName, const std::string& urlid,
                                     const CProjectData& record) = 0;
    virtual int OpenShareDrawingTab(const std::string& link, const std::wstring& fileName, const std::string& urlid,
                                    const CProjectData& record) = 0;
    virtual int OpenTestDrawingTab(const std::string& link, const std::wstring& fileName, const std::string& urlid,
                                   const CProjectData& record) = 0;
    // Closes the tab of (kind, urlid); none open does nothing.
    virtual void CloseDrawingTab(DrawingTabKind kind, const std::string& urlid) = 0;

protected:
    ~DrawingTabGroup() = default;
};
