// The placed copies of a layout by the columns of the sheet their boxes cover, so that a sweep
// asks only the copies near it rather than every copy placed.
#pragma once

#include "nesting-engine/layout/PartInstance.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class ColumnIndex {
public:
    // Empties the index; columns of width units (at least 1) from origin on.
    void Reset(int64_t origin, int64_t width);
    // An instance at its current box; it must not move while indexed.
    void Add(PartInstance* instance);
    size_t Size() const { return size_; }

    // Calls visit once for every indexed instance whose box may reach into [x0, x1]: all
    // those that do, and some near them.
    template <typename Visit> void ForEachNear(int64_t x0, int64_t x1, Visit&& visit) const {
        if (columns_.empty() || x1 < x0)
            return;
        const size_t first = Column(x0);
        const size_t last = std::min(Column(x1), columns_.size() - 1);
        for (size_t c = first; c <= last; ++c) {
            for (PartInstance* instance : columns_[c]) {
                // Reported from the first column that both span.
                const size_t own = Column(instance->x0);
                if (c == (own > first ? own : first))
                    visit(instance);
            }
        }
    }

private:
    size_t Column(int64_t x) const { return x <= origin_ ? 0 : static_cast<size_t>((x - origin_) / width_); }

    int64_t origin_ = 0;
    int64_t width_ = 1;
    size_t size_ = 0;
    std::vector<std::vector<PartInstance*>> columns_;  // emptied, not freed, by Reset
};
