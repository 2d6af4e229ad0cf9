// The engine's lines (its progress and diagnostics): one whole line at a time to the caller's
// sink (nx_set_log), or to standard output while no sink is set.
#pragma once

#include "nesting-engine/nxe.h"

#include <sstream>
#include <string>

// Any thread; the lines of several threads never mix and reach the sink one call at a time.
void WriteEngineLine(const std::string& line);
// The parts written one after another, as to a stream, make one line.
template <typename... Parts> void WriteEngineLine(const Parts&... parts) {
    std::ostringstream line;
    (line << ... << parts);
    WriteEngineLine(line.str());
}
// Null sink: standard output again.
void SetEngineLineSink(nx_line_sink sink, void* context);
