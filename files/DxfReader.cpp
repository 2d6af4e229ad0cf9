/*
 * Turns the bytes of a DXF file into contours in the drawing plane, in three stages that share one
 * block list. ReadDxfFile loads the file and hands it to ReadDxfText, which turns binary input
 * into text, evens out the stated counts and feeds the groups to a DXFInterface that fills the
 * blocks. DiscretizeDxfBlocks then has the blocks make their points within a common limit.
 * CollectDxfContours comes last: it starts at the block of loose entities and follows references
 * recursively, dropping contours that are already there. A refusal is a null or false result, with
 * the reason in the notes when the caller passes them.
 */
#include "files/DxfReader.h"

#include "files/CellChains.h"
#include "files/DXFInterface.h"
#include "files/DxfBinaryText.h"
#include "files/DxfGroupLimits.h"
#include "files/InitDxfReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <new>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <unordered_map>

namespace {

// Nested INSERTs deeper than this are refused.
constexpr int kMaxInsertDepth = 16;

// Reported when memory runs out while converting or reading; files over the byte limit get
// FileTooLargeText instead.
constexpr const char* kDxfTooLarge = "The DXF file is too large to be read.";

// The cell edge is five times the reach below, so a search of reach to both sides of a corner
// spans 4e-4 and touches at most two cells per axis.
constexpr double kSameBoxCell = 1e-3;
// Twice the distance at which boxes count as the same, so rounding cannot leave a cell out.
constexpr double kSameBoxReach = 2e-4;
// Cell numbers are clamped to this before the cast: 1e15 fits an int64_t and is exact in a double,
// while casting a larger double could be undefined. Coordinates beyond 1e12 therefore share the
// outermost cell.
constexpr double kDxfCellLimit = 1e15;

// Reads a text in memory as a stream, without a copy.
class ViewStreamBuffer : public std::streambuf {
public:
    // The text must outlive the buffer. setg wants a non-const pointer, but just a get area is set
    // up and nothing writes through it; the inherited underflow reports the end of the text as end
    // of file.
    explicit ViewStreamBuffer(std::string_view text) {
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
};

enum class FileRead { Read, Unreadable, TooLarge };

// The whole file, when it is no larger than maxBytes (also for files whose size the system
// does not know in advance).
FileRead ReadWholeFile(const std::string& path, std::uintmax_t maxBytes, std::string& out) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A failed size query is no refusal: the loop below then enforces the limit by itself.
    if (!error && size > maxBytes)
        return FileRead::TooLarge;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return FileRead::Unreadable;
    out.clear();
    if (!error)
        out.reserve(static_cast<size_t>(size));
    char buffer[1 << 16];
    // The last, short read sets the fail bit but still delivers bytes, so gcount decides what is
    // appended before the stream state is tested again.
    while (file) {
        file.read(buffer, sizeof buffer);
        const std::streamsize got = file.gcount();
        if (got <= 0)
            break;
        // Checked per chunk because the size may be unknown or the file may have grown. With a
        // limit of 100,000, a first chunk of 65,536 fits and a second of 40,000 is refused before
        // it is appended.
        if (out.size() + static_cast<size_t>(got) > maxBytes)
            return FileRead::TooLarge;
        out.append(buffer, static_cast<size_t>(got));
    }
    // Reaching the end also sets the fail bit, so only bad() tells a real read error.
    return file.bad() ? FileRead::Unreadable : FileRead::Read;
}

// An affine map of 3D points: p' = m p + t.
struct Placement {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double t[3] = {0, 0, 0};

    // The result applies inner first and this map second, so an outer reference goes on the left.
    Placement Then(const Placement& inner) const {
        Placement r;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[i][0] * inner.m[0][j] + m[i][1] * inner.m[1][j] + m[i][2] * inner.m[2][j];
            r.t[i] = m[i][0] * inner.t[0] + m[i][1] * inner.t[1] + m[i][2] * inner.t[2] + t[i];
        }
        return r;
    }
    ImportPoint Apply3(const ImportPoint& p) const {
        return ImportPoint(m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + t[0],
                           m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + t[1],
                           m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + t[2]);
    }
    // The drawing plane keeps x and y.
    ImportPoint Apply(const ImportPoint& p) const {
        // z is dropped after the full 3D map, because tilted object axes can turn height into x or
        // y.
        const ImportPoint q = Apply3(p);
        return ImportPoint(q.x, q.y, 0.0);
    }
};

