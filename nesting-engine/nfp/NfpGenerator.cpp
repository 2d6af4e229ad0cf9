#include "nesting-engine/nfp/NfpGenerator.h"

#include "nesting-engine/job/AllocationFaults.h"
#include "nesting-engine/nfp/NoFitPolygon.h"
#include "nesting-engine/nfp/OrientationPairTable.h"
#include "nesting-engine/nfp/WorkerPool.h"

#include <chrono>
#include <map>
#include <new>
#include <thread>

namespace {

// How long the generating thread sleeps between two looks at the pending count.
constexpr std::chrono::nanoseconds kPollInterval{10000};

bool ValidIndex(const PartType* shape, int count) {
    return shape != nullptr && shape->index >= 0 && shape->index < count;
}

}  // namespace

std::vector<int> RelativeCodes(const PartType& fixed, const PartType& moving) {
    bool used[8] = {};
    for (int32_t a : fixed.orientations) {
        for (int32_t b : moving.orientations) {
            if (a >= 0 && a < 8 && b >= 0 && b < 8) {
                used[kOrientationPairs[a][b].variant] = true;
            }
        }
    }
    std::vector<int> codes;
    for (int code = 0; code < 8; ++code) {
        if (used[code]) {
            codes.push_back(code);
        }
    }
    return codes;
}

void NfpPairCallback(NfpWorkItem* item) {
    const PartType& fixed = *item->fixed;
    const PartType& moving = *item->moving;
    if (fixed.variants[0] != nullptr) {
        std::map<int, NoFitPolygon> nfps;
        for (int code : RelativeCodes(fixed, moving)) {
            if (moving.variants[code] != nullptr) {
                nfps.emplace(code, ComputeNfp(*fixed.variants[0], *moving.variants[code]));
            }
        }
        for (const auto& [code, nfp] : nfps) {
            (*item->block)[code] = std::make_unique<NfpIndex>(nfp.outer, nfp.inner);
        }
    }
    item->pending->fetch_sub(1, std::memory_order_release);
}

NfpGenerator::NfpGenerator(std::vector<PartType*> shapes, unsigned threadMaximum)
    : shapes_(std::move(shapes)), shapeCount_(static_cast<int>(shapes_.size())), threadMaximum_(threadMaximum),
      table_(static_cast<size_t>(shapeCount_) * static_cast<size_t>(shapeCount_)) {
    pending_.exchange(0);
    for (PartType* r : shapes_) {
        for (PartType* m : shapes_) {
            // A shape whose index lies outside the table, or a second shape with the same
            // index, would write a cell that is not its own: such pairs are left out.
            if (!ValidIndex(r, shapeCount_) || !ValidIndex(m, shapeCount_) || r->index < m->index) {
                continue;
            }
            std::unique_ptr<NfpBlock>& block = table_[static_cast<size_t>(r->index) * shapeCount_ + m->index];
            if (block != nullptr) {
                continue;
            }
            block = std::make_unique<NfpBlock>();
            pairs_.push_back(Pair{r, m});
            pending_.fetch_add(1);
        }
    }
}

NfpGenerator::~NfpGenerator() {
    Release();
}

