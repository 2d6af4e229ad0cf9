// The guided local search's bookkeeping for one search worker: the overlap of every pair of
// items, the penalties that grow on pairs that keep overlapping, and the weight multipliers the
// solves cycle through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

class PenaltyController {
public:
    // multiplierCount: an even count is made odd, at most 7; 3 and 7 have their own spreads,
    // anything else gives 5.
    explicit PenaltyController(int multiplierCount = 5);

    // Items in use; the matrices are reallocated and zeroed only when count exceeds the room.
    void Resize(size_t count);
    size_t Count() const { return count_; }
    size_t Room() const { return room_; }

    // O, P, Q and the totals of the items in use.
    void ZeroAll();
    // O, Q and the totals; the penalties stay.
    void ZeroOverlaps();

    int64_t& Overlap(size_t i, size_t j) { return overlap_[i * room_ + j]; }
    int64_t& Penalty(size_t i, size_t j) { return penalty_[i * room_ + j]; }
    int64_t& Penalised(size_t i, size_t j) { return penalised_[i * room_ + j]; }
    int64_t& Total(size_t i) { return totals_[i]; }

    // Adds the weighted, normalised overlap to every overlapping pair's penalty: the pair with
    // the largest overlap gains exactly the current weight.
    void UpdatePenalties();

    // Multipliers 1 -/+ k * the initial step around the middle; index 0 current.
    void ResetMultipliers(int64_t base);
    // Multipliers 1 -/+ k * g with g drawn from the spread; index 0 current.
    void Randomise();
    // The next multiplier, wrapping to the first, and its weight.
    void Advance();

    size_t MultiplierCount() const { return multipliers_.size(); }
    const std::vector<double>& Multipliers() const { return multipliers_; }
    size_t MultiplierIndex() const { return current_; }
    int64_t WeightBase() const { return base_; }
    int64_t Weight() const { return weight_; }

    void Reseed(uint64_t seed) {
        random.seed(seed);
        spread_.reset();
    }

    std::mt19937_64 random{5489};  // draws the spread of the multipliers

private:
    void SpreadMultipliers(double step);
    void SetWeight();

    static constexpr double kExponent = 0.53;
    static constexpr size_t kPairRoom = 32784;

    size_t room_ = 0;                                   // rows and columns allocated
    size_t count_ = 0;                                  // items in use
    std::vector<int64_t> overlap_;                      // O, room x room, symmetric
    std::vector<int64_t> penalty_;                      // P
    std::vector<int64_t> penalised_;                    // Q = O + P where O > 0, else 0
    std::vector<int64_t> totals_;                       // row sums of Q
    std::vector<std::pair<uint32_t, uint32_t>> pairs_;  // overlapping pairs of one update
    std::vector<double> multipliers_;
    size_t current_ = 0;
    int64_t base_ = 0;
    int64_t weight_ = 0;
    double initialStep_ = 0.1;
    std::uniform_real_distribution<double> spread_{0.12, 0.19};
};