// object axes * (insertion point + rotation * scale * (p - base point)).
Placement InsertPlacement(const DxfInsert& insert, const ImportPoint& base) {
    const double angle = insert.angle * kImportPi / 180.0;
    const double cs = std::cos(angle);
    const double sn = std::sin(angle);
    const double* s = insert.scale;
    Placement local;
    // Scale acts before rotation. With 90 degrees and scales 2 and 1, the point (1, 0) becomes (0,
    // 2).
    const double rs[3][3] = {{cs * s[0], -sn * s[1], 0.0}, {sn * s[0], cs * s[1], 0.0}, {0.0, 0.0, s[2]}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            local.m[i][j] = rs[i][j];
    }
    // Chosen so that the base point lands on the insertion point. With the 90 degrees and scale
    // above, base (1, 0) and insertion (10, 5) give t = (10, 3), and the base maps to (0 + 10, 2 +
    // 3).
    const double b[3] = {base.x, base.y, base.z};
    const double ins[3] = {insert.insertPoint.x, insert.insertPoint.y, insert.insertPoint.z};
    for (int i = 0; i < 3; ++i)
        local.t[i] = ins[i] - (rs[i][0] * b[0] + rs[i][1] * b[1] + rs[i][2] * b[2]);
    if (!insert.objectAxes)
        return local;
    Placement axes;
    // The axes become the columns of the matrix, so a step along local x turns into a step along
    // the first axis. The insertion point goes through them too.
    for (int i = 0; i < 3; ++i) {
        const ImportPoint& axis = (*insert.objectAxes)[static_cast<size_t>(i)];
        axes.m[0][i] = axis.x;
        axes.m[1][i] = axis.y;
        axes.m[2][i] = axis.z;
    }
    return axes.Then(local);
}

// floor keeps cells equally wide across zero: 0.0005 falls in cell 0 and -0.0005 in cell -1, where
// a plain cast would put both in 0.
int64_t CellOf(double v) {
    return static_cast<int64_t>(std::clamp(std::floor(v / kSameBoxCell), -kDxfCellLimit, kDxfCellLimit));
}

// Two cells may share a key. That costs an extra comparison but gives no wrong match, since
// IsDuplicate compares the contours themselves.
uint64_t CellKey(int64_t x, int64_t y) {
    return static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(y);
}

// Appends contours unless an equal one is there already; equal contours have boxes
// within 1e-4, so candidates come from a grid of box corners.
class ContourCollector {
public:
    // What stopped the collection.
    enum class Over { None, Blocks, Points, Contours };

    // Contours already in out are indexed as well, so new ones equal to them are dropped. The scan
    // for references to the default block has to finish before ExpandDefault chooses between
    // copying and taking points.
    ContourCollector(DxfBlockList& blockList, std::vector<ImportContour>& output, const ImportLimits& importLimits)
        : blocks(blockList), out(output), limits(importLimits) {
        size_t polylines = 0;
        for (const auto& block : blocks) {
            byName.emplace(block->name, block.get());
            polylines += block->polylines.size();
            for (const DxfInsert& insert : block->inserts)
                defaultReferenced = defaultReferenced || insert.name == kDefaultBlockName;
        }
        // Room for every entity drawn once; arrays and repeated references grow it.
        out.reserve(out.size() + polylines);
        cells.Reserve(out.capacity());
        for (size_t i = 0; i < out.size(); ++i)
            Index(i);
    }

