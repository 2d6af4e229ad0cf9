// The review, share and test pages of the drawing library in the main window, signed in
// against the test service: drawings of every state seeded, the page opened from its menu
// entry (with the real design platform and its drawing views when a test opens drawings),
// and the driving and reading of its list, buttons, boxes and the requests the service saw.
#pragma once

#include "app/DrawViews.h"
#include "foundation/controls/CFileListItemUI.h"
#include "foundation/controls/CFileListUI.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIEdit.h"
#include "platform/ui/UIOption.h"
#include "platform/win32/Module.h"
#include "tests/ui/project/ProjectPageFixture.h"
#include "ui/design/DesignPlatformWnd.h"
#include "ui/design/DrawViewHosts.h"
#include "ui/design/PlatformTabGroup.h"

#include <list>
#include <string>
#include <utility>
#include <vector>

inline constexpr const char* kDrawListPath = "/api/kolt/draw/list";
inline constexpr const char* kApprovePath = "/api/kolt/draw/approve";
inline constexpr const char* kRollbackPath = "/api/kolt/draw/rollbackapprove";
inline constexpr const char* kScopePath = "/api/kolt/draw/modifyScope";
inline constexpr const char* kIsUsePath = "/api/kolt/draw/modifyisuse";
inline constexpr const char* kSharePath = "/api/kolt/share/share";
inline constexpr const char* kCancelSharePath = "/api/kolt/share/cancelshare";

// A library drawing in that state; its file one of the sample library's project files.
inline Json::Value LibraryRow(const std::string& id, const std::string& name, int state,
                              const std::string& file = "bmw-x5-full.pdd") {
    Json::Value row;
    row["urlid"] = id;
    row["filename"] = name;
    row["typename"] = "车衣";
    row["brand"] = "宝马";
    row["year"] = "2019";
    row["carsys"] = "X5";
    row["cartype"] = "XDRIVE30I";
    row["startYear"] = "2019";
    row["endYear"] = "9999";
    row["typenameen"] = "PPF";
    row["branden"] = "BMW";
    row["carsysen"] = "X5";
    row["cartypeen"] = "XDRIVE30I";
    row["useType"] = "1";
    row["usestatus"] = std::to_string(state);
    row["isuse"] = 1;
    row["scope"] = "0";
    row["pdrawarea"] = 1.256;
    row["credate"] = "2024-03-01 10:00:00";
    row["remark"] = "前杠";
    row["url"] = "file:" + file;
    return row;
}

class LibraryPageTest : public ProjectPageTest {
protected:
    // `prefix` names the page's controls: "Review", "Share" or "Test".
    void OpenPage(const std::wstring& pagePrefix, const Json::Value& rows, bool withDesignPlatform = false) {
        prefix = pagePrefix;
        service.SetCollection("drawings", rows);
        OpenMainWindow([this, withDesignPlatform](MainWindowPages& pages) {
            if (!withDesignPlatform) {
                return;
            }
            pages.designPlatform = [this](CMainWnd* main) {
                auto design = std::make_unique<DesignPlatformWnd>(main);
                designPage = design.get();
                return design;
            };
            pages.designViewHost = [](HWND parent) { return CreateDesignViewHost(GetModuleHandleW(nullptr), parent); };
            pages.modelPickViewHost = [](HWND parent) {
                return CreateModelPickViewHost(GetModuleHandleW(nullptr), parent);
            };
        });
        driver.Click((L"Drawing" + prefix).c_str());
        driver.PumpUntilIdle();
        service.ClearRequests();
    }
    // The page's control of that name after its prefix, e.g. Name(L"FindBtn").
    const wchar_t* Name(const wchar_t* rest) {
        names.push_back(prefix + rest);
        return names.back().c_str();
    }
    CFileListUI* List() { return driver.FindAs<CFileListUI>((L"Project" + prefix + L"MsgBody_List").c_str()); }

    void Find(const std::wstring& words = L"") {
        driver.FindAs<CEditUI>(Name(L"FindEdit"))->SetText(L"");
        if (!words.empty()) {
            driver.TypeText(Name(L"FindEdit"), words);
        }
        driver.Click(Name(L"FindBtn"));
        driver.PumpUntilIdle();
    }
    void Jump(const std::wstring& text) {
        driver.FindAs<CEditUI>(Name(L"DataJumpEdit"))->SetText(L"");
        driver.TypeText(Name(L"DataJumpEdit"), text);
        driver.Click(Name(L"DataJumpBtn"));
        driver.PumpUntilIdle();
    }
    void ChooseStatus(const std::wstring& option) {
        driver.FindAs<COptionUI>(option.c_str())->Selected(true);
        driver.PumpUntilIdle();
    }
    // The texts of a row's cells behind the check box and the thumbnail.
    std::vector<std::wstring> Cells(int row) {
        std::vector<std::wstring> texts;
        CFileListItemUI* item = List()->GetListItemAt(row);
        for (int i = 2; item != nullptr && i < item->GetCount(); ++i) {
            texts.push_back(item->GetItemAt(i)->GetText().str());
        }
        return texts;
    }
    DWORD CellColour(int row, int cell) {
        auto* label = dynamic_cast<CLabelUI*>(List()->GetListItemAt(row)->GetItemAt(cell));
        return label != nullptr ? label->GetTextColor() : 0;
    }
    // Ticks the rows (none: every row unticked), as the check boxes do, with the message that follows.
    void SelectRows(std::initializer_list<int> rows) {
        List()->SelectAllItems(false);
        for (int row : rows) {
            List()->SelectMultiItem(List()->GetListItemAt(row), true);
        }
        Notify(DUI_MSGTYPE_ITEMSELECT, List());
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, 0);
        driver.PumpUntilIdle();
    }
    void Notify(const wchar_t* type, CControlUI* sender) {
        TNotifyUI msg;
        msg.sType = type;
        msg.pSender = sender;
        window->Notify(msg);
    }
    void ClickButton(const std::wstring& name) {
        Notify(DUI_MSGTYPE_CLICK, driver.Find(name.c_str()));
        driver.PumpUntilIdle();
    }
    std::vector<std::wstring> BoxTexts() {
        std::vector<std::wstring> texts;
        for (const auto& box : driver.MessageBoxes()) {
            texts.push_back(box.text);
        }
        return texts;
    }
    // (urlid, field) of each request to the path since the last clear.
    std::vector<std::pair<std::string, std::string>> SentTo(const char* path, const char* field) {
        std::vector<std::pair<std::string, std::string>> sent;
        for (const RecordedRequest& request : service.RequestsTo(path)) {
            Json::Value body;
            Json::Reader().parse(request.body, body);
            const Json::Value& id = body.isMember("urlid") ? body["urlid"] : body["sourceid"];
            sent.emplace_back(id.asString(), body[field].isString()
                                                 ? body[field].asString()
                                                 : Json::FastWriter().write(body[field]).substr(0, 1));
        }
        return sent;
    }
    std::vector<std::wstring> VisibleOf(const std::vector<std::wstring>& names) {
        std::vector<std::wstring> shown;
        for (const std::wstring& name : names) {
            if (driver.IsVisible(name.c_str())) {
                shown.push_back(name);
            }
        }
        return shown;
    }
    PlatformTabGroup* Tabs() { return dynamic_cast<PlatformTabGroup*>(designPage->CloudTabs()); }

    std::wstring prefix;
    std::list<std::wstring> names;  // the texts Name gave out
    DesignPlatformWnd* designPage = nullptr;
};
