#!/usr/bin/python3
"""Writes the SVG import fixtures of tests/data/svg/: drawings made by cairo's SVG surface
(Debian's python3-cairo) and by svgwrite (python3-svgwrite), and beside each the boxes of the
shapes the writer drew (<name>.expect), one line per closed outline as
    min_x min_y max_x max_y
in millimetres with y negated, as the importer delivers them. The cairo boxes come from cairo's
own path extents, the svgwrite boxes from the shapes' own numbers where they are plain and from
svgelements (python3-svgelements) for the path-data and arc drawings.
Run: /usr/bin/python3 tests/files/make_svg_fixtures.py (from anywhere)."""
import io
import math
import os

import cairo
import svgelements as se
import svgwrite

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "svg")
PT = 25.4 / 72.0


def write_expect(name, boxes):
    with open(os.path.join(OUT, name + ".expect"), "w") as f:
        for x0, y0, x1, y1 in boxes:
            # y negated: the file's y axis points down, the drawing's up.
            f.write(f"{x0:.6f} {-y1:.6f} {x1:.6f} {-y0:.6f}\n")


# ---- cairo ----

def cairo_drawing(name, unit, unit_mm):
    """Rectangles, a circle, an ellipse, curves (absolute and relative), a closed curve path
    stroked under a rotation (cairo then writes a transform) and a two-loop path."""
    path = os.path.join(OUT, name + ".svg")
    surface = cairo.SVGSurface(path, 300, 200)
    surface.set_document_unit(unit)
    ctx = cairo.Context(surface)
    boxes = []

    def record():
        # The path's extents in device space, where cairo keeps it.
        ctx.save()
        ctx.identity_matrix()
        boxes.append(tuple(v * unit_mm for v in ctx.path_extents()))
        ctx.restore()

    ctx.rectangle(10, 10, 60, 30)
    record()
    ctx.stroke()
    ctx.arc(120, 40, 25, 0, 2 * math.pi)
    ctx.close_path()
    record()
    ctx.stroke()
    ctx.save()
    ctx.translate(220, 40)
    ctx.scale(2.0, 0.8)
    ctx.arc(0, 0, 25, 0, 2 * math.pi)
    ctx.close_path()
    ctx.restore()
    record()
    ctx.stroke()
    ctx.move_to(20, 120)
    ctx.curve_to(40, 70, 90, 170, 110, 120)
    ctx.rel_curve_to(10, -30, 40, -30, 50, 0)
    ctx.rel_line_to(0, 40)
    ctx.line_to(20, 160)
    ctx.close_path()
    record()
    ctx.stroke()
    # Stroked while the rotation holds: cairo keeps the path in user space and writes the
    # matrix as a transform.
    ctx.save()
    ctx.translate(230, 140)
    ctx.rotate(math.radians(30))
    ctx.move_to(-30, -15)
    ctx.line_to(30, -15)
    ctx.curve_to(45, -15, 45, 15, 30, 15)
    ctx.line_to(-30, 15)
    ctx.close_path()
    record()
    ctx.set_line_width(0.5)
    ctx.stroke()
    ctx.restore()

    # One path of two closed loops: each comes out alone.
    def square():
        ctx.rectangle(140, 170, 20, 20)

    def ring():
        ctx.move_to(180, 180)
        ctx.arc(175, 180, 5, 0, 2 * math.pi)
        ctx.close_path()

    for loop in (square, ring):
        ctx.new_path()
        loop()
        record()
    ctx.new_path()
    square()
    ring()
    ctx.stroke()
    surface.finish()
    write_expect(name, boxes)


# ---- svgwrite ----

