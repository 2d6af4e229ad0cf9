// The drawing view's picture-layer operations.
#include "view/CGLDrawView.h"

#include "drawframe/CGLDrawFrame.h"
#include "view/PictureBytes.h"
#include "view/Texture.h"

// The selection is dropped on locking and on unlocking alike, so no picture stays selected across
// the switch. BuildStatusLine reads the same flag to decide whose selection it measures.
void CGLDrawView::SetLockPicture(bool locked) {
    pictureLocked = locked;
    if (frame)
        GetPictureLayer(frame.get())->UnselectAll();
}

bool CGLDrawView::ImportPicture(const char* path) {
    return frame && GetPictureLayer(frame.get())->ImportPictureFile(path);
}

bool CGLDrawView::ImportPicture(const std::string& bytes) {
    // The frame test comes first, so without a frame the bytes are not even decoded.
    return frame && GetPictureLayer(frame.get())->AddPicture(DecodePictureBytes(bytes));
}

bool CGLDrawView::HasTexture() {
    return frame && !GetPictureLayer(frame.get())->GetPictures().empty();
}

void CGLDrawView::ScaleSelectedTexture(double sx, double sy, double cx, double cy) {
    if (frame)
        GetPictureLayer(frame.get())->ScaleSelected(sx, sy, cx, cy);
}

bool CGLDrawView::GetSelectedTextureSize(double& a, double& b, double& x, double& y) {
    // Without a frame the four outputs keep what the caller put in them.
    return frame && GetPictureLayer(frame.get())->GetSelectedSize(a, b, x, y);
}

void CGLDrawView::TranslatePicture(int index, double dx, double dy) {
    if (frame)
        GetPictureLayer(frame.get())->TranslatePicture(index, dx, dy);
}

void CGLDrawView::ScalePicture(int index, double sx, double sy, double cx, double cy) {
    if (frame)
        GetPictureLayer(frame.get())->ScalePicture(index, sx, sy, cx, cy);
}

void CGLDrawView::GetPictureSize(int index, int& w, int& h) {
    // There is no result to tell a missing frame by: w and h then simply stay unchanged, so set
    // them before the call.
    if (frame)
        GetPictureLayer(frame.get())->GetPictureSize(index, w, h);
}
