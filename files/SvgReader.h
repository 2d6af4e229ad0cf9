#pragma once

#include "files/ImportContour.h"
#include "files/SvgPath.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads the outlines of an SVG drawing as import contours: every curve flattened, the open
// pieces of consecutive paths chained, millimetres with y negated (SVG's y axis points
// down, the drawing's up).
class SvgReader {
public:
    explicit SvgReader(const std::string& path, const ImportLimits& limits = {});
    // Reads text instead of a file.
    static SvgReader FromText(std::string_view text, const ImportLimits& limits = {});

    // Appends one contour per polyline (shape ids in byte order, then filing order);
    // false when the file cannot be read or holds no usable shape.
    bool ReadContours(std::vector<ImportContour>& out, double tolerance);
    // Parses the document and collects its polylines; false when there is no document
    // or no polyline.
    bool Load(double tolerance);

    const SvgPolylineMap& GetPolylines() const { return polylines; }
    // True once Load found a document (well-formed XML), even one without shapes.
    bool Loaded() const { return loaded; }
    // Why the file was refused (too large, more than the limits allow, use references past
    // their budget); empty when it was not, also for a file that cannot be read.
    const std::string& Failure() const { return failure; }
    // What was left out although the file was read (text and image elements).
    const std::string& Notice() const { return notice; }

private:
    std::string path;
    ImportLimits limits;
    std::optional<std::string> text;
    SvgPolylineMap polylines;
    bool loaded = false;
    std::string failure;
    std::string notice;
};
