// The program's five drawing canvases, one of each for the whole process: the design view,
// the cutting preview, the nesting preview, the pattern view (beside the design view in the
// two-view layout) and the car picture view. They are built together on first use, in the
// order cutting preview, nesting preview, pattern, car picture, design, and destroyed at exit
// in the reverse order. Each lives on the thread of its host window (see CGLDrawView.h).
#pragma once

#include "view/CGLDrawView.h"

CGLDrawView& GetDesignDrawView();
CGLDrawView& GetCuttingPreviewDrawView();
CGLDrawView& GetNestingPreviewDrawView();
CGLDrawView& GetPatternDrawView();
CGLDrawView& GetCarPictureDrawView();
