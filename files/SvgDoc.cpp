#include "files/SvgDoc.h"

#include "files/SvgElementReader.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <new>

namespace {

// Two points whose coordinates differ by less than this on both axes are chained.
constexpr double kNearGap = 0.01;

bool Near(const PlanePoint& a, const PlanePoint& b) {
    return std::fabs(a.x - b.x) < kNearGap && std::fabs(a.y - b.y) < kNearGap;
}

bool Same(const PlanePoint& a, const PlanePoint& b) {
    return a.x == b.x && a.y == b.y;
}

enum class FileRead { Read, Unreadable, TooLarge };

// The whole file, when it is no larger than maxBytes (also for files whose size the system
// does not know in advance).
FileRead ReadWholeFile(const std::string& path, std::uintmax_t maxBytes, std::string& text) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > maxBytes)
        return FileRead::TooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return FileRead::Unreadable;
    char buffer[1 << 16];
    while (in) {
        in.read(buffer, sizeof buffer);
        const std::streamsize got = in.gcount();
        if (got <= 0)
            break;
        if (text.size() + static_cast<std::size_t>(got) > maxBytes)
            return FileRead::TooLarge;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return in.bad() ? FileRead::Unreadable : FileRead::Read;
}

// The refusal of a text whose XML tree would pass the bounds, before it is built.
std::string TreeTooLarge(std::string_view text) {
    std::size_t elements = 0;
    std::size_t signs = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        elements += text[i] == '<' && (i + 1 == text.size() || text[i + 1] != '/');
        signs += text[i] == '=';
    }
    if (elements > SvgDoc::kMaxElements)
        return "The SVG file has more than " + std::to_string(SvgDoc::kMaxElements) +
               " elements; it cannot be imported.";
    if (signs > SvgDoc::kMaxAttributeSigns)
        return "The SVG file has more than " + std::to_string(SvgDoc::kMaxAttributeSigns) +
               " attributes; it cannot be imported.";
    return {};
}

// The polyline of a flattened path: its start and the end of every element.
SvgPolyline PolylineOf(const SvgPath& path) {
    SvgPolyline points;
    points.reserve(path.flattened.size() + 1);
    points.push_back({path.startX, path.startY});
    for (const PathElt& e : path.flattened)
        points.push_back({e.x, e.y});
    return points;
}

// Chains the polylines of consecutive paths; see CollectPolylines.
class PolylineChainer {
public:
    explicit PolylineChainer(SvgPolylineMap& m) : map(m) {}

    void BeginShape(const std::string& id) {
        const std::string& previous = first ? id : previousId;
        first = false;
        auto entry = map.find(previous);
        if (entry == map.end())
            entry = map.try_emplace(id).first;
        filing = &entry->second;
        previousId = id;
        if (!chain.empty() && Near(chain.front(), chain.back()))
            FileChain();
    }

    void Add(SvgPolyline p) {
        const std::size_t n = chain.size();
        if (n == 0) {
            chain.assign(p.begin(), p.end());
        } else if (Same(chain.front(), chain.back())) {
            if (n > 1)
                FileChain();
            chain.assign(p.begin(), p.end());
        } else if (Near(p.front(), p.back())) {
            File(std::move(p));
        } else if (SameRun(p)) {
            // The same open piece drawn again, in either direction: one copy is cut.
        } else if (Near(chain.front(), p.front())) {
            chain.pop_front();  // p reversed, then the chain without its first point
            for (const PlanePoint& q : p)
                chain.push_front(q);
        } else if (Near(chain.front(), p.back())) {
            chain.pop_front();  // p, then the chain without its first point
            for (auto q = p.rbegin(); q != p.rend(); ++q)
                chain.push_front(*q);
        } else if (Near(chain.back(), p.front())) {
            chain.insert(chain.end(), p.begin() + 1, p.end());
        } else if (Near(chain.back(), p.back())) {
            chain.insert(chain.end(), p.rbegin() + 1, p.rend());
        } else {
            if (n > 1)
                FileChain();
            chain.assign(p.begin(), p.end());
        }
    }

    // Files what is left under the last shape's id.
    void End() {
        if (chain.empty())
            return;
        filing = &map[previousId];
        FileChain();
    }

private:
    // True when p runs through the chain's points, forwards or backwards.
    bool SameRun(const SvgPolyline& p) const {
        if (p.size() != chain.size())
            return false;
        return std::equal(p.begin(), p.end(), chain.begin(), Near) ||
               std::equal(p.begin(), p.end(), chain.rbegin(), Near);
    }

    void File(SvgPolyline polyline) { filing->push_back(std::move(polyline)); }
    void FileChain() {
        File(SvgPolyline(chain.begin(), chain.end()));
        chain.clear();
    }

    SvgPolylineMap& map;
    std::vector<SvgPolyline>* filing = nullptr;
    // The polyline being chained; pieces join it at both ends.
    std::deque<PlanePoint> chain;
    std::string previousId;
    bool first = true;
};

}  // namespace

SvgDoc::SvgDoc(const std::string& filePath, const ImportLimits& limits) : path(filePath), budget(limits) {
    std::string text;
    FileRead read = FileRead::Unreadable;
    try {
        read = ReadWholeFile(filePath, limits.fileBytes, text);
    } catch (const std::bad_alloc&) {
        read = FileRead::TooLarge;
    }
    if (read == FileRead::TooLarge)
        failure = FileTooLargeText("SVG", limits.fileBytes);
    else if (read == FileRead::Read)
        Parse(text);
}

SvgDoc::~SvgDoc() = default;

std::unique_ptr<SvgDoc> SvgDoc::FromText(std::string_view text, const ImportLimits& limits) {
    std::unique_ptr<SvgDoc> doc(new SvgDoc(limits));
    if (text.size() <= limits.fileBytes)
        doc->Parse(text);
    else
        doc->failure = FileTooLargeText("SVG", limits.fileBytes);
    return doc;
}

void SvgDoc::Parse(std::string_view text) {
    failure = TreeTooLarge(text);
    if (!failure.empty())
        return;
    try {
        image = ReadSvgElements(text, &budget);
    } catch (const std::bad_alloc&) {
        image.reset();
        failure = "The SVG file is too large to be read.";
    }
    if (budget.IsOver()) {
        image.reset();
        failure = budget.Failure();
    }
}

bool SvgDoc::CollectPolylines(double tolerance, SvgPolylineMap& map) {
    if (!image)
        return false;
    PolylineChainer chainer(map);
    for (SvgShape& shape : image->shapes) {
        chainer.BeginShape(shape.id);
        for (auto path = shape.paths.rbegin(); path != shape.paths.rend(); ++path) {
            const bool flattened = FlattenSvgPath(*path, tolerance, &budget);
            if (budget.IsOver()) {
                map.clear();
                failure = budget.Failure();
                return false;
            }
            if (flattened)
                chainer.Add(PolylineOf(*path));
            // The polyline holds the points now.
            *path = SvgPath{};
        }
    }
    chainer.End();
    return true;
}
