#pragma once
// Independent check of a strip layout: every copy placed, inside the strip, clear of the
// strip's defects, and no two copies overlapping with positive area (a copy may lie in another's
// hole). It knows nothing of the engines it checks.

#include <string>
#include <vector>

#include "bench/nesting/BenchInstance.h"

namespace nestbench {

// Where one copy of a part lies. The part's outline is rotated about its own origin by
// angle (radians, counter-clockwise), then y is negated when mirrored, then the result
// is moved by (x, y).
struct BenchPlacement {
    int part = 0;  // index into BenchInstance::parts
    int copy = 0;
    bool placed = false;
    double x = 0;
    double y = 0;
    double angle = 0;
    bool mirrored = false;
};

BenchRing PlacedRing(const BenchRing& outline, const BenchPlacement& placement);

struct LayoutReport {
    bool valid = false;
    std::vector<std::string> problems;  // the first few faults found, empty when valid
    double length = 0;                  // largest x of any placed copy; the strip starts at x = 0
    double density = 0;                 // area of the placed copies / (height x length)
    int placed = 0;
    int expected = 0;
    // Faults by kind, all of them counted (problems keeps only the first few texts).
    int offStrip = 0;             // copies reaching out of the strip
    int overlaps = 0;             // pairs of copies overlapping
    int onDefects = 0;            // copy and defect pairs
    std::string Summary() const;  // "ok", or the counts of each kind of fault and the first problem
};

struct CheckOptions {
    // Overlaps and protrusions shallower than this (in the instance's units) are taken
    // as rounding: each copy is shrunk by it before the tests.
    double tolerance = 0.001;
    size_t maxProblems = 5;
};

LayoutReport CheckLayout(const BenchInstance& instance, const std::vector<BenchPlacement>& placements,
                         const CheckOptions& options = {});

}  // namespace nestbench
