// What the drawing-view host procedures share.
#pragma once

#include "platform/ui/WinUser.h"
#include "view/CGLDrawView.h"

namespace viewhost {

// Message 2022 (WM_USER + 998), the design view's notices to its parent.
inline constexpr UINT kNoticeMessage = WM_USER + 998;

// The window's rectangle given to the view as its size.
void Resize(CGLDrawView& view, HWND dialog);
// Whether a point (client coordinates) lies inside the client rectangle.
bool InsideClient(HWND dialog, int x, int y);
// The tips, then for the cutting and nesting previews: millimetres and the setting's film
// size converted from the design view's unit; a preview view's own flags come first.
void InitPreview(CGLDrawView& view);
// Whether a film size from the settings can be applied.
bool IsValidFilmSize(double width, double length);
// The design view's unit scale, 1 while it has no frame (never 0).
double DesignUnitScale();
void InitTips(CGLDrawView& view);
bool ScreenTriangles();

// The middle button with capture, the destroy, size (resize only), paint and erase messages
// common to all hosts; true when the message was one of them (result then holds the answer).
bool HandleCommon(CGLDrawView& view, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);

}  // namespace viewhost
