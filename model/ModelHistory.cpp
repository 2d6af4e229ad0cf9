/*
 * Keeps a bounded list of snapshots and an index that undo and redo move through it. Adding cuts
 * off the redo entries and moves the index to the new last entry; stepping only moves the index.
 * The references that the steps return into the list hold only until the list next changes.
 */
#include "model/ModelHistory.h"

void ModelHistory::AddEntry(int kind, const std::string& data) {
    // The redo entries go first, so a full list at index 0 keeps its current entry.
    entries.erase(entries.begin() + (index + 1), entries.end());
    if (entries.size() >= kMaxEntries) {
        entries.erase(entries.begin());
        // Follows the shift, so the index stays on the same entry: 50 entries at index 49 become
        // 49 at index 48.
        --index;
    }
    if (!entries.empty() && entries.back().first == kind && entries.back().second == data)
        return;
    entries.emplace_back(kind, data);
    index = static_cast<int>(entries.size()) - 1;
}

const HistoryEntry& ModelHistory::StepBack() {
    if (index > 0 && index <= static_cast<int>(entries.size()))
        return entries[static_cast<std::size_t>(--index)];
    return EmptyEntry();
}

const HistoryEntry& ModelHistory::StepForward() {
    if (index >= 0 && index < static_cast<int>(entries.size()) - 1)
        return entries[static_cast<std::size_t>(++index)];
    return EmptyEntry();
}

void ModelHistory::SetEntries(const std::vector<HistoryEntry>& replacement) {
    entries = replacement;
    index = static_cast<int>(entries.size()) - 1;
}

void ModelHistory::Clear() {
    entries.clear();
    index = -1;
}

const HistoryEntry& ModelHistory::EmptyEntry() {
    static const HistoryEntry empty{-1, std::string()};
    return empty;
}
