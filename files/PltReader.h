#pragma once

#include "files/ImportContour.h"

#include <string>
#include <string_view>
#include <vector>

// Reads the pen strokes of an HP-GL plotter file: PU, PD and PA with absolute
// coordinates (plotter units of 0.025 mm) and SP. Every other command is skipped.
class PltReader {
public:
    explicit PltReader(const std::string& path);
    // Reads text instead of a file.
    static PltReader FromText(std::string_view text);

    // One contour per stroke; false when there is none. The tolerance is not used.
    bool ReadContours(std::vector<ImportContour>& out, double tolerance);
    // Applies one command: its two letters and its parameter text.
    void ProcessCommand(const char* command, size_t length);

private:
    PltReader() = default;
    void MoveTo(double x, double y);
    void EndStroke();

    std::string content;
    std::vector<ImportPoint> currentPolyline;
    std::vector<std::vector<ImportPoint>> polylines;
    bool penDown = false;
    // Where the pen is, in millimetres; a pen-down move draws from here.
    ImportPoint position{0.0, 0.0, 0.0};
    int pen = 0;
};
