// Run control of a nesting job: the engine's initialisation and run, the better layouts
// applied to the pieces, stop and reset.
#include "nesting/CNestJob.h"

#include "geometry/BoundBox.h"
#include "geometry/Matrix4D.h"
#include "geometry/Vector3D.h"
#include "nesting/EngineLineLog.h"
#include "nesting/ProcessorCount.h"
#include "nesting/ResizePlacements.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <numbers>
#include <thread>

namespace {

constexpr int kFirstGroupMinTime = 30;     // seconds: shorter runs give the first group no time of its own
constexpr double kFirstGroupShare = 0.8;   // of the run time
constexpr double kStartLength = 10000000;  // mm: any layout is shorter
constexpr float kRowDrop = -20.0f;         // mm: the unplaced row's top below the film
constexpr float kRowSpacing = 10.0f;       // mm between pieces of the row
// How long a job that goes while its run closes waits for the close: far past the engine's
// stop latency (a few hundred milliseconds on a loaded machine).
constexpr std::chrono::seconds kClosingWait{10};

void Transform(std::vector<Position3D>& points, const Matrix4D& turn, const Vector3D& move) {
    for (Position3D& point : points) {
        point = turn * point;
        point += move;
    }
}

void TransformLoops(BlockLoopWire& piece, const Matrix4D& turn, const Vector3D& move) {
    Transform(piece.outerPts, turn, move);
    for (auto& [closed, points] : piece.innerLoops)
        Transform(points, turn, move);
}

}  // namespace

CNestJob::CNestJob() : result(new nx_result{0, 0, nullptr, 0.0, kStartLength, 0}) {
    // A windowed program has no console: the engine's lines go to the program's log.
    engineApi.SetLog(&WriteEngineLineToLog, nullptr);
}

