/*
 * Turns SVG text into a list of shapes made of paths. ReadSvgElements parses the text with
 * pugixml; ElementReader then indexes the ids and walks the tree, adding shapes in the order they
 * are drawn. A stack of attribute states carries transform, id, font size and view box from an
 * element to its content: Start pushes a copy and End pops it. A use element walks its target on
 * top of the same stack. Bounds on state depth, use depth, nodes walked through uses and the path
 * budget limit how far a small file can expand.
 */
#include "files/SvgElementReader.h"

#include "files/SvgPathBuilder.h"
#include "files/SvgPathData.h"
#include "files/SvgTokens.h"
#include "files/SvgTransform.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Control points of a quarter circle of radius 1 lie this far along the tangents.
constexpr double kKappa90 = 0.5522847;
// Rounded-rectangle radii below these give the plain rectangle.
constexpr double kLeastCornerRx = 0.00001;
constexpr double kLeastCornerRy = 0.0001;
// A length unit's size in millimetres (one user unit is one millimetre).
constexpr double kInch = 25.4;
// An ex is taken as this share of the font size.
constexpr double kExPerEm = 0.52;

// The state that groups and shapes inherit.
struct AttributeState {
    // A shape without an id of its own keeps the one inherited here, so it is filed under the
    // nearest enclosing state that set one.
    std::string id;
    // Maps the element's coordinates to the document's; every nested transform is already
    // multiplied in.
    SvgTransform transform;
    double fontSize = 0.0;
    bool visible = true;  // display="none" clears it; hidden shapes are imported all the same
    // The view box of the innermost svg, the reference of percentages (0 without one).
    double viewBoxWidth = 0.0;
    double viewBoxHeight = 0.0;
};

// <use> may reference content that references more: the nesting and the elements
// walked through references in all are bounded.
constexpr std::size_t kMaxUseDepth = 16;

// The side of the view box that a percentage refers to; Other takes its diagonal, as for a
// circle's radius.
enum class Axis { X, Y, Other };

std::string BoundedId(std::string_view value) {
    if (value.size() <= SvgShape::kMaxIdBytes)
        return std::string(value);
    // value[size] is the first byte to be dropped. If it is a continuation byte (10xxxxxx), the
    // cut lies inside a character, so the cut moves back to that character's lead byte.
    std::size_t size = SvgShape::kMaxIdBytes;
    while (size > 0 && (static_cast<unsigned char>(value[size]) & 0xC0) == 0x80)
        --size;  // no UTF-8 sequence cut in two
    return std::string(value.substr(0, size));
}

// Pixels and bare numbers are not physical, although UnitSize gives them a size: a root sized in
// them keeps its user units.
bool IsPhysicalUnit(std::string_view unit) {
    return unit == "mm" || unit == "cm" || unit == "in" || unit == "pt" || unit == "pc";
}

// Millimetres per unit of the physical and pixel units; 0 for the others.
double UnitSize(std::string_view unit) {
    if (unit.empty() || unit == "px" || unit == "mm")
        return 1.0;
    if (unit == "pt")
        return kInch / 72.0;
    if (unit == "pc")
        return kInch / 6.0;
    if (unit == "cm")
        return 10.0;
    if (unit == "in")
        return kInch;
    // Also reached for em, ex and %, which Length resolves before it asks here. An unknown unit
    // therefore makes the length 0.
    return 0.0;
}

// A number and the unit text after it.
bool SplitLength(std::string_view text, double& value, std::string_view& unit) {
    text = svg::Trim(text);
    std::size_t pos = 0;
    if (!svg::ReadNumber(text, pos, value))
        return false;
    // The unit is a view into the caller's text and is valid only as long as that text. "10 mm"
    // gives 10 and "mm".
    unit = svg::Trim(text.substr(pos));
    return true;
}

// Walks one parsed document and fills one SvgImage. It keeps node handles into the document, which
// must outlive it.
class ElementReader {
public:
    // The first state is the document's own, so State() has an entry to return before any element
    // is read.
    ElementReader(SvgImage& out, ImportBudget* pathBudget) : image(out), budget(pathBudget) { states.emplace_back(); }

