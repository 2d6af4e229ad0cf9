// The one entry point through which the program reads JSON texts.
#pragma once

#include <json/json.h>

#include <string>

// Parses with the library's default, lenient settings (comments allowed and kept).
// True when the text parsed; never throws.
bool ParseJson(const std::string& text, Json::Value& value);
