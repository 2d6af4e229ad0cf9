/*
 * Copies a caller's part or sheet into an EngineShape that owns its curves, and turns such a shape
 * into point lists. ConvertPart and ConvertSheet send each contour through BuildCurvePolygon,
 * whose areas are not negative, so the net area is the outline's less that of each hole.
 */
#include "nesting-engine/geometry/EngineShape.h"

#include "nesting-engine/nxe.h"

// The curves are held by unique_ptr, so each is cloned and the two shapes share none. Entries of
// holes must not be null, which the converters ensure by skipping null contours.
EngineShape::EngineShape(const EngineShape& other)
    : id(other.id), quantity(other.quantity), area(other.area), rotationMode(other.rotationMode),
      reserved(other.reserved), barInterval(other.barInterval), box(other.box) {
    if (other.outline)
        outline = std::make_unique<CurvePolygon>(*other.outline);
    for (const auto& hole : other.holes)
        holes.push_back(std::make_unique<CurvePolygon>(*hole));
    for (int k = 0; k < 4; ++k)
        margins[k] = other.margins[k];
}

EngineShape ConvertPart(const nx_part& part) {
    EngineShape shape;
    shape.id = part.id;
    shape.quantity = part.quantity;
    shape.rotationMode = part.rotation;
    // A part without an outline gets an empty polygon with zero area and box, so the lines below
    // can read it without a test.
    shape.outline = std::make_unique<CurvePolygon>(part.outline ? BuildCurvePolygon(*part.outline) : CurvePolygon{});
    shape.area = shape.outline->area;
    for (const nx_contour* hole : part.holes) {
        if (hole == nullptr)
            continue;
        shape.holes.push_back(std::make_unique<CurvePolygon>(BuildCurvePolygon(*hole)));
        shape.area -= shape.holes.back()->area;
    }
    shape.box = shape.outline->box;
    return shape;
}

EngineShape ConvertSheet(const nx_strip_with_hole& sheet) {
    EngineShape shape;
    shape.id = 0;
    shape.quantity = sheet.sheet_quantity;
    shape.margins[0] = static_cast<float>(sheet.margin_left);
    shape.margins[1] = static_cast<float>(sheet.margin_right);
    shape.margins[2] = static_cast<float>(sheet.margin_bottom);
    shape.margins[3] = static_cast<float>(sheet.margin_top);
    shape.reserved = sheet.reserved;
    shape.barInterval = sheet.bar_interval;

    // The full sheet, counter-clockwise from a corner at the origin. The margins are only stored
    // and do not shrink it.
    nx_contour rectangle;
    rectangle.points = {{0.0, 0.0}, {sheet.length, 0.0}, {sheet.length, sheet.width}, {0.0, sheet.width}};
    shape.outline = std::make_unique<CurvePolygon>(BuildCurvePolygon(rectangle));
    shape.area = sheet.length * sheet.width;
    for (const nx_contour* defect : sheet.defects) {
        if (defect == nullptr)
            continue;
        shape.holes.push_back(std::make_unique<CurvePolygon>(BuildCurvePolygon(*defect)));
        shape.area -= shape.holes.back()->area;
    }
    shape.box = shape.outline->box;
    return shape;
}

ShapePointLists ShapePoints(const EngineShape& shape) {
    ShapePointLists lists;
    if (shape.outline)
        lists.outline = OutlinePoints(*shape.outline);
    // Keeps the order, so list k belongs to hole k.
    for (const auto& hole : shape.holes)
        lists.holes.push_back(OutlinePoints(*hole));
    return lists;
}
