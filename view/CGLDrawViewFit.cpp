// Fitting a view to its film roll or to its drawing.
#include "view/CGLDrawView.h"

#include "drawframe/CGLCamera.h"
#include "drawframe/CGLDrawFrame.h"
#include "drawframe/CGLRuler.h"

#include "model/CGLCurveModel.h"

#include <algorithm>
#include <cmath>

namespace {
// The film fit leaves 2 % around the roll; the nesting view lifts the roll by 0.4 of
// its width; a selection is fitted at 1.5 times its size.
constexpr double kFilmMargin = 1.02;
constexpr double kLiftShare = 0.4;
constexpr float kSelectionMargin = 1.5f;
constexpr int kDefaultLabelSize = 18;
// A whole drawing fitted on the design canvas keeps this many pixels from the rulers and the
// other edges.
constexpr float kDrawingMarginPixels = 20.0f;

// The view volume and the translation that put the box, centred, into the part of the canvas the
// rulers leave free, with the margin; false when that part is too small to hold anything.
bool FitInsideRulers(const CGLDrawFrame& frame, const BoundBox& box, float& volumeW, float& volumeH,
                     Position3D& translation) {
    const float freeW = frame.viewportWidth - CGLRuler::kLeftBandWidth - 2.0f * kDrawingMarginPixels;
    const float freeH = frame.viewportHeight - CGLRuler::kTopBandHeight - 2.0f * kDrawingMarginPixels;
    if (freeW <= 0.0f || freeH <= 0.0f)
        return false;
    const double w = std::fabs(box.getMaxX() - box.getMinX());
    const double h = std::fabs(box.getMaxY() - box.getMinY());
    const double perPixel = std::max(w / freeW, h / freeH);  // world units per pixel
    volumeW = static_cast<float>(perPixel * frame.viewportWidth);
    volumeH = static_cast<float>(perPixel * frame.viewportHeight);
    // The free part's centre lies half a band right of the window's centre and half a band below.
    const double centreX = (box.getMinX() + box.getMaxX()) / 2.0 - perPixel * CGLRuler::kLeftBandWidth / 2.0;
    const double centreY = (box.getMinY() + box.getMaxY()) / 2.0 + perPixel * CGLRuler::kTopBandHeight / 2.0;
    translation = Position3D(static_cast<float>(-centreX), static_cast<float>(-centreY), 0.0f, 1.0f);
    return true;
}
}  // namespace

void CGLDrawView::UpdateViewRect(bool fit) {
    RunOnViewThread([this, fit] {
        if (!model || !frame)
            return;
        model->labelSize = kDefaultLabelSize;
        frame->camera->scale = 1.0;
        frame->camera->offsetX = 0.0;
        frame->camera->offsetY = 0.0;
        frame->zoomOffsetX = 0.0;
        frame->zoomOffsetY = 0.0;
        const bool haveFitExtent = frame->fitWidth > 0.0 && frame->fitLength > 0.0;
        const bool haveHome = frame->homeWidth > 0.0f && frame->homeHeight > 0.0f;
        const Vector3D noPan(0.0f, 0.0f, 0.0f, 0.0f);
        auto fitFilmOrHome = [&] {
            if (haveFitExtent)
                frame->FitViewVolume(static_cast<float>(frame->fitLength * kFilmMargin),
                                     static_cast<float>(frame->fitWidth * kFilmMargin));
            else if (haveHome)
                frame->FitViewVolume(frame->homeWidth, frame->homeHeight);
            frame->camera->panTranslation = noPan;
        };
        if (!workspaceMode && fit) {
            fitFilmOrHome();
            if (haveFitExtent && model->showAllGroups)
                frame->camera->panTranslation =
                    Vector3D(0.0f, static_cast<float>(frame->fitWidth * kLiftShare), 0.0f, 0.0f);
            Repaint();
            return;
        }
        std::vector<CGLCurveGroup*> selected;
        model->GetSelectedGroup(selected);
        BoundBox box;
        if (!selected.empty()) {
            box = model->GetSelectedMinBox();
            box.Scale(box.getCenterPt(), Position3D(kSelectionMargin, kSelectionMargin, kSelectionMargin, 1.0f));
        } else
            box = model->GetModelMinBox();
        float w = 0.0f, h = 0.0f;
        if (!box.isEmpty() && !box.isNull()) {
            w = static_cast<float>(std::fabs(box.getMaxX() - box.getMinX()));
            h = static_cast<float>(std::fabs(box.getMaxY() - box.getMinY()));
        }
        if (w > 0.0f && h > 0.0f) {
            // The whole drawing on the design canvas: inside its rulers, not under them.
            Position3D translation(static_cast<float>(-(box.getMinX() + box.getMaxX()) / 2.0),
                                   static_cast<float>(-(box.getMinY() + box.getMaxY()) / 2.0), 0.0f, 1.0f);
            if (!(workspaceMode && selected.empty() && FitInsideRulers(*frame, box, w, h, translation))) {
                const float aspect = frame->viewWidth / frame->viewHeight;
                if (frame->viewWidth / w > frame->viewHeight / h)
                    w = aspect * h;
                else
                    h = w / aspect;
            }
            frame->FitViewVolume(w, h);
            frame->translation = translation;
            frame->camera->panTranslation = noPan;
            const double smallest = std::min(box.getMinX(), box.getMinY());
            const double largest = std::max(box.getMaxX(), box.getMaxY());
            if (frame->nearPlane > smallest || largest > frame->farPlane) {
                const double coords[6] = {box.getMinX(), box.getMinY(), box.getMinZ(),
                                          box.getMaxX(), box.getMaxY(), box.getMaxZ()};
                double m = 0.0;
                for (double c : coords)
                    m = std::max(m, std::fabs(c));
                frame->farPlane = static_cast<float>(5.0 * m);
                frame->nearPlane = static_cast<float>(1000.0 - 5.0 * m);
            }
            Repaint();
            return;
        }
        fitFilmOrHome();
        Repaint();
    });
}

std::optional<DrawViewPlace> CGLDrawView::GetViewPlace() {
    std::optional<DrawViewPlace> place;
    RunOnViewThread([&] {
        if (!frame)
            return;
        const CGLCamera& camera = *frame->camera;
        place = DrawViewPlace{frame->viewWidth,   frame->viewHeight,  frame->viewportHeight, frame->nearPlane,
                              frame->farPlane,    frame->translation, camera.panTranslation, frame->zoomOffsetX,
                              frame->zoomOffsetY, camera.scale,       camera.offsetX,        camera.offsetY};
    });
    return place;
}

void CGLDrawView::SetViewPlace(const DrawViewPlace& place) {
    RunOnViewThread([this, place] {
        if (!frame || place.viewportHeight <= 0.0f || frame->viewportHeight <= 0.0f)
            return;
        // As a resize does: the same height of the world in each window pixel.
        frame->viewHeight = place.viewHeight * frame->viewportHeight / place.viewportHeight;
        frame->viewWidth = frame->viewHeight * frame->viewportWidth / frame->viewportHeight;
        frame->nearPlane = place.nearPlane;
        frame->farPlane = place.farPlane;
        frame->translation = place.translation;
        frame->zoomOffsetX = place.zoomOffsetX;
        frame->zoomOffsetY = place.zoomOffsetY;
        frame->camera->panTranslation = place.panTranslation;
        frame->camera->scale = place.scale;
        frame->camera->offsetX = place.offsetX;
        frame->camera->offsetY = place.offsetY;
        Repaint();
    });
}
