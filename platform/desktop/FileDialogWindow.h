// Open, save and folder dialogs as a small toolkit window: the folder, a simple list of its
// sub-folders and of the files that match the current filter, a name field, the filters to
// choose from, OK and Cancel.
// A folder's row (shown with a trailing "/") opens it on a double click, as ".." opens the
// parent; a file's row fills the name and confirms on a double click.
#pragma once

#include "platform/win32/DialogScript.h"

namespace ardenix {
// Shows the dialog modally on the calling thread; confirm is false when it was cancelled.
FileDialogAnswer ShowFileDialogWindow(const FileDialogRecord& dialog);
}  // namespace ardenix
