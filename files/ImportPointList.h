#pragma once

#include "files/ImportPoint.h"

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

// A contour's points in one block, with room kept before the first point as well as after
// the last: joining adds whole runs at either end, each at the cost of the run (amortised),
// and the passes after it read the points in order without chasing links.
class ImportPointList {
public:
    using value_type = ImportPoint;
    using iterator = ImportPoint*;
    using const_iterator = const ImportPoint*;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    ImportPointList() = default;
    template <class It> ImportPointList(It first, It last) { append(first, last); }
    // Takes the points over without copying them.
    explicit ImportPointList(std::vector<ImportPoint>&& points) noexcept : store(std::move(points)) {}
    ImportPointList(const ImportPointList& other) : store(other.begin(), other.end()) {}
    ImportPointList(ImportPointList&& other) noexcept;
    ImportPointList& operator=(const ImportPointList& other);
    ImportPointList& operator=(ImportPointList&& other) noexcept;

    iterator begin() { return store.data() + head; }
    iterator end() { return store.data() + store.size(); }
    const_iterator begin() const { return store.data() + head; }
    const_iterator end() const { return store.data() + store.size(); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    std::size_t size() const { return store.size() - head; }
    bool empty() const { return store.size() == head; }
    ImportPoint& front() { return store[head]; }
    ImportPoint& back() { return store.back(); }
    const ImportPoint& front() const { return store[head]; }
    const ImportPoint& back() const { return store.back(); }
    ImportPoint& operator[](std::size_t i) { return store[head + i]; }
    const ImportPoint& operator[](std::size_t i) const { return store[head + i]; }

    void reserve(std::size_t count) { store.reserve(head + count); }
    void clear();
    void swap(ImportPointList& other) noexcept {
        store.swap(other.store);
        std::swap(head, other.head);
    }
    void push_back(const ImportPoint& p) { store.push_back(p); }
    template <class... Args> void emplace_back(Args&&... args) { store.emplace_back(std::forward<Args>(args)...); }
    template <class It> void append(It first, It last) { store.insert(store.end(), first, last); }
    // Puts the run before the first point, in its own order.
    template <class It> void prepend(It first, It last);
    void reverse();
    // Keeps the first of each run of neighbours that same(kept, next) calls alike.
    template <class Same> void unique(Same same);

private:
    // Copies a point with its validity, which ImportPoint's assignment leaves alone.
    static void Put(ImportPoint& slot, const ImportPoint& p) {
        slot = p;
        slot.valid = p.valid;
    }
    // Makes room for count more points before the first, twice what is held when it moves.
    void OpenFront(std::size_t count);

    std::vector<ImportPoint> store;  // the points are store[head, size())
    std::size_t head = 0;
};

template <class It> void ImportPointList::prepend(It first, It last) {
    const auto count = static_cast<std::size_t>(std::distance(first, last));
    if (count == 0)
        return;
    if (head < count)
        OpenFront(count);
    head -= count;
    for (ImportPoint* slot = store.data() + head; first != last; ++first, ++slot)
        Put(*slot, *first);
}

template <class Same> void ImportPointList::unique(Same same) {
    if (size() < 2)
        return;
    ImportPoint* kept = begin();
    for (ImportPoint* p = kept + 1; p != end(); ++p) {
        if (!same(*kept, *p))
            Put(*++kept, *p);
    }
    store.erase(store.begin() + (kept + 1 - store.data()), store.end());
}
