#pragma once
// Small jobs built into an engine with their no-fit polygons, for the search worker tests, and
// helpers to place parts by hand.

#include "nesting-engine/layout/NestEngine.h"
#include "nesting-engine/nxe.h"
#include "nesting-engine/search/SearchWorker.h"
#include "tests/nesting-engine/LayoutTestJob.h"
#include "tests/nesting-engine/SearchWorkerInternals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace searchtest {

inline constexpr int64_t kUnit = 1000;  // engine units per millimetre

using layouttest::RectPart;

inline nx_contour* Square(double x, double y, double size) {
    return new nx_contour{{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}}};
}

// An engine over the parts with its no-fit polygons, ready for workers. Gap 2 mm, no margins:
// every part's box is its rectangle grown by 1 mm, and the strip starts at 0.
struct SearchJob {
    nx_strip_with_hole sheet;
    std::vector<std::unique_ptr<nx_part>> owned;
    std::vector<nx_part*> parts;
    std::unique_ptr<NestEngine> engine;
    std::atomic<uint8_t> stop{0};

    SearchJob(std::vector<nx_part*> list, double width, double length, std::vector<nx_contour*> defects = {}) {
        sheet.set_size(width, length);
        for (nx_contour* defect : defects)
            sheet.add_defect(defect);
        for (nx_part* part : list) {
            owned.emplace_back(part);
            parts.push_back(part);
        }
        testing::internal::CaptureStdout();
        engine = NestEngine::Build(sheet, 0, parts, 2.0);
        testing::internal::GetCapturedStdout();
        if (!engine)
            return;
        engine->nfpGenerator = std::make_unique<NfpGenerator>(engine->NfpShapes(), 2);
        engine->nfpGenerator->Generate();
        engine->CreateElites();
    }

    ~SearchJob() {
        testing::internal::CaptureStdout();
        engine.reset();
        testing::internal::GetCapturedStdout();
    }

    std::unique_ptr<SearchWorkerInternals> Worker(int threadIndex = 0) {
        return std::make_unique<SearchWorkerInternals>(
            std::make_unique<SearchWorker>(*engine, *engine->nfpGenerator, engine->instances, *engine->occupancy,
                                           static_cast<int>(engine->instances.size()), threadIndex, stop));
    }
};

// Puts the part on the sheet with its box's lower-left corner at (left, bottom), in units.
inline void PlaceAt(const SearchWorkerInternals& worker, PartInstance& part, int64_t left, int64_t bottom) {
    part.MoveTo(part.Orientation(), static_cast<int32_t>(part.x + left - part.x0),
                static_cast<int32_t>(part.y + bottom - part.y0));
    part.sheetIndex = worker.occupancy->sheetIndex;
}

// Builds the item list from the placed parts and readies the matrices.
inline void Ready(SearchWorkerInternals& worker, int64_t length) {
    worker.CollectItems();
    worker.PrepareSearch();
    ASSERT_TRUE(worker.FitStrip(length));
    worker.ComputeOverlaps();
}

inline bool BoxesOverlap(const PartInstance& a, const PartInstance& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// No two parts' boxes overlap and every box lies in the strip: for rectangles the box is the
// grown part, so this is the overlap test itself.
inline void ExpectBoxesApartInStrip(const SearchWorkerInternals& worker) {
    for (size_t i = 0; i < worker.placed.size(); ++i) {
        const PartInstance& a = *worker.placed[i];
        EXPECT_GE(a.x0, worker.stripX0) << i;
        EXPECT_LE(a.x1, worker.stripX1) << i;
        EXPECT_GE(a.y0, worker.stripY0) << i;
        EXPECT_LE(a.y1, worker.stripY1) << i;
        for (size_t j = i + 1; j < worker.placed.size(); ++j)
            EXPECT_FALSE(BoxesOverlap(a, *worker.placed[j])) << i << " and " << j;
        for (const PartInstance* obstacle : *worker.obstacles)
            EXPECT_FALSE(BoxesOverlap(a, *obstacle)) << i << " and an obstacle";
    }
}

// A layout over all of the engine's instances with every part where the worker has it, its
// value and length measured.
inline Solution LayoutOf(const SearchJob& job, SearchWorkerInternals& worker) {
    Solution layout;
    InitSolution(layout, job.engine->instances);
    layout.CaptureFrom(worker.parts);
    worker.CollectItems();
    worker.MeasureLayout();
    layout.value = worker.currentValue;
    layout.length = worker.currentLength;
    return layout;
}

}  // namespace searchtest
