/*
 * Sets up a view on a surface window of its own, and on destruction shuts the view's GL down
 * before destroying the window under it.
 */
#include "thumbnail/ScratchDrawingView.h"

#include "platform/gdi/WindowSurface.h"

namespace thumbnail {

ScratchDrawingView::ScratchDrawingView() : window(CreateSurfaceWindow(400, 300)) {
    if (window && view.InitOpenGL(window, false, true, true, false) == 1) {
        view.ResizeOpenGL(400, 300);
        ready = view.GetModel() != nullptr;
    }
}

ScratchDrawingView::~ScratchDrawingView() {
    view.DestroyOpenGL();
    if (window)
        DestroySurfaceWindow(window);
}

}  // namespace thumbnail
