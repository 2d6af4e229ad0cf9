/*
 * Holds the state that click-by-click shape tools share and the way back to their first click.
 * Derived tools advance clickCount and fill rubberCurve; OnDraw paints that curve and Esc resets
 * both.
 */
#include "view/CClickShapeTool.h"

#include "drawframe/TipsText.h"
#include "view/ToolSupport.h"

#include "platform/ui/WinUser.h"

// Keeps the tip pointer itself, so the text must outlive the tool.
CClickShapeTool::CClickShapeTool(CGLDrawFrame* drawFrame, const wchar_t* tip, bool flag)
    : CCommand(drawFrame), firstTip(tip), drawFlag(flag) {}

int CClickShapeTool::OnKeyDown(unsigned key, unsigned, unsigned) {
    if (key != VK_ESCAPE || (clickCount == 0 && rubberCurve.IsEmpty()))
        return 0;
    clickCount = 0;
    DropShape();
    rubberCurve.ClearGLCurve();
    // A null key leaves the current tip as it is.
    if (firstTip != nullptr)
        tipMess = GetTipsText(firstTip);
    RepaintTool(frame);
    return 1;
}

void CClickShapeTool::OnDraw(bool) {
    rubberCurve.DrawCurve(nullptr, drawFlag);
}

int CClickShapeTool::OnMButtonDown(unsigned, const CPoint&) {
    return 0;
}

int CClickShapeTool::OnMButtonUp(unsigned, const CPoint&) {
    return 0;
}

int CClickShapeTool::OnRButtonDown(unsigned, const CPoint&) {
    return 0;
}

int CClickShapeTool::OnRButtonUp(unsigned, const CPoint&) {
    return 0;
}
