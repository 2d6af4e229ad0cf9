#pragma once

#include "../drawframe/FrameFixture.h"
#include "CGLCurveModelProbe.h"
#include "CurveShapes.h"
#include "model/CGLCurveModel.h"

#include <memory>
#include <string>

// A model editor on a created frame with the default film (1520 x 15000, x -7500..7500,
// y -760..760).
class ModelFixture : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        model = std::make_unique<CGLCurveModel>(frame.get());
        model->history = &history;
    }

    void TearDown() override {
        model.reset();
        FrameFixture::TearDown();
    }

    // Adds a one-domain piece of the curve and returns its id.
    std::string AddPiece(const CGLCurve& outer, bool selected = false, const std::string& id = "") {
        CGLCurveGroup piece;
        if (!id.empty())
            piece.SetGroupGuid(id);
        CGLCurveDomain domain;
        domain.SetDomainOuterCurve(outer, true);
        piece.AddDomain2Group(domain);
        piece.SetSelected(selected);
        EXPECT_TRUE(model->AddCurveGroup(piece, false));
        return piece.GetGroupGuid();
    }

    CGLCurveGroup& Piece(const std::string& id) { return model->GetGroupMap().at(id); }

    size_t CurveCount(const std::string& id) {
        std::vector<CGLCurve*> curves;
        Piece(id).GetAllCurve(curves);
        return curves.size();
    }

    // Snapshots stored in the undo history.
    int History() const { return static_cast<int>(history.GetEntries().size()); }

    ModelHistory history;  // the view owns it in the program
    std::unique_ptr<CGLCurveModel> model;
};