bool NfpGenerator::Generate(const std::atomic<uint8_t>* stop) {
    auto leftOff = [&] {
        return failed_.load(std::memory_order_relaxed) != 0 ||
               (stop != nullptr && stop->load(std::memory_order_relaxed) != 0);
    };
    // The variants every pair needs are built here, before any worker reads the shapes.
    for (const Pair& pair : pairs_) {
        PartType& moving = *pair.moving;
        if (moving.variants[0] == nullptr) {
            continue;
        }
        for (int code : RelativeCodes(*pair.fixed, moving)) {
            moving.EnsureVariant(code);
        }
    }

    std::vector<NfpWorkItem> items(pairs_.size());
    WorkerPool pool;
    pool.SetThreadMaximum(threadMaximum_);
    pool.SetThreadMinimum(1);
    for (size_t k = 0; k < pairs_.size(); ++k) {
        if (leftOff()) {
            // The items not yet queued are left off at once.
            failed_.exchange(1);
            pending_.fetch_sub(static_cast<int32_t>(pairs_.size() - k), std::memory_order_release);
            break;
        }
        NfpWorkItem& item = items[k];
        item.block = Cell(pairs_[k].fixed->index, pairs_[k].moving->index);
        item.fixed = pairs_[k].fixed;
        item.moving = pairs_[k].moving;
        item.pending = &pending_;
        // Every item lowers the pending count, computed or left off.
        auto work = [this, &item, &leftOff] {
            if (leftOff()) {
                failed_.exchange(1);
                item.pending->fetch_sub(1, std::memory_order_release);
                return;
            }
            try {
                CheckAllocationFault(AllocationSite::Preprocessing);
                NfpPairCallback(&item);
            } catch (const std::bad_alloc&) {
                outOfMemory_.exchange(1);
                failed_.exchange(1);
                item.pending->fetch_sub(1, std::memory_order_release);
            }
        };
        // A refused item runs here.
        bool queued = false;
        try {
            queued = pool.TrySubmit(work);
        } catch (const std::bad_alloc&) {
            outOfMemory_.exchange(1);
            failed_.exchange(1);
        }
        if (!queued)
            work();
    }
    while (pending_.load(std::memory_order_acquire) != 0) {
        // Once stopped, the queued items are dropped rather than taken one by one: a large job
        // queues far more than its workers run before the stop.
        if (leftOff()) {
            failed_.exchange(1);
            if (const size_t dropped = pool.DropQueued(); dropped != 0)
                pending_.fetch_sub(static_cast<int32_t>(dropped), std::memory_order_release);
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    pool.Close();
    return failed_.load() == 0;
}

void NfpGenerator::Release() {
    for (std::unique_ptr<NfpBlock>& block : table_) {
        if (block == nullptr) {
            continue;
        }
        for (std::unique_ptr<NfpIndex>& slot : *block) {
            if (slot != nullptr) {
                ReleaseNfpIndex(*slot);
                slot.reset();
            }
        }
        block.reset();
    }
    table_.clear();
    pairs_.clear();
}

NfpBlock* NfpGenerator::Cell(int fixedIndex, int movingIndex) const {
    if (fixedIndex < 0 || movingIndex < 0 || fixedIndex >= shapeCount_ || movingIndex >= shapeCount_ ||
        table_.empty()) {
        return nullptr;
    }
    return table_[static_cast<size_t>(fixedIndex) * shapeCount_ + movingIndex].get();
}

const NfpIndex* NfpGenerator::Nfp(int fixedIndex, int movingIndex, int code) const {
    const NfpBlock* block = Cell(fixedIndex, movingIndex);
    if (block == nullptr || code < 0 || code > 7) {
        return nullptr;
    }
    return (*block)[code].get();
}

NfpPairLookup NfpGenerator::LookupPair(int indexA, int orientationA, PackedPoint positionA, int indexB,
                                       int orientationB, PackedPoint positionB) const {
    NfpPairLookup lookup;
    lookup.firstIsFixed = indexA >= indexB;
    const int fixedIndex = lookup.firstIsFixed ? indexA : indexB;
    const int movingIndex = lookup.firstIsFixed ? indexB : indexA;
    const int f = (lookup.firstIsFixed ? orientationA : orientationB) & 7;
    const int s = (lookup.firstIsFixed ? orientationB : orientationA) & 7;
    const PackedPoint fixedAt = lookup.firstIsFixed ? positionA : positionB;
    const PackedPoint movingAt = lookup.firstIsFixed ? positionB : positionA;
    const OrientationPair pair = kOrientationPairs[f][s];
    lookup.nfp = Nfp(fixedIndex, movingIndex, pair.variant);
    const PackedPoint relative(static_cast<int32_t>(static_cast<int64_t>(movingAt.x) - fixedAt.x),
                               static_cast<int32_t>(static_cast<int64_t>(movingAt.y) - fixedAt.y));
    lookup.query = TransformPoint(relative, pair.transform);
    return lookup;
}
