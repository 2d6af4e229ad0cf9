#include "app/DrawViews.h"

namespace {

// Members are built in declaration order and destroyed in the reverse order.
struct DrawViews {
    CGLDrawView cuttingPreview;
    CGLDrawView nestPreview;
    CGLDrawView pattern;
    CGLDrawView carPicture;
    CGLDrawView design;
};

DrawViews drawViews;  // built before main, as a namespace-scope object

}  // namespace

CGLDrawView& GetDesignView() {
    return drawViews.design;
}
CGLDrawView& GetCuttingPreviewView() {
    return drawViews.cuttingPreview;
}
CGLDrawView& GetNestPreviewView() {
    return drawViews.nestPreview;
}
CGLDrawView& GetPatternView() {
    return drawViews.pattern;
}
CGLDrawView& GetCarPictureView() {
    return drawViews.carPicture;
}
