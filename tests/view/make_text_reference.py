#!/usr/bin/python3
"""Writes tests/data/text/O-wqy-microhei-100.txt: the outline of the letter "O" at an em height
of 100 in WenQuanYi Micro Hei (fonts-wqy-microhei, the face the platform layer draws every font
with), as cairo (Debian's python3-cairo) flattens its text path, unhinted, within 0.001:
    box min_x min_y max_x max_y
    area a
    loops n
with y upwards (cairo's negated) and the area of the outer loop less its counter.
Run: /usr/bin/python3 tests/view/make_text_reference.py (from anywhere)."""
import os

import cairo

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "text", "O-wqy-microhei-100.txt")


def main():
    surface = cairo.RecordingSurface(cairo.CONTENT_COLOR_ALPHA, None)
    ctx = cairo.Context(surface)
    ctx.select_font_face("WenQuanYi Micro Hei", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(100)
    options = cairo.FontOptions()
    options.set_hint_style(cairo.HINT_STYLE_NONE)
    options.set_hint_metrics(cairo.HINT_METRICS_OFF)
    ctx.set_font_options(options)
    ctx.set_tolerance(0.001)
    ctx.move_to(0, 0)
    ctx.text_path("O")
    loops = []
    for kind, points in ctx.copy_path_flat():
        if kind == cairo.PATH_MOVE_TO:
            loops.append([points])
        elif kind == cairo.PATH_LINE_TO:
            loops[-1].append(points)
    loops = [loop for loop in loops if len(loop) > 2]  # cairo moves to the start after each close
    xs = [x for loop in loops for x, _ in loop]
    ys = [-y for loop in loops for _, y in loop]
    signed = 0.0
    for loop in loops:
        for (x0, y0), (x1, y1) in zip(loop, loop[1:] + loop[:1]):
            signed += x0 * -y1 - x1 * -y0
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        f.write(f"box {min(xs):.4f} {min(ys):.4f} {max(xs):.4f} {max(ys):.4f}\n")
        f.write(f"area {abs(signed) / 2:.4f}\n")
        f.write(f"loops {len(loops)}\n")


if __name__ == "__main__":
    main()
