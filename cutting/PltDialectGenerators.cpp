/*
 * Turns cut curves into plotter text: each registered function packs its arguments into a PltJob
 * and writes through a fresh PltCommandWriter. Constant records drive a shared skeleton of header,
 * lead-in, paths, stop move and trailer, while the plate dialect has its own loop over film
 * segments. Without a segment length the skeleton cuts the curves as they stand, in entry order;
 * with one, the paths are first split and ordered, which relies on segment positions stored in the
 * model. The text reaches out only at the end, and only if every number fitted.
 */
#include "cutting/PltDialectGenerators.h"

#include "cutting/CutPathPreparation.h"
#include "cutting/PltCommandWriter.h"

#include "model/CGLCurveModel.h"

#include "geometry/BoundBox.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Plotter units per drawing millimetre (1016 per inch).
constexpr double kUnitsPerMm = 40.0;
// Segment length of the numbered headers and of the plate dialect when none is given (mm).
constexpr double kDefaultSegment = 500.0;
// Splitting tolerances of the segment paths (mm).
constexpr double kSegmentTolerance = 0.001;
constexpr double kPlateSegmentTolerance = 0.5;
// How far above the cut area the lead-in move goes (mm).
constexpr double kLeadInRise = 1.0;
// Where stop positions 2 and 3 leave the knife, beyond the cut area's right edge (mm).
constexpr double kStopNear = 10.0;
constexpr double kStopFar = 130.0;
// Pen texts of the pen-per-path dialects.
const char* const kCutPen = "1";
const char* const kRestPen = "0";

enum class PointForm {
    Plain,    // MoveTo
    Spaced,   // MoveToSpaced
    Chained,  // ChainTo
};

enum class NumberedHeader {
    None,
    Strip,  // "STRIP:" n "; "
    TB26,   // TB26 with n
};

// What tells the skeleton dialects apart.
struct SkeletonDialect {
    NumberedHeader numbered;
    const char* header;
    PointForm form;
    // Takes effect only in WriteSegmented; a job without a segment length gets no pen selection
    // per path.
    bool penPerPath;
    bool skipEmptyArea;
    // Puts "SP0;" between the stop move and the trailer.
    bool restPenAtEnd;
    const char* trailer;
};

constexpr SkeletonDialect kType1{NumberedHeader::None, "IN;", PointForm::Spaced, false, true, false, "!PG;"};
constexpr SkeletonDialect kGunner{NumberedHeader::None, "IN;", PointForm::Chained, false, false, false, "!PG;"};
constexpr SkeletonDialect kSumma{NumberedHeader::None, "IN;", PointForm::Plain, false, false, false, "!PG;"};
constexpr SkeletonDialect kStrip{NumberedHeader::Strip, "IN;", PointForm::Plain, true, false, false, "!PG;"};
constexpr SkeletonDialect kType7{NumberedHeader::TB26, "IN;", PointForm::Plain, true, false, true, "!PG;"};
constexpr SkeletonDialect kMimaki{NumberedHeader::None, "", PointForm::Plain, false, false, false, ""};

// One generator call's inputs, as the dispatch hands them over.
struct PltJob {
    // Not const, because PreparedPaths recalculates the segment positions kept in the model. Like
    // the other references here, it is borrowed for the length of one generator call.
    CGLCurveModel& model;
    // 2 and 3 end the job beyond the cut area or the last feed. 0 returns to the origin in the
    // skeleton dialects and adds no move in the plate dialect; other values add none in either.
    int stop;
    const std::vector<CGLCurve*>& curves;
    // Zero or less means uncut curves in the skeleton dialects, but the default length in the
    // plate dialect.
    double segment;
    const std::vector<BoxRecord>& entries;
    const Position3D& origin;
    // Above 0 it also switches on the lead-in moves and the extension of open path starts, so
    // startOffset has no effect without it. The plate dialect uses neither offset.
    double endOffset;
    double startOffset;
    double sx;
    double sy;

    const CGLCurve* CurveOf(const BoxRecord& entry) const {
        // Entries refer to curves by position; one that points outside the table yields null, and
        // both callers pass over it.
        if (entry.index < 0 || static_cast<size_t>(entry.index) >= curves.size())
            return nullptr;
        return curves[static_cast<size_t>(entry.index)];
    }