    // The entities outside blocks are placed once, unless a reference draws them again:
    // their points are then taken over rather than copied.
    void ExpandDefault(DxfBlock& block) {
        // An insert is drawn before the polyline whose index equals its position, which keeps the
        // drawing order. The loop runs one past the last polyline for inserts that follow it: two
        // polylines with inserts at 0 and 2 give insert, polyline, polyline, insert. Positions
        // must not decrease, or the insert waiting at nextInsert holds back those after it.
        size_t nextInsert = 0;
        for (size_t i = 0; i <= block.polylines.size() && !overBudget; ++i) {
            while (nextInsert < block.inserts.size() && block.inserts[nextInsert].position == i && !overBudget)
                Insert(block.inserts[nextInsert++], Placement{}, 0);
            if (i >= block.polylines.size())
                continue;
            // Taking the points empties the polyline, and a reference to this block would then
            // draw nothing for it.
            if (defaultReferenced)
                Emit(block.polylines[i], Placement{}, false);
            else
                Take(block.polylines[i]);
        }
    }

    // Recurses with Insert, which passes a depth of at least 1, so what is drawn from there counts
    // as a copy. The block stays const because further references may draw it again.
    void Expand(const DxfBlock& block, const Placement& placement, int depth) {
        size_t nextInsert = 0;
        for (size_t i = 0; i <= block.polylines.size() && !overBudget; ++i) {
            while (nextInsert < block.inserts.size() && block.inserts[nextInsert].position == i && !overBudget)
                Insert(block.inserts[nextInsert++], placement, depth);
            if (i < block.polylines.size())
                Emit(block.polylines[i], placement, depth > 0);
        }
    }

    // Set once a budget ran out; the expansion then stops.
    bool overBudget = false;
    // Set together with overBudget by Stop; None after the expansion means that no limit was hit.
    Over over = Over::None;

private:
    // Draws the named block once per array cell. An unknown name, or zero rows or columns, draws
    // nothing and is no error.
    void Insert(const DxfInsert& insert, const Placement& placement, int depth) {
        const auto found = byName.find(insert.name);
        if (found == byName.end())
            return;
        const DxfBlock* child = found->second;
        // A block that is already being expanded would recurse without end, so that reference is
        // skipped while the rest of the drawing goes on. Depth starts at 0, which allows 16
        // levels.
        if (depth >= kMaxInsertDepth || std::find(stack.begin(), stack.end(), child) != stack.end())
            return;
        stack.push_back(child);
        const double angle = insert.angle * kImportPi / 180.0;
        const double cs = std::cos(angle);
        const double sn = std::sin(angle);
        for (int row = 0; row < insert.rows && !overBudget; ++row) {
            for (int column = 0; column < insert.columns && !overBudget; ++column) {
                // Counted over the whole collection and before expanding, so nested arrays and
                // empty blocks use up the budget too. An array of 300 by 200 asks for 60,000
                // copies and stops at number 50,001.
                if (++visits > kMaxDxfBlockVisits) {
                    Stop(Over::Blocks);
                    break;
                }
                // Array copies are spaced along the reference's rotated axes.
                DxfInsert copy = insert;
                // At 90 degrees with column spacing 10 and row spacing 5, the copy in column 1,
                // row 1 moves by (-5, 10). The block's scale does not affect the spacing.
                const double ox = column * insert.columnSpacing;
                const double oy = row * insert.rowSpacing;
                copy.insertPoint.x += cs * ox - sn * oy;
                copy.insertPoint.y += sn * ox + cs * oy;
                Expand(*child, placement.Then(InsertPlacement(copy, child->basePoint)), depth + 1);
            }
        }
        // Reached after a budget stop as well, so pushes and pops stay paired and a sibling
        // reference can use the same block.
        stack.pop_back();
    }

