#pragma once

#include "files/SvgPath.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The drawing of one SVG file: its shapes in document order.
struct SvgImage {
    std::vector<SvgShape> shapes;
    // Set when <use> references expanded past their budget; the shapes are then partial.
    bool overBudget = false;
    // Text and image elements, left out.
    std::size_t textElements = 0;
    std::size_t images = 0;
};

// Reads an SVG file into shapes made of paths, one user unit to the millimetre and
// physical units at 25.4 dots per inch, and chains the flattened paths into polylines.
// Only the geometry counts: paint, hidden flags, text and pictures are read or reported
// and have no effect. When the root's width and height carry a physical unit and it has
// a viewBox, the view box is mapped onto that size (preserveAspectRatio applied); every
// other document stays in user units. What a file may hold is bounded before it is parsed
// (its bytes, elements and attributes), and the path elements, subpaths and flattened
// points count against the import limits while it is read; a refused file has no document
// and a failure text naming what was counted.
class SvgDoc {
public:
    // The shipped limit of the file's bytes.
    static constexpr std::uintmax_t kMaxFileBytes = ImportLimits::kDefaultFileBytes;
    // Element starts ('<' not followed by '/') and '=' signs of a file: bounds of the XML
    // tree's nodes and attributes.
    static constexpr std::size_t kMaxElements = 1'000'000;
    static constexpr std::size_t kMaxAttributeSigns = 4'000'000;
    // Depth of the attribute state (groups and shapes nested in each other); an element
    // that would go deeper is left out with its content.
    static constexpr std::size_t kMaxAttributeStates = 128;
    // Elements that <use> references may draw in all.
    static constexpr std::size_t kMaxUsedElements = 50'000;
    // Attributes read of one element.
    static constexpr std::size_t kMaxAttributes = 127;

    // Reads and parses the file; no document when it cannot be read or parsed.
    explicit SvgDoc(const std::string& path, const ImportLimits& limits = {});
    virtual ~SvgDoc();

    // Parses a document held in memory.
    static std::unique_ptr<SvgDoc> FromText(std::string_view text, const ImportLimits& limits = {});

    bool HasDocument() const { return image.has_value(); }
    // Why the file was refused; empty when it was not, or when it is merely unreadable.
    const std::string& Failure() const { return failure; }
    const SvgImage* GetImage() const { return image ? &*image : nullptr; }
    // Flattens every path at the tolerance (millimetres) and files the polylines into
    // the map: the open pieces of consecutive paths that meet within 0.01 mm are chained,
    // closed ones filed alone. The paths are spent. False, with Failure set, when the
    // flattened points pass the limits.
    bool CollectPolylines(double tolerance, SvgPolylineMap& map);

private:
    explicit SvgDoc(const ImportLimits& limits) : budget(limits) {}
    void Parse(std::string_view text);

    std::optional<SvgImage> image;
    std::string path;
    ImportBudget budget;
    std::string failure;
};
