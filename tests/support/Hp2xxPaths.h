// A plotter text read back by hp2xx, the independent HP-GL reader: its pen-down paths in
// plotter units, as hp2xx normalises them (its own HP-GL, "-m hpgl", at true size).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct PlottedPath {
    std::vector<std::pair<double, double>> points;  // plotter units, the first where the pen went down
    double minX = 0, minY = 0, maxX = 0, maxY = 0;

    // The path ends where it began, within `tolerance` units (a knife's overcut runs on past
    // the start along the outline, so it ends near it).
    bool Closed(double tolerance) const;
};

struct PlottedPaths {
    std::vector<PlottedPath> paths;
    std::string error;  // why hp2xx read nothing; empty when it read the text
};

// Writes `text` into `folder` and has hp2xx read it.
PlottedPaths ReadPlotWithHp2xx(const std::filesystem::path& folder, const std::string& text);
