/*
 * Keeps square matrices of overlaps and penalties for pairs of items, and the weight that sets how
 * fast penalties grow. Resize comes first; callers then fill in overlaps through the accessors,
 * and UpdatePenalties turns them into higher penalties. The weight is the base times the current
 * multiplier, so it stays zero until ResetMultipliers supplies a base.
 */
#include "nesting-engine/search/PenaltyController.h"

#include <algorithm>
#include <cmath>

PenaltyController::PenaltyController(int multiplierCount) {
    // 2 becomes 3, 6 becomes 7, 9 is cut to 7 and 1 ends up as 5. An odd count leaves a middle
    // multiplier of exactly 1.
    if (multiplierCount % 2 == 0)
        ++multiplierCount;
    multiplierCount = std::min(multiplierCount, 7);
    if (multiplierCount == 3) {
        spread_ = std::uniform_real_distribution<double>(0.13, 0.2);
        initialStep_ = 0.15;
    } else if (multiplierCount == 7) {
        spread_ = std::uniform_real_distribution<double>(0.07, 0.11);
        initialStep_ = 0.08;
    } else {
        multiplierCount = 5;
    }
    multipliers_.assign(static_cast<size_t>(multiplierCount), 1.0);
    SpreadMultipliers(initialStep_);
}

void PenaltyController::Resize(size_t count) {
    if (count > room_) {
        room_ = count;
        // Growing discards the penalties gathered so far. A smaller count followed by a larger one
        // within the room keeps the old values until they are zeroed.
        overlap_.assign(room_ * room_, 0);
        penalty_.assign(room_ * room_, 0);
        penalised_.assign(room_ * room_, 0);
        totals_.assign(room_, 0);
        // Room for the usual number of overlapping pairs; the list grows past it when needed.
        pairs_.reserve(std::min<size_t>(room_ * (room_ - 1) / 2, kPairRoom));
    }
    count_ = count;
}

void PenaltyController::ZeroAll() {
    ZeroOverlaps();
    for (size_t i = 0; i < count_; ++i)
        std::fill_n(penalty_.begin() + static_cast<std::ptrdiff_t>(i * room_), count_, 0);
}

void PenaltyController::ZeroOverlaps() {
    // Rows lie room_ apart, not count_, so each row in use is cleared separately.
    for (size_t i = 0; i < count_; ++i) {
        const size_t row = i * room_;
        std::fill_n(overlap_.begin() + static_cast<std::ptrdiff_t>(row), count_, 0);
        std::fill_n(penalised_.begin() + static_cast<std::ptrdiff_t>(row), count_, 0);
        totals_[i] = 0;
    }
}

void PenaltyController::UpdatePenalties() {
    pairs_.clear();
    int64_t largest = 0;
    for (size_t i = 0; i < count_; ++i) {
        for (size_t j = i + 1; j < count_; ++j) {
            const int64_t o = overlap_[i * room_ + j];
            if (o > 0) {
                pairs_.emplace_back(static_cast<uint32_t>(i), static_cast<uint32_t>(j));
                largest = std::max(largest, o);
            }
        }
    }
    if (largest > 0) {
        for (const auto& [i, j] : pairs_) {
            // With weight 1000, a pair at a quarter of the largest overlap gains 0.25^0.53 * 1000,
            // cut to 479, rather than 250.
            const double share = double(overlap_[i * room_ + j]) / double(largest);
            const int64_t added = static_cast<int64_t>(std::pow(share, kExponent) * double(weight_));
            penalty_[i * room_ + j] += added;
            penalty_[j * room_ + i] = penalty_[i * room_ + j];
        }
    }
    pairs_.clear();
}

void PenaltyController::SpreadMultipliers(double step) {
    const size_t middle = multipliers_.size() / 2;
    // Five multipliers with step 0.1 run from 0.8 through 1.0 to 1.2, so index 0 gives the
    // lightest weight.
    for (size_t k = 0; k < multipliers_.size(); ++k)
        multipliers_[k] = 1.0 + (double(k) - double(middle)) * step;
    current_ = 0;
    SetWeight();
}

void PenaltyController::SetWeight() {
    weight_ = static_cast<int64_t>(double(base_) * multipliers_[current_]);
}

void PenaltyController::ResetMultipliers(int64_t base) {
    base_ = base;
    SpreadMultipliers(initialStep_);
}

void PenaltyController::Randomise() {
    SpreadMultipliers(spread_(random));
}

void PenaltyController::Advance() {
    current_ = (current_ + 1) % multipliers_.size();
    SetWeight();
}
