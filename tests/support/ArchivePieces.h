// The pieces of a project archive as the independent archive reader
// (tests/model/read_project_archive.py) lists them, as GEOS shapes: a piece is a group, its
// shape the union of its domains, each domain its outer curve less its other closed curves.
// Open curves are counted, not shaped. Coordinates in drawing millimetres.
#pragma once

#include <geos/geom/Geometry.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct ArchivePiece {
    std::string group;
    std::unique_ptr<geos::geom::Geometry> shape;  // empty when the group has no closed curve
    int closedCurves = 0;
    int openCurves = 0;
};

// A closed curve's box, as the reader gives it.
struct ArchiveCurveBox {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

struct ArchivePieces {
    std::vector<ArchivePiece> pieces;
    std::vector<ArchiveCurveBox> closedCurves;  // every piece's, in file order
    std::string listing;                        // the reader's own text
    std::string error;                          // why nothing was read; empty when it was
};

ArchivePieces ReadArchivePieces(const std::filesystem::path& archive);
// The film of a design tab as a shape: `width` by `length` millimetres centred on the origin,
// the length along x.
std::unique_ptr<geos::geom::Geometry> FilmShape(double width, double length);
// The bytes kept in `folder` under `name` and read.
ArchivePieces ReadArchivePieces(const std::filesystem::path& folder, const std::string& name, const std::string& bytes);
