/*
 * Prefixes an engine line and passes it to the thread log; line must not be null.
 */
#include "nesting/EngineLineLog.h"

#include "foundation/threads/ThreadLog.h"

#include <string>

void WriteEngineLineToLog(void*, const char* line) {
    WriteThreadLogLine(std::string("nxe: ") + line);
}
