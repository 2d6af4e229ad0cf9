// One nesting job of the nesting dialog: the sheet and parts built from the drawing's pieces,
// the engine's result record, and the pieces the layouts are applied to.
//
// No lock: BuildJob, Run, QueryLayout and Reset run on the window thread; Stop and the
// engine link's IsClosed may run on a pool thread and touch nothing else of the job.
#pragma once

#include "geometry/Position3D.h"
#include "model/BlockLoopWire.h"
#include "nesting-engine/nxe.h"
#include "nesting/CNestEngineApi.h"

#include <vector>

// Client codes of CNestJob::BuildJob and CNestJob::InitEngine, as the dialog reports them.
enum : int {
    NEST_ENGINE_BUSY = 0,       // an engine exists in this process
    NEST_ENGINE_ELSEWHERE = 1,  // another process holds the engine
    NEST_NO_PARTS = 10,
    NEST_JOB_TAKEN = 11,      // the engine holds the job; Run may follow
    NEST_PARTS_REFUSED = 12,  // the parts could not be built, or the engine refused them
    NEST_SELECT_MORE = 13,    // exactly one piece
};

// How the engine's run ended, as the dialog tells the user.
enum class NestRunEnd {
    Whole,          // every piece placed
    PiecesLeftOut,  // the run ended (its time, Stop, no room) with pieces it did not place
    Failed,         // the engine failed (out of memory, an internal error): no layout to take
};

struct NestRunOutcome {
    NestRunEnd end = NestRunEnd::Whole;
    int leftOut = 0;  // pieces the last layout taken leaves unplaced
};

// What the engine is handed for a run: the first-group count at initialisation, then the
// time for the first group and the whole time.
struct NestRunPlan {
    int firstGroupCount = 0;
    double searchTime = 0.0;
    double totalTime = 0.0;
};

class CNestJob {
public:
    CNestJob();
    ~CNestJob();
    CNestJob(const CNestJob&) = delete;
    CNestJob& operator=(const CNestJob&) = delete;

    // Resets, builds the sheet, the defects and one part per piece, and initialises the engine.
    // Millimetres; the margin keeps parts off both long edges of the film; bars are strips
    // 50 wide every barInterval along the film when it is above 100. Returns a client code.
    int BuildJob(bool rotate, int firstGroupCount, double margin, double gap, int time,
                 const std::vector<Position3D>& filmRect, const std::vector<BlockLoopWire>& pieces, double barInterval,
                 const std::vector<BlockLoopWire>& defects);
    void BuildSheet(double topMargin, double bottomMargin, const std::vector<Position3D>& filmRect, double barInterval);
    // The outer loops of the defects, in sheet coordinates; only with a sheet.
    void AddDefects(const std::vector<BlockLoopWire>& defects);
    // Keeps a copy of the pieces, each centred on its box, and makes their parts; false
    // without a sheet.
    bool BuildParts(const std::vector<BlockLoopWire>& pieces, bool rotate);
    int InitEngine(int firstGroupCount, double gap);

    bool Run();
    // Takes the engine's better layout, if any, and applies it to a copy of the pieces in
    // out; false (out and usedLength untouched) when there is none.
    bool QueryLayout(std::vector<BlockLoopWire>& out, double& usedLength);
    // The step after the query: out := the pieces where the layout puts them. A piece the
    // engine did not place goes to a row below the film. True when a placement was applied.
    bool ApplyLayout(const nx_result& layout, std::vector<BlockLoopWire>& out, double& usedLength);
    void Stop();
    // Once the run has closed and its last layout was queried: the engine's verdict on the run
    // and the pieces that layout leaves out (every piece when none was taken).
    NestRunOutcome RunOutcome();
    // Deletes the job and releases the engine (once its run has ended).
    void Reset();

    // The first group gets its own search time only in runs of 30 s or more that have
    // pieces outside it.
    static NestRunPlan PlanRun(int time, int firstGroupCount, size_t pieceCount);
    // (logical processors + cores) / 2.
    static unsigned RunThreadCount();

    CNestEngineApi& EngineApi() { return engineApi; }
    const nx_strip_with_hole* Sheet() const { return sheet; }
    const std::vector<nx_part*>& Parts() const { return parts; }
    const nx_result& Result() const { return *result; }
    const std::vector<BlockLoopWire>& Pieces() const { return pieces; }
    const Position3D& FilmOrigin() const { return filmOrigin; }
    double FilmExtentX() const { return filmExtentX; }
    double FilmExtentY() const { return filmExtentY; }
    int Time() const { return time; }

private:
    // The records cross into nxe as raw pointers; the job owns them (new and delete).
    nx_strip_with_hole* sheet = nullptr;
    std::vector<nx_part*> parts;
    nx_result* result = nullptr;  // owned, with its placement array
    double filmExtentX = 0.0;
    double filmExtentY = 0.0;
    int firstGroupCount = 0;
    std::vector<BlockLoopWire> pieces;  // centred on their boxes
    int time = 0;                       // seconds
    Position3D filmOrigin{0.0f, 0.0f, 0.0f, 1.0f};
    Position3D unplacedRowPoint{0.0f, 0.0f, 0.0f, 1.0f};
    CNestEngineApi engineApi;
};
