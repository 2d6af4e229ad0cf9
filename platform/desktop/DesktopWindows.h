// Choosing between headless windows and real ones. The program calls UseDesktopWindows once
// at start, before it shows a window.
#pragma once

namespace ardenix {
// Real windows are wanted when DISPLAY is set and ARDENIX_DISPLAY is not "headless".
bool WantsDesktopWindows();
// Shows top-level windows for real when they are wanted and the display opens; false when
// windows stay headless.
bool UseDesktopWindows();
// Closes the real windows and goes back to headless ones.
void StopDesktopWindows();
}  // namespace ardenix