    // All ids are indexed before anything is drawn, because a use may refer to an element that
    // comes later in the file.
    void Read(const pugi::xml_document& doc) {
        for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling())
            IndexIds(node);
        for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling())
            Walk(node);
    }

private:
    // Visits top and its descendants without recursion, so deep nesting does not use up the C++
    // stack.
    void IndexIds(const pugi::xml_node& top) {
        for (pugi::xml_node node = top; node;) {
            if (node.type() == pugi::node_element) {
                const pugi::xml_attribute id = node.attribute("id");
                // emplace keeps the entry already there, so of several elements with the same id
                // the first in the document is referenced.
                if (id)
                    ids.emplace(id.value(), node);
            }
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
            // Climbs to the nearest ancestor that has a next sibling. Reaching top ends the loop,
            // as the siblings of top are indexed by Read.
            while (node && node != top && !node.next_sibling())
                node = node.parent();
            if (!node || node == top)
                break;
            node = node.next_sibling();
        }
    }

    // Walks one element and its content.
    void Walk(const pugi::xml_node& top) {
        // An explicit walk: nesting depth is the file's to choose, the C++ stack is not.
        std::vector<bool> openPushed;
        pugi::xml_node node = top;
        while (node) {
            // Nesting depth alone does not bound the work: ten uses per group over five levels
            // draw 100,000 elements. Each node visited inside a use counts, text nodes too, and
            // the count runs on over the whole document.
            if (!useStack.empty() && ++usedElements > SvgDoc::kMaxUsedElements) {
                image.overBudget = true;
                return;
            }
            // SvgDoc::Parse drops the image once the budget is over, so there is no point in
            // walking on.
            if (budget && budget->IsOver())
                return;
            // Stays false when Start pushed nothing, for example at the depth limit; End then
            // leaves the stack alone.
            bool pushed = false;
            const bool descend = Start(node, pushed);
            if (descend && node.first_child()) {
                // One flag per open element. It is used on the climb below, when the element's
                // last child is done and its End is due.
                openPushed.push_back(pushed);
                node = node.first_child();
                continue;
            }
            End(node, pushed);
            // Siblings of top are left to the caller: Read loops over them, while a use draws its
            // target alone.
            if (node == top)
                return;
            while (node && !node.next_sibling()) {
                node = node.parent();
                if (!node || node.type() == pugi::node_document || openPushed.empty()) {
                    node = pugi::xml_node();
                    break;
                }
                End(node, openPushed.back());
                openPushed.pop_back();
                if (node == top) {
                    node = pugi::xml_node();
                    break;
                }
            }
            if (node)
                node = node.next_sibling();
        }
    }

    // Handles the start of an element; true to walk its content. pushed tells whether it
    // pushed an attribute state for End to pop.
    bool Start(const pugi::xml_node& node, bool& pushed) {
        if (node.type() != pugi::node_element)
            return false;
        const std::string_view name = node.name();
        // No state is pushed for the root. Its view box and mapping go into the bottom state, from
        // which the later ones are copied.
        if (name == "svg" && node.parent().type() == pugi::node_document) {
            ReadViewport(node);
            return true;
        }
        if (name == "defs" || name == "symbol")
            return false;  // drawn only where a use references it
        if (name == "svg" || name == "use") {
            // Returning before pushed is set leaves the element out with its content, and End pops
            // nothing for it.
            if (states.size() >= SvgDoc::kMaxAttributeStates)
                return false;
            states.push_back(states.back());
            pushed = true;
            // The element's own attributes come first: x and y lie within its transform, and em
            // lengths need its font size.
            ApplyAttributes(node);
            if (name == "svg") {
                NestedViewport(node, node);
                return true;
            }
            // Use has walked the referenced element itself; returning false skips whatever the use
            // element contains.
            Use(node);
            return false;
        }
        if (name == "text") {
            ++image.textElements;
            return true;
        }
        if (name == "image") {
            ++image.images;
            return true;
        }
        const bool group = name == "g";
        const bool shape = name == "path" || name == "rect" || name == "circle" || name == "ellipse" ||
                           name == "line" || name == "polyline" || name == "polygon";
        // Other elements are walked through without a state of their own, so their attributes do
        // not affect the shapes inside them.
        if (!group && !shape)
            return true;
        if (states.size() >= SvgDoc::kMaxAttributeStates)
            return false;
        states.push_back(states.back());
        pushed = true;
        ApplyAttributes(node);
        if (shape)
            ReadShape(node, name);
        return true;
    }

    void End(const pugi::xml_node&, bool pushed) {
        // The size check keeps the document's own state on the stack.
        if (pushed && states.size() > 1)
            states.pop_back();
    }

    // The reference is good only until states grows or shrinks; fetch it again after a push or a
    // pop.
    AttributeState& State() { return states.back(); }

    // The value of the attribute among the first ones read, empty when absent.
    static std::string_view Attr(const pugi::xml_node& node, const char* name, bool* present = nullptr) {
        // The names compare exactly, case included. The returned view points into the parsed
        // document, and present tells an empty attribute from a missing one.
        std::size_t seen = 0;
        for (pugi::xml_attribute a = node.first_attribute(); a && seen < SvgDoc::kMaxAttributes;
             a = a.next_attribute(), ++seen) {
            if (std::strcmp(a.name(), name) == 0) {
                if (present)
                    *present = true;
                return a.value();
            }
        }
        if (present)
            *present = false;
        return {};
    }

    void ApplyAttributes(const pugi::xml_node& node) {
        std::size_t seen = 0;
        for (pugi::xml_attribute a = node.first_attribute(); a && seen < SvgDoc::kMaxAttributes;
             a = a.next_attribute(), ++seen) {
            if (std::strcmp(a.name(), "style") == 0)
                ApplyStyle(a.value());
            else
                ApplyAttribute(a.name(), a.value());
        }
    }

    // name:value pairs separated by semicolons.
    void ApplyStyle(std::string_view style) {
        while (!style.empty()) {
            // Both clamps serve a last pair without a semicolon. In "display:none;id:a" the first
            // end is 12 and 13 characters go; then end is 4, and all 4 that are left go, which
            // ends the loop.
            const std::size_t end = std::min(style.find(';'), style.size());
            const std::string_view item = style.substr(0, end);
            style.remove_prefix(std::min(end + 1, style.size()));
            const std::size_t colon = item.find(':');
            if (colon == std::string_view::npos)
                continue;
            const std::string name(svg::Trim(item.substr(0, colon)));
            ApplyAttribute(name, svg::Trim(item.substr(colon + 1)));
        }
    }

    void ApplyAttribute(std::string_view name, std::string_view value) {
        AttributeState& s = State();
        // A.Then(B) applies A first. The element's own transform acts on its coordinates before
        // those of its ancestors, which s.transform holds so far.
        if (name == "transform")
            s.transform = ParseSvgTransformList(value).Then(s.transform);
        else if (name == "id")
            s.id = BoundedId(value);
        else if (name == "font-size")
            s.fontSize = Length(value, Axis::Other);
        else if (name == "display")
            s.visible = svg::Trim(value) != "none";
    }

    // A length in millimetres; 0 when it is no length.
    double Length(std::string_view text, Axis axis) {
        double value = 0.0;
        std::string_view unit;
        if (!SplitLength(text, value, unit))
            return 0.0;
        if (unit == "em")
            return value * State().fontSize;
        if (unit == "ex")
            return value * State().fontSize * kExPerEm;
        // In a view box of 300 by 400, 10% is 30 along X and 40 along Y. For Other the reference
        // is 500 / sqrt(2), about 353.6, which gives about 35.4.
        if (unit == "%") {
            const double w = State().viewBoxWidth;
            const double h = State().viewBoxHeight;
            const double reference = axis == Axis::X ? w : axis == Axis::Y ? h : std::hypot(w, h) / std::sqrt(2.0);
            return value / 100.0 * reference;
        }
        return value * UnitSize(unit);
    }

    // absent stands in only for a missing attribute. One that is present but holds no length gives
    // 0.
    double LengthAttr(const pugi::xml_node& node, const char* name, Axis axis, double absent = 0.0) {
        bool present = false;
        const std::string_view text = Attr(node, name, &present);
        return present ? Length(text, axis) : absent;
    }

    // Needs four numbers and a positive width and height, which also lets ViewBoxMapping divide by
    // them. On false, v may be partly filled.
    static bool ViewBox(const pugi::xml_node& node, double v[4]) {
        const std::string_view box = Attr(node, "viewBox");
        int count = 0;
        std::size_t pos = 0;
        while (count < 4) {
            svg::SkipSeparators(box, pos);
            if (!svg::ReadNumber(box, pos, v[count]))
                break;
            ++count;
        }
        return count == 4 && v[2] > 0.0 && v[3] > 0.0;
    }

    // The root's view box as the reference of percentages, and its mapping onto a
    // physical width and height.
    void ReadViewport(const pugi::xml_node& node) {
        double v[4] = {};
        const bool hasBox = ViewBox(node, v);
        // Set before the size is looked at, so percentages have their reference even when the
        // document stays in user units.
        states.front().viewBoxWidth = hasBox ? v[2] : 0.0;
        states.front().viewBoxHeight = hasBox ? v[3] : 0.0;
        if (!hasBox)
            return;
        double width = 0.0, height = 0.0;
        std::string_view widthUnit, heightUnit;
        if (!SplitLength(Attr(node, "width"), width, widthUnit) ||
            !SplitLength(Attr(node, "height"), height, heightUnit) || !IsPhysicalUnit(widthUnit) ||
            !IsPhysicalUnit(heightUnit))
            return;
        width *= UnitSize(widthUnit);
        height *= UnitSize(heightUnit);
        if (!(width > 0.0) || !(height > 0.0))
            return;
        // With 210mm by 297mm and a view box of 0 0 2100 2970, both scales are 0.1 and one user
        // unit becomes a tenth of a millimetre.
        states.front().transform = ViewBoxMapping(v, width, height, Attr(node, "preserveAspectRatio"));
    }

    // A nested svg (or a symbol through its use): content placed at x, y and its view
    // box fitted into width and height (100 % of the enclosing view box when absent).
    // sizes holds x, y, width and height; box the viewBox and preserveAspectRatio.
    void NestedViewport(const pugi::xml_node& sizes, const pugi::xml_node& box) {
        // The state still holds the enclosing view box here. The four lengths must be read before
        // it is overwritten below, or their percentages would refer to the element's own box.
        AttributeState& s = State();
        const double x = LengthAttr(sizes, "x", Axis::X);
        const double y = LengthAttr(sizes, "y", Axis::Y);
        const double width = LengthAttr(sizes, "width", Axis::X, s.viewBoxWidth);
        const double height = LengthAttr(sizes, "height", Axis::Y, s.viewBoxHeight);
        SvgTransform local = SvgTransform::Translate(x, y);
        double v[4] = {};
        if (ViewBox(box, v)) {
            if (width > 0.0 && height > 0.0)
                local = ViewBoxMapping(v, width, height, Attr(box, "preserveAspectRatio")).Then(local);
            s.viewBoxWidth = v[2];
            s.viewBoxHeight = v[3];
        } else if (width > 0.0 && height > 0.0) {
            // Without a view box the width and height become the reference for percentages in the
            // content.
            s.viewBoxWidth = width;
            s.viewBoxHeight = height;
        }
        // Content goes through the box mapping and the placement first, then through the
        // transforms around it.
        s.transform = local.Then(s.transform);
    }

    // <use>: the referenced element drawn at x, y within the use's own transform; a
    // symbol is fitted like a nested svg of the use's width and height.
    void Use(const pugi::xml_node& node) {
        std::string_view href = Attr(node, "href");
        if (href.empty())
            href = Attr(node, "xlink:href");
        href = svg::Trim(href);
        // Only references within the document, "#" and at least one character, are followed.
        if (href.size() < 2 || href[0] != '#')
            return;
        const auto found = ids.find(std::string(href.substr(1)));
        if (found == ids.end())
            return;
        const pugi::xml_node target = found->second;
        // Stops a cycle through several elements: if a uses b and b uses a, the second use of a
        // finds it on the stack and draws nothing.
        if (useStack.size() >= kMaxUseDepth || std::find(useStack.begin(), useStack.end(), target) != useStack.end())
            return;
        // Ancestors of the use may not be referenced either.
        for (pugi::xml_node up = node.parent(); up; up = up.parent()) {
            // Drawing an ancestor would come back to this same use.
            if (up == target)
                return;
        }
        useStack.push_back(target);
        if (std::string_view(target.name()) == "symbol") {
            // A symbol needs a state for its own attributes besides the one Start pushed for the
            // use. At the depth limit it is not drawn.
            if (states.size() < SvgDoc::kMaxAttributeStates) {
                states.push_back(states.back());
                ApplyAttributes(target);
                // Together with FitSymbol, a point goes through the view box mapping, then x and
                // y, then the symbol's transform, then the use's.
                State().transform =
                    SvgTransform::Translate(LengthAttr(node, "x", Axis::X), LengthAttr(node, "y", Axis::Y))
                        .Then(State().transform);
                FitSymbol(node, target);
                // The children are walked one by one because Start refuses the symbol element
                // itself.
                for (pugi::xml_node child = target.first_child(); child; child = child.next_sibling())
                    Walk(child);
                states.pop_back();
            }
        } else {
            // This changes the state Start pushed for the use, which End pops, so no further push
            // is needed.
            State().transform = SvgTransform::Translate(LengthAttr(node, "x", Axis::X), LengthAttr(node, "y", Axis::Y))
                                    .Then(State().transform);
            Walk(target);
        }
        useStack.pop_back();
    }

    // A symbol's view box fitted into the use's width and height (the symbol's own, else
    // 100 %).
    void FitSymbol(const pugi::xml_node& use, const pugi::xml_node& symbol) {
        AttributeState& s = State();
        double v[4] = {};
        if (!ViewBox(symbol, v))
            return;
        // The use's size overrides the symbol's, which overrides 100 % of the enclosing view box.
        // The box in the state is replaced only after all of these are read.
        double width = LengthAttr(symbol, "width", Axis::X, s.viewBoxWidth);
        double height = LengthAttr(symbol, "height", Axis::Y, s.viewBoxHeight);
        width = LengthAttr(use, "width", Axis::X, width);
        height = LengthAttr(use, "height", Axis::Y, height);
        if (width > 0.0 && height > 0.0)
            s.transform = ViewBoxMapping(v, width, height, Attr(symbol, "preserveAspectRatio")).Then(s.transform);
        s.viewBoxWidth = v[2];
        s.viewBoxHeight = v[3];
    }

    // SVG's viewBox-to-viewport transform.
    static SvgTransform ViewBoxMapping(const double box[4], double width, double height, std::string_view aspect) {
        // For a box of 0 0 200 200 in 100 by 50, the scales 0.5 and 0.25 become 0.25 for both. The
        // box is then 50 wide, and the 50 left over is halved, so tx is 25. With slice both are
        // 0.5, and ty is -25.
        double sx = width / box[2];
        double sy = height / box[3];
        aspect = svg::Trim(aspect);
        if (aspect.substr(0, 5) == "defer")
            aspect = svg::Trim(aspect.substr(5));
        const std::string_view align = aspect.substr(0, std::min(aspect.find(' '), aspect.size()));
        if (align != "none") {
            const bool slice = aspect.find("slice") != std::string_view::npos;
            sx = sy = slice ? std::max(sx, sy) : std::min(sx, sy);
        }
        double tx = -box[0] * sx;
        double ty = -box[1] * sy;
        if (align != "none") {
            // Too short an alignment word, or an empty one, falls back to the centre. "xMaxYMin"
            // splits into "xMax" and "YMin".
            const std::string_view x = align.size() >= 4 ? align.substr(0, 4) : "xMid";
            const std::string_view y = align.size() >= 8 ? align.substr(4, 4) : "YMid";
            const double freeX = width - box[2] * sx;
            const double freeY = height - box[3] * sy;
            tx += x == "xMin" ? 0.0 : x == "xMax" ? freeX : freeX / 2.0;
            ty += y == "YMin" ? 0.0 : y == "YMax" ? freeY : freeY / 2.0;
        }
        return SvgTransform::Scale(sx, sy).Then(SvgTransform::Translate(tx, ty));
    }

    // Called after the shape's attributes are applied, so the builder gets a transform that
    // includes the shape's own. A shape that yields no path is left out.
    void ReadShape(const pugi::xml_node& node, std::string_view name) {
        SvgShape shape;
        shape.id = State().id;
        SvgPathBuilder builder(State().transform, shape, budget);
        if (name == "path")
            ParseSvgPathData(Attr(node, "d"), builder);
        else if (name == "rect")
            ReadRect(node, builder);
        else if (name == "circle" || name == "ellipse")
            ReadEllipse(node, builder, name == "circle");
        else if (name == "line")
            ReadLine(node, builder);
        else
            ReadPoints(node, builder, name == "polygon");
        if (!shape.paths.empty())
            image.shapes.push_back(std::move(shape));
    }

    void ReadRect(const pugi::xml_node& node, SvgPathBuilder& b) {
        const double x = LengthAttr(node, "x", Axis::X);
        const double y = LengthAttr(node, "y", Axis::Y);
        const double w = LengthAttr(node, "width", Axis::X);
        const double h = LengthAttr(node, "height", Axis::Y);
        // -1 marks a missing radius, which is not the same as 0: a missing one is copied from the
        // other below, while an explicit 0 gives square corners.
        double rx = LengthAttr(node, "rx", Axis::X, -1.0);
        double ry = LengthAttr(node, "ry", Axis::Y, -1.0);
        if (!(w > 0.0) || !(h > 0.0))
            return;
        if (rx < 0.0 && ry > 0.0)
            rx = ry;
        if (ry < 0.0 && rx > 0.0)
            ry = rx;
        // Clamped after the copying, each to half its side. With w 10, h 4 and only ry 3 given, rx
        // becomes 3 and stays, while ry drops to 2.
        rx = std::min(std::max(rx, 0.0), w / 2.0);
        ry = std::min(std::max(ry, 0.0), h / 2.0);
        auto f = [](double v) { return static_cast<float>(v); };
        if (rx < kLeastCornerRx || ry < kLeastCornerRy) {
            b.MoveTo(f(x), f(y));
            b.LineTo(f(x + w), f(y));
            b.LineTo(f(x + w), f(y + h));
            b.LineTo(f(x), f(y + h));
        } else {
            // Distances here are measured from the corner, so the factor is 1 - kKappa90. With rx
            // 10 the control point lies about 4.48 from the corner and 5.52 from the end of the
            // straight edge.
            const double k = 1.0 - kKappa90;
            b.MoveTo(f(x + rx), f(y));
            b.LineTo(f(x + w - rx), f(y));
            b.CubicTo(f(x + w - rx * k), f(y), f(x + w), f(y + ry * k), f(x + w), f(y + ry));
            b.LineTo(f(x + w), f(y + h - ry));
            b.CubicTo(f(x + w), f(y + h - ry * k), f(x + w - rx * k), f(y + h), f(x + w - rx), f(y + h));
            b.LineTo(f(x + rx), f(y + h));
            b.CubicTo(f(x + rx * k), f(y + h), f(x), f(y + h - ry * k), f(x), f(y + h - ry));
            b.LineTo(f(x), f(y + ry));
            b.CubicTo(f(x), f(y + ry * k), f(x + rx * k), f(y), f(x + rx), f(y));
        }
        b.Close();
    }

    void ReadEllipse(const pugi::xml_node& node, SvgPathBuilder& b, bool circle) {
        const double cx = LengthAttr(node, "cx", Axis::X);
        const double cy = LengthAttr(node, "cy", Axis::Y);
        // A percentage radius of a circle refers to the diagonal; ellipse radii each refer to
        // their own side.
        const double rx = circle ? LengthAttr(node, "r", Axis::Other) : LengthAttr(node, "rx", Axis::X);
        const double ry = circle ? rx : LengthAttr(node, "ry", Axis::Y);
        if (!(rx > 0.0) || !(ry > 0.0))
            return;
        auto f = [](double v) { return static_cast<float>(v); };
        const double kx = rx * kKappa90;
        const double ky = ry * kKappa90;
        // Four quarter curves from the rightmost point through (cx, cy + ry), (cx - rx, cy) and
        // (cx, cy - ry), ending exactly on the start.
        b.MoveTo(f(cx + rx), f(cy));
        b.CubicTo(f(cx + rx), f(cy + ky), f(cx + kx), f(cy + ry), f(cx), f(cy + ry));
        b.CubicTo(f(cx - kx), f(cy + ry), f(cx - rx), f(cy + ky), f(cx - rx), f(cy));
        b.CubicTo(f(cx - rx), f(cy - ky), f(cx - kx), f(cy - ry), f(cx), f(cy - ry));
        b.CubicTo(f(cx + kx), f(cy - ry), f(cx + rx), f(cy - ky), f(cx + rx), f(cy));
        b.Close();
    }

    void ReadLine(const pugi::xml_node& node, SvgPathBuilder& b) {
        b.MoveTo(static_cast<float>(LengthAttr(node, "x1", Axis::X)),
                 static_cast<float>(LengthAttr(node, "y1", Axis::Y)));
        b.LineTo(static_cast<float>(LengthAttr(node, "x2", Axis::X)),
                 static_cast<float>(LengthAttr(node, "y2", Axis::Y)));
        // Finish without Close, since a line stays open.
        b.Finish();
    }

    void ReadPoints(const pugi::xml_node& node, SvgPathBuilder& b, bool closed) {
        const std::string_view text = Attr(node, "points");
        std::size_t pos = 0;
        double pair[2] = {};
        int filled = 0;
        bool first = true;
        for (;;) {
            svg::SkipSeparators(text, pos);
            if (pos >= text.size())
                break;
            const std::size_t before = pos;
            double value = 0.0;
            if (!svg::ReadNumber(text, pos, value)) {
                // Steps over a character that starts no number; without this step the loop would
                // not end.
                if (pos == before)
                    ++pos;
                continue;
            }
            pair[filled++] = value;
            // A point is added only once both coordinates are read, so a last number without a
            // partner is dropped: "0,0 10,0 10" gives two points.
            if (filled < 2)
                continue;
            filled = 0;
            if (first)
                b.MoveTo(static_cast<float>(pair[0]), static_cast<float>(pair[1]));
            else
                b.LineTo(static_cast<float>(pair[0]), static_cast<float>(pair[1]));
            first = false;
        }
        if (closed)
            b.Close();
        b.Finish();
    }

    SvgImage& image;
    ImportBudget* budget;                                 // not owned; may be null
    std::vector<AttributeState> states;                   // the bottom entry is the document's own
    std::unordered_map<std::string, pugi::xml_node> ids;  // the first element of each id
    std::vector<pugi::xml_node> useStack;                 // targets of the uses being drawn
    std::size_t usedElements = 0;
};

}  // namespace

// Gives no image when the XML does not parse. When a bound stops the walk, the image holds what
// was read so far, and the caller has to check the budget and overBudget.
std::optional<SvgImage> ReadSvgElements(std::string_view text, ImportBudget* budget) {
    pugi::xml_document doc;
    // load_buffer works on its own copy of the text, so the node handles and attribute views
    // depend on doc alone.
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default);
    if (!parsed)
        return std::nullopt;
    SvgImage image;
    ElementReader(image, budget).Read(doc);
    return image;
}
