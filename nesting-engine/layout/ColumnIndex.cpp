#include "nesting-engine/layout/ColumnIndex.h"

#include <algorithm>

void ColumnIndex::Reset(int64_t origin, int64_t width) {
    for (std::vector<PartInstance*>& column : columns_)
        column.clear();
    origin_ = origin;
    width_ = std::max<int64_t>(1, width);
    size_ = 0;
}

void ColumnIndex::Add(PartInstance* instance) {
    const size_t first = Column(instance->x0);
    const size_t last = std::max(first, Column(instance->x1));
    if (columns_.size() <= last)
        columns_.resize(last + 1);
    for (size_t c = first; c <= last; ++c)
        columns_[c].push_back(instance);
    ++size_;
}