    // Plotter units of a drawing offset from the origin (taken in single precision).
    double X(double dx) const { return kUnitsPerMm * sx * dx; }
    double Y(double dy) const { return kUnitsPerMm * sy * dy; }
    float FromOriginX(float x) const { return x - origin.X(); }
    float FromOriginY(float y) const { return y - origin.Y(); }
};

BoundBox CutArea(const PltJob& job) {
    BoundBox area;
    for (const BoxRecord& entry : job.entries) {
        if (const CGLCurve* curve = job.CurveOf(entry))
            area = area + curve->GetGLCurveMinBox();
    }
    return area;
}

void WritePoint(PltCommandWriter& writer, PointForm form, double x, double y, bool last) {
    switch (form) {
    case PointForm::Plain:
        writer.MoveTo(x, y);
        break;
    case PointForm::Spaced:
        writer.MoveToSpaced(x, y);
        break;
    case PointForm::Chained:
        writer.ChainTo(x, y, last);
        break;
    }
}

// A single pen-up positioning move.
void PositionTo(PltCommandWriter& writer, PointForm form, double x, double y) {
    // StartPath makes this a "PU" move whatever was written before. The next move is then pen-down
    // unless the caller starts a path again.
    writer.StartPath();
    WritePoint(writer, form, x, y, false);
}

Position3D Relative(const PltJob& job, const Position3D& p) {
    return Position3D(job.FromOriginX(p.X()), job.FromOriginY(p.Y()), 0.0f, 1.0f);
}

// Moves d away from the point from by length: d at 10,0 with from at 0,0 and length 2 gives 12,0.
// When the two points coincide the unit vector stays zero and d comes back unchanged.
Position3D Extended(const Position3D& d, const Position3D& from, double length) {
    const Vector3D u = CutUnitVector(d - from);
    return d + u * static_cast<float>(length);
}

// The header length n: the segment length, or the default, in plotter units.
double HeaderLength(const PltJob& job) {
    // With no segment given and sx 1 this is 500 * 40 = 20000 units.
    return job.X(job.segment > 0.0 ? job.segment : kDefaultSegment);
}

// Cuts whole curves in the order of the entries, without splitting or reordering them. The
// polyline is a flat list of x, y, z triples, of which z is ignored. With an end offset, the last
// point is pushed on along the line from the point before it, so the knife overruns the end of the
// curve.
void WriteDirect(const PltJob& job, const SkeletonDialect& dialect, PltCommandWriter& writer) {
    for (const BoxRecord& entry : job.entries) {
        const CGLCurve* curve = job.CurveOf(entry);
        if (!curve || curve->IsEmpty())
            continue;
        const std::vector<float>& xyz = curve->GetGeomCurve().GetPolyLine();
        const size_t n = xyz.size() / 3;
        writer.StartPath();
        Position3D prev(0.0f, 0.0f, 0.0f, 1.0f);
        for (size_t i = 0; i < n; ++i) {
            Position3D d(job.FromOriginX(xyz[3 * i]), job.FromOriginY(xyz[3 * i + 1]), 0.0f, 1.0f);
            if (job.endOffset > 0.0 && i == n - 1)
                d = Extended(d, prev, job.endOffset);
            WritePoint(writer, dialect.form, job.X(d.X()), job.Y(d.Y()), i == n - 1);
            prev = d;
        }
    }
}

bool InSegmentRange(const CGLCurveModel& model, int segment) {
    return model.segmentStart <= segment && segment <= model.segmentEnd;
}

SegmentPathMap PreparedPaths(const PltJob& job, double segment, double tolerance) {
    // Must come before CollectSegmentPaths, which splits the curves at the positions this call
    // stores in the model. A later call with another length replaces them.
    job.model.CalcSegmentPos(segment);
    SegmentPathMap paths;
    CollectSegmentPaths(job.model, job.curves, job.entries, paths, tolerance);
    // A local copy, because OrderCutPaths moves the pen to the end of the last path it places,
    // while the job's origin has to stay the zero point of all coordinates.
    Position3D pen = job.origin;
    OrderCutPaths(job.model, pen, paths);
    return paths;
}