    void Emit(const DxfBlockPolyline& polyline, const Placement& placement, bool copy) {
        if (polyline.points.empty() || overBudget)
            return;
        // Copies are charged before the finiteness and duplicate tests, so the budget bounds the
        // work done and not just the contours kept.
        if (copy) {
            copiedPoints += polyline.points.size();
            if (++copiedContours > kMaxDxfCopiedContours || copiedPoints > kMaxDxfCopiedPoints) {
                Stop(Over::Blocks);
                return;
            }
        }
        if (!WithinLimits(polyline))
            return;
        ImportPointList placed;
        placed.reserve(polyline.points.size());
        for (const ImportPoint& p : polyline.points) {
            const ImportPoint q = placement.Apply(p);
            // Finite points can overflow under large scales. One such point drops the whole
            // contour, as leaving it out would change the shape.
            if (!q.IsFinite())
                return;
            placed.push_back(q);
        }
        Add(polyline, std::move(placed));
    }

    // Emit at no placement, the points placed where they are and then taken over.
    void Take(DxfBlockPolyline& polyline) {
        if (polyline.points.empty() || overBudget || !WithinLimits(polyline))
            return;
        const Placement none;
        for (ImportPoint& p : polyline.points) {
            const ImportPoint q = none.Apply(p);
            if (!q.IsFinite())
                return;
            p = q;
            p.valid = q.valid;
        }
        // Only the points are given up; Add still reads the closed flag and the kind from the
        // polyline.
        Add(polyline, ImportPointList(std::move(polyline.points)));
    }

    void Stop(Over why) {
        overBudget = true;
        over = why;
    }

    // The import's limits on what is placed; copies drawn through references make the block
    // budget the cause.
    bool WithinLimits(const DxfBlockPolyline& polyline) {
        // Tested before placing, and reaching a limit exactly is allowed: with 90 of 100 points
        // placed, a contour of 10 fits and one of 11 stops the expansion.
        const bool points = placedPoints + polyline.points.size() <= limits.points;
        const bool contours = placedContours + 1 <= limits.contours;
        if (points && contours)
            return true;
        Stop(copiedContours > 0 ? Over::Blocks : !points ? Over::Points : Over::Contours);
        return false;
    }

    void Add(const DxfBlockPolyline& polyline, ImportPointList&& placed) {
        // Counted ahead of the duplicate test, so contours that are then dropped still use up the
        // limits.
        placedPoints += placed.size();
        ++placedContours;
        ImportContour contour;
        contour.SetClosed(polyline.closed);
        contour.SetKind(polyline.kind);
        contour.SetStatus(ImportContour::kOpen);
        contour.SetPoints(std::move(placed));
        if (IsDuplicate(contour))
            return;
        out.push_back(std::move(contour));
        Index(out.size() - 1);
    }

    bool IsDuplicate(const ImportContour& contour) const {
        // Only the cells that a corner within the tolerance can fall in.
        const double x = contour.GetBoxMin().x;
        const double y = contour.GetBoxMin().y;
        // For x = 0.0001 the range -0.0001 to 0.0003 covers cells -1 and 0; for x = 0.0005 it
        // stays within cell 0.
        for (int64_t cx = CellOf(x - kSameBoxReach); cx <= CellOf(x + kSameBoxReach); ++cx) {
            for (int64_t cy = CellOf(y - kSameBoxReach); cy <= CellOf(y + kSameBoxReach); ++cy) {
                // The callback returns false at an equal contour, which ends up as none being
                // false.
                const bool none = cells.ForEach(
                    CellKey(cx, cy), [&](int i) { return !contour.IsSameContour(out[static_cast<size_t>(i)]); });
                if (!none)
                    return true;
            }
        }
        return false;
    }

    // A contour is filed under one cell, that of its lower box corner; the search in IsDuplicate
    // does the widening. An index is its place in out, so entries must not move while the
    // collector lives.
    void Index(size_t i) {
        if (out[i].IsEmpty())
            return;
        cells.Add(CellKey(CellOf(out[i].GetBoxMin().x), CellOf(out[i].GetBoxMin().y)), static_cast<int>(i));
    }

    DxfBlockList& blocks;
    std::vector<ImportContour>& out;
    ImportLimits limits;
    // Whether a reference names the block of the entities outside blocks.
    bool defaultReferenced = false;
    std::unordered_map<std::string, const DxfBlock*> byName;  // the first block of each name
    CellChains cells;
    // The blocks being expanded, outermost first; Insert looks here for cycles.
    std::vector<const DxfBlock*> stack;
    size_t placedPoints = 0;
    size_t placedContours = 0;
    size_t visits = 0;
    size_t copiedContours = 0;
    size_t copiedPoints = 0;
};

}  // namespace

