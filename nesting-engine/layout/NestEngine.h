// The one engine object of a process: the part types, the sheet, every part instance and the
// best layout found so far with the elite layouts the search starts from.
#pragma once

#include "nesting-engine/job/PartType.h"
#include "nesting-engine/job/SheetModel.h"
#include "nesting-engine/layout/PartInstance.h"
#include "nesting-engine/layout/SheetOccupancy.h"
#include "nesting-engine/layout/Solution.h"
#include "nesting-engine/nfp/NfpGenerator.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

struct nx_part;
struct nx_result;
class nx_strip_with_hole;

class NestEngine {
public:
    static constexpr size_t kEliteCount = 8;

    // Null when the sheet leaves no inner region. The job must have passed ValidateJob.
    static std::unique_ptr<NestEngine> Build(const nx_strip_with_hole& sheet, int firstGroupCount,
                                             const std::vector<nx_part*>& parts, double gap);
    ~NestEngine();
    NestEngine(const NestEngine&) = delete;
    NestEngine& operator=(const NestEngine&) = delete;

    // Offers a layout: false when it became the new best layout, true otherwise.
    bool UpdateBest(const Solution& solution, bool alsoElite);
    // Copies the best layout into solution when it is better than than; false otherwise.
    bool TakeBestIfBetter(const Solution& than, Solution& solution);
    // The elite layout at index (the best one when that is empty) copied into solution.
    std::pair<double, int64_t> TakeElite(size_t index, Solution& solution);
    void CopyBestInto(const std::vector<PartInstance*>& list);
    // The copies the best layout leaves off the sheet; every copy before there is a layout.
    size_t UnplacedCount();
    // What the NFP generator is made from: the part types, then the sheet's obstacles (whose
    // indices follow the types').
    std::vector<PartType*> NfpShapes() const;
    // Makes the elite layouts, each a fresh layout over the instances (done by the run).
    void CreateElites();

    // Fills the caller's record with the best layout when it is better than the record's.
    // False, writing nothing, when it is not better or the record holds too few placements.
    bool QueryInto(nx_result& result, bool finalize);
    // Slides the best layout's parts down and left against each other and the sheet's
    // obstacles, then measures its value and length again. Caller holds mutex; nothing
    // happens before the run has made the no-fit polygons.
    void FinalCompact();

    std::mutex mutex;                                  // guards bestValue, bestLength, bestLayout and elites
    std::vector<std::unique_ptr<PartType>> partTypes;  // engine order
    std::unique_ptr<SheetModel> sheet;
    std::unordered_map<int, PackedPoint> sheetOffsets;     // sheet id -> back to caller coordinates
    std::unordered_map<int, PackedPoint> referencePoints;  // type index -> centreShift
    int64_t scale = 1000;
    double inverseScale = 0.001;
    double gap = 0.0;  // mm
    int64_t gapUnits = 0;
    double bestValue = 0.0;
    double bestLength = 10000000.0;  // mm
    Solution bestLayout;
    std::vector<std::unique_ptr<Solution>> elites;  // worst first
    std::unique_ptr<SheetOccupancy> occupancy;
    std::vector<std::unique_ptr<PartInstance>> ownedInstances;
    std::vector<PartInstance*> instances;  // type order, then copy order
    int firstGroupCount = 0;
    int nextInstanceNumber = 0;
    unsigned processorCount = 0;
    // Set by any thread of the run that could not get memory: every phase then ends at its next
    // check, leaving the best layout found so far. Cleared when a run starts.
    std::atomic<uint8_t> runFailed{0};
    std::vector<int64_t> workBuffer;  // final compaction; grows as needed
    std::vector<std::unique_ptr<PartInstance>> compactionInstances;
    std::unordered_map<uint32_t, int> typeOfKey;  // instance key -> type index
    unsigned partTypeCount = 0;
    unsigned instanceCount = 0;
    // Made by the run from the part types and obstacles above; declared last so it goes first.
    std::unique_ptr<NfpGenerator> nfpGenerator;

private:
    NestEngine() = default;
    void SortElites();
};
