/*
 * Moves, reverses and regrows a point block whose first head slots are spare. Each change must
 * keep head no larger than the store's size, because size() subtracts the one from the other.
 */
#include "files/ImportPointList.h"

#include <utility>

ImportPointList::ImportPointList(ImportPointList&& other) noexcept
    : store(std::move(other.store)), head(std::exchange(other.head, 0)) {
    // The source's head is already 0, so its store must be empty too for it to read as an empty
    // list.
    other.store.clear();
}

ImportPointList& ImportPointList::operator=(const ImportPointList& other) {
    if (this != &other) {
        // Built afresh, so that every point keeps its validity.
        store.clear();
        head = 0;
        store.insert(store.end(), other.begin(), other.end());
    }
    return *this;
}

ImportPointList& ImportPointList::operator=(ImportPointList&& other) noexcept {
    if (this != &other) {
        store = std::move(other.store);
        head = std::exchange(other.head, 0);
        other.store.clear();
    }
    return *this;
}

void ImportPointList::clear() {
    store.clear();
    head = 0;
}

void ImportPointList::reverse() {
    ImportPoint* low = begin();
    ImportPoint* high = end();
    while (low < high && low < --high) {
        const ImportPoint swapped = *low;
        Put(*low, *high);
        Put(*high, swapped);
        ++low;
    }
}

// With 5 points held and 3 to come, head becomes 8; prepend then takes 3 and leaves 5 slots for
// later runs. Spare capacity at the back is carried over, so appending stays cheap as well.
void ImportPointList::OpenFront(std::size_t count) {
    const std::size_t held = size();
    const std::size_t room = count + held;
    std::vector<ImportPoint> grown;
    grown.reserve(room + held + (store.capacity() - store.size()));
    grown.resize(room);
    grown.insert(grown.end(), begin(), end());
    store = std::move(grown);
    head = room;
}
