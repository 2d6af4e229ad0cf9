// A message box as a small toolkit window: the text, and one button per answer of its MB_
// type. Modal to its owner's top-level window. Return presses the default button
// (MB_DEFBUTTONn, framed); the close button and Escape answer Cancel, else No, else the first
// button.
#pragma once

#include "platform/win32/DialogScript.h"

namespace ardenix {
// Shows the box modally on the calling thread and returns the ID of the answer.
int ShowMessageBoxWindow(const MessageBoxRecord& box);
}  // namespace ardenix
