#!/usr/bin/python3
"""Writes the DXF import fixtures of tests/data/dxf/ with ezdxf (Debian's python3-ezdxf)
and, beside each, the shapes ezdxf itself finds in it (<name>.expect): one line per
drawn entity, INSERTs exploded through their blocks, as
    closed min_x min_y max_x max_y area
with the area of closed shapes (0 for open ones), from a flattening within 0.001.
Run: /usr/bin/python3 tests/files/make_dxf_fixtures.py (from the repository root)."""
import math
import os
import sys

import ezdxf
from ezdxf import disassemble, path

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "dxf")


def add_blocks(doc, modern):
    inner = doc.blocks.new("INNER", base_point=(1, 1))
    inner.add_circle((1, 1), 0.5)
    inner.add_line((0, 0), (3, 0))
    outer = doc.blocks.new("OUTER", base_point=(5, 5))
    if modern:
        outer.add_lwpolyline([(0, 0), (10, 0), (10, 6), (0, 6)], close=True)
    else:
        outer.add_polyline2d([(0, 0), (10, 0), (10, 6), (0, 6)], close=True)
    outer.add_blockref("INNER", (4, 2), dxfattribs={"rotation": 45, "xscale": 2, "yscale": 2})
    # Defined but never inserted: not drawn.
    unused = doc.blocks.new("UNUSED")
    unused.add_circle((500, 500), 3)
    msp = doc.modelspace()
    msp.add_blockref("OUTER", (100, 0))
    msp.add_blockref("OUTER", (100, 40), dxfattribs={"rotation": 30})
    msp.add_blockref("OUTER", (140, 0), dxfattribs={"xscale": 1.5, "yscale": 1.5, "rotation": 90})
    # Non-uniform scale only where no rotated block is nested: ezdxf's explosion keeps
    # nested INSERTs as INSERTs and cannot carry the shear that would need.
    msp.add_blockref("INNER", (200, 0), dxfattribs={"xscale": 2, "yscale": 0.5, "rotation": 30})


def add_common(msp):
    msp.add_line((0, 0), (20, 0))
    msp.add_line((0, 5), (20, 15))
    msp.add_circle((30, 30), 10)
    msp.add_arc((60, 30), 8, 20, 160)
    msp.add_arc((60, 60), 8, 300, 45)
    # Old-style polylines: closed with bulges, open, and flags 128 (open).
    p = msp.add_polyline2d([(0, 40, 0, 0, 1), (10, 40, 0, 0, 0), (10, 50, 0, 0, -0.5), (0, 50)],
                           format="xyseb", close=True)
    msp.add_polyline2d([(20, 40), (30, 45), (40, 40)])
    q = msp.add_polyline2d([(50, 80), (60, 85), (70, 80)])
    q.dxf.flags = 128


def add_modern(msp):
    msp.add_lwpolyline([(0, 100, 0.5), (20, 100, 0), (20, 120, 1), (0, 120, 0)], format="xyb", close=True)
    msp.add_lwpolyline([(30, 100), (40, 110), (50, 100), (60, 110)])
    msp.add_ellipse((30, -40), major_axis=(15, 5), ratio=0.4)
    msp.add_ellipse((70, -40), major_axis=(0, 10), ratio=0.5, start_param=0.5, end_param=4.0)
    ctrl = [(0, -80), (10, -60), (20, -90), (30, -70), (40, -80)]
    msp.add_open_spline(ctrl, degree=3)
    msp.add_open_spline([(50, -80), (60, -60), (70, -90), (80, -70), (90, -80), (100, -60)], degree=2,
                        knots=[0, 0, 0, 1, 1.5, 3, 4, 4, 4])
    msp.add_rational_spline([(110, -80), (120, -60), (130, -60), (140, -80)], weights=[1, 4, 0.5, 1], degree=3)


def expected(doc):
    rows = []
    for e in disassemble.recursive_decompose(doc.modelspace()):
        if e.dxftype() not in ("LINE", "ARC", "CIRCLE", "ELLIPSE", "LWPOLYLINE", "POLYLINE", "SPLINE"):
            continue
        p = path.make_path(e)
        pts = list(p.flattening(0.001))
        xs = [v.x for v in pts]
        ys = [v.y for v in pts]
        closed = e.dxftype() == "CIRCLE" or (e.dxftype() in ("LWPOLYLINE", "POLYLINE") and e.is_closed) or (
            e.dxftype() == "ELLIPSE" and abs(abs(e.dxf.end_param - e.dxf.start_param) - math.tau) < 1e-3)
        area = 0.0
        if closed:
            for a, b in zip(pts, pts[1:] + pts[:1]):
                area += a.x * b.y - b.x * a.y
            area = abs(area) / 2
        rows.append("%d %.6f %.6f %.6f %.6f %.6f" % (closed, min(xs), min(ys), max(xs), max(ys), area))
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, version, modern in (("r12", "R12", False), ("r2000", "R2000", True), ("r2018", "R2018", True)):
        doc = ezdxf.new(version)
        msp = doc.modelspace()
        add_common(msp)
        if modern:
            add_modern(msp)
        add_blocks(doc, modern)
        target = os.path.join(OUT, "fixture_%s.dxf" % name)
        doc.saveas(target)
        with open(os.path.join(OUT, "fixture_%s.expect" % name), "w") as f:
            f.write("\n".join(expected(ezdxf.readfile(target))) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
