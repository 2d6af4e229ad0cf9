// A drawing view of its own on a small headless surface, made and used on the calling
// thread, for work that must not touch the views the user sees.
#pragma once

#include "platform/win32/WinDef.h"
#include "view/CGLDrawView.h"

namespace thumbnail {

class ScratchDrawingView {
public:
    ScratchDrawingView();
    ScratchDrawingView(const ScratchDrawingView&) = delete;
    ScratchDrawingView& operator=(const ScratchDrawingView&) = delete;
    ~ScratchDrawingView();

    // False when no GL context could be made; the view then has no model editor.
    bool Ready() const { return ready; }
    CGLDrawView& View() { return view; }

private:
    HWND window = nullptr;
    CGLDrawView view;
    bool ready = false;
};

}  // namespace thumbnail
