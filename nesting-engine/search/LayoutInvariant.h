// The invariant of every overlap-free layout the search accepts: each placed copy lies inside the
// strip, and no two items (copies or obstacles) overlap by the engine's own measure. Debug and
// sanitizer builds check it after each accepted move and layout (NXE_CHECK_INVARIANTS).
#pragma once

#include "nesting-engine/geometry/BoxList.h"
#include "nesting-engine/layout/PartInstance.h"
#include "nesting-engine/nfp/NfpGenerator.h"

#include <string>
#include <vector>

// Empty when the copy's box lies inside the strip; else what is wrong.
std::string CopyOutsideStrip(const PartInstance& copy, const Box& strip);
// Empty when the layout holds the invariant; else the first fault found, in words.
std::string LayoutInvariantFault(const NfpGenerator& generator, const std::vector<PartInstance*>& items,
                                 const Box& strip);
