#!/usr/bin/python3
"""Writes the program's icon (resource 110): an .ico of PNG images, 16, 32 and 48 pixels;
with --png SIZE, one PNG of that size instead (the login window's logo).

    scripts/gen-icon.py > resources/ArdenixDudOD.ico
    scripts/gen-icon.py --png 56 > resources/skin/img/logo.png

A blue square with rounded corners and a white film strip across it; standard library only.
"""
import struct
import sys
import zlib


def pixel(x, y, size):
    r = size * 0.2
    cx = min(max(x + 0.5, r), size - r)
    cy = min(max(y + 0.5, r), size - r)
    if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 > r * r:
        return (0, 0, 0, 0)
    if abs((x - y) * 0.7071) < size * 0.12:
        return (255, 255, 255, 255)
    return (32, 96, 200, 255)


def png(size):
    rows = b"".join(b"\0" + bytes(c for x in range(size) for c in pixel(x, y, size)) for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--png":
        sys.stdout.buffer.write(png(int(sys.argv[2])))
        return
    images = [png(size) for size in (16, 32, 48)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip((16, 32, 48), images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    sys.stdout.buffer.write(out + b"".join(images))


main()
