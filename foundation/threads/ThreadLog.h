// The log of the worker threads' lifecycle lines ("enter thread:" and "exit thread:" with the
// thread's id), written by CreateThread, and of the nesting engine's lines ("nxe: ..."). The program's start-up names a
// file for it; until a log is set the lines are dropped, so they never reach the standard output of a windowed program.
// Any thread may write; one line is one write, under the log's lock.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

// The stream the lines go to (null: none). The stream must outlive every thread that writes.
void SetThreadLog(std::ostream* log);
// The lines go to the end of this file, made (with its folder) at the first line.
void SetThreadLogFile(const std::filesystem::path& file);
// Writes the line and an end of line to the log, and flushes it.
void WriteThreadLogLine(const std::string& line);
