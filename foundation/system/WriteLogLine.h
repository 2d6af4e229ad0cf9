// The logging entry point of the program's phase marks. It writes nothing in this build.
#pragma once

#include <string>

template <typename... Arguments> void WriteLogLine(const std::string&, const Arguments&...) {}
