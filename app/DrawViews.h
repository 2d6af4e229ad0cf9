// The five drawing views of the program, one each for the whole process: the design view,
// the cutting and nesting previews, the pattern view and the car picture view. They are built
// before main, in the order cutting preview, nesting preview, pattern, car picture, design,
// and destroyed at exit in the reverse order. Each draws into its host window (the host
// dialogs of ui/design) and is used on the UI thread (see CGLDrawView.h for the exceptions).
#pragma once

#include "view/CGLDrawView.h"

CGLDrawView& GetDesignView();
CGLDrawView& GetCuttingPreviewView();
CGLDrawView& GetNestPreviewView();
CGLDrawView& GetPatternView();
CGLDrawView& GetCarPictureView();
