/*
 * Turns text into outline curves and keeps them as a preview until they are accepted or cancelled.
 * SetText rebuilds previewCurves from the glyph contours, OnDraw paints them, and Accept converts
 * them into domains of one group that goes to the view's model. SetText, Accept and Cancel do
 * nothing without a frame, and each asks for a repaint at its end.
 */
#include "view/CCreateText.h"

#include "drawframe/CGLDrawFrame.h"
#include "view/CGLDrawView.h"
#include "view/TextGlyphOutline.h"

#include "geometry/GeomCurve.h"
#include "model/CGLCurveDomain.h"
#include "model/CGLCurveGroup.h"
#include "model/CGLCurveModel.h"
#include "platform/ui/WinUser.h"

namespace {
// The font tried when the chosen one gives no outline.
constexpr wchar_t kFallbackFont[] = L"微软雅黑";
}  // namespace

CCreateText::CCreateText(CGLDrawFrame* drawFrame) : CCommand(drawFrame) {}

CCreateText::~CCreateText() = default;

int CCreateText::OnMButtonDown(unsigned, const CPoint&) {
    return 0;
}

int CCreateText::OnMButtonUp(unsigned, const CPoint&) {
    return 0;
}

int CCreateText::OnRButtonDown(unsigned, const CPoint&) {
    return 0;
}

int CCreateText::OnRButtonUp(unsigned, const CPoint&) {
    return 0;
}

void CCreateText::OnDraw(bool) {
    for (const CGLCurve& curve : previewCurves)
        curve.DrawCurve(nullptr, false);
}

void CCreateText::SetText(int height, int spacing, const std::wstring& fontName, const Position3D& position,
                          const std::wstring& text) {
    if (!frame)
        return;
    ClearPreview();
    std::vector<TextGlyph> glyphs;
    // The fallback runs only when the first call reports failure, and it fills the same glyph
    // list.
    if (!GetTextGlyphContours(frame->deviceContext, height, spacing, fontName, text, glyphs))
        GetTextGlyphContours(frame->deviceContext, height, spacing, kFallbackFont, text, glyphs);
    for (const TextGlyph& glyph : glyphs) {
        std::vector<std::vector<Position3D>> loops;
        GlyphContours2PtLoops(glyph, loops);
        // Every contour loop becomes its own curve; which loops are holes is settled later, when
        // Accept builds the domains.
        for (const std::vector<Position3D>& loop : loops) {
            std::vector<float> xyz;
            GlyphLoopToFloats(position, loop, xyz);
            GeomCurve geometry;
            geometry.SetGeomCurve(xyz);
            previewCurves.emplace_back(geometry);
        }
    }
    Invalidate();
}

void CCreateText::Accept(CGLDrawView* drawView, bool select) {
    if (!frame)
        return;
    // Without a view or a model nothing is added, yet the preview is still emptied below.
    CGLCurveModel* model = drawView ? drawView->GetModel() : nullptr;
    if (!previewCurves.empty() && model) {
        std::vector<CGLCurveDomain> domains;
        CGLCurveDomain::Save2NewDomain(previewCurves, domains);
        if (!domains.empty()) {
            CGLCurveGroup piece;
            piece.SetGroupCurve(domains);
            std::vector<CGLCurveDomain*> placed;
            piece.GetAllDomain(placed);
            // Meshes and selection are set while the group is still local, before the model
            // receives it.
            for (CGLCurveDomain* domain : placed)
                domain->UpdateDemainTriMesh(true);
            piece.SetSelected(select);
            model->AddCurveGroup(piece, false);
        }
    }
    previewCurves.clear();
    Invalidate();
}

void CCreateText::Cancel() {
    if (!frame)
        return;
    ClearPreview();
    Invalidate();
}

void CCreateText::ClearPreview() {
    for (CGLCurve& curve : previewCurves)
        curve.ClearGLCurve();
    previewCurves.clear();
}

void CCreateText::Invalidate() {
    // The window test matters: InvalidateRect with a null handle would invalidate every window on
    // the desktop. FALSE leaves the background unerased.
    if (frame && frame->window)
        InvalidateRect(frame->window, nullptr, FALSE);
}

std::unique_ptr<CCommand> MakeTextTool(CGLDrawFrame* frame) {
    return std::make_unique<CCreateText>(frame);
}
