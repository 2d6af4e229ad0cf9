/*
 * Has hp2xx rewrite a plotter text as plain HP-GL and rebuilds the pen-down paths from its pen-up
 * and pen-down moves. The input, the output and the log all lie in the caller's folder, under
 * fixed names, so a second call there overwrites the first. If the command fails, the log becomes
 * the error and no path is returned.
 */
#include "tests/support/Hp2xxPaths.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

// Fewer than three points do not count as closed, even when both ends coincide. With a tolerance
// of 2, ends at (0, 0) and (1, 1) are about 1.41 apart and pass.
bool PlottedPath::Closed(double tolerance) const {
    if (points.size() < 3)
        return false;
    const auto& [x0, y0] = points.front();
    const auto& [x1, y1] = points.back();
    return std::hypot(x1 - x0, y1 - y0) <= tolerance;
}

PlottedPaths ReadPlotWithHp2xx(const std::filesystem::path& folder, const std::string& text) {
    PlottedPaths read;
    std::ofstream(folder / "plot.plt", std::ios::binary) << text;
    // hp2xx keeps file names in short buffers: it runs in the folder, on short names. The
    // window (millimetres) holds a 16 m roll of 2 m.
    const std::string command = "cd '" + folder.string() +
                                "' && hp2xx -q -m hpgl -t -x 0 -X 16000 -y 0 -Y 2000 -f plot-hp2xx.hpgl plot.plt "
                                "> plot-hp2xx.log 2>&1";
    if (std::system(command.c_str()) != 0) {
        std::ifstream log(folder / "plot-hp2xx.log");
        read.error = "hp2xx refuses the text: " + std::string(std::istreambuf_iterator<char>(log), {});
        return read;
    }
    std::ifstream in(folder / "plot-hp2xx.hpgl", std::ios::binary);
    std::stringstream commands;
    commands << in.rdbuf();
    std::string part;
    bool down = false;
    double upX = 0, upY = 0;
    const auto add = [&](double x, double y) {
        PlottedPath& path = read.paths.back();
        // The box starts at the first point; starting from the zero defaults would stretch it to
        // the origin.
        if (path.points.empty()) {
            path.minX = path.maxX = x;
            path.minY = path.maxY = y;
        }
        path.points.emplace_back(x, y);
        path.minX = std::min(path.minX, x);
        path.minY = std::min(path.minY, y);
        path.maxX = std::max(path.maxX, x);
        path.maxY = std::max(path.maxY, y);
    };
    while (std::getline(commands, part, ';')) {
        double x = 0, y = 0;
        if (part.rfind("PU", 0) == 0 && std::sscanf(part.c_str() + 2, "%lf,%lf", &x, &y) == 2) {
            // hp2xx breaks a long polyline with a pen-up move to where it stopped: the path goes on.
            down = down && !read.paths.empty() && read.paths.back().points.back() == std::make_pair(x, y);
            upX = x;
            upY = y;
        } else if (part.rfind("PD", 0) == 0 && std::sscanf(part.c_str() + 2, "%lf,%lf", &x, &y) == 2) {
            // A path begins at the last pen-up position, not at the first pen-down target.
            // "PU0,0;PD10,0;PU10,0;PD10,5;" gives one path of three points, while "PU20,0" in the
            // middle would start a second one at (20, 0).
            if (!down) {
                read.paths.emplace_back();
                add(upX, upY);
                down = true;
            }
            add(x, y);
        }
    }
    return read;
}
