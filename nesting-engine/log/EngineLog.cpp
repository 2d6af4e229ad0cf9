#include "nesting-engine/log/EngineLog.h"

#include <iostream>
#include <mutex>

namespace {

std::mutex sinkMutex;         // guards sink and context, and serialises the writes
nx_line_sink sink = nullptr;  // guarded by sinkMutex
void* sinkContext = nullptr;  // guarded by sinkMutex

}  // namespace

void WriteEngineLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(sinkMutex);
    if (sink != nullptr) {
        sink(sinkContext, line.c_str());
        return;
    }
    std::cout << line + "\n" << std::flush;
}

void SetEngineLineSink(nx_line_sink lineSink, void* context) {
    std::lock_guard<std::mutex> lock(sinkMutex);
    sink = lineSink;
    sinkContext = context;
}
