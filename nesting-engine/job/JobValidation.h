// Checks a caller's job before the engine is built from it, so that bad records are refused
// with a reason instead of dividing by zero or overflowing the packed ids.
#pragma once

#include <string>
#include <vector>

struct nx_part;
class nx_strip_with_hole;

struct JobCheck {
    bool ok = true;
    std::string reason;  // empty when ok
};

// Largest coordinate accepted, in millimetres: keeps engine units and their products in range.
constexpr double kLargestCoordinate = 100000.0;
// Ids and copy numbers share one 32-bit placement id, 16 bits each.
constexpr int kLargestPartId = 65535;
constexpr int kMostCopies = 65536;
// Part types with copies and defects together: the engine pairs every two of them, so its
// no-fit polygon store grows with the square of this count.
constexpr int kMostShapes = 2000;

// Throws std::bad_alloc when memory runs out, rather than refusing the job.
JobCheck ValidateJob(const nx_strip_with_hole* sheet, const std::vector<nx_part*>* parts, double gap);
