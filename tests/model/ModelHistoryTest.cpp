/*
 * Walks an undo list through its limit, branching, duplicates and replacement. A history holds
 * pairs of a kind and a text plus the index of the current one, which is -1 when it is empty;
 * adding moves the index to the new last entry, and stepping moves it by one and returns the entry
 * reached. A step past either end returns the empty entry.
 */
#include "model/ModelHistory.h"

#include <gtest/gtest.h>

namespace {

void AddSteps(ModelHistory& history, int from, int to) {
    for (int i = from; i < to; ++i)
        history.AddEntry(0, "state " + std::to_string(i));
}

// Adding state 50 pushes out state 0, so 50 entries remain with the index at 49. After 49 steps
// back the index is 0, and one more step must not move it below that.
TEST(ModelHistoryTest, FiftyOneStepsKeepTheLastFifty) {
    ModelHistory history;
    EXPECT_EQ(history.GetIndex(), -1);
    AddSteps(history, 0, 51);
    ASSERT_EQ(history.GetEntries().size(), ModelHistory::kMaxEntries);
    EXPECT_EQ(history.GetEntries().front().second, "state 1");
    EXPECT_EQ(history.GetIndex(), 49);
    for (int i = 0; i < 49; ++i)
        history.StepBack();
    EXPECT_EQ(history.GetIndex(), 0);
    EXPECT_EQ(history.StepBack(), ModelHistory::EmptyEntry());
    EXPECT_EQ(history.GetIndex(), 0);
}

// Two steps back from index 3 reach index 1, so states 2 and 3 are dropped and the branch becomes
// the third entry, with nothing left to redo.
TEST(ModelHistoryTest, NewStepAfterUndoDropsTheRedoEntries) {
    ModelHistory history;
    AddSteps(history, 0, 4);
    EXPECT_EQ(history.StepBack().second, "state 2");
    EXPECT_EQ(history.StepBack().second, "state 1");
    history.AddEntry(0, "branch");
    ASSERT_EQ(history.GetEntries().size(), 3u);
    EXPECT_EQ(history.GetEntries().back().second, "branch");
    EXPECT_EQ(history.StepForward(), ModelHistory::EmptyEntry());
}

TEST(ModelHistoryTest, IdenticalSnapshotIsStoredOnce) {
    ModelHistory history;
    history.AddEntry(0, "same");
    history.AddEntry(0, "same");
    EXPECT_EQ(history.GetEntries().size(), 1u);
    history.AddEntry(1, "same");  // another kind is another snapshot
    EXPECT_EQ(history.GetEntries().size(), 2u);
}

// A full list walked back to its first entry keeps that entry when a new step comes:
// the redo entries go before the oldest would.
TEST(ModelHistoryTest, FullListAtItsFirstEntryKeepsTheCurrentState) {
    ModelHistory history;
    AddSteps(history, 0, 50);
    for (int i = 0; i < 49; ++i)
        history.StepBack();
    // The 49 redo entries go first, leaving one, so the list is no longer full and the new entry
    // makes two.
    history.AddEntry(0, "new");
    ASSERT_EQ(history.GetEntries().size(), 2u);
    EXPECT_EQ(history.GetEntries()[0].second, "state 0");
    EXPECT_EQ(history.GetIndex(), 1);
    EXPECT_EQ(history.StepBack().second, "state 0");
}

// After a replacement the index is size - 1, here 1, so one step back gives the first entry.
// Clearing returns to the state of a new history, where stepping either way finds nothing.
TEST(ModelHistoryTest, ReplacedListMakesItsLastEntryCurrent) {
    ModelHistory history;
    history.SetEntries({{0, "a"}, {0, "b"}});
    EXPECT_EQ(history.GetIndex(), 1);
    EXPECT_EQ(history.StepBack().second, "a");
    history.Clear();
    EXPECT_EQ(history.GetIndex(), -1);
    EXPECT_EQ(history.StepBack(), ModelHistory::EmptyEntry());
    EXPECT_EQ(history.StepForward(), ModelHistory::EmptyEntry());
}

}  // namespace
