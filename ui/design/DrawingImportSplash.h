// A drawing import that says what it is doing: a wait splash over the import dialog while the
// file is read on a thread of its own (the splash's loop keeps the windows alive; a DXF read
// shows its percentage), then, named on the splash, the placement into the design view on the
// UI thread. UI thread only; one at a time.
#pragma once

#include "platform/ui/WinUser.h"

#include <string>

// Imports as ImportDrawingFileByType, with the splash over `owner`, and returns its result.
// The splash shows the pack's loading text, followed by " <n>%" while a DXF is read (the
// reader's percentage, clamped to 0..100), then the pack's placing text while the pieces are
// placed; it closes when they are. A splash closed earlier (the program ending) leaves the read
// to end and the drawing is placed without it. A read that runs out of memory is refused.
// failure receives the reader's reason of a refusal when it gave one.
bool ImportDrawingWithSplash(HWND owner, const std::wstring& path, bool clear, int kind,
                             std::string* failure = nullptr);
