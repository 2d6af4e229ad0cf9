/*
 * Switches the message clock between real and manual time and checks that manual time stands still
 * between calls, moves by exactly the 250 given to Advance, and is not behind an earlier real
 * reading.
 */
#include "platform/ui/MessageClock.h"

#include <gtest/gtest.h>

TEST(MessageClockTest, AManualClockMovesOnlyWhenAdvancedAndNeverBack) {
    CMessageClock::SetManual(false);
    std::uint64_t before = CMessageClock::Now();
    CMessageClock::SetManual(true);
    EXPECT_TRUE(CMessageClock::IsManual());
    std::uint64_t start = CMessageClock::Now();
    EXPECT_GE(start, before);
    EXPECT_EQ(CMessageClock::Now(), start);
    CMessageClock::Advance(250);
    EXPECT_EQ(CMessageClock::Now(), start + 250);
    CMessageClock::SetManual(false);
    EXPECT_FALSE(CMessageClock::IsManual());
    EXPECT_GE(CMessageClock::Now(), before);
}
