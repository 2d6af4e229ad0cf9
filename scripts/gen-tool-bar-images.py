#!/usr/bin/python3
"""Draws the pictures of the floating tool bars into resources/skin/NewCommon/: the bars'
background (DesignBtnWnd.png, 410 by 60, a dark rounded plate) and the 28 by 28 white symbols of
the design tool bar's nine controls and the pattern tool bar's three buttons. Drawn with cairo.
Run it from anywhere; it replaces those files.
"""
import math
import os

import cairo

HERE = os.path.dirname(os.path.abspath(__file__))
FOLDER = os.path.join(HERE, "..", "resources", "skin", "NewCommon")
WHITE = (1, 1, 1)
ACCENT = (0.40, 0.75, 1.0)


def rounded(c, x, y, w, h, r):
    c.new_sub_path()
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    c.close_path()


def background():
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, 410, 60)
    c = cairo.Context(surface)
    rounded(c, 0.5, 0.5, 409, 59, 8)
    c.set_source_rgba(0.16, 0.19, 0.24, 0.92)
    c.fill()
    return surface


def symbol(draw):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, 28, 28)
    c = cairo.Context(surface)
    c.set_line_width(2)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.set_source_rgb(*WHITE)
    draw(c)
    return surface


def line(c, *points):
    c.move_to(*points[0])
    for p in points[1:]:
        c.line_to(*p)
    c.stroke()


def align_bottom_left(c):
    line(c, (4, 3), (4, 24), (25, 24))
    c.rectangle(8, 12, 9, 8)
    c.fill()


def orthogonal(c):
    line(c, (4, 20), (24, 20))
    line(c, (10, 4), (10, 24))


def projection(c):
    c.move_to(4, 18)
    c.curve_to(9, 4, 17, 4, 24, 14)
    c.stroke()
    c.set_dash([2, 3])
    line(c, (14, 8), (14, 24))
    c.set_dash([])
    line(c, (4, 24), (24, 24))


def cross_cursor(c):
    line(c, (14, 2), (14, 26))
    line(c, (2, 14), (26, 14))
    c.arc(14, 14, 5, 0, 2 * math.pi)
    c.stroke()


def capture(c):
    line(c, (3, 24), (16, 11))
    c.set_source_rgb(*ACCENT)
    c.rectangle(15, 5, 8, 8)
    c.stroke()


def ruler(c):
    line(c, (3, 14), (25, 14))
    line(c, (3, 9), (3, 19))
    line(c, (25, 9), (25, 19))
    line(c, (7, 11), (3, 14), (7, 17))
    line(c, (21, 11), (25, 14), (21, 17))


def ruler_cancel(c):
    line(c, (3, 10), (25, 10))
    line(c, (3, 6), (3, 14))
    line(c, (25, 6), (25, 14))
    c.set_source_rgb(1.0, 0.45, 0.45)
    line(c, (10, 16), (18, 24))
    line(c, (18, 16), (10, 24))


def lock(c):
    rounded(c, 6, 13, 16, 12, 2)
    c.fill()
    c.arc(14, 12, 5, math.pi, 0)
    c.stroke()


def text(c):
    line(c, (6, 6), (22, 6))
    line(c, (14, 6), (14, 23))
    line(c, (9, 23), (19, 23))


def full_screen(c):
    line(c, (3, 10), (3, 3), (10, 3))
    line(c, (18, 3), (25, 3), (25, 10))
    line(c, (25, 18), (25, 25), (18, 25))
    line(c, (10, 25), (3, 25), (3, 18))


def clear(c):
    line(c, (5, 7), (23, 7))
    line(c, (11, 7), (11, 4), (17, 4), (17, 7))
    line(c, (7, 7), (8, 25), (20, 25), (21, 7))
    line(c, (12, 11), (12, 21))
    line(c, (16, 11), (16, 21))


def load(c):
    line(c, (14, 3), (14, 17))
    line(c, (8, 11), (14, 17), (20, 11))
    line(c, (4, 18), (4, 25), (24, 25), (24, 18))


def main():
    os.makedirs(FOLDER, exist_ok=True)
    background().write_to_png(os.path.join(FOLDER, "DesignBtnWnd.png"))
    symbols = {
        "ModifyLDAlignImg.png": align_bottom_left,
        "ToolsCreateHorLineImg.png": orthogonal,
        "ToolsProjectImg.png": projection,
        "ToolsCrossCursorImg.png": cross_cursor,
        "ToolsCaptureIMG.png": capture,
        "MeasureImg.png": ruler,
        "MeasureCancelImg.png": ruler_cancel,
        "ToolsLockImg.png": lock,
        "ToolHideText.png": text,
        "CarTypeFullScreen.png": full_screen,
        "CarTypeClear.png": clear,
        "CarTypeLoad.png": load,
    }
    for name, draw in symbols.items():
        symbol(draw).write_to_png(os.path.join(FOLDER, name))


if __name__ == "__main__":
    main()
