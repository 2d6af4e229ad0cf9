#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Values filed under 64-bit cell keys, for the import's grids: a flat open-addressing table of
// the cells and one array of chained entries, so that filing a value allocates nothing of its
// own. A cell's values come back in the order they were filed.
class CellChains {
public:
    // Room for the values, and for the distinct keys among them (all of them by default).
    void Reserve(std::size_t values, std::size_t keys);
    void Reserve(std::size_t values) { Reserve(values, values); }
    void Add(std::uint64_t key, int value);

    // Calls f(value) for each value of the cell, oldest first; f answers false to stop there.
    // Answers false when f stopped.
    template <class F> bool ForEach(std::uint64_t key, F f) const {
        const long cell = Find(key);
        if (cell < 0)
            return true;
        for (int e = cells[static_cast<std::size_t>(cell)].head; e >= 0;
             e = entries[static_cast<std::size_t>(e)].next) {
            if (!f(entries[static_cast<std::size_t>(e)].value))
                return false;
        }
        return true;
    }

private:
    struct Cell {
        std::uint64_t key = 0;
        int head = -1;  // -1: the slot is free
        int tail = -1;
    };
    struct Entry {
        int value;
        int next;
    };

    long Find(std::uint64_t key) const;
    std::size_t SlotOf(std::uint64_t key) const;
    void Grow();

    std::vector<Cell> cells;  // a power of two long, at most four fifths used
    std::size_t used = 0;
    std::vector<Entry> entries;
};
