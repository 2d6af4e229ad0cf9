#!/usr/bin/python3
"""Draws the updater's skin images and its icon into this folder (run once; the files are
checked in). Pictures with cairo, the icon with Pillow."""
import os

import cairo
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))


def save(surface, name):
    surface.write_to_png(os.path.join(HERE, "skin", "img", name))


def bar(name, width, height, rgb):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    context = cairo.Context(surface)
    context.set_source_rgb(*rgb)
    context.rectangle(0, 0, width, height)
    context.fill()
    save(surface, name)


def logo(size):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    context = cairo.Context(surface)
    context.set_source_rgb(0.74, 0.91, 0.11)
    context.arc(size / 2, size / 2, size / 2 - 1, 0, 6.2832)
    context.fill()
    context.set_source_rgb(0.14, 0.14, 0.14)
    context.set_line_width(size / 8)
    context.move_to(size * 0.5, size * 0.22)
    context.line_to(size * 0.5, size * 0.68)
    context.move_to(size * 0.3, size * 0.5)
    context.line_to(size * 0.5, size * 0.72)
    context.line_to(size * 0.7, size * 0.5)
    context.stroke()
    return surface


save(logo(20), "logo.png")
bar("progress_back.png", 16, 8, (0.85, 0.85, 0.85))
bar("progress_fore.png", 16, 8, (0.74, 0.91, 0.11))
bar("button_normal.png", 16, 16, (0.74, 0.91, 0.11))
bar("button_hot.png", 16, 16, (0.62, 0.80, 0.05))
icon = logo(48)
icon.write_to_png("/tmp/ardenix-updater-icon.png")
Image.open("/tmp/ardenix-updater-icon.png").save(os.path.join(HERE, "ArdenixDudODUpdate.ico"), sizes=[(16, 16), (32, 32), (48, 48)])
