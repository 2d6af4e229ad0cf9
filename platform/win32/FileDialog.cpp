/*
 * Answers the Win32 open, save and folder dialogs without showing a window. A valid call fills a
 * record from the caller's struct, takes a scripted answer or else asks the installed presenter,
 * and files the record with the outcome. Open and save share one loop that turns down unsuitable
 * paths and asks again, then writes the accepted path into the caller's buffers. The folder picker
 * returns its path in the guise of an item ID list, which SHGetPathFromIDListW reads back.
 */
#include "platform/win32/FileDialog.h"

#include <sys/stat.h>

#include <atomic>
#include <cwchar>
#include <string>

#include "platform/win32/CodePage.h"
#include "platform/win32/Com.h"
#include "platform/win32/DialogScriptState.h"
#include "platform/win32/MessageBox.h"

namespace {

// Per thread, so CommDlgExtendedError reports the calling thread's last open or save dialog; the
// folder picker leaves it alone.
thread_local DWORD lastDialogError = 0;

bool Exists(const std::wstring& path) {
    struct stat status {};
    return !path.empty() && ::stat(ardenix::ToUtf8(path).c_str(), &status) == 0;
}

// Index of the first character after the last separator of either kind: 5 for "/tmp/a.txt", 0 for
// a bare name.
size_t NameOffset(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"/\\");
    return separator == std::wstring::npos ? 0 : separator + 1;
}

// Folder part without its trailing separator: "/tmp/a.txt" gives "/tmp". The root keeps its slash,
// since for "/a.txt" offset - 1 is 0 and one character is taken; a bare name gives the current
// folder.
std::wstring Folder(const std::wstring& path) {
    const size_t offset = NameOffset(path);
    return offset == 0 ? L"." : path.substr(0, offset - 1 == 0 ? 1 : offset - 1);
}

std::vector<std::pair<std::wstring, std::wstring>> ParseFilter(LPCWSTR filter) {
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
    if (filter == nullptr)
        return pairs;
    // Each step skips a text and its NUL. For "Text\0*.txt\0\0" filter moves 5, then 6 characters
    // and lands on the closing NUL, which ends the loop with one pair.
    while (*filter != L'\0') {
        std::wstring description = filter;
        filter += description.size() + 1;
        if (*filter == L'\0')
            break;  // a description without its pattern ends the list
        std::wstring pattern = filter;
        filter += pattern.size() + 1;
        pairs.emplace_back(std::move(description), std::move(pattern));
    }
    return pairs;
}

BOOL RunFileDialog(LPOPENFILENAMEW dialog, ardenix::FileDialogKind kind) {
    lastDialogError = 0;
    if (dialog == nullptr || dialog->lpstrFile == nullptr || dialog->nMaxFile == 0) {
        lastDialogError = CDERR_INITIALIZATION;
        return FALSE;
    }
    const bool save = kind == ardenix::FileDialogKind::Save;
    ardenix::FileDialogRecord record;
    record.kind = kind;
    record.owner = dialog->hwndOwner;
    record.title = dialog->lpstrTitle ? dialog->lpstrTitle : (save ? L"Save As" : L"Open");
    record.filters = ParseFilter(dialog->lpstrFilter);
    record.filterIndex = dialog->nFilterIndex;
    // The buffer may lack a NUL, so the read stops at nMaxFile characters.
    record.initialName = std::wstring(dialog->lpstrFile, wcsnlen(dialog->lpstrFile, dialog->nMaxFile));
    record.initialDir = dialog->lpstrInitialDir ? dialog->lpstrInitialDir : L"";
    record.defaultExt = dialog->lpstrDefExt ? dialog->lpstrDefExt : L"";
    record.bufferSize = dialog->nMaxFile;
    record.flags = dialog->Flags;

    // Each pass uses up one answer. A refused path goes round again without a record, so one call
    // leaves one record however many picks it took.
    for (;;) {
        std::optional<ardenix::FileDialogAnswer> answer = ardenix::dialogscript::TakeFileDialogAnswer();
        if (!answer)
            answer = ardenix::dialogscript::AskFileDialog(record);
        if (!answer || !answer->confirm || answer->path.empty()) {
            ardenix::dialogscript::RecordFileDialog(std::move(record));
            return FALSE;  // cancelled: CommDlgExtendedError stays 0
        }
        std::wstring path = answer->path;
        // The dialog would not let the user confirm these; the user picks again.
        if ((dialog->Flags & OFN_FILEMUSTEXIST) && !Exists(path))
            continue;
        if ((dialog->Flags & OFN_PATHMUSTEXIST) && !Exists(Folder(path)))
            continue;
        // Searching from the name on keeps the dot in "/a.b/map" from counting as an extension;
        // with defaultExt "txt" the path becomes "/a.b/map.txt". This comes before the overwrite
        // question, which must test the final name.
        if (save && !record.defaultExt.empty() && path.find(L'.', NameOffset(path)) == std::wstring::npos) {
            path += L"." + record.defaultExt;
        }
        if (save && (dialog->Flags & OFN_OVERWRITEPROMPT) && Exists(path)) {
            const std::wstring question =
                path.substr(NameOffset(path)) + L" already exists.\nDo you want to replace it?";
            if (MessageBoxW(dialog->hwndOwner, question.c_str(), record.title.c_str(), MB_YESNO | MB_ICONWARNING) !=
                IDYES) {
                continue;
            }
        }
        // The NUL counts: a path of 10 characters needs nMaxFile of at least 11.
        if (path.size() + 1 > dialog->nMaxFile) {
            lastDialogError = FNERR_BUFFERTOOSMALL;
            ardenix::dialogscript::RecordFileDialog(std::move(record));
            return FALSE;
        }
        std::wmemcpy(dialog->lpstrFile, path.c_str(), path.size() + 1);
        const size_t nameOffset = NameOffset(path);
        const size_t dot = path.find_last_of(L'.');
        dialog->nFileOffset = static_cast<WORD>(nameOffset);
        // For "/tmp/a.txt" the name starts at 5 and the extension at 7. Without a dot in the name
        // the index points at the closing NUL.
        dialog->nFileExtension =
            static_cast<WORD>(dot != std::wstring::npos && dot >= nameOffset ? dot + 1 : path.size());
        if (dialog->lpstrFileTitle != nullptr && dialog->nMaxFileTitle > 0) {
            const std::wstring name = path.substr(nameOffset).substr(0, dialog->nMaxFileTitle - 1);
            std::wmemcpy(dialog->lpstrFileTitle, name.c_str(), name.size() + 1);
        }
        if (answer->filterIndex != 0)
            dialog->nFilterIndex = answer->filterIndex;
        record.confirmed = true;
        record.result = path;
        ardenix::dialogscript::RecordFileDialog(std::move(record));
        return TRUE;
    }
}

}  // namespace

