/*
 * Keeps the canvases as members of one function-local static, so whichever accessor is called
 * first constructs them all and later calls return references into the same object.
 */
#include "view/DrawViews.h"

namespace {

// Members in their order of construction.
struct DrawViews {
    CGLDrawView cuttingPreview;
    CGLDrawView nestingPreview;
    CGLDrawView pattern;
    CGLDrawView carPicture;
    CGLDrawView design;
};

DrawViews& Views() {
    static DrawViews views;
    return views;
}

}  // namespace

CGLDrawView& GetDesignDrawView() {
    return Views().design;
}

CGLDrawView& GetCuttingPreviewDrawView() {
    return Views().cuttingPreview;
}

CGLDrawView& GetNestingPreviewDrawView() {
    return Views().nestingPreview;
}

CGLDrawView& GetPatternDrawView() {
    return Views().pattern;
}

CGLDrawView& GetCarPictureDrawView() {
    return Views().carPicture;
}
