#!/usr/bin/python3
"""Draws the skin's shared pictures into resources/skin/common/: the check-box images of the
list rows (cb_normal.png, checked2.png, 18 by 18) and the wait splash's spinning ring
(loading.gif, 120 by 120, 12 frames of 80 milliseconds, looping). Drawn with cairo, the GIF
assembled with Pillow. Run it from anywhere; it replaces those three files.
"""
import io
import math
import os

import cairo
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
COMMON = os.path.join(HERE, "..", "resources", "skin", "common")
GREEN = (0xBD / 255.0, 0xE7 / 255.0, 0x1C / 255.0)


def check_box(ticked):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, 18, 18)
    c = cairo.Context(surface)
    c.rectangle(1.5, 1.5, 15, 15)
    c.set_source_rgb(1, 1, 1)
    c.fill_preserve()
    c.set_line_width(1)
    c.set_source_rgb(0.55, 0.55, 0.55)
    c.stroke()
    if ticked:
        c.rectangle(1.5, 1.5, 15, 15)
        c.set_source_rgb(*GREEN)
        c.fill()
        c.move_to(4.5, 9)
        c.line_to(7.5, 12.5)
        c.line_to(13.5, 5.5)
        c.set_line_width(2)
        c.set_source_rgb(1, 1, 1)
        c.stroke()
    return surface


def ring_frame(index, frames):
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, 120, 120)
    c = cairo.Context(surface)
    c.set_source_rgb(1, 1, 1)
    c.paint()
    c.set_line_width(10)
    c.set_source_rgb(0.9, 0.9, 0.9)
    c.arc(60, 60, 45, 0, 2 * math.pi)
    c.stroke()
    start = 2 * math.pi * index / frames
    c.set_source_rgb(*GREEN)
    c.arc(60, 60, 45, start, start + math.pi / 2)
    c.stroke()
    data = io.BytesIO()
    surface.write_to_png(data)
    data.seek(0)
    return Image.open(data).convert("RGB")


def main():
    os.makedirs(COMMON, exist_ok=True)
    check_box(False).write_to_png(os.path.join(COMMON, "cb_normal.png"))
    check_box(True).write_to_png(os.path.join(COMMON, "checked2.png"))
    frames = [ring_frame(i, 12) for i in range(12)]
    frames[0].save(os.path.join(COMMON, "loading.gif"), save_all=True, append_images=frames[1:], duration=80,
                   loop=0, optimize=True)


if __name__ == "__main__":
    main()
