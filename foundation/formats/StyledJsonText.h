// The styled JSON text that the web service and the update hand-over read.
#pragma once

#include <json/json.h>

#include <string>

// jsoncpp's styled text of a request body: keys in byte order, three blanks of indent.
std::string StyledJsonText(const Json::Value& body);
