// The drawing view's text-tool operations.
#include "view/CGLDrawView.h"

#include "view/CCreateText.h"

#include "model/CGLCurveModel.h"

void CGLDrawView::CrateText(int height, int spacing, const std::wstring& fontName, const Position3D& position,
                            const std::wstring& text) {
    // The cast gives null for a missing tool as well as for another kind of tool, and the call
    // then does nothing.
    if (auto* tool = dynamic_cast<CCreateText*>(currentTool.get()))
        tool->SetText(height, spacing, fontName, position, text);
}

void CGLDrawView::AcceptCrateText() {
    if (!currentTool)
        return;
    if (auto* tool = dynamic_cast<CCreateText*>(currentTool.get())) {
        // The mode is read before Accept runs, so both calls below work from the same value.
        const bool pointMode = model && model->selectMode == 1;
        tool->Accept(this, pointMode);
        InitModelOperation(true, !pointMode);
    }
    // Any other kind of tool is dropped too, without being accepted. The reset comes last because
    // tool points into currentTool.
    currentTool.reset();
}

void CGLDrawView::CancelCrateText() {
    if (!currentTool)
        return;
    if (auto* tool = dynamic_cast<CCreateText*>(currentTool.get())) {
        const bool pointMode = model && model->selectMode == 1;
        tool->Cancel();
        InitModelOperation(true, !pointMode);
    }
    currentTool.reset();
}
