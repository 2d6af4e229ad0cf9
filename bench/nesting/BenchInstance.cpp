/*
 * Reads a packing instance from JSON into checked geometry, then measures and rescales it.
 * ReadBenchInstance loads the text and passes it to ParseBenchInstance, which sends each part
 * through ReadPart and each list of rings through ReadRings. The first failure ends the read, and
 * callers put the place of the fault in front of the message on its way up. RingArea serves twice,
 * as a measure and as the test that turns degenerate rings away.
 */
#include "bench/nesting/BenchInstance.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <json/json.h>

namespace nestbench {

int BenchInstance::CopyCount() const {
    int count = 0;
    for (const BenchPart& part : parts)
        count += part.quantity;
    return count;
}

double BenchInstance::ItemArea() const {
    double area = 0;
    for (const BenchPart& part : parts)
        area += part.quantity * PartArea(part);
    return area;
}

// Each hole is subtracted in full, so the result is the true area only while the holes lie inside
// the outline and apart from one another.
double PartArea(const BenchPart& part) {
    double area = RingArea(part.outline);
    for (const BenchRing& hole : part.holes)
        area -= RingArea(hole);
    return area;
}

// Shoelace sum over the edges; the modulo joins the last point back to the first, as rings are
// stored open. A 10 by 5 rectangle adds 0 + 50 + 50 + 0 = 100, halved to 50. The sign depends on
// the orientation, hence the absolute value; an empty ring gives 0.
double RingArea(const BenchRing& ring) {
    double twice = 0;
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
        const BenchPoint& a = ring[i];
        const BenchPoint& b = ring[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

namespace {

// Points are appended as they are read, so after a failure the ring holds those before the bad one
// and the caller must discard it.
bool ReadRing(const Json::Value& points, BenchRing& ring, std::string& error) {
    if (!points.isArray() || points.size() < 3) {
        error = "outline needs at least three points";
        return false;
    }
    for (const Json::Value& point : points) {
        if (!point.isArray() || point.size() != 2 || !point[0].isNumeric() || !point[1].isNumeric()) {
            error = "outline point is not [x, y]";
            return false;
        }
        ring.push_back({point[0].asDouble(), point[1].asDouble()});
    }
    return true;
}

bool ReadRings(const Json::Value& value, std::vector<BenchRing>& rings, std::string& error) {
    if (!value.isArray()) {
        error = "not a list of rings";
        return false;
    }
    for (const Json::Value& points : value) {
        BenchRing ring;
        if (!ReadRing(points, ring, error))
            return false;
        // Three points in a line pass the count in ReadRing but enclose nothing, so the area has
        // to be tested as well.
        if (RingArea(ring) <= 0) {
            error = "ring has no area";
            return false;
        }
        rings.push_back(std::move(ring));
    }
    return true;
}

bool ReadPart(const Json::Value& value, BenchPart& part, std::string& error) {
    // The object test comes first because the lookups by key need an object. A missing key reads
    // as null, which is no integer and fails here too.
    if (!value.isObject() || !value["id"].isInt() || !value["quantity"].isInt() || !value["rotation"].isInt()) {
        error = "part needs integer id, quantity and rotation";
        return false;
    }
    part.id = value["id"].asInt();
    part.quantity = value["quantity"].asInt();
    part.rotation = value["rotation"].asInt();
    const std::string which = "part " + std::to_string(part.id) + ": ";
    if (part.id < 0 || part.id > 65535) {
        error = which + "id outside 0..65535";
        return false;
    }
    // Zero is accepted: such a part adds no copies, and the parse fails only if the whole instance
    // has none.
    if (part.quantity < 0) {
        error = which + "negative quantity";
        return false;
    }
    if (part.rotation < 0 || part.rotation > 2) {
        error = which + "rotation is not 0, 1 or 2";
        return false;
    }
    if (!ReadRing(value["outline"], part.outline, error)) {
        error = which + error;
        return false;
    }
    if (RingArea(part.outline) <= 0) {
        error = which + "outline has no area";
        return false;
    }
    // Holes are optional: a missing or null entry leaves the list empty.
    if (!value["holes"].isNull() && !ReadRings(value["holes"], part.holes, error)) {
        error = which + "holes: " + error;
        return false;
    }
    // A 6 by 6 outline with a 4 by 4 hole keeps 36 - 16 = 20 and passes; a hole as large as the
    // outline leaves 0 and is refused.
    if (PartArea(part) <= 0) {
        error = which + "holes cover the outline";
        return false;
    }
    return true;
}

}  // namespace

std::optional<BenchInstance> ParseBenchInstance(const std::string& text, std::string& error) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string parseErrors;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &parseErrors)) {
        error = "not JSON: " + parseErrors;
        return std::nullopt;
    }
    if (!root.isObject() || !root["name"].isString() || !root["height"].isNumeric() || !root["parts"].isArray()) {
        error = "instance needs name, height and parts";
        return std::nullopt;
    }
    BenchInstance instance;
    instance.name = root["name"].asString();
    instance.height = root["height"].asDouble();
    // ScaledToHeight divides by this height, so zero must not get through.
    if (!(instance.height > 0)) {
        error = "height must be positive";
        return std::nullopt;
    }
    if (root["best_known_density"].isNumeric())
        instance.bestKnownDensity = root["best_known_density"].asDouble();
    for (const Json::Value& value : root["parts"]) {
        BenchPart part;
        if (!ReadPart(value, part, error))
            return std::nullopt;
        instance.parts.push_back(std::move(part));
    }
    if (!root["defects"].isNull() && !ReadRings(root["defects"], instance.defects, error)) {
        error = "defects: " + error;
        return std::nullopt;
    }
    // Catches an empty parts list as well as one whose quantities are all zero.
    if (instance.CopyCount() == 0) {
        error = "instance has no parts to place";
        return std::nullopt;
    }
    return instance;
}

std::optional<BenchInstance> ReadBenchInstance(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::optional<BenchInstance> instance = ParseBenchInstance(text.str(), error);
    if (!instance)
        error = path + ": " + error;
    return instance;
}

double SideBySideLength(const BenchInstance& instance) {
    double length = 0;
    for (const BenchPart& part : instance.parts) {
        double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
        for (const BenchPoint& p : part.outline) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        // The longer side of the box is enough for quarter turns, which only swap the two sides.
        // Two copies of 10 by 5 and one of 4 by 3 give 2 * 10 + 4 = 24.
        length += part.quantity * std::max(maxX - minX, maxY - minY);
    }
    return length;
}

BenchInstance ScaledToHeight(const BenchInstance& instance, double height) {
    const double factor = height / instance.height;
    // Works on a copy, so the caller's instance stays as it was. Ids, quantities and the best
    // known density carry over unchanged, density being a ratio that uniform scaling does not
    // alter.
    BenchInstance scaled = instance;
    scaled.height = height;
    auto scale = [factor](BenchRing& ring) {
        for (BenchPoint& point : ring) {
            point.x *= factor;
            point.y *= factor;
        }
    };
    for (BenchPart& part : scaled.parts) {
        scale(part.outline);
        for (BenchRing& hole : part.holes)
            scale(hole);
    }
    for (BenchRing& defect : scaled.defects)
        scale(defect);
    return scaled;
}

}  // namespace nestbench
