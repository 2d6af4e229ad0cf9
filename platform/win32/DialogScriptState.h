// Inside the layer: the dialog script's queues, shared by MessageBox.cpp and FileDialog.cpp.
#pragma once

#include <optional>

#include "platform/win32/DialogScript.h"

namespace ardenix::dialogscript {

std::optional<int> TakeMessageBoxAnswer();
int DefaultMessageBoxAnswer();
void RecordMessageBox(MessageBoxRecord record);

std::optional<FileDialogAnswer> TakeFileDialogAnswer();
// The presenter's answers, null when none is installed.
std::optional<int> AskMessageBox(const MessageBoxRecord& record);
std::optional<FileDialogAnswer> AskFileDialog(const FileDialogRecord& record);
void RecordFileDialog(FileDialogRecord record);

}  // namespace ardenix::dialogscript
