#!/usr/bin/python3
"""Prints the straight segments of a DXF file as read by ezdxf, one "x1 y1 x2 y2" a line
(LINE entities and the sides of polylines). Used by the PLT tests to read hp2xx's output."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    if e.dxftype() == "LINE":
        print(e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y)
    elif e.dxftype() in ("LWPOLYLINE", "POLYLINE"):
        pts = [(p[0], p[1]) for p in (e.get_points("xy") if e.dxftype() == "LWPOLYLINE" else e.points())]
        for a, b in zip(pts, pts[1:]):
            print(a[0], a[1], b[0], b[1])
