#!/usr/bin/python3
"""Writes, beside each hand-written SVG of tests/data/svg/cases/, what svgelements (Debian's
python3-svgelements) finds in it (<name>.expect), one line
    min_x min_y max_x max_y length closed_loops
in user units (millimetres for the import), SVG's y down. <use>, <symbol> and nested
<svg> are placed by svgelements. An open subpath drawn again with the same points (either
direction) counts once: a cutter cuts a line once.
Run: /usr/bin/python3 tests/files/make_svg_import_cases.py (from the repository root)."""
import glob
import os

from svgelements import SVG, Close, Line, Move, Path, Shape

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "svg", "cases")


def subpaths(shape):
    p = Path(shape)
    p.reify()
    for sub in p.as_subpaths():
        pts, closed = [], False
        for seg in sub:
            if isinstance(seg, Move):
                pts = [seg.end]
            elif isinstance(seg, Close):
                closed = True
                if pts and pts[-1] != pts[0]:
                    pts.append(pts[0])
            elif isinstance(seg, Line):
                pts.append(seg.end)
            else:
                pts += [seg.point(i / 512.0) for i in range(1, 513)]
        if len(pts) > 1:
            closed = closed or abs(pts[0] - pts[-1]) < 1e-6
            yield [(q.x, q.y) for q in pts], closed


def expected(svg_file):
    doc = SVG.parse(svg_file, ppi=25.4)
    seen, xs, ys, length, loops = [], [], [], 0.0, 0
    for e in doc.elements():
        if not isinstance(e, Shape):
            continue
        for pts, closed in subpaths(e):
            key = [(round(x, 4), round(y, 4)) for x, y in pts]
            if not closed and (key in seen or key[::-1] in seen):
                continue
            seen.append(key)
            xs += [x for x, _ in pts]
            ys += [y for _, y in pts]
            length += sum(((b[0] - a[0]) ** 2 + (b[1] - a[1]) ** 2) ** 0.5 for a, b in zip(pts, pts[1:]))
            loops += 1 if closed else 0
    return "%.6f %.6f %.6f %.6f %.6f %d" % (min(xs), min(ys), max(xs), max(ys), length, loops)


for name in sorted(glob.glob(os.path.join(HERE, "*.svg"))):
    with open(name[:-4] + ".expect", "w") as f:
        f.write(expected(name) + "\n")
