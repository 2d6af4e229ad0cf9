// The link to the nesting engine library nxe: each method calls one of its exports and
// passes arguments and result through unchanged. The program links nxe at build time, so the
// library is loaded with the program. The exports may be called from any thread.
#pragma once

#include "nesting-engine/nxe.h"

#include <vector>

class CNestEngineApi {
public:
    // 0 the engine holds the job, 7 another engine is alive, 8 busy, 9 the job was refused.
    int Init(nx_strip_with_hole* sheet, int firstGroupCount, std::vector<nx_part*>* parts, double gap);
    bool Run(double searchTime, double totalTime, unsigned threads);
    // True when the record was filled with a better layout than the one its value and length hold.
    bool Query(nx_result* result, bool finalize);
    void Stop();
    // True when no run is active.
    bool IsClosed();
    // Does nothing while a run is active.
    void Free();
    // Why the last run failed, or that it left copies unplaced (NX_ERROR_...); once closed.
    int Error();
    // Where the engine's lines go (null: standard output).
    void SetLog(nx_line_sink sink, void* context);
};
