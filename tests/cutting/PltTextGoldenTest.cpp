// The plotter text of the checked-in drawings and of generated films in every dialect,
// direct and segmented, against the texts' hashes taken from the release before the cut
// order went through a start cache (tests/cutting/data/plotter_text_golden.txt). Setting
// ARDENIX_WRITE_PLT_GOLDEN to a path writes the table there instead.
#include "cutting/PltDialectGenerators.h"
#include "files/CDrawingImport.h"
#include "tests/files/ImportTestFiles.h"

#include "../model/ModelFixture.h"
#include "PlotterDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// FNV-1a, 64 bits: the texts themselves would make a table of megabytes.
std::string TextHash(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char ch : text) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

bool ReadDrawing(const std::filesystem::path& file, std::vector<ImportContour>& contours) {
    CDrawingImport import;
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (ext == ".dxf")
        return import.ImportDxfFile(file.wstring(), contours);
    if (ext == ".svg")
        return import.ImportSvgFile(file.wstring(), contours);
    return false;
}

// The drawing's contours as the reader gives them (closed ones closed by their first point),
// moved so that their box starts 50 mm in from the film's lower-left corner (-7500, -760).
std::vector<CGLCurve> DrawingCurves(const std::filesystem::path& file) {
    std::vector<ImportContour> contours;
    std::vector<CGLCurve> curves;
    if (!ReadDrawing(file, contours))
        return curves;
    double minX = 1e300;
    double minY = 1e300;
    for (const ImportContour& contour : contours) {
        for (const auto& p : contour.GetPoints()) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
        }
    }
    for (const ImportContour& contour : contours) {
        const auto& points = contour.GetPoints();
        if (points.size() < 2)
            continue;
        std::vector<float> xyz;
        for (const auto& p : points)
            xyz.insert(xyz.end(),
                       {static_cast<float>(p.x - minX - 7450.0), static_cast<float>(p.y - minY - 710.0), 0.0f});
        if (contour.IsClosed() && (xyz[0] != xyz[xyz.size() - 3] || xyz[1] != xyz[xyz.size() - 2]))
            xyz.insert(xyz.end(), {xyz[0], xyz[1], 0.0f});
        curves.emplace_back(GeomCurve(xyz));
    }
    return curves;
}

// Discs with holes on a 50 mm grid (sides under 2 mm: the side fallback starts them),
// rectangles with points along their sides (the vertex walk starts them) and open paths.
std::vector<CGLCurve> GeneratedFilm(int pieces) {
    std::vector<CGLCurve> curves;
    for (int i = 0; i < pieces; ++i) {
        const float cx = -7450.0f + 50.0f * static_cast<float>(i / 25);
        const float cy = -700.0f + 50.0f * static_cast<float>(i % 25);
        switch (i % 3) {
        case 0:
            curves.push_back(Circle(cx, cy, 20, 64));
            curves.push_back(Circle(cx, cy, 8, 32));
            break;
        case 1:
            curves.push_back(Polyline({{cx - 20, cy - 15},
                                       {cx, cy - 15},
                                       {cx + 20, cy - 15},
                                       {cx + 20, cy + 15},
                                       {cx - 3, cy + 15},
                                       {cx - 20, cy + 15},
                                       {cx - 20, cy - 15}}));
            break;
        default:
            curves.push_back(Polyline({{cx - 20, cy - 10}, {cx + 15, cy}, {cx - 5, cy + 18}}));
            break;
        }
    }
    return curves;
}

class PltTextGoldenTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        RegisterPltGenerators();
        model->segmentStart = 0;
        model->segmentEnd = 1000;
    }

    // name code segment -> hash of the text
    void AddTexts(const std::string& name, std::vector<CGLCurve>& shapes, std::map<std::string, std::string>& out) {
        std::vector<CGLCurve*> curves;
        for (CGLCurve& c : shapes)
            curves.push_back(&c);
        for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 9}) {
            for (double segment : {-1.0, 500.0, 120.0}) {
                std::string text;
                model->Curve2PLTString(2, curves, text, code, segment, 1.0, 0.0, 1.0, 1.0);
                std::ostringstream key;
                key << name << ' ' << code << ' ' << segment;
                out[key.str()] = TextHash(text) + ' ' + std::to_string(text.size());
            }
        }
    }
};

}  // namespace

TEST_F(PltTextGoldenTest, EveryDialectDirectAndSegmentedAsBefore) {
    std::map<std::string, std::string> texts;
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"drawings/dxf", "drawings/svg"}) {
        for (const auto& entry : std::filesystem::directory_iterator(TestDataDir() / folder))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::vector<CGLCurve> curves = DrawingCurves(file);
        if (!curves.empty())
            AddTexts(file.filename().string(), curves, texts);
    }
    for (int pieces : {7, 90}) {
        std::vector<CGLCurve> curves = GeneratedFilm(pieces);
        AddTexts("film" + std::to_string(pieces), curves, texts);
    }
    ASSERT_GT(texts.size(), 300u);

    const std::filesystem::path golden =
        std::filesystem::path(ARDENIX_SOURCE_DIR) / "tests" / "cutting" / "data" / "plotter_text_golden.txt";
    if (const char* write = std::getenv("ARDENIX_WRITE_PLT_GOLDEN")) {
        std::ofstream out(write);
        for (const auto& [key, value] : texts)
            out << key << ' ' << value << '\n';
        return;
    }
    std::ifstream in(golden);
    ASSERT_TRUE(in) << golden;
    std::map<std::string, std::string> expected;
    std::string line;
    while (std::getline(in, line)) {
        // The key's three words, then the hash and the length.
        size_t cut = 0;
        for (int words = 0; words < 3; ++words)
            cut = line.find(' ', cut) + 1;
        expected[line.substr(0, cut - 1)] = line.substr(cut);
    }
    EXPECT_EQ(texts.size(), expected.size());
    for (const auto& [key, value] : texts)
        EXPECT_EQ(value, expected[key]) << key;
}
