#!/usr/bin/python3
"""Lists a project archive's groups, domains and curves, read straight from the bytes.

Written from the layout tables of the project archive alone (no code of the program):
little-endian, u64 counts before texts, lists and maps, wide texts as UTF-16 units,
points as three float32. Groups come in file order, domains sorted by id, curves in
file order (the curve map is ordered by id). With --points before the path, each curve's
points follow it on a line of their own.
"""
import struct
import sys


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, n):
        if self.at + n > len(self.data):
            raise ValueError("short read at %d" % self.at)
        chunk = self.data[self.at:self.at + n]
        self.at += n
        return chunk

    def u64(self):
        return struct.unpack("<Q", self.take(8))[0]

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def f64(self):
        return struct.unpack("<d", self.take(8))[0]

    def byte(self):
        return self.take(1)[0] != 0

    def text(self):
        return self.take(self.u64()).decode("utf-8", "replace")

    def wide(self):
        n = self.u64()
        return self.take(2 * n).decode("utf-16-le", "surrogatepass")

    def point(self):
        return struct.unpack("<3f", self.take(12))

    def floats(self):
        n = self.u64()
        return struct.unpack("<%df" % n, self.take(4 * n))

    def ints(self):
        n = self.u64()
        return struct.unpack("<%di" % n, self.take(4 * n))

    def points(self):
        return [self.point() for _ in range(self.u64())]

    def texts(self):
        return [self.text() for _ in range(self.u64())]

    def wides(self):
        return [self.wide() for _ in range(self.u64())]


def geometry(r):
    kind = r.i32()
    vertices = r.floats()
    low = r.point()
    high = r.point()
    closed = r.byte()
    r.points()
    r.texts()
    return {"kind": kind, "points": len(vertices) // 3, "closed": closed, "box": (low, high),
            "xy": [(vertices[i], vertices[i + 1]) for i in range(0, len(vertices) - 2, 3)]}


def edit(r):
    r.floats()
    r.point(), r.point(), r.point(), r.point()
    r.i32()
    for _ in range(r.u64()):
        r.byte()
        r.floats()
        r.point(), r.point()
        r.i32()
        r.ints()


def curve(r):
    r.wides()
    g = geometry(r)
    g["id"] = r.text()
    g["area"] = r.f64()
    edit(r)
    r.points()
    r.texts()
    return g


def domain(r):
    curves = []
    for _ in range(r.u64()):
        r.text()
        curves.append(curve(r))
    d = {"curves": curves, "id": r.text(), "outer": r.text()}
    r.point()
    d["triangles"] = len(r.ints()) // 3
    r.wide()
    r.points()
    r.texts()
    return d


def group(r):
    domains = []
    for _ in range(r.u64()):
        r.text()
        domains.append(domain(r))
    g = {"domains": domains, "id": r.text()}
    r.byte()
    r.points()
    r.texts()
    return g


def main(path, with_points=False):
    with open(path, "rb") as f:
        r = Reader(f.read())
    second = r.text()
    first = r.text()
    print("user %s %s" % (second, first))
    groups = []
    for _ in range(r.u64()):
        key = r.text()
        groups.append((key, group(r)))
    low = r.point()
    high = r.point()
    r.byte()
    for key, g in groups:
        print("group %s domains %d" % (key, len(g["domains"])))
        for d in sorted(g["domains"], key=lambda d: d["id"].encode()):
            print(" domain %s outer %s curves %d triangles %d"
                  % (d["id"], d["outer"], len(d["curves"]), d["triangles"]))
            for c in d["curves"]:
                (x0, y0, _), (x1, y1, _) = c["box"]
                print("  curve %s points %d closed %d box %.3f %.3f %.3f %.3f"
                      % (c["id"], c["points"], 1 if c["closed"] else 0, x0, y0, x1, y1))
                if with_points:
                    print("   xy " + " ".join("%.3f %.3f" % p for p in c["xy"]))
    print("box %.3f %.3f %.3f %.3f" % (low[0], low[1], high[0], high[1]))


if __name__ == "__main__":
    # --points also lists each curve's points, x y after x y.
    main(sys.argv[-1], "--points" in sys.argv[1:-1])
