#pragma once

#include <cstdint>
#include <string>

// The value in decimal ("%llu"): no leading zeros, no separators.
std::wstring FormatULongLong(std::uint64_t value);
