/*
 * Clears the view's measurements, drops whatever tool is current and repaints, provided a frame
 * exists.
 */
#include "view/CGLDrawView.h"

#include "drawframe/CGLDrawFrame.h"
#include "view/CCreateMeasure.h"

#include "model/CGLCurveModel.h"
#include "platform/ui/WinUser.h"

void CGLDrawView::ClearMeasure() {
    if (!frame)
        return;
    measureResultList.clear();
    currentTool.reset();
    Repaint();
}
