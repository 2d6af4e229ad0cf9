#include "files/SvgReader.h"

#include "files/SvgDoc.h"

#include <iostream>
#include <memory>
#include <string>
#include <utility>

SvgReader::SvgReader(const std::string& filePath) : path(filePath) {}

SvgReader SvgReader::FromText(std::string_view svgText) {
    SvgReader reader("");
    reader.text = std::string(svgText);
    return reader;
}

bool SvgReader::Load(double tolerance) {
    std::unique_ptr<SvgDoc> doc = text ? SvgDoc::FromText(*text) : std::make_unique<SvgDoc>(path);
    loaded = doc->HasDocument();
    if (!loaded) {
        std::cerr << " No input to process aborting \n";
        return false;
    }
    polylines.clear();
    if (doc->GetImage()->overBudget) {
        failure = "The drawing's <use> references expand to more than " + std::to_string(SvgDoc::kMaxUsedElements) +
                  " elements; the file cannot be imported.";
        return false;
    }
    doc->CollectPolylines(tolerance, polylines);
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
    return out.size() > before;
}