void WriteSegmented(const PltJob& job, const SkeletonDialect& dialect, PltCommandWriter& writer) {
    const SegmentPathMap paths = PreparedPaths(job, job.segment, kSegmentTolerance);
    const bool offsets = job.endOffset > 0.0;
    for (const auto& [segment, list] : paths) {
        // Segments outside the model's range are dropped only here, after ordering, so their paths
        // still influenced where the pen stood for the ones that follow.
        if (!InSegmentRange(job.model, segment))
            continue;
        for (const std::vector<Position3D>& path : list) {
            const size_t n = path.size();
            if (n < 2)
                continue;
            const bool closed = path.front().isEqual(path.back());
            writer.StartPath();
            if (dialect.penPerPath)
                writer.WritePen(kCutPen, true);
            Position3D prev(0.0f, 0.0f, 0.0f, 1.0f);
            for (size_t i = 0; i < n; ++i) {
                Position3D d = Relative(job, path[i]);
                // An open path starts early, on the far side of its first point from the second:
                // start 0,0, second point 10,0 and startOffset 1 give -1,0. A closed path keeps
                // its start point.
                if (!closed && offsets && i == 0)
                    d = Extended(d, Relative(job, path[1]), job.startOffset);
                // Closed paths get this overrun too, so the cut runs past the point where the loop
                // meets itself.
                if (offsets && i == n - 1)
                    d = Extended(d, prev, job.endOffset);
                WritePoint(writer, dialect.form, job.X(d.X()), job.Y(d.Y()), i == n - 1);
                prev = d;
            }
        }
    }
}

void WriteSkeleton(const PltJob& job, const SkeletonDialect& dialect, std::string& out) {
    const BoundBox area = CutArea(job);
    // Leaves out as it was, without even a header.
    if (dialect.skipEmptyArea && area.isEmpty())
        return;
    PltCommandWriter writer;
    switch (dialect.numbered) {
    case NumberedHeader::None:
        break;
    case NumberedHeader::Strip:
        writer.WriteText("STRIP:");
        writer.WriteNumber(HeaderLength(job));
        writer.WriteText("; ");
        break;
    case NumberedHeader::TB26:
        writer.WriteTB26Header(writer.Checked(HeaderLength(job)));
        break;
    }
    writer.WriteText(dialect.header);
    const float top = job.FromOriginY(static_cast<float>(area.getMaxY()));
    const float right = job.FromOriginX(static_cast<float>(area.getMaxX()));
    // Two pen-up moves at x 0, first to 1 mm above the cut area and then to the origin. With top
    // at 300 mm and sy 1 the first goes to y 301 * 40 = 12040.
    if (job.endOffset > 0.0) {
        PositionTo(writer, dialect.form, 0.0, job.Y(top + kLeadInRise));
        PositionTo(writer, dialect.form, 0.0, 0.0);
    }
    if (job.segment <= 0.0)
        WriteDirect(job, dialect, writer);
    else
        WriteSegmented(job, dialect, writer);
    // With the right edge at 600 mm and sx 1, stop 2 ends at 610 * 40 = 24400 units and stop 3 at
    // 730 * 40 = 29200.
    if (job.stop == 0)
        PositionTo(writer, dialect.form, 0.0, 0.0);
    else if (job.stop == 2)
        PositionTo(writer, dialect.form, job.X(right + kStopNear), 0.0);
    else if (job.stop == 3)
        PositionTo(writer, dialect.form, job.X(right + kStopFar), 0.0);
    if (dialect.restPenAtEnd)
        writer.WritePen(kRestPen, true);
    writer.WriteText(dialect.trailer);
    // One bad number anywhere drops the whole text, since a plotter fed with a missing coordinate
    // would misread the rest.
    if (writer.InRange())
        out = writer.GetText();
}

