// Whether a text may be fetched as a web address.
#pragma once

#include <string>

// True for "http://" or "https://" (any case) followed by a host: the next character is no
// '/', '?' or '#', and the address holds no control character or blank.
bool IsWebAddress(const std::string& url);
