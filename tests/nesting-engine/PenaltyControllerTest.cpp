/*
 * Checks the two jobs of the controller: cycling a weight through multipliers spread evenly around
 * 1.0, and growing pairwise penalties from overlaps by that weight. ResetMultipliers supplies the
 * base, Advance and Randomise change the current weight, and UpdatePenalties adds it, scaled, to
 * the overlapping pairs. The matrices have no room until Resize, so the penalty tests size them
 * before touching a pair.
 */
#include "nesting-engine/search/PenaltyController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(PenaltyController, MultiplierCountsAndTheirSpreads) {
    struct Case {
        int asked;
        std::vector<double> multipliers;
    };
    // The step depends on the size of the set: 0.15 for three values, 0.1 for five, 0.08 for
    // seven. Asking for 1 gives the five-value set, not a lone 1.0.
    const Case cases[] = {
        {5, {0.8, 0.9, 1.0, 1.1, 1.2}},
        {4, {0.8, 0.9, 1.0, 1.1, 1.2}},  // even counts are made odd
        {3, {0.85, 1.0, 1.15}},
        {2, {0.85, 1.0, 1.15}},
        {7, {0.76, 0.84, 0.92, 1.0, 1.08, 1.16, 1.24}},
        {9, {0.76, 0.84, 0.92, 1.0, 1.08, 1.16, 1.24}},  // at most 7
        {1, {0.8, 0.9, 1.0, 1.1, 1.2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        PenaltyController controller(c.asked);
        controller.ResetMultipliers(1000);
        // Fatal on a mismatch, because the loop below indexes both vectors by the expected size.
        ASSERT_EQ(controller.Multipliers().size(), c.multipliers.size());
        for (size_t k = 0; k < c.multipliers.size(); ++k)
            EXPECT_NEAR(controller.Multipliers()[k], c.multipliers[k], 1e-12) << k;
        EXPECT_EQ(controller.MultiplierIndex(), 0u);
        EXPECT_EQ(controller.Weight(), static_cast<int64_t>(1000 * c.multipliers[0]));
    }
}

TEST(PenaltyController, AdvanceWrapsAndRandomiseSpreadsAroundOne) {
    PenaltyController controller;
    controller.ResetMultipliers(10000);
    for (size_t k = 1; k <= 5; ++k) {
        controller.Advance();
        EXPECT_EQ(controller.MultiplierIndex(), k % 5);
        EXPECT_EQ(controller.Weight(), static_cast<int64_t>(10000 * controller.Multipliers()[k % 5]));
    }
    for (int draw = 0; draw < 20; ++draw) {
        // Advancing first moves the index off 0, so the index check below shows that Randomise
        // itself rewinds it.
        controller.Advance();
        controller.Randomise();
        const std::vector<double>& m = controller.Multipliers();
        // One drawn gap fixes all five values: 0.15 would give 0.7, 0.85, 1, 1.15 and 1.3.
        const double g = m[3] - 1.0;
        EXPECT_GE(g, 0.12);
        EXPECT_LT(g, 0.19);
        EXPECT_DOUBLE_EQ(m[2], 1.0);
        EXPECT_NEAR(m[0], 1.0 - 2 * g, 1e-12);
        EXPECT_NEAR(m[1], 1.0 - g, 1e-12);
        EXPECT_NEAR(m[4], 1.0 + 2 * g, 1e-12);
        EXPECT_EQ(controller.MultiplierIndex(), 0u);
        EXPECT_EQ(controller.Weight(), static_cast<int64_t>(10000 * m[0]));
    }
    // Reseeded, the draws repeat.
    controller.Reseed(0);
    controller.Randomise();
    const double first = controller.Multipliers()[3];
    controller.Reseed(0);
    controller.Randomise();
    EXPECT_EQ(controller.Multipliers()[3], first);
}

TEST(PenaltyController, PenaltiesGrowByTheNormalisedOverlapToTheExponent) {
    PenaltyController controller;
    controller.Resize(4);
    controller.ResetMultipliers(1000);  // weight 800
    controller.Overlap(0, 1) = controller.Overlap(1, 0) = 400;
    controller.Overlap(1, 3) = controller.Overlap(3, 1) = 100;
    // Overlaps are divided by the largest one: 400/400 adds the full 800, while 100/400 = 0.25
    // adds 0.25^0.53 x 800, about 383.7, truncated to 383.
    controller.UpdatePenalties();
    EXPECT_EQ(controller.Penalty(0, 1), 800);
    EXPECT_EQ(controller.Penalty(1, 0), 800);
    const int64_t quarter = static_cast<int64_t>(std::pow(0.25, 0.53) * 800);
    EXPECT_EQ(controller.Penalty(1, 3), quarter);
    EXPECT_EQ(controller.Penalty(3, 1), quarter);
    EXPECT_EQ(controller.Penalty(0, 2), 0);
    EXPECT_EQ(controller.Penalty(2, 3), 0);

    // A second pass adds again; zeroing the overlaps keeps the penalties, zeroing all does not.
    controller.UpdatePenalties();
    EXPECT_EQ(controller.Penalty(0, 1), 1600);
    controller.ZeroOverlaps();
    EXPECT_EQ(controller.Overlap(0, 1), 0);
    EXPECT_EQ(controller.Penalty(0, 1), 1600);
    // With every overlap at zero there is no maximum to normalise by, and the pass must leave the
    // sums as they are.
    controller.UpdatePenalties();
    EXPECT_EQ(controller.Penalty(0, 1), 1600);
    controller.ZeroAll();
    EXPECT_EQ(controller.Penalty(0, 1), 0);
}

TEST(PenaltyController, GrowsToTheItemCountAndNeverShrinks) {
    PenaltyController controller;
    EXPECT_EQ(controller.Room(), 0u);
    controller.Resize(10);
    EXPECT_EQ(controller.Room(), 10u);
    controller.Penalty(9, 9) = 5;
    // The count follows the request down to 4 while the room stays at 10.
    controller.Resize(4);
    EXPECT_EQ(controller.Room(), 10u);
    EXPECT_EQ(controller.Count(), 4u);
    controller.Resize(12);
    EXPECT_EQ(controller.Room(), 12u);
    EXPECT_EQ(controller.Penalty(9, 9), 0) << "reallocated matrices start at zero";
}