// The plate dialect: a header per film segment, coordinates from the segment's start, and
// a feed of the film to the next segment.
void WritePlate(const PltJob& job, std::string& out) {
    const BoundBox area = CutArea(job);
    PltCommandWriter writer;
    writer.WriteText("VM1;");
    const double segment = job.segment > 0.0 ? job.segment : kDefaultSegment;
    const SegmentPathMap paths = PreparedPaths(job, segment, kPlateSegmentTolerance);
    const double top = std::fabs(job.FromOriginY(static_cast<float>(area.getMaxY())));
    const double width = std::fabs(job.FromOriginX(static_cast<float>(area.getMaxX())));
    // Every segment up to the last one with a path is fed, empty ones too, so that each
    // piece is cut where it was laid out.
    const std::vector<std::vector<Position3D>> none;
    // Starts no later than segment 0 unless the model's range does. With paths only in segments 2
    // and 4 and a model range of 0 to 9, k runs from 0 to 4, and 0, 1 and 3 get a header and a
    // feed but no cuts. Without paths, last is below first and the loop does not run.
    const int first = paths.empty() ? 0 : std::max(job.model.segmentStart, std::min(0, paths.begin()->first));
    const int last = paths.empty() ? -1 : std::min(job.model.segmentEnd, paths.rbegin()->first);
    for (int k = first; k <= last; ++k) {
        const auto found = paths.find(k);
        const std::vector<std::vector<Position3D>>& list = found == paths.end() ? none : found->second;
        writer.WritePlateHeader(writer.Checked(job.X(segment)), writer.Checked(job.Y(top)));
        const double segmentStart = k * segment;
        for (const std::vector<Position3D>& path : list) {
            if (path.size() < 2)
                continue;
            writer.StartPath();
            for (size_t i = 0; i < path.size(); ++i) {
                // Counted from the start of segment k: with 500 mm segments, a point 1230 mm from
                // the origin lies in segment 2 at 230 mm, which is 9200 units at sx 1.
                const double x = job.X(job.FromOriginX(path[i].X()) - segmentStart);
                const double y = job.Y(job.FromOriginY(path[i].Y()));
                writer.ChainTo(x, y, i + 1 == path.size());
            }
        }
        double feed = segment;
        // The segment that holds the right edge is fed only by what is left of the film in use.
        // With width 1230 and segment 500, segments 0 and 1 feed 500 mm each and segment 2 feeds
        // 1230 - 1000 = 230 mm.
        if (width < (k + 1) * segment)
            feed = k > 0 ? width - segmentStart : width;
        const std::int32_t f = writer.Checked(job.X(feed));
        const std::string units = std::to_string(f);
        writer.WriteText("PU" + units + ",0 @ GR" + units + ";");
    }
    // Here x is the bare distance, without the right edge that WriteSkeleton adds: stop 2 at sx 1
    // writes "PU400,0 @ ".
    if (job.stop == 2 || job.stop == 3) {
        writer.StartPath();
        writer.ChainTo(job.X(job.stop == 2 ? kStopNear : kStopFar), 0.0, false);
        writer.WriteText("@ ");
    }
    writer.WriteText("VM0;");
    if (writer.InRange())
        out = writer.GetText();
}

// Taking the record as a template argument gives each dialect a plain function without captured
// state, so its address can go into the generator table.
template <const SkeletonDialect& Dialect>
void SkeletonGenerator(CGLCurveModel& model, int stop, const std::vector<CGLCurve*>& curves, std::string& out,
                       double segment, const std::vector<BoxRecord>& entries, const Position3D& origin,
                       double endOffset, double startOffset, double sx, double sy) {
    // The fields are filled by position, and swapping two of the neighbouring doubles would still
    // compile; keep this list in step with PltJob.
    const PltJob job{model, stop, curves, segment, entries, origin, endOffset, startOffset, sx, sy};
    WriteSkeleton(job, Dialect, out);
}

void PlateGenerator(CGLCurveModel& model, int stop, const std::vector<CGLCurve*>& curves, std::string& out,
                    double segment, const std::vector<BoxRecord>& entries, const Position3D& origin, double endOffset,
                    double startOffset, double sx, double sy) {
    const PltJob job{model, stop, curves, segment, entries, origin, endOffset, startOffset, sx, sy};
    WritePlate(job, out);
}

}  // namespace

void RegisterPltGenerators() {
    CGLCurveModel::SetPltGenerator(PltDialect::Type1, SkeletonGenerator<kType1>);
    CGLCurveModel::SetPltGenerator(PltDialect::Gunner, SkeletonGenerator<kGunner>);
    CGLCurveModel::SetPltGenerator(PltDialect::Summa, SkeletonGenerator<kSumma>);
    CGLCurveModel::SetPltGenerator(PltDialect::GunnerPlate, PlateGenerator);
    // Type4 writes the same text as Type1.
    CGLCurveModel::SetPltGenerator(PltDialect::Type4, SkeletonGenerator<kType1>);
    CGLCurveModel::SetPltGenerator(PltDialect::Strip, SkeletonGenerator<kStrip>);
    CGLCurveModel::SetPltGenerator(PltDialect::Type7, SkeletonGenerator<kType7>);
    CGLCurveModel::SetPltGenerator(PltDialect::Mimaki, SkeletonGenerator<kMimaki>);
}
