/*
 * Shows a modal chooser for files or folders, built from toolkit controls, and returns what the
 * user settled on. The constructor picks the starting folder and InitWindow fills the controls.
 * Notify then sends the user's actions either to Enter, which lists another folder, or to Finish,
 * which records the answer and closes the window. m_rows and the list control hold the same
 * entries in the same order, so a row number from the list is an index into m_rows.
 */
#include "platform/desktop/FileDialogWindow.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/ui/UICombo.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UIListLabelElement.h"
#include "platform/ui/UIWindowImplBase.h"
#include "platform/ui/WindowTable.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/UILanguage.h"

namespace fs = std::filesystem;

namespace {

// Whether a file name matches a filter pattern such as "*.dxf;*.plt" (case ignored).
bool Matches(const std::string& name, const std::wstring& patterns) {
    if (patterns.empty())
        return true;
    std::string all = ardenix::ToUtf8(patterns);
    size_t start = 0;
    // For "*.dxf;*.plt" (11 characters) the first pass ends at 5 and the second at 11; start then
    // becomes 12 and the loop stops.
    while (start <= all.size()) {
        size_t end = all.find(';', start);
        if (end == std::string::npos)
            end = all.size();
        std::string pattern = all.substr(start, end - start);
        // Lets "*.dxf; *.plt" work. A piece of spaces only is erased whole, since the search gives
        // npos, and is then skipped.
        pattern.erase(0, pattern.find_first_not_of(' '));
        if (!pattern.empty() && fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

class CFileDialogWnd : public WindowImplBase {
public:
    explicit CFileDialogWnd(const ardenix::FileDialogRecord& dialog) : m_dialog(dialog) {
        std::error_code error;
        fs::path start;
        fs::path initial(ardenix::ToUtf8(dialog.initialName));
        // The given folder wins over the one in the initial name. Without it, "/home/plans/a.dxf"
        // starts in /home/plans with "a.dxf" in the name box.
        if (!dialog.initialDir.empty())
            start = fs::path(ardenix::ToUtf8(dialog.initialDir));
        else if (initial.is_absolute())
            start = initial.parent_path();
        // A folder that is missing or cannot be examined falls back to the current directory; the
        // error_code overloads report failure without throwing.
        if (start.empty() || !fs::is_directory(start, error))
            start = fs::current_path(error);
        m_folder = fs::absolute(start, error).lexically_normal();
        if (dialog.kind != ardenix::FileDialogKind::Folder)
            m_name = ardenix::FromUtf8(initial.filename().string());
        // The record counts filters from 1 and m_filter from 0, so 3 becomes 2, and Finish adds
        // the 1 back. An index of 0 selects the first filter.
        m_filter = dialog.filterIndex >= 1 ? dialog.filterIndex - 1 : 0;
    }

    // Set only in Finish; the other ways of closing leave it as constructed.
    ardenix::FileDialogAnswer answer;

    void InitWindow() override {
        SetTextsInTheUILanguage();
        if (auto* filter = static_cast<CComboUI*>(m_pm.FindControl(L"filter"))) {
            for (const auto& pair : m_dialog.filters) {
                auto* item = new CListLabelElementUI();
                item->SetText(pair.first.c_str());
                item->SetFixedHeight(24);
                filter->Add(item);
            }
            if (m_filter < m_dialog.filters.size())
                filter->SelectItem(static_cast<int>(m_filter), false, false);
        }
        Fill();
    }

    void Notify(TNotifyUI& msg) override {
        const std::wstring name = msg.pSender ? msg.pSender->GetName().str() : L"";
        if (msg.sType == L"click" && name == L"ok") {
            Confirm();
        } else if (msg.sType == L"click" && name == L"cancel") {
            Close(IDCANCEL_CODE);
        } else if (msg.sType == L"itemselect" && msg.pSender == m_pm.FindControl(L"filter")) {
            // Another filter lists the folder's files of its pattern.
            const int chosen = static_cast<int>(msg.wParam);
            if (chosen >= 0 && static_cast<size_t>(chosen) < m_dialog.filters.size() &&
                static_cast<size_t>(chosen) != m_filter) {
                m_filter = static_cast<size_t>(chosen);
                // Enter, not Fill alone, because Enter first saves the text in the name box, which
                // Fill would otherwise overwrite with the older m_name.
                Enter(m_folder);
            }
        } else if (msg.sType == L"itemselect" && msg.pSender == m_pm.FindControl(L"files")) {
            // Selecting a folder row leaves the name box alone, so a name typed for saving
            // survives browsing.
            int row = static_cast<int>(msg.wParam);
            if (row >= 0 && row < static_cast<int>(m_rows.size()) && !m_rows[static_cast<size_t>(row)].folder &&
                m_dialog.kind != ardenix::FileDialogKind::Folder)
                SetName(m_rows[static_cast<size_t>(row)].name);
        } else if (msg.sType == L"itemactivate") {
            CListUI* list = static_cast<CListUI*>(m_pm.FindControl(L"files"));
            int row = list ? list->GetCurSel() : -1;
            if (row >= 0 && row < static_cast<int>(m_rows.size()))
                Activate(m_rows[static_cast<size_t>(row)]);
        }
        WindowImplBase::Notify(msg);
    }

    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
        // The system uses the low four bits of a WM_SYSCOMMAND code itself, so they are masked off
        // before the comparison. The desktop host posts this message for the window's close
        // button.
        if (uMsg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
            Close(IDCANCEL_CODE);
            return 0;
        }
        return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
    }

protected:
    // FindControl and Notify look the controls up by the names given here, so a name has to change
    // in both places.
    CDuiString GetSkinFile() override {
        return LR"(<Window size="520,420"><VerticalLayout bkcolor="#FFF4F4F4" inset="10,10,10,10" childpadding="6">
            <Label name="folder" height="24" endellipsis="true"/>
            <List name="files" bkcolor="#FFFFFFFF" bordersize="1" bordercolor="#FFA0A0A0"/>
            <HorizontalLayout height="28" childpadding="6">
              <Label name="nameLabel" text="Name:" width="60"/>
              <Edit name="name" bkcolor="#FFFFFFFF" bordersize="1" bordercolor="#FFA0A0A0" textpadding="4,0,4,0"/>
            </HorizontalLayout>
            <HorizontalLayout height="30" childpadding="8">
              <Combo name="filter" bkcolor="#FFFFFFFF" bordersize="1" bordercolor="#FFA0A0A0" textpadding="4,0,4,0"/>
              <Button name="ok" text="OK" width="90" bkcolor="#FFE4E4E4" bordersize="1" bordercolor="#FF909090"/>
              <Button name="cancel" text="Cancel" width="90" bkcolor="#FFE4E4E4" bordersize="1" bordercolor="#FF909090"/>
            </HorizontalLayout>
          </VerticalLayout></Window>)";
    }
    LPCTSTR GetWindowClassName() const override { return L"ArdenixFileDialog"; }

private:
    static constexpr UINT IDCANCEL_CODE = 2;
    struct Row {
        std::wstring name;
        bool folder = false;
    };

    // The dialog's own words in the system's UI language, as Windows writes its common dialogs.
    void SetTextsInTheUILanguage() {
        // A prefix test: "zh-CN" gets the simplified words and "zh-TW" the traditional ones. A
        // folder dialog keeps the message box's OK text on its confirm button.
        const bool chinese = ardenix::UILanguageName().rfind(L"zh-", 0) == 0;
        const bool traditional = ardenix::UILanguageName() == L"zh-TW";
        std::wstring confirm = ardenix::MessageBoxButtonText(IDOK);
        if (m_dialog.kind == ardenix::FileDialogKind::Open)
            confirm = chinese ? (traditional ? L"開啟" : L"打开") : L"Open";
        else if (m_dialog.kind == ardenix::FileDialogKind::Save)
            confirm = chinese ? (traditional ? L"存檔" : L"保存") : L"Save";
        if (CControlUI* ok = m_pm.FindControl(L"ok"))
            ok->SetText(confirm.c_str());
        if (CControlUI* cancel = m_pm.FindControl(L"cancel"))
            cancel->SetText(ardenix::MessageBoxButtonText(IDCANCEL).c_str());
        if (CControlUI* label = m_pm.FindControl(L"nameLabel"))
            label->SetText(chinese ? (traditional ? L"檔案名稱:" : L"文件名:") : L"Name:");
    }

    // An index past the last filter, or an empty filter list, gives an empty pattern, which
    // Matches takes as every file.
    std::wstring Pattern() const {
        return m_filter < m_dialog.filters.size() ? m_dialog.filters[m_filter].second : L"";
    }

    void SetName(const std::wstring& name) {
        if (CControlUI* edit = m_pm.FindControl(L"name"))
            edit->SetText(name.c_str());
    }

    // Lists the folder: "..", the sub-folders, then the files the filter shows, each by name.
    void Fill() {
        m_rows.clear();
        std::vector<Row> folders, files;
        std::error_code error;
        // An error ends the listing instead of throwing, and the rows read so far are still shown.
        for (fs::directory_iterator it(m_folder, fs::directory_options::skip_permission_denied, error), end;
             !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (name.empty() || name[0] == '.')
                continue;
            std::error_code kind;
            // This follows symbolic links, so a link to a folder is listed as a folder. When the
            // type cannot be read the result is false and the entry is treated as a file.
            if (it->is_directory(kind))
                folders.push_back({ardenix::FromUtf8(name), true});
            else if (m_dialog.kind != ardenix::FileDialogKind::Folder && Matches(name, Pattern()))
                files.push_back({ardenix::FromUtf8(name), false});
        }
        auto byName = [](const Row& a, const Row& b) { return a.name < b.name; };
        std::sort(folders.begin(), folders.end(), byName);
        std::sort(files.begin(), files.end(), byName);
        if (m_folder.has_parent_path() && m_folder != m_folder.root_path())
            m_rows.push_back({L"..", true});
        m_rows.insert(m_rows.end(), folders.begin(), folders.end());
        m_rows.insert(m_rows.end(), files.begin(), files.end());

        if (auto* list = static_cast<CListUI*>(m_pm.FindControl(L"files"))) {
            list->RemoveAll();
            for (const Row& row : m_rows) {
                auto* item = new CListLabelElementUI();
                // The slash is for display only; m_rows keeps the bare name, from which Activate
                // builds the path.
                item->SetText((row.folder && row.name != L".." ? row.name + L"/" : row.name).c_str());
                list->Add(item);
            }
        }
        if (CControlUI* folder = m_pm.FindControl(L"folder"))
            folder->SetText(ardenix::FromUtf8(m_folder.string()).c_str());
        SetName(m_name);
    }

    // The name box is read before Fill, which writes m_name back into it, so typed text is kept
    // from folder to folder.
    void Enter(const fs::path& folder) {
        m_folder = folder.lexically_normal();
        if (CControlUI* edit = m_pm.FindControl(L"name"))
            m_name = edit->GetText().str();
        Fill();
    }

    // The row lies in m_rows, which Enter clears through Fill. The new path is therefore built
    // before the call, and the row is not read after it.
    void Activate(const Row& row) {
        if (row.name == L"..")
            Enter(m_folder.parent_path());
        else if (row.folder)
            Enter(m_folder / ardenix::ToUtf8(row.name));
        else
            Finish(m_folder / ardenix::ToUtf8(row.name));
    }

    // An empty name confirms the shown folder in a folder dialog and does nothing in the others. A
    // relative name counts from the shown folder: "../old" typed in /home/plans gives /home/old.
    void Confirm() {
        CControlUI* edit = m_pm.FindControl(L"name");
        const std::wstring typed = edit ? edit->GetText().str() : L"";
        if (typed.empty()) {
            if (m_dialog.kind == ardenix::FileDialogKind::Folder)
                Finish(m_folder);
            return;
        }
        fs::path path(ardenix::ToUtf8(typed));
        if (path.is_relative())
            path = m_folder / path;
        std::error_code error;
        if (fs::is_directory(path, error) && m_dialog.kind != ardenix::FileDialogKind::Folder) {
            // The box has to be emptied before Enter, which reads it back into m_name; otherwise
            // the folder's name would remain as the file name.
            SetName(L"");
            m_name.clear();
            Enter(path);
            return;
        }
        Finish(path.lexically_normal());
    }

    // The answer is complete before the window closes, because ShowFileDialogWindow reads it once
    // the modal loop ends and ignores the loop's own result.
    void Finish(const fs::path& path) {
        answer.confirm = true;
        answer.path = ardenix::FromUtf8(path.string());
        answer.filterIndex = static_cast<DWORD>(m_filter + 1);
        Close(1);
    }

    // A reference, so the caller's record has to outlive the window.
    const ardenix::FileDialogRecord& m_dialog;
    fs::path m_folder;
    std::wstring m_name;
    size_t m_filter = 0;
    std::vector<Row> m_rows;
};

// An owner that has no record or belongs to another thread is replaced by null, and the dialog
// then opens without an owner.
HWND UsableOwner(HWND owner) {
    auto record = CWindowTable::Get(owner);
    return record && record->thread == std::this_thread::get_id() ? owner : nullptr;
}

}  // namespace

// Blocks the calling thread until the dialog closes. If the window cannot be created, the caller
// gets a default answer, as after a cancel.
ardenix::FileDialogAnswer ardenix::ShowFileDialogWindow(const FileDialogRecord& dialog) {
    CFileDialogWnd window(dialog);
    if (window.Create(UsableOwner(dialog.owner), dialog.title.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 520,
                      420) == nullptr)
        return FileDialogAnswer{};
    window.CenterWindow();
    window.ShowModal();
    return window.answer;
}
