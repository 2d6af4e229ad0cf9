#pragma once
// A strip-packing benchmark instance as checked in under bench/nesting/instances/.

#include <optional>
#include <string>
#include <vector>

namespace nestbench {

struct BenchPoint {
    double x = 0;
    double y = 0;
};

using BenchRing = std::vector<BenchPoint>;

struct BenchPart {
    int id = 0;
    int quantity = 0;
    int rotation = 0;                // 0 none, 1 the half turn, 2 the four quarter turns
    BenchRing outline;               // open ring, either orientation
    std::vector<BenchRing> holes{};  // inside the outline; other copies may lie in them
};

struct BenchInstance {
    std::string name;
    double height = 0;                       // the strip's fixed extent along y; the length along x is open
    std::optional<double> bestKnownDensity;  // percent
    std::vector<BenchPart> parts;
    std::vector<BenchRing> defects;  // strip regions no copy may cover, in strip coordinates

    int CopyCount() const;
    double ItemArea() const;  // area of all copies together, holes left out
};

// Reads an instance file; on failure returns nothing and says why in error.
std::optional<BenchInstance> ReadBenchInstance(const std::string& path, std::string& error);
std::optional<BenchInstance> ParseBenchInstance(const std::string& text, std::string& error);

// Scales the instance uniformly about the origin so that its height becomes height.
BenchInstance ScaledToHeight(const BenchInstance& instance, double height);

// Roll height the benchmark nests at: the engine works in millimetres with absolute
// thresholds, and the instances come in arbitrary units.
constexpr double kRollHeightMm = 1520.0;

double RingArea(const BenchRing& ring);  // absolute area
double PartArea(const BenchPart& part);  // outline less holes

// A strip length that holds every copy side by side, whichever way each is turned.
double SideBySideLength(const BenchInstance& instance);

}  // namespace nestbench
