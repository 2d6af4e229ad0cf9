// Placement of parts on a partly filled sheet by a column sweep from the left: the best
// position of one instance over its orientations, and whole layouts for the constructive phase.
#pragma once

#include "nesting-engine/geometry/PackedPoint.h"
#include "nesting-engine/layout/LayoutBuilder.h"
#include "nesting-engine/layout/OrderState.h"

#include <cstdint>

// True when some orientation has an accepted candidate; the winner is left in the builder's
// best fields. The instance keeps its orientation; its position is left where the last sweep
// ended, so the caller moves it explicitly.
bool FindBestPosition(LayoutBuilder& builder, PartInstance& p);

// Tries p shifted up by dy from its column position, slid left as far as its neighbours allow
// within one sweep step. False when the candidate sticks out right of the sheet. Updates best
// and bestScore on a strictly higher score; leaves p as it found it.
bool EvaluateCandidate(LayoutBuilder& builder, PartInstance& p, int64_t dy, PackedPoint& best, double& bestScore);

// Places the first prefixCount instances of the order (from the builder's start), then fills
// the sheet greedily with the best scoring remaining part; rewrites the order as placed (the
// unplaced ones last) and records the layout's value, length and placed count. An interrupted
// builder (LayoutBuilder::Interrupted) ends the trial with what it has placed.
void PlaceOrder(LayoutBuilder& builder, OrderState& state, unsigned prefixCount);

// Outline area of the type's reference variant, holes not subtracted (units squared).
double ReferenceArea(const PartType& type);

// The placed parts' reference area over the sheet's usable area; obstacles and unplaced
// instances do not count.
double LayoutValue(const std::vector<PartInstance*>& instances, const SheetModel& sheet);
