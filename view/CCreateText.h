#pragma once

#include "drawframe/CCommand.h"

#include "model/CGLCurve.h"

#include <memory>
#include <string>
#include <vector>

class CGLDrawFrame;
class CGLDrawView;

// The text tool: the outlines of a line of text in a font become closed curves, shown as
// a preview until they are accepted as one piece of the drawing. It takes no mouse input;
// the text dialog sets the text through the view as often as the user edits it. UI thread
// only.
class CCreateText : public CCommand {
public:
    explicit CCreateText(CGLDrawFrame* frame);
    ~CCreateText() override;

    int OnMButtonDown(unsigned flags, const CPoint& point) override;
    int OnMButtonUp(unsigned flags, const CPoint& point) override;
    int OnRButtonDown(unsigned flags, const CPoint& point) override;
    int OnRButtonUp(unsigned flags, const CPoint& point) override;
    void OnDraw(bool selectMode) override;

    // Replaces the preview by the outlines of text (height and spacing in millimetres),
    // starting at position; a font that gives no outline is replaced by "微软雅黑".
    void SetText(int height, int spacing, const std::wstring& fontName, const Position3D& position,
                 const std::wstring& text);
    // The preview as one new piece of the view's drawing, its counters as holes, selected
    // when select is set; the preview is emptied.
    void Accept(CGLDrawView* view, bool select);
    void Cancel();

    const std::vector<CGLCurve>& GetPreviewCurves() const { return previewCurves; }

private:
    void ClearPreview();
    void Invalidate();

    std::vector<CGLCurve> previewCurves;
};

// The tool switch's maker of the text tool.
std::unique_ptr<CCommand> MakeTextTool(CGLDrawFrame* frame);
