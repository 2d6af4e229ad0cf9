// Records that cross the boundary between the main program and the nesting engine `nxe`.
// Both sides are built from these declarations: the engine reads the fields and the storage
// of the vectors directly, so field order and types must not change.
// Lengths are millimetres of the drawing.
#pragma once

#include <cstdint>
#include <vector>

// One vertex of an outline.
struct nx_point {
    double x = 0.0;
    double y = 0.0;
    // 0: the segment ending here is straight; 1: this point is the middle point of a circular
    // arc from the previous point through this one to the next point.
    bool arc = false;
    // Read only when the contour has exactly one point: the radius of a full circle around it.
    double arc_value = 0.0;

    nx_point(double px, double py, bool isArc = false, double value = 0.0)
        : x(px), y(py), arc(isArc), arc_value(value) {}
    nx_point(const nx_point& other) = default;
    nx_point& operator=(const nx_point& other) = default;
};

// One closed outline; the last point need not repeat the first, either orientation.
struct nx_contour {
    std::vector<nx_point> points;
};

// One part type. Owns its outline and hole contours (allocated with new by the job builder).
struct nx_part {
    int32_t id = 65535;              // 0..65535, packed into the upper half of every placement id
    int32_t quantity = 0;            // copies to place
    int32_t rotation = 0;            // 0 none, 1 0/180, 2 quarter turns, 3 quarter turns after a turn
                                     // to the minimum bounding rectangle
    nx_contour* outline = nullptr;   // owned
    std::vector<nx_contour*> holes;  // owned

    nx_part() = default;
    nx_part(const nx_part&) = delete;  // the contours would be deleted twice
    nx_part& operator=(const nx_part&) = delete;
    ~nx_part() {
        delete outline;
        for (nx_contour* hole : holes)
            delete hole;
    }
};

// The sheet: the film roll from (0, 0) to (length, width), with margins and defects.
class nx_strip_with_hole {
public:
    int32_t id = 0;  // not read by the engine
    int32_t sheet_quantity = 1;
    double width = 0;   // extent along y, across the roll
    double length = 0;  // extent along x, along the roll
    double reserved = 0.0;
    double bar_interval = 0.0;         // 3000 or more: the engine adds support bars of its own
    std::vector<nx_contour*> defects;  // owned; sheet coordinates
    double margin_left = 0;            // the end at x = 0
    double margin_right = 0;           // the end at x = length
    double margin_bottom = 0;          // the edge at y = 0
    double margin_top = 0;             // the edge at y = width

    nx_strip_with_hole() = default;
    nx_strip_with_hole(const nx_strip_with_hole&) = delete;
    nx_strip_with_hole& operator=(const nx_strip_with_hole&) = delete;
    virtual ~nx_strip_with_hole() {
        for (nx_contour* defect : defects)
            delete defect;
    }

    void set_size(double first, double second) {
        width = first;
        length = second;
    }
    void set_margins(double left, double right, double bottom, double top) {
        margin_left = left;
        margin_right = right;
        margin_bottom = bottom;
        margin_top = top;
    }
    // Takes ownership of the contour.
    void add_defect(nx_contour* defect) { defects.push_back(defect); }
};

// One part copy of a result, placed or not.
//
// A placed copy lies where its part's outline lands after these steps, in this order:
//   1. rotate the outline, as given to nx_init, by angle (radians, counter-clockwise);
//   2. when mirrored, negate y;
//   3. translate it so that the centre of its bounding box (of the outline as turned in
//      steps 1 and 2) lands on (x, y).
// The point turned about does not matter, since step 3 places the turned box. For rotation
// modes 0 to 2 this is the same as turning about the centre of the outline's own bounding box
// and putting that centre on (x, y). For mode 3 angle includes the engine's first turn to the
// minimum bounding rectangle, and (x, y) is the centre of the box of the outline so turned.
// mirrored is set only by an orientation that flips the part; no rotation mode allows one, so
// every copy comes back with mirrored 0 today.
//
// Tolerance: applied in double precision this way, no two copies overlap once each is shrunk
// by 1 µm (0.001 mm), no copy enters a defect or bar by more than 1 µm, and none reaches
// outside the sheet's margins by more than 1 µm.
struct nx_placement {
    uint32_t id;   // part id << 16 | copy number; unsigned, so ids above 32767 read back whole
    int32_t slot;  // 0 placed on sheet 0, -1 not placed
    double x;      // millimetres: the centre of the turned outline's bounding box
    double y;
    double angle;      // radians
    uint8_t mirrored;  // see above
};