bool DxfReader::Read(std::string_view text, size_t lineCount, DL_CreationInterface& creation,
                     const DXFInterface* budgeted) {
    // A group is two lines, its code and its value. With 200 lines a step is 0.5, so after 10
    // groups line is 21 and 10 percent is reported. The lower bound of 1 avoids dividing by zero.
    const double step = 100.0 / static_cast<double>(std::max<size_t>(lineCount, 1));
    try {
        // Resets dxflib's parser state; the groups themselves are fed below so that
        // progress can be reported and a stream that stops moving ends the read.
        std::istringstream nothing;
        in(nothing, &creation);
        ViewStreamBuffer buffer(text);
        std::istream stream(&buffer);
        double line = 1.0;
        // The budget is tested before the next group is parsed. Stopping on it still returns true,
        // so the caller has to ask the interface whether the read was complete.
        while ((!budgeted || !budgeted->Full()) && readDxfGroups(stream, &creation) && !stream.fail()) {
            line += 2.0;
            if (progressCallback)
                progressCallback(static_cast<int>(line * step));
        }
        return true;
    } catch (...) {
        // dxflib gave up (memory or a value it cannot take); the caller says so.
    }
    return false;
}

std::unique_ptr<DxfBlockList> ReadDxfText(std::string_view text, CProgress::ProgressCallback progress,
                                          DxfImportNotes* notes, const ImportLimits& limits) {
    auto fail = [notes](std::string why) {
        if (notes)
            notes->failure = std::move(why);
        return nullptr;
    };
    if (text.size() > limits.fileBytes)
        return fail(FileTooLargeText("DXF", limits.fileBytes));
    // Declared out here because text is made to view it and is used until the end of the function.
    std::optional<std::string> converted;
    if (IsBinaryDxf(text)) {
        try {
            converted = BinaryDxfToText(text);
        } catch (const std::bad_alloc&) {
            return fail(kDxfTooLarge);
        }
        if (!converted)
            return fail("The binary DXF file is damaged or holds groups that cannot be read.");
        // The text of a binary file is larger than the file; it is held to the same limit.
        if (converted->size() > limits.fileBytes)
            return fail(FileTooLargeText("DXF", limits.fileBytes));
        text = *converted;
    }
    auto blocks = std::make_unique<DxfBlockList>();
    try {
        // Most files need no rewriting; the text is then read where it is.
        const std::string limited = DxfGroupCountsNeedLimits(text) ? LimitDxfGroupCounts(text) : std::string();
        // Counted on the text before rewriting, as the number serves progress alone.
        const size_t lines = CountDxfTextLines(text);
        DxfReader reader;
        reader.SetProgressCallback(progress);
        // The interface fills the list through a plain pointer; ownership stays here, so a refusal
        // below frees whatever was read.
        DXFInterface creation(blocks.get(), limits);
        const bool read = reader.Read(limited.empty() ? text : std::string_view(limited), lines, creation, &creation);
        if (notes)
            notes->skippedMeshes = creation.SkippedMeshes();
        // Limits are looked at before the read result: a read stopped by its budget reports
        // success, and these messages name the cause.
        if (creation.TooManyBlocks())
            return fail(TooManyBlocksText());
        if (creation.Budget().IsOver())
            return fail(creation.Budget().Failure());
        if (!read)
            return fail("The DXF file could not be read.");
    } catch (const std::bad_alloc&) {
        // Read catches its own exceptions, so this is for memory running out around it, such as
        // while rewriting the counts.
        return fail(kDxfTooLarge);
    }
    return blocks;
}