CNestJob::~CNestJob() {
    // A run still going when its owner goes (a dialog destroyed under its stop splash) is
    // stopped and waited for, within the engine's stop latency, so that Reset frees the engine
    // for the next job.
    if (!engineApi.IsClosed()) {
        engineApi.Stop();
        const auto until = std::chrono::steady_clock::now() + kClosingWait;
        while (!engineApi.IsClosed() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Reset();
    delete result;
}

int CNestJob::InitEngine(int firstGroup, double gap) {
    if (parts.empty())
        return NEST_NO_PARTS;
    firstGroupCount = firstGroup;
    const NestRunPlan plan = PlanRun(time, firstGroupCount, pieces.size());
    switch (engineApi.Init(sheet, plan.firstGroupCount, &parts, gap)) {
    case NX_INIT_OK: {
        int copies = 0;
        for (const nx_part* part : parts)
            copies += part->quantity;
        ResizePlacements(*result, copies);
        return NEST_JOB_TAKEN;
    }
    case NX_INIT_BUSY:
        return NEST_ENGINE_BUSY;
    case NX_INIT_ENGINE_ALIVE:
        return NEST_ENGINE_ELSEWHERE;
    default:  // refused: a degenerate contour, a coordinate out of range, too many pieces
        return NEST_PARTS_REFUSED;
    }
}

NestRunPlan CNestJob::PlanRun(int time, int firstGroupCount, size_t pieceCount) {
    if (time >= kFirstGroupMinTime && static_cast<size_t>(firstGroupCount) != pieceCount)
        return {firstGroupCount, kFirstGroupShare * time, static_cast<double>(time)};
    return {0, 0.0, static_cast<double>(time)};
}

unsigned CNestJob::RunThreadCount() {
    const uint32_t sum = static_cast<uint32_t>(GetLogicalProcessorCount() + GetPhysicalCoreCount());
    return static_cast<unsigned>(static_cast<double>(sum) * 0.5);
}

bool CNestJob::Run() {
    const NestRunPlan plan = PlanRun(time, firstGroupCount, pieces.size());
    return engineApi.Run(plan.searchTime, plan.totalTime, RunThreadCount());
}

bool CNestJob::QueryLayout(std::vector<BlockLoopWire>& out, double& usedLength) {
    if (!engineApi.Query(result, false))
        return false;
    return ApplyLayout(*result, out, usedLength);
}

bool CNestJob::ApplyLayout(const nx_result& layout, std::vector<BlockLoopWire>& out, double& usedLength) {
    bool applied = false;
    unplacedRowPoint = Position3D(0.0f, kRowDrop, 0.0f, 1.0f);
    out = pieces;
    usedLength = layout.length;
    // Moves a piece of out: turned by degrees about its own frame's origin, the centre of the
    // turned outline's box to (x, y) of the sheet, then by shift in drawing coordinates.
    const auto place = [this](BlockLoopWire& record, double x, double y, double degrees, const Vector3D& shift) {
        const Matrix4D turn = Matrix4D::getRotateMatrix(static_cast<float>(degrees), 0.0f, 0.0f, 1.0f);
        for (Position3D& point : record.outerPts)
            point = turn * point;
        const Position3D centre = BoundBox(record.outerPts).getCenterPt();
        const Vector3D move(static_cast<float>(x - centre.X() + filmOrigin.X() + shift.X()),
                            static_cast<float>(y - centre.Y() + filmOrigin.Y() + shift.Y()), 0.0f, 0.0f);
        for (Position3D& point : record.outerPts)
            point += move;
        for (auto& [closed, points] : record.innerLoops)
            Transform(points, turn, move);
        for (auto& [hole, riders] : record.children) {
            for (BlockLoopWire& rider : riders)
                TransformLoops(rider, turn, move);
        }
    };
    // Not placed: into the row below the film, left to right, whatever its group, so that the
    // dialog's OK keeps it. The corner (smallest x, largest y) of its box goes to the row point.
    const auto toRow = [this, &place](BlockLoopWire& record) {
        const BoundBox box(record.outerPts);
        const Position3D centre = box.getCenterPt();
        const Vector3D shift(unplacedRowPoint.X() - static_cast<float>(box.getMinX()) + centre.X(),
                             unplacedRowPoint.Y() - static_cast<float>(box.getMaxY()) + centre.Y(), 0.0f, 0.0f);
        unplacedRowPoint.setX(unplacedRowPoint.X() + box.Width() + kRowSpacing);
        place(record, 0.0, 0.0, 0.0, shift);
    };
    std::vector<bool> given(out.size(), false);
    const int count = std::min(layout.count, layout.capacity);  // the engine writes no more than there is room for
    for (int k = 0; layout.placements != nullptr && k < count; ++k) {
        const nx_placement& placement = layout.placements[k];
        const uint32_t piece = static_cast<uint32_t>(placement.id) >> 16;  // the copy number is always 0
        if (piece >= out.size() || given[piece])
            continue;
        given[piece] = true;
        applied = true;
        if ((static_cast<uint32_t>(placement.slot) >> 16) == 0xFFFF)
            toRow(out[piece]);
        else
            place(out[piece], placement.x, placement.y, placement.angle * 180.0 / std::numbers::pi,
                  Vector3D(0.0f, 0.0f, 0.0f, 0.0f));
    }
    // A piece the layout does not name is not placed either: it does not stay in its own frame.
    for (size_t piece = 0; applied && piece < out.size(); ++piece) {
        if (!given[piece])
            toRow(out[piece]);
    }
    return applied;
}

void CNestJob::Stop() {
    engineApi.Stop();
}

NestRunOutcome CNestJob::RunOutcome() {
    NestRunOutcome outcome;
    const int count = std::min(result->count, result->capacity);
    for (int k = 0; result->placements != nullptr && k < count; ++k)
        outcome.leftOut += result->placements[k].slot == -1 ? 1 : 0;
    switch (engineApi.Error()) {
    case NX_ERROR_NONE:
    case NX_ERROR_UNPLACED:
        outcome.end = outcome.leftOut > 0 ? NestRunEnd::PiecesLeftOut : NestRunEnd::Whole;
        break;
    default:  // out of memory, an internal error, or a code this client does not know
        outcome.end = NestRunEnd::Failed;
        break;
    }
    return outcome;
}

void CNestJob::Reset() {
    for (nx_part*& part : parts) {
        delete part;
        part = nullptr;
    }
    delete sheet;  // through its virtual destructor
    sheet = nullptr;
    parts.clear();
    pieces.clear();
    time = 0;
    engineApi.Free();  // ignored while a run is active
    ResizePlacements(*result, 0);
    result->sheets = 0;
    result->value = 0.0;
    result->length = 0.0;
}
