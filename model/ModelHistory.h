#pragma once

// A drawing view's undo history: at most 50 snapshots, each a kind (0 the whole drawing
// as a project archive, 1 the selected pieces as a group-list archive) and the archive's
// bytes, with the index of the current one (-1 while empty). UI thread only.

#include <string>
#include <utility>
#include <vector>

using HistoryEntry = std::pair<int, std::string>;

class ModelHistory {
public:
    static constexpr std::size_t kMaxEntries = 50;

    // Drops the entries after the current one, then the oldest when the list is full;
    // a snapshot equal to the last one is not stored again.
    void AddEntry(int kind, const std::string& data);
    // The entry now current, or the empty entry when the index cannot move.
    const HistoryEntry& StepBack();
    const HistoryEntry& StepForward();

    // The view's replacement: the given entries, the last one current.
    void SetEntries(const std::vector<HistoryEntry>& entries);
    void Clear();

    const std::vector<HistoryEntry>& GetEntries() const { return entries; }
    int GetIndex() const { return index; }

    // The pair (-1, empty) that the steps answer when they cannot move.
    static const HistoryEntry& EmptyEntry();

private:
    std::vector<HistoryEntry> entries;
    int index = -1;
};
