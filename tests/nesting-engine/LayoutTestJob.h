#pragma once
// A small job built into an engine, with the no-fit polygons of its types and obstacles, for
// the layout and placement tests.

#include "nesting-engine/NestEngine.h"
#include "nesting-engine/NfpGenerator.h"
#include "nesting-engine/nxe.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace layouttest {

inline nx_part* RectPart(int id, int quantity, double w, double h, int rotation = 0)
{
    auto* part = new nx_part;
    part->id = id;
    part->quantity = quantity;
    part->rotation = rotation;
    part->outline = new nx_contour{{{0, 0}, {w, 0}, {w, h}, {0, h}}};
    return part;
}

// An L of 300 by 200 with a 60 by 40 hole in its foot.
inline nx_part* LPart(int id, int quantity, int rotation = 2)
{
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
        const std::function<void(nx_strip_with_hole&)>& prepare = {})
    {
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

    ~Job()
    {
        generator.reset();
        testing::internal::CaptureStdout();
        engine.reset();
        testing::internal::GetCapturedStdout();
    }
};

} // namespace layouttest
