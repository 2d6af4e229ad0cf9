#include "app/FileDialogs.h"

#include "platform/win32/Com.h"
#include "platform/win32/FileDialog.h"

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using FilterPairs = std::initializer_list<std::pair<const wchar_t*, const wchar_t*>>;

// The filter as the dialog takes it: description and pattern, each ended by a NUL, and a NUL.
std::wstring FilterText(FilterPairs pairs) {
    std::wstring text;
    for (const auto& [description, pattern] : pairs) {
        text.append(description).push_back(L'\0');
        text.append(pattern).push_back(L'\0');
    }
    text.push_back(L'\0');
    return text;
}

const FilterPairs kProjectFilter = {{L"cardata File(*.quorla)", L"*.quorla"}, {L"All(*.*)", L"*.*"}};

void OpenFileDialog(HWND owner, FilterPairs filters, std::wstring& path) {
    const std::wstring filter = FilterText(filters);
    std::vector<wchar_t> buffer(kFileDialogBufferSize, L'\0');
    OPENFILENAMEW dialog;
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = kFileDialogBufferSize;
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    if (GetOpenFileNameW(&dialog))
        path = buffer.data();
}

bool SaveFileDialog(HWND owner, std::wstring name, std::wstring& path) {
    const std::wstring extension = kProjectFileExtension;
    const size_t room = kFileDialogBufferSize - 1 - extension.size();
    if (name.size() > room)
        name.resize(room);
    name += extension;
    const std::wstring filter = FilterText(kProjectFilter);
    std::vector<wchar_t> buffer(kFileDialogBufferSize, L'\0');
    name.copy(buffer.data(), name.size());
    OPENFILENAMEW dialog;
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = kFileDialogBufferSize;
    dialog.lpstrTitle = L"New Project";
    dialog.Flags = OFN_OVERWRITEPROMPT;
    if (!GetSaveFileNameW(&dialog))
        return false;
    path = buffer.data();
    return true;
}

}  // namespace

void OpenDrawingFileDialog(HWND owner, std::wstring& path) {
    OpenFileDialog(owner,
                   {{L"DrawingFiles(*.plt)", L"*.plt"},
                    {L"DrawingFiles(*.dxf)", L"*.dxf"},
                    {L"DrawingFiles(*.svg)", L"*.svg"},
                    {L"ImageFile(*.png)", L"*.png"},
                    {L"ImageFile(*.jpg)", L"*.jpg"},
                    {L"ALLFile(*.*)", L"*.*"}},
                   path);
}

void OpenProjectFileDialog(HWND owner, std::wstring& path) {
    OpenFileDialog(owner, kProjectFilter, path);
}

void OpenPictureFileDialog(HWND owner, std::wstring& path) {
    OpenFileDialog(
        owner, {{L"Picture File(*.png)", L"*.png"}, {L"Picture File(*.jpg)", L"*.jpg"}, {L"All(*.*)", L"*.*"}}, path);
}

void OpenCsvFileDialog(HWND owner, std::wstring& path) {
    OpenFileDialog(owner, {{L"文本文件(*.csv)", L"*.csv"}, {L"所有文件(*.*)", L"*.*"}}, path);
}

bool SaveProjectFileDialog(HWND owner, const std::wstring& defaultName, std::wstring& path) {
    return SaveFileDialog(owner, SafeFileName(defaultName), path);
}

bool SaveProjectFileDialogByTime(HWND owner, std::wstring& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::wstring name = ProjectFileNameByTime(local);
    name.resize(name.size() - std::wstring(kProjectFileExtension).size());
    return SaveFileDialog(owner, name, path);
}

bool BrowseForFolder(HWND owner, std::wstring& path) {
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFOW info;
    info.hwndOwner = owner;
    info.pidlRoot = nullptr;  // the desktop
    info.pszDisplayName = displayName;
    info.lpszTitle = L"请选择文件夹";
    info.ulFlags = BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    if (chosen == nullptr)
        return false;
    wchar_t folder[MAX_PATH] = {};
    const bool found = SHGetPathFromIDListW(chosen, folder) != FALSE;
    CoTaskMemFree(chosen);
    if (!found)
        return false;
    path = folder;
    return true;
}

std::wstring ProjectFileNameByTime(const std::tm& local) {
    return std::to_wstring(local.tm_year + 1900) + std::to_wstring(local.tm_mon + 1) + std::to_wstring(local.tm_mday) +
           std::to_wstring(local.tm_hour) + std::to_wstring(local.tm_min) + std::to_wstring(local.tm_sec) +
           kProjectFileExtension;
}

std::wstring SafeFileName(const std::wstring& name) {
    std::wstring safe;
    safe.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        const wchar_t c = name[i];
        if (c == L'.' && i + 1 < name.size() && name[i + 1] == L'.') {
            safe += L'_';
            while (i + 1 < name.size() && name[i + 1] == L'.')
                ++i;
            continue;
        }
        const bool unfit =
            c < 0x20 || c == 0x7F || std::wstring_view(L"/\\:*?\"<>|").find(c) != std::wstring_view::npos;
        safe += unfit ? L'_' : c;
    }
    return safe;
}