// What a query fills. The caller allocates the placement array and sets capacity to the
// number of records it holds: a query never writes more, and answers false when the layout
// needs more than that (one record per part copy of the job always suffices).
struct nx_result {
    int32_t count;
    int32_t sheets;
    nx_placement* placements;  // owned by the caller
    double value;              // utilisation, higher is better
    double length;             // used length in millimetres, the tie-break
    int32_t capacity;          // records at placements
};

// Results of nx_init.
enum : int {
    NX_INIT_OK = 0,
    NX_INIT_ENGINE_ALIVE = 7,  // an engine exists, in this process (until nx_free) or another:
                               // its marker is held, or cannot be made
    NX_INIT_BUSY = 8,          // a run of this process is active
    NX_INIT_JOB_REFUSED = 9,   // the job is unusable: no sheet room, no copies, an id above 65535,
                               // more than 65536 copies, an empty or degenerate contour, an outline
                               // that crosses itself, a hole that crosses or leaves its
                               // outline, more than 2000 part types and defects together...
};

// Results of nx_error: why the last nx_init or run ended early, or that it ended with copies it
// did not place. Whatever the code, every copy a layout reports as placed is sound (see the
// tolerance of nx_placement): no copy outside, none overlapping, however soon the run ended.
enum : int {
    NX_ERROR_NONE = 0,           // no failure, and the run's best layout places every copy;
                                 // also the answer while a run works
    NX_ERROR_OUT_OF_MEMORY = 1,  // memory ran out: nx_init answered 9, or the run ended early
                                 // with its best layout so far (none when it had made none), or
                                 // the job was too large to search and that layout leaves
                                 // copies unplaced
    NX_ERROR_INTERNAL = 2,       // another error ended nx_init (answer 9) or the run early
    NX_ERROR_UNPLACED = 3,       // the run ended with copies it did not place: its time ran out,
                                 // nx_stop came, or they do not fit the sheet. Its best layout
                                 // reports each of them with slot -1; a run that made no layout
                                 // at all (nx_query answers false) leaves every copy unplaced.
                                 // A failure above takes precedence over this code.
};

// Receives one line of the engine's progress and diagnostics, without an end of line; the text
// lives only for the call. Called from any of the engine's threads, one call at a time; it must
// not call the engine's exports.
typedef void (*nx_line_sink)(void* context, const char* line);

// The engine's exports, by their plain names. Call order: nx_init, nx_run, nx_query any number
// of times, nx_stop, nx_closed until true, nx_error, nx_free.
#if defined(NXE_BUILDING_LIBRARY)
#define NXE_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define NXE_EXPORT extern "C"
#endif

// Copies the job; the caller's records may be deleted once it returns.
NXE_EXPORT int nx_init(nx_strip_with_hole* sheet, int firstGroupCount, std::vector<nx_part*>* parts, double gap);
// Starts the run thread; false while a run is active or without an engine. threads: the search
// threads, as many as asked (1 for 0) up to the logical processors.
NXE_EXPORT bool nx_run(double searchTime, double totalTime, unsigned threads);
// True when the record was filled with a better layout than the one its value and length hold;
// false before the run has made any layout.
NXE_EXPORT bool nx_query(nx_result* result, bool finalize);
// Ends the run at the next check of each phase: a run stopped while it still makes its no-fit
// polygons ends without a layout; one stopped later keeps its best layout. Either way nx_error
// then says whether copies were left out. A run that cannot get memory ends the same way, with
// its best layout, and says so through nx_error.
NXE_EXPORT void nx_stop();
NXE_EXPORT bool nx_closed();
// Releases the engine and its marker; does nothing while a run is active.
NXE_EXPORT void nx_free();
// NX_ERROR_NONE, or why the last nx_init or run failed or left copies unplaced; read it once
// nx_closed is true. Cleared by nx_init and by an nx_run that starts a run; kept across nx_free.
// (For tests the variable NXE_ALLOCATION_FAULT, read by nx_run, makes the run's allocations
// fail; unset, it does nothing.)
NXE_EXPORT int nx_error();
// Where the engine's lines go from now on: sink (with context) or, for a null sink, standard
// output, where they go until this is called. Any time, from any thread.
NXE_EXPORT void nx_set_log(nx_line_sink sink, void* context);
