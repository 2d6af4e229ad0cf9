/*
 * Runs the external archive reader on a file and turns its line listing into one GEOS geometry per
 * group. The text is first gathered into groups, domains and curves, because a domain's outer
 * curve is known only by its id and its points follow on later lines. Each domain then becomes a
 * WKT polygon, outer ring first and other closed curves as holes, and a group's polygons are
 * merged by union. A reader that fails to start or exits with an error ends the work before any
 * parsing.
 */
#include "tests/support/ArchivePieces.h"

#include <geos/geom/GeometryFactory.h>
#include <geos/io/WKTReader.h>
#include <geos/util/GEOSException.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using Outline = std::vector<std::pair<double, double>>;

// A triangle given as three points comes out with four, the first repeated, since a WKT polygon
// ring must end on its starting point.
std::string Ring(const Outline& outline) {
    std::ostringstream wkt;
    wkt.precision(10);
    wkt << "(";
    for (std::size_t i = 0; i < outline.size(); ++i)
        wkt << (i ? ", " : "") << outline[i].first << " " << outline[i].second;
    // A closed curve may end on its first point or short of it: the ring is closed here.
    if (!outline.empty() && outline.front() != outline.back())
        wkt << ", " << outline.front().first << " " << outline.front().second;
    wkt << ")";
    return wkt.str();
}

struct ListedCurve {
    std::string id;
    bool closed = false;
    Outline points;
};

struct ListedDomain {
    std::string outer;
    std::vector<ListedCurve> curves;
};

}  // namespace

ArchivePieces ReadArchivePieces(const std::filesystem::path& archive) {
    ArchivePieces read;
    const std::string command =
        "python3 '" + std::string(ARDENIX_READ_PROJECT_ARCHIVE) + "' --points '" + archive.string() + "' 2>&1";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            read.listing += buffer;
        // Because the command sends standard error into the same pipe, the listing quoted here
        // also holds the reader's own complaint.
        if (pclose(pipe) != 0)
            read.error = "the archive reader refuses " + archive.string() + ":\n" + read.listing;
    } else {
        read.error = "the archive reader does not start";
    }
    if (!read.error.empty())
        return read;

    std::vector<std::pair<std::string, std::vector<ListedDomain>>> groups;
    std::istringstream lines(read.listing);
    for (std::string line; std::getline(lines, line);) {
        char id[256] = {}, outer[256] = {};
        int points = 0, closed = 0;
        ArchiveCurveBox box;
        // The exact indentation tells the levels apart, and each branch requires an open parent,
        // so back() is not called on an empty vector. The width 255 leaves room for the
        // terminating zero in the 256-byte buffers.
        if (line.rfind("group ", 0) == 0 && std::sscanf(line.c_str(), "group %255s", id) == 1) {
            groups.emplace_back(id, std::vector<ListedDomain>{});
        } else if (line.rfind(" domain ", 0) == 0 && !groups.empty() &&
                   std::sscanf(line.c_str(), " domain %255s outer %255s", id, outer) == 2) {
            groups.back().second.push_back(ListedDomain{outer, {}});
        } else if (line.rfind("  curve ", 0) == 0 && !groups.empty() && !groups.back().second.empty() &&
                   std::sscanf(line.c_str(), "  curve %255s points %d closed %d box %lf %lf %lf %lf", id, &points,
                               &closed, &box.minX, &box.minY, &box.maxX, &box.maxY) == 7) {
            groups.back().second.back().curves.push_back(ListedCurve{id, closed != 0, {}});
            if (closed)
                read.closedCurves.push_back(box);
        } else if (line.rfind("   xy ", 0) == 0 && !groups.empty() && !groups.back().second.empty() &&
                   !groups.back().second.back().curves.empty()) {
            // Six characters are skipped: three spaces, "xy" and one space. Pairs are read until
            // the numbers run out, and several such lines add to the same curve.
            std::istringstream numbers(line.substr(6));
            Outline& outline = groups.back().second.back().curves.back().points;
            for (double x = 0, y = 0; numbers >> x >> y;)
                outline.emplace_back(x, y);
        }
    }

    geos::io::WKTReader reader;
    for (const auto& [id, domains] : groups) {
        ArchivePiece piece;
        piece.group = id;
        try {
            for (const ListedDomain& domain : domains) {
                const ListedCurve* outer = nullptr;
                std::string holes;
                for (const ListedCurve& curve : domain.curves) {
                    if (!curve.closed) {
                        ++piece.openCurves;
                        continue;
                    }
                    ++piece.closedCurves;
                    if (curve.id == domain.outer)
                        outer = &curve;
                    else
                        holes += ", " + Ring(curve.points);
                }
                // A domain whose outer curve is absent or open adds no area, but its curves have
                // already been counted.
                if (outer == nullptr)
                    continue;
                std::unique_ptr<geos::geom::Geometry> shape =
                    reader.read("POLYGON(" + Ring(outer->points) + holes + ")");
                // The first domain is taken over as the shape and later ones are united with it,
                // so overlapping area counts once.
                piece.shape = piece.shape ? piece.shape->Union(shape.get()) : std::move(shape);
            }
        } catch (const geos::util::GEOSException& error) {
            // The group is still added below with whatever was built before the exception, and the
            // loop goes on, so a later failing group replaces this message.
            read.error = "group " + id + " is no shape: " + error.what();
        }
        read.pieces.push_back(std::move(piece));
    }
    return read;
}

// A width of 1500 and a length of 4000 give corners from (-2000, -750) to (2000, 750).
std::unique_ptr<geos::geom::Geometry> FilmShape(double width, double length) {
    const double x = length / 2, y = width / 2;
    std::ostringstream wkt;
    wkt.precision(10);
    wkt << "POLYGON((" << -x << " " << -y << ", " << x << " " << -y << ", " << x << " " << y << ", " << -x << " " << y
        << ", " << -x << " " << -y << "))";
    return geos::io::WKTReader().read(wkt.str());
}

ArchivePieces ReadArchivePieces(const std::filesystem::path& folder, const std::string& name,
                                const std::string& bytes) {
    const std::filesystem::path file = folder / name;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the reader opens it.
    std::ofstream(file, std::ios::binary) << bytes;
    return ReadArchivePieces(file);
}