def box_of(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return (min(xs), min(ys), max(xs), max(ys))


def svgelements_boxes(svg_text, scale):
    """Boxes of every shape of the drawing as svgelements reads it, times scale."""
    doc = se.SVG.parse(io.StringIO(svg_text), reify=True, ppi=25.4)
    boxes = []
    for e in doc.elements():
        if isinstance(e, se.Shape) and not isinstance(e, se.Text):
            for sub in se.Path(e).as_subpaths():
                b = se.Path(sub).bbox()
                if b is not None:
                    boxes.append(tuple(v * scale for v in b))
    return boxes


def svgwrite_shapes():
    """Rectangles, rounded rectangles, circles and ellipses in a 200 mm by 100 mm drawing whose
    viewBox counts tenths of a millimetre."""
    name = "svgwrite-shapes-mm"
    d = svgwrite.Drawing(os.path.join(OUT, name + ".svg"), size=("200mm", "100mm"), viewBox="0 0 2000 1000",
                         profile="tiny")
    boxes = []
    d.add(d.rect((100, 100), (400, 200), id="rect", fill="none", stroke="black"))
    boxes.append((10, 10, 50, 30))
    d.add(d.rect((600, 100), (300, 200), rx=50, ry=30, id="rounded", fill="none", stroke="black"))
    boxes.append((60, 10, 90, 30))
    d.add(d.circle((1000, 500), 200, id="circle", fill="none", stroke="black"))
    boxes.append((80, 30, 120, 70))
    d.add(d.ellipse((1500, 300), (300, 100), id="ellipse", fill="none", stroke="black"))
    boxes.append((120, 20, 180, 40))
    d.add(d.polygon([(100, 600), (500, 600), (300, 900)], id="polygon", fill="none", stroke="black"))
    boxes.append((10, 60, 50, 90))
    d.save(pretty=True)
    write_expect(name, boxes)


# Every path command once in absolute and once in relative form; the relative drawing is the
# absolute one moved by (0, 200).
ABSOLUTE = ("M 20 20 L 80 20 H 120 V 60 C 140 60 150 90 130 110 S 90 130 80 110 "
            "Q 60 90 40 110 T 20 110 A 20 30 15 0 1 10 70 L 20 20 Z")
RELATIVE = ("m 20 220 l 60 0 h 40 v 40 c 20 0 30 30 10 50 s -40 20 -50 0 "
            "q -20 -20 -40 0 t -20 0 a 20 30 15 0 1 -10 -40 l 10 -50 z")


def svgwrite_paths():
    """The path commands, with arcs of both flags, in a drawing 90 pt by 135 pt whose viewBox
    counts half points."""
    name = "svgwrite-paths-pt"
    d = svgwrite.Drawing(os.path.join(OUT, name + ".svg"), size=("90pt", "135pt"), viewBox="0 0 180 270")
    d.add(d.path(d=ABSOLUTE, id="absolute", fill="none", stroke="black"))
    d.add(d.path(d=RELATIVE, id="relative", fill="none", stroke="black"))
    # Arcs: large and small, both sweeps, a rotated ellipse, radii too small to reach.
    d.add(d.path(d="M 140 20 A 15 10 0 1 1 140 40 A 15 10 0 0 1 140 20 Z", id="arcs1", fill="none", stroke="black"))
    d.add(d.path(d="M 150 60 a 20 10 45 0 0 20 20 a 2 2 0 0 0 -20 -20 z", id="arcs2", fill="none", stroke="black"))
    d.save(pretty=True)
    # svgelements takes pt at 96 dpi whatever it is told: read the user units and scale by
    # the view box mapping, 0.5 pt each.
    with open(os.path.join(OUT, name + ".svg")) as f:
        text = f.read().replace('height="135pt"', "").replace('width="90pt"', "").replace(
            'viewBox="0 0 180 270"', "")
    write_expect(name, svgelements_boxes(text, 0.5 * PT))


def apply(m, p):
    a, b, c, d_, e, f = m
    return (a * p[0] + c * p[1] + e, b * p[0] + d_ * p[1] + f)


def compose(outer, inner):
    a, b, c, d_, e, f = outer
    A, B, C, D, E, F = inner
    return (a * A + c * B, b * A + d_ * B, a * C + c * D, b * C + d_ * D, a * E + c * F + e, b * E + d_ * F + f)


def svgwrite_transforms():
    """Nested groups with translate, rotate (about a point), scale, skew and matrix, in user
    units (one to the millimetre). Rectangles and polygons, so that the boxes follow from
    their transformed corners."""
    name = "svgwrite-transforms"
    d = svgwrite.Drawing(os.path.join(OUT, name + ".svg"), size=("100%", "100%"))
    boxes = []

    def rect_corners(x, y, w, h):
        return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]

    outer = d.g(id="outer", transform="translate(100,50)")
    m_outer = (1, 0, 0, 1, 100, 50)
    outer.add(d.rect((0, 0), (40, 20), id="plain", fill="none", stroke="black"))
    boxes.append(box_of([apply(m_outer, p) for p in rect_corners(0, 0, 40, 20)]))

    turned = d.g(id="turned", transform="rotate(30 20 10)")
    r = math.radians(30)
    rot = (math.cos(r), math.sin(r), -math.sin(r), math.cos(r), 0, 0)
    m_turned = compose(m_outer, compose((1, 0, 0, 1, 20, 10), compose(rot, (1, 0, 0, 1, -20, -10))))
    turned.add(d.rect((0, 40), (40, 20), id="turned-rect", fill="none", stroke="black"))
    boxes.append(box_of([apply(m_turned, p) for p in rect_corners(0, 40, 40, 20)]))

    scaled = d.g(id="scaled", transform="scale(2 0.5) translate(10 100)")
    m_scaled = compose(m_turned, compose((2, 0, 0, 0.5, 0, 0), (1, 0, 0, 1, 10, 100)))
    scaled.add(d.polygon([(0, 0), (30, 0), (15, 40)], id="scaled-triangle", fill="none", stroke="black"))
    boxes.append(box_of([apply(m_scaled, p) for p in [(0, 0), (30, 0), (15, 40)]]))

    skewed = d.g(id="skewed", transform="skewX(20) skewY(-10)")
    sx = (1, 0, math.tan(math.radians(20)), 1, 0, 0)
    sy = (1, math.tan(math.radians(-10)), 0, 1, 0, 0)
    m_skewed = compose(m_scaled, compose(sx, sy))
    skewed.add(d.rect((0, 100), (20, 20), id="skewed-rect", fill="none", stroke="black",
                      transform="matrix(1 0.2 -0.1 1 5 -5)"))
    m_rect = compose(m_skewed, (1, 0.2, -0.1, 1, 5, -5))
    boxes.append(box_of([apply(m_rect, p) for p in rect_corners(0, 100, 20, 20)]))

    scaled.add(skewed)
    turned.add(scaled)
    outer.add(turned)
    d.add(outer)
    # A circle under a uniform scale beside the nesting.
    ring = d.g(id="ring", transform="translate(300 300) scale(1.5)")
    ring.add(d.circle((0, 0), 20, id="ring-circle", fill="none", stroke="black"))
    d.add(ring)
    boxes.append((270, 270, 330, 330))
    d.save(pretty=True)
    write_expect(name, boxes)


def main():
    os.makedirs(OUT, exist_ok=True)
    cairo_drawing("cairo-shapes-pt", cairo.SVGUnit.PT, PT)
    cairo_drawing("cairo-shapes-mm", cairo.SVGUnit.MM, 1.0)
    svgwrite_shapes()
    svgwrite_paths()
    svgwrite_transforms()


if __name__ == "__main__":
    main()
