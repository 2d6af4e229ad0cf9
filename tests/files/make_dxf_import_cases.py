#!/usr/bin/python3
"""Writes the DXF import cases of tests/data/dxf/cases/ with ezdxf (Debian's python3-ezdxf)
and, beside each readable one, what ezdxf itself finds in it (<name>.expect), one line
    min_x min_y max_x max_y length closed_loops
over the lines to cut: INSERT arrays exploded copy by copy, meshes left out.
Run: /usr/bin/python3 tests/files/make_dxf_import_cases.py (from the repository root)."""
import os

import ezdxf
from ezdxf import path

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "dxf", "cases")


def cut_entities(layout):
    for e in layout:
        if e.dxftype() == "INSERT":
            for copy in e.multi_insert():
                yield from cut_entities(copy.virtual_entities())
        elif e.dxftype() == "POLYLINE" and (e.is_polygon_mesh or e.is_poly_face_mesh):
            continue
        elif e.dxftype() in ("LINE", "LWPOLYLINE", "POLYLINE"):
            yield e


def expected(doc):
    xs, ys, length, loops = [], [], 0.0, 0
    for e in cut_entities(doc.modelspace()):
        p = path.make_path(e)
        pts = list(p.flattening(0.001))
        xs += [v.x for v in pts]
        ys += [v.y for v in pts]
        length += sum((b - a).magnitude for a, b in zip(pts, pts[1:]))
        if len(pts) > 2 and pts[0].isclose(pts[-1]):
            loops += 1
    return "%.6f %.6f %.6f %.6f %.6f %d" % (min(xs), min(ys), max(xs), max(ys), length, loops)


def square_block(doc):
    b = doc.blocks.new("TILE", base_point=(0, 0))
    if doc.dxfversion == "AC1009":
        b.add_polyline2d([(0, 0), (8, 0), (8, 5), (0, 5)], close=True)
    else:
        b.add_lwpolyline([(0, 0), (8, 0), (8, 5), (0, 5)], close=True)
    b.add_line((1, 1), (7, 4))
    return b


def array(doc):
    square_block(doc)
    msp = doc.modelspace()
    msp.add_blockref("TILE", (10, 20)).grid(size=(3, 4), spacing=(7, 10))  # 3 rows, 4 columns
    msp.add_blockref("TILE", (100, 0), dxfattribs={"rotation": 30}).grid(size=(2, 2), spacing=(9, 12))


def meshes(doc):
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (40, 0), (40, 30), (0, 30)], close=True)
    mesh = msp.add_polymesh(size=(3, 3))
    for m in range(3):
        for n in range(3):
            mesh.set_mesh_vertex((m, n), (100 + m * 10, n * 10, m * n))
    face = msp.add_polyface()
    face.append_face([(200, 0, 0), (210, 0, 0), (210, 10, 5), (200, 10, 5)])
    face.append_face([(210, 0, 0), (220, 0, 0), (220, 10, 5), (210, 10, 5)])


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, build in (("array", array), ("meshes", meshes)):
        doc = ezdxf.new("R2000")
        build(doc)
        target = os.path.join(OUT, name + ".dxf")
        doc.saveas(target)
        with open(os.path.join(OUT, name + ".expect"), "w") as f:
            f.write(expected(ezdxf.readfile(target)) + "\n")
    # The same array as binary DXF: read like array.dxf.
    doc = ezdxf.new("R2000")
    array(doc)
    doc.saveas(os.path.join(OUT, "array-binary.dxf"), fmt="bin")
    # R12's binary form has one-byte group codes.
    doc = ezdxf.new("R12")
    array(doc)
    doc.saveas(os.path.join(OUT, "array-binary-r12.dxf"), fmt="bin")
    # Nested references: each level inserts the one below ten times (10^8 visits).
    doc = ezdxf.new("R12")
    doc.blocks.new("L0").add_line((0, 0), (1, 0))
    for level in range(1, 9):
        b = doc.blocks.new("L%d" % level)
        for i in range(10):
            b.add_blockref("L%d" % (level - 1), (i * 2, level))
    doc.modelspace().add_blockref("L8", (0, 0))
    doc.saveas(os.path.join(OUT, "nested-depth8.dxf"))


main()
