#include "files/CellChains.h"

#include <algorithm>
#include <utility>

namespace {

// The finaliser of splitmix64: callers' keys are mixes of two cell numbers whose low bits
// alone would crowd a power-of-two table.
std::uint64_t Mixed(std::uint64_t key) {
    key ^= key >> 30;
    key *= 0xBF58476D1CE4E5B9ull;
    key ^= key >> 27;
    key *= 0x94D049BB133111EBull;
    return key ^ (key >> 31);
}

// Cells per slot at most: probes stay short, and the table small enough to stay in cache.
constexpr std::size_t kLoadNumerator = 4;
constexpr std::size_t kLoadDenominator = 5;

std::size_t TableSizeFor(std::size_t count) {
    std::size_t size = 16;
    while (size * kLoadNumerator < count * kLoadDenominator)
        size *= 2;
    return size;
}

}  // namespace

void CellChains::Reserve(std::size_t values, std::size_t keys) {
    entries.reserve(values);
    if (cells.size() < TableSizeFor(keys)) {
        std::vector<Cell> old = std::move(cells);
        cells.assign(TableSizeFor(keys), Cell{});
        for (const Cell& cell : old) {
            if (cell.head >= 0)
                cells[SlotOf(cell.key)] = cell;
        }
    }
}

std::size_t CellChains::SlotOf(std::uint64_t key) const {
    const std::size_t mask = cells.size() - 1;
    std::size_t slot = static_cast<std::size_t>(Mixed(key)) & mask;
    while (cells[slot].head >= 0 && cells[slot].key != key)
        slot = (slot + 1) & mask;
    return slot;
}

long CellChains::Find(std::uint64_t key) const {
    if (cells.empty())
        return -1;
    const std::size_t slot = SlotOf(key);
    return cells[slot].head >= 0 ? static_cast<long>(slot) : -1;
}

void CellChains::Grow() {
    Reserve(entries.size(), std::max<std::size_t>(2 * used, 8));
}

void CellChains::Add(std::uint64_t key, int value) {
    if ((used + 1) * kLoadDenominator > cells.size() * kLoadNumerator)
        Grow();
    const int entry = static_cast<int>(entries.size());
    entries.push_back({value, -1});
    Cell& cell = cells[SlotOf(key)];
    if (cell.head < 0) {
        cell = Cell{key, entry, entry};
        ++used;
        return;
    }
    entries[static_cast<std::size_t>(cell.tail)].next = entry;
    cell.tail = entry;
}
