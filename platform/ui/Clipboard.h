// The clipboard's text. With a desktop host installed (platform/desktop) it is the desktop's
// clipboard (on X the CLIPBOARD selection), shared with other programs; headless it is the
// process's own. Any thread.
#pragma once

#include <string>

namespace ardenix {

void SetClipboardText(const std::wstring& text);
// Empty when the clipboard holds no text.
std::wstring ClipboardText();

}  // namespace ardenix
