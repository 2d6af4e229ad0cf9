#include "platform/win32/DialogScript.h"

#include <deque>
#include <mutex>

#include "platform/win32/DialogScriptState.h"

namespace ardenix {
namespace {

struct Script {
    std::mutex mutex;  // guards every member below
    std::deque<int> messageBoxAnswers;
    int defaultMessageBoxAnswer = 0;
    std::vector<MessageBoxRecord> messageBoxes;
    std::deque<FileDialogAnswer> fileDialogAnswers;
    std::vector<FileDialogRecord> fileDialogs;
    DialogPresenter presenter;
};

Script& TheScript() {
    static Script script;
    return script;
}

}  // namespace

void ScriptMessageBoxAnswer(int answer) {
    Script& s = TheScript();
    std::lock_guard lock(s.mutex);
    s.messageBoxAnswers.push_back(answer);
}

void SetMessageBoxDefaultAnswer(int answer) {
    Script& s = TheScript();
    std::lock_guard lock(s.mutex);
    s.defaultMessageBoxAnswer = answer;
}

std::vector<MessageBoxRecord> MessageBoxRecords() {
    Script& s = TheScript();
    std::lock_guard lock(s.mutex);
    return s.messageBoxes;
}

void ScriptFileDialogAnswer(FileDialogAnswer answer) {
    Script& s = TheScript();
    std::lock_guard lock(s.mutex);
    s.fileDialogAnswers.push_back(std::move(answer));
}

void ScriptFileDialogChoice(const std::wstring& path) {
    ScriptFileDialogAnswer({true, path, 0});
}

void ScriptFileDialogCancel() {
    ScriptFileDialogAnswer({false, L"", 0});
}

std::vector<FileDialogRecord> FileDialogRecords() {
    Script& s = TheScript();
    std::lock_guard lock(s.mutex);
    return s.fileDialogs;
}

void SetDialogPresenter(DialogPresenter presenter) {
    Script& s = TheScript();
    std::lock_guard lock(s.mutex);
    s.presenter = std::move(presenter);
}

void ResetDialogScript() {
    Script& s = TheScript();
    std::lock_guard lock(s.mutex);
    s.messageBoxAnswers.clear();
    s.defaultMessageBoxAnswer = 0;
    s.messageBoxes.clear();
    s.fileDialogAnswers.clear();
    s.fileDialogs.clear();
}

namespace dialogscript {

std::optional<int> TakeMessageBoxAnswer() {
    Script& s = TheScript();
    std::lock_guard lock(s.mutex);
    if (s.messageBoxAnswers.empty())
        return std::nullopt;
    const int answer = s.messageBoxAnswers.front();
    s.messageBoxAnswers.pop_front();
    return answer;
}

int DefaultMessageBoxAnswer() {
    Script& s = TheScript();
    std::lock_guard lock(s.mutex);
    return s.defaultMessageBoxAnswer;
}

void RecordMessageBox(MessageBoxRecord record) {
    Script& s = TheScript();
    std::lock_guard lock(s.mutex);
    s.messageBoxes.push_back(std::move(record));
}

std::optional<int> AskMessageBox(const MessageBoxRecord& record) {
    Script& s = TheScript();
    std::function<int(const MessageBoxRecord&)> ask;
    {
        std::lock_guard lock(s.mutex);
        ask = s.presenter.messageBox;
    }
    if (!ask)
        return std::nullopt;
    return ask(record);  // outside the lock: the box runs a message loop
}

std::optional<FileDialogAnswer> AskFileDialog(const FileDialogRecord& record) {
    Script& s = TheScript();
    std::function<FileDialogAnswer(const FileDialogRecord&)> ask;
    {
        std::lock_guard lock(s.mutex);
        ask = s.presenter.fileDialog;
    }
    if (!ask)
        return std::nullopt;
    return ask(record);
}

std::optional<FileDialogAnswer> TakeFileDialogAnswer() {
    Script& s = TheScript();
    std::lock_guard lock(s.mutex);
    if (s.fileDialogAnswers.empty())
        return std::nullopt;
    FileDialogAnswer answer = std::move(s.fileDialogAnswers.front());
    s.fileDialogAnswers.pop_front();
    return answer;
}

void RecordFileDialog(FileDialogRecord record) {
    Script& s = TheScript();
    std::lock_guard lock(s.mutex);
    s.fileDialogs.push_back(std::move(record));
}

}  // namespace dialogscript
}  // namespace ardenix
