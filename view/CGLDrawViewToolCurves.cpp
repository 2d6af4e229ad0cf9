#include "view/CGLDrawView.h"

#include "view/CCreateMeasure.h"
#include "view/frame/CGLDrawFrame.h"

#include "model/CGLCurveModel.h"
#include "platform/ui/WinUser.h"

void CGLDrawView::ClearMeasure() {
    if (!frame)
        return;
    measureResultList.clear();
    currentTool.reset();
    Repaint();
}
