#pragma once
// A small job built into an engine, with the no-fit polygons of its types and obstacles, for
// the layout and placement tests.

#include "nesting-engine/layout/LayoutBuilder.h"
#include "nesting-engine/layout/NestEngine.h"
#include "nesting-engine/nfp/NfpGenerator.h"
#include "nesting-engine/nxe.h"
#include "tests/nesting-engine/NfpTestShapes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace layouttest {

inline nx_part* RectPart(int id, int quantity, double w, double h, int rotation = 0) {
    auto* part = new nx_part;
    part->id = id;
    part->quantity = quantity;
    part->rotation = rotation;
    part->outline = new nx_contour{{{0, 0}, {w, 0}, {w, h}, {0, h}}};
    return part;
}

// An L of 300 by 200 with a 60 by 40 hole in its foot.
inline nx_part* LPart(int id, int quantity, int rotation = 2) {
    auto* part = new nx_part;
    part->id = id;
    part->quantity = quantity;
    part->rotation = rotation;
    part->outline = new nx_contour{{{0, 0}, {300, 0}, {300, 80}, {80, 80}, {80, 200}, {0, 200}}};
    part->holes.push_back(new nx_contour{{{120, 20}, {180, 20}, {180, 60}, {120, 60}}});
    return part;
}

struct Job {
    nx_strip_with_hole sheet;
    std::vector<std::unique_ptr<nx_part>> owned;
    std::vector<nx_part*> parts;
    std::unique_ptr<NestEngine> engine;
    std::unique_ptr<NfpGenerator> generator;

    // width across the roll, length along it (mm); prepare may add bars, defects or margins.
    Job(std::vector<nx_part*> list, double width, double length, int firstGroup = 0, double gap = 2.0,
        const std::function<void(nx_strip_with_hole&)>& prepare = {}) {
        sheet.set_size(width, length);
        if (prepare)
            prepare(sheet);
        for (nx_part* part : list) {
            owned.emplace_back(part);
            parts.push_back(part);
        }
        testing::internal::CaptureStdout();
        engine = NestEngine::Build(sheet, firstGroup, parts, gap);
        testing::internal::GetCapturedStdout();
        if (!engine)
            return;
        generator = std::make_unique<NfpGenerator>(engine->NfpShapes(), 2);
        generator->Generate();
    }

    ~Job() {
        generator.reset();
        testing::internal::CaptureStdout();
        engine.reset();
        testing::internal::GetCapturedStdout();
    }
};

// Every placed instance inside the frame's sheet and no two overlapping, checked by Clipper: the
// shapes are grown by half the gap, so shapes that do not overlap keep the gap.
inline void ExpectSoundLayout(const std::vector<PartInstance*>& instances, const LayoutBuilder& frame) {
    std::vector<const PartInstance*> placed;
    for (const PartInstance* instance : instances) {
        if (instance->sheetIndex == -1)
            continue;
        EXPECT_GE(instance->x0, frame.sheetX0);
        EXPECT_LE(instance->x1, frame.sheetX1);
        EXPECT_GE(instance->y0, frame.sheetY0);
        EXPECT_LE(instance->y1, frame.sheetY1);
        placed.push_back(instance);
    }
    for (size_t a = 0; a < placed.size(); ++a) {
        for (size_t b = a + 1; b < placed.size(); ++b) {
            const PartInstance& p = *placed[a];
            const PartInstance& q = *placed[b];
            const double overlap =
                nfptest::OverlapArea(*p.type->variants[p.Orientation()], *q.type->variants[q.Orientation()],
                                     int64_t(q.x) - p.x, int64_t(q.y) - p.y);
            EXPECT_LT(overlap, 1000.0) << a << " and " << b;  // below a square millimetre's thousandth
        }
    }
}

// The builder's own layout.
inline void ExpectSoundLayout(const LayoutBuilder& builder) {
    ExpectSoundLayout(builder.instances, builder);
}

}  // namespace layouttest