std::unique_ptr<DxfBlockList> ReadDxfFile(const std::string& path, CProgress::ProgressCallback progress,
                                          DxfImportNotes* notes, const ImportLimits& limits) {
    const CProgress::ProgressCallback initialised = TakeDxfReaderProgress();
    if (progress == nullptr)
        progress = initialised;
    std::string text;
    FileRead read = FileRead::Unreadable;
    try {
        read = ReadWholeFile(path, limits.fileBytes, text);
    } catch (const std::bad_alloc&) {
        read = FileRead::TooLarge;
    }
    if (read != FileRead::Read) {
        if (notes)
            notes->failure =
                read == FileRead::TooLarge ? FileTooLargeText("DXF", limits.fileBytes) : "The file cannot be opened.";
        return nullptr;
    }
    return ReadDxfText(text, progress, notes, limits);
}

void DiscretizeDxfBlocks(DxfBlockList& blocks, const ImportLimits& limits) {
    size_t held = 0;
    for (const auto& block : blocks)
        held += block->pointCount;
    for (auto& block : blocks) {
        // With a limit of 100, 40 points held in all and 10 of them here, this block is given 10 +
        // 60 + 1 = 71. The extra one lets the total pass the limit, so that CollectDxfContours
        // refuses the drawing and does not accept a shortened one. The comparison also keeps the
        // unsigned subtraction from wrapping.
        const size_t before = block->pointCount;
        // Every block's entities draw on what the others leave.
        block->Discretize(held < limits.points ? before + (limits.points - held) + 1 : before + 1);
        held += block->pointCount - before;
    }
}

bool CollectDxfContours(DxfBlockList& blocks, std::vector<ImportContour>& out, double, DxfImportNotes* notes,
                        const ImportLimits& limits) {
    auto fail = [notes](std::string why) {
        if (notes)
            notes->failure = std::move(why);
        return false;
    };
    // Covers all blocks, including those that no reference draws.
    size_t held = 0;
    for (const auto& block : blocks)
        held += block->pointCount;
    if (held > limits.points)
        return fail(TooManyPointsText(limits.points));
    const size_t before = out.size();
    ContourCollector::Over over = ContourCollector::Over::None;
    {
        ContourCollector collector(blocks, out, limits);
        for (const auto& block : blocks) {
            // Other blocks are drawn only through references. Without a default block nothing is
            // added, and the result is still true.
            if (block->name == kDefaultBlockName) {
                collector.ExpandDefault(*block);
                break;
            }
        }
        over = collector.over;
    }
    if (over == ContourCollector::Over::None)
        return true;
    // Removes what this call appended; contours from before keep their places.
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(before), out.end());
    switch (over) {
    case ContourCollector::Over::Points:
        return fail(TooManyPointsText(limits.points));
    case ContourCollector::Over::Contours:
        return fail(TooManyContoursText(limits.contours));
    default:
        break;
    }
    return fail("The drawing's block references expand to more than " + std::to_string(kMaxDxfBlockVisits) +
                " block copies, " + std::to_string(kMaxDxfCopiedContours) + " contours or " +
                std::to_string(kMaxDxfCopiedPoints) + " points; the file cannot be imported.");
}

std::string TooManyBlocksText() {
    return "The drawing has more than " + std::to_string(kMaxDxfBlockVisits) +
           " blocks and block references; the file cannot be imported.";
}

// Text from the first NUL on is not counted. "0\nSECTION\n\n2" gives 3: the empty line adds
// nothing, and the last line counts without a line feed.
size_t CountDxfTextLines(std::string_view text) {
    const size_t zero = text.find('\0');
    if (zero != std::string_view::npos)
        text = text.substr(0, zero);
    // A line counts where a character other than a line feed starts it.
    size_t count = 0;
    char previous = '\n';
    for (const char c : text) {
        count += static_cast<size_t>(previous == '\n' && c != '\n');
        previous = c;
    }
    return count;
}

size_t CountDxfLines(const std::string& path) {
    std::string text;
    // An unreadable file, one over the default limit and an empty one all give 0.
    if (ReadWholeFile(path, ImportLimits::kDefaultFileBytes, text) != FileRead::Read)
        return 0;
    return CountDxfTextLines(text);
}
