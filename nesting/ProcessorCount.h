// The machine's processors, for the number of search threads of a nesting run.
#pragma once

// The system's processor count; 1 when it reports fewer than 2.
int GetLogicalProcessorCount();
// The number of processor cores; 4 when the system cannot tell.
int GetPhysicalCoreCount();