BOOL GetOpenFileNameW(LPOPENFILENAMEW dialog) {
    return RunFileDialog(dialog, ardenix::FileDialogKind::Open);
}

BOOL GetSaveFileNameW(LPOPENFILENAMEW dialog) {
    return RunFileDialog(dialog, ardenix::FileDialogKind::Save);
}

DWORD CommDlgExtendedError() {
    return lastDialogError;
}

PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW info) {
    if (info == nullptr)
        return nullptr;
    ardenix::FileDialogRecord record;
    record.kind = ardenix::FileDialogKind::Folder;
    record.owner = info->hwndOwner;
    record.title = info->lpszTitle ? info->lpszTitle : L"";
    record.bufferSize = MAX_PATH;
    record.flags = info->ulFlags;
    std::optional<ardenix::FileDialogAnswer> answer = ardenix::dialogscript::TakeFileDialogAnswer();
    if (!answer)
        answer = ardenix::dialogscript::AskFileDialog(record);
    if (!answer || !answer->confirm || answer->path.empty()) {
        ardenix::dialogscript::RecordFileDialog(std::move(record));
        return nullptr;
    }
    std::wstring path = answer->path;
    // Trailing separators go first, or NameOffset would find an empty name: "/data/maps/" becomes
    // "/data/maps". The size test keeps the root "/".
    while (path.size() > 1 && (path.back() == L'/' || path.back() == L'\\'))
        path.pop_back();
    if (info->pszDisplayName != nullptr) {
        const std::wstring name = path.substr(NameOffset(path)).substr(0, MAX_PATH - 1);
        std::wmemcpy(info->pszDisplayName, name.c_str(), name.size() + 1);
    }
    // The list is just the NUL-ended path in CoTaskMemAlloc memory, which passes to the caller.
    auto* list = static_cast<wchar_t*>(CoTaskMemAlloc((path.size() + 1) * sizeof(wchar_t)));
    std::wmemcpy(list, path.c_str(), path.size() + 1);
    record.confirmed = true;
    record.result = path;
    ardenix::dialogscript::RecordFileDialog(std::move(record));
    return reinterpret_cast<PIDLIST_ABSOLUTE>(list);
}

// Reads the list as wide text, so it accepts only lists made by SHBrowseForFolderW.
BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE list, LPWSTR path) {
    if (list == nullptr || path == nullptr)
        return FALSE;
    const auto* text = reinterpret_cast<const wchar_t*>(list);
    const size_t length = std::wcslen(text);
    // Too long a path yields an empty string instead of a cut one.
    if (length + 1 > MAX_PATH) {
        path[0] = L'\0';
        return FALSE;
    }
    std::wmemcpy(path, text, length + 1);
    return TRUE;
}
