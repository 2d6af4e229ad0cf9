/*
 * Turns an SVG document, read from a path or from text in memory, into import contours. Load
 * builds a fresh SvgDoc, checks its image and fills the polylines, failure and notice that the
 * getters hand out. ReadContours runs Load first and then copies the polylines over with y
 * negated. Each Load replaces the results of the one before.
 */
#include "files/SvgReader.h"

#include "files/SvgDoc.h"

#include <memory>
#include <string>
#include <utility>

SvgReader::SvgReader(const std::string& filePath, const ImportLimits& readLimits)
    : path(filePath), limits(readLimits) {}

SvgReader SvgReader::FromText(std::string_view svgText, const ImportLimits& readLimits) {
    SvgReader reader("", readLimits);
    reader.text = std::string(svgText);
    return reader;
}

bool SvgReader::Load(double tolerance) {
    // A text that was set selects the in-memory document even when it is empty; path is used only
    // when none was set.
    std::unique_ptr<SvgDoc> doc = text ? SvgDoc::FromText(*text, limits) : std::make_unique<SvgDoc>(path, limits);
    polylines.clear();
    failure = doc->Failure();
    notice.clear();
    loaded = doc->HasDocument();
    if (!loaded)
        return false;
    const SvgImage& image = *doc->GetImage();
    if (image.overBudget) {
        // loaded stays true on this refusal, because the document itself was found.
        failure = "The drawing's <use> references expand to more than " + std::to_string(SvgDoc::kMaxUsedElements) +
                  " elements; the file cannot be imported.";
        return false;
    }
    if (image.textElements > 0)
        notice = "Text element in SVG file, please convert it to path !";
    if (image.images > 0)
        notice +=
            (notice.empty() ? "" : "\n") + std::string("Image in SVG file, please vectorize and convert to path !");
    if (!doc->CollectPolylines(tolerance, polylines)) {
        failure = doc->Failure();
        return false;
    }
    return !polylines.empty();
}

bool SvgReader::ReadContours(std::vector<ImportContour>& out, double tolerance) {
    if (!Load(tolerance))
        return false;
    const std::size_t before = out.size();
    for (const auto& [id, filed] : polylines) {
        for (const SvgPolyline& polyline : filed) {
            ImportPointList points;
            points.reserve(polyline.size());
            for (const PlanePoint& p : polyline)
                points.emplace_back(p.x, -p.y, 0.0, 0.0);
            ImportContour contour;
            contour.SetPoints(std::move(points));
            out.push_back(std::move(contour));
        }
    }
    // Compared with the size on entry, because out may already hold contours.
    return out.size() > before;
}
