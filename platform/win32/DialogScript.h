// How tests script the headless message boxes and file dialogs: queue the answers, run the code,
// then read what was shown. Answers are taken in order; the queues and records are shared by
// every thread of the process (guarded by one mutex).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/WinDef.h"

namespace ardenix {

struct MessageBoxRecord {
    HWND owner = nullptr;
    std::wstring caption;
    std::wstring text;
    UINT type = 0;          // MB_ flags as passed
    int answer = 0;         // the ID the box returned
    bool scripted = false;  // the answer came from the queue
};

// The next message box returns answer (IDOK, IDYES, ...).
void ScriptMessageBoxAnswer(int answer);
// The answer of an unscripted box; 0 (the start value) means its default button
// (MB_DEFBUTTONn of its buttons).
void SetMessageBoxDefaultAnswer(int answer);
std::vector<MessageBoxRecord> MessageBoxRecords();

enum class FileDialogKind { Open, Save, Folder };

struct FileDialogAnswer {
    bool confirm = false;
    std::wstring path;      // full path of the chosen file or folder
    DWORD filterIndex = 0;  // 1-based filter the user picked; 0 keeps the dialog's
};

struct FileDialogRecord {
    FileDialogKind kind = FileDialogKind::Open;
    HWND owner = nullptr;
    std::wstring title;
    std::vector<std::pair<std::wstring, std::wstring>> filters;  // (description, pattern)
    DWORD filterIndex = 0;
    std::wstring initialName;  // the file name the dialog opened with
    std::wstring initialDir;
    std::wstring defaultExt;
    DWORD bufferSize = 0;  // characters of the path buffer, NUL included (MAX_PATH for a folder)
    DWORD flags = 0;       // OFN_ or BIF_ flags
    bool confirmed = false;
    std::wstring result;  // the path handed back when confirmed
};

void ScriptFileDialogAnswer(FileDialogAnswer answer);
// Shorthands: confirm with a path, or cancel.
void ScriptFileDialogChoice(const std::wstring& path);
void ScriptFileDialogCancel();
std::vector<FileDialogRecord> FileDialogRecords();

// Empties both queues and both record lists and restores the default answer.
void ResetDialogScript();

// Who asks the user when the script holds no answer: real windows install one (see
// platform/desktop); with none, boxes take their default answer and dialogs cancel. The
// message box returns the button's ID; the file dialog confirms a path or cancels.
struct DialogPresenter {
    std::function<int(const MessageBoxRecord&)> messageBox;
    std::function<FileDialogAnswer(const FileDialogRecord&)> fileDialog;
};
void SetDialogPresenter(DialogPresenter presenter);

}  // namespace ardenix
