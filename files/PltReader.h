#pragma once

#include "files/ImportContour.h"
#include "files/ImportLimits.h"

#include <string>
#include <string_view>
#include <vector>

// Reads the pen strokes of an HP-GL plotter file (plotter units of 0.025 mm): PU, PD,
// PA and PR in the coordinate mode in force, SP, the arcs and circles AA, AR and CI, and
// the scaling of IP and SC. A command that would move or add strokes in a way not read
// here (encoded polylines, rotation, three-point arcs, rectangles, wedges, Beziers,
// isotropic scaling) refuses the file. Labels and other commands are skipped. A file past
// the limits' bytes, or strokes past their points or contours, are refused while reading.
class PltReader {
public:
    explicit PltReader(const std::string& path, const ImportLimits& limits = {});
    // Reads text instead of a file.
    static PltReader FromText(std::string_view text, const ImportLimits& limits = {});

    // One contour per stroke; false when there is none. The tolerance is not used.
    bool ReadContours(std::vector<ImportContour>& out, double tolerance);
    // Why the file was refused, naming the command or what was counted; empty when it was not.
    const std::string& Failure() const { return failure; }
    // True when the file could not be read or holds nothing.
    bool Empty() const { return content.empty(); }
    // Applies one command: its two letters and its parameter text.
    void ProcessCommand(const char* command, size_t length);

private:
    explicit PltReader(const ImportLimits& readLimits) : limits(readLimits), budget(readLimits) {}
    void MoveTo(double x, double y);
    void EndStroke();
    // Plotter units of a point given in the user units in force.
    void ToPlotter(double& x, double& y) const;
    void Arc(double cx, double cy, double sweep, double chord);
    void Circle(double radius, double chord);
    void Scale(const std::vector<double>& values);
    void Refuse(std::string_view command);

    ImportLimits limits;
    ImportBudget budget;
    std::string content;
    std::vector<ImportPoint> currentPolyline;
    std::vector<std::vector<ImportPoint>> polylines;
    bool penDown = false;
    // Where the pen is, in millimetres; a pen-down move draws from here.
    ImportPoint position{0.0, 0.0, 0.0};
    int pen = 0;
    bool relative = false;
    // IP: the plotter points P1 and P2; SC maps the user box onto them when scaling is on.
    double p1[2] = {0.0, 0.0};
    double p2[2] = {0.0, 0.0};
    bool pointsSet = false;
    bool scaling = false;
    double user[4] = {0.0, 1.0, 0.0, 1.0};  // x min, x max, y min, y max
    std::string failure;
};
