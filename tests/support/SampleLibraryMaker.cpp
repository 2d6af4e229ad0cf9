// sample-library-maker <project out> <thumbnail out> (<dxf> <colour> <name> <x> <y>)...
// Makes one drawing of the test service's sample library with the program's own code: each
// DXF outline read by the drawing import, its pieces put with their lower left corner at
// (x, y) on the film, coloured and named, the drawing written as a project file, and the
// file's thumbnail rendered as the workspace renders it. Prints "pieces <count> area <mm²>".
#include "files/CDrawingImport.h"
#include "foundation/text/TextConvert.h"
#include "model/CGLCurveGroup.h"
#include "model/CGLCurveModel.h"
#include "thumbnail/DrawingThumbnails.h"
#include "thumbnail/ScratchDrawingView.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/types.h>

// The identifiers of pieces, domains and curves are new GUIDs, whose bytes come from the
// system's random source. This program's come from a counter, so that the same outlines
// give the same file.
extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned int) {
    static std::uint64_t counter = 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::memset(bytes, 0, length);
    ++counter;
    for (size_t at = 0; at < sizeof counter && at < length; ++at) {
        bytes[length - 1 - at] = static_cast<unsigned char>(counter >> (8 * at));
    }
    return static_cast<ssize_t>(length);
}

namespace {

void Move(std::vector<Position3D>& points, float dx, float dy) {
    for (Position3D& point : points) {
        point = Position3D(point.X() + dx, point.Y() + dy, point.Z(), 1.0f);
    }
}

// The pieces of one outline file, moved so that their box starts at (x, y).
bool ReadPieces(const std::string& dxf, const std::string& colour, const std::wstring& name, float x, float y,
                std::vector<BlockLoopWire>& pieces) {
    CDrawingImport import;
    std::vector<ImportContour> contours;
    if (!import.ImportDxfFile(Utf8ToUnicode(dxf), contours) || contours.empty()) {
        return false;
    }
    std::vector<ImportLoop> loops = import.BuildImportLoops(contours, BoundBox());
    if (loops.empty()) {
        return false;
    }
    std::vector<Position3D> all;
    for (const ImportLoop& loop : loops) {
        all.insert(all.end(), loop.outer.begin(), loop.outer.end());
    }
    const BoundBox box(all);
    const float dx = x - box.getFirstPt().X();
    const float dy = y - box.getFirstPt().Y();
    for (ImportLoop& loop : loops) {
        BlockLoopWire piece;
        piece.outerPts = loop.outer;
        Move(piece.outerPts, dx, dy);
        for (std::vector<Position3D>& hole : loop.inner) {
            Move(hole, dx, dy);
            piece.innerLoops.emplace_back(true, hole);
        }
        piece.box = BoundBox(piece.outerPts);
        piece.colour = colour;
        piece.displayName1 = name;
        pieces.push_back(std::move(piece));
    }
    return true;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 8 || (argc - 3) % 5 != 0) {
        std::cerr << "usage: sample-library-maker <project out> <thumbnail out> (<dxf> <colour> <name> <x> <y>)..."
                  << std::endl;
        return 2;
    }
    std::vector<BlockLoopWire> pieces;
    for (int at = 3; at < argc; at += 5) {
        if (!ReadPieces(argv[at], argv[at + 1], Utf8ToUnicode(argv[at + 2]), std::strtof(argv[at + 3], nullptr),
                        std::strtof(argv[at + 4], nullptr), pieces)) {
            std::cerr << "sample-library-maker: no outline in " << argv[at] << std::endl;
            return 1;
        }
    }
    thumbnail::ScratchDrawingView scratch;
    if (!scratch.Ready()) {
        std::cerr << "sample-library-maker: no drawing view" << std::endl;
        return 1;
    }
    CGLDrawView& view = scratch.View();
    for (const BlockLoopWire& piece : pieces) {
        std::vector<BlockLoopWire> one{piece};
        view.AddDemain2Model(one, false);
    }
    std::string archive;
    if (view.SaveProject2String(archive, false, false) < 1 || !WriteFile(argv[1], archive)) {
        std::cerr << "sample-library-maker: cannot write " << argv[1] << std::endl;
        return 1;
    }
    std::vector<CGLCurveGroup*> groups;
    view.GetModel()->GetAllGroup(groups);
    double area = 0.0;
    std::string jpeg;
    thumbnail::RenderProjectFileThumbnail(argv[1], area, jpeg, false);
    if (jpeg.empty() || !WriteFile(argv[2], jpeg)) {
        std::cerr << "sample-library-maker: no thumbnail of " << argv[1] << std::endl;
        return 1;
    }
    std::printf("pieces %zu area %.1f\n", groups.size(), view.GetModel()->GetAllGroupArea());
    return 0;
}
