// The engine's lines (its thread count, phases, search progress, "End!") in the program's log,
// the worker threads' log of foundation/threads/ThreadLog.h, each marked "nxe: ".
#pragma once

// An nx_line_sink; the context is not used.
void WriteEngineLineToLog(void* context, const char* line);
