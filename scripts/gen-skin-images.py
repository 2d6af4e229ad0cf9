#!/usr/bin/python3
"""Draws the skin's pictures into resources/skin/:

- common/: the check-box images of the list rows (cb_normal.png, checked2.png, 18 by 18) and the
  wait splash's spinning ring (loading.gif, 120 by 120, 12 frames of 80 milliseconds, looping);
- MainWnd/: the header's logo (MainWndLogo.png, 214 by 30), the mail and settings buttons and
  the user picture (20 by 20 and 30 by 30), the drawing tabs' close button (12 by 12), and the
  tiles' favourite marks (16 by 16) and corner ribbons of official and users' drawings (80 by 80);
- NewCommon/view.png and down.png: the tiles' view and cut counters (16 by 16);
- DesignPlatform/: one 24 by 24 pictogram per button of the design page's command bar and
  drawing-tool column, named after the button;
- MainWnd/FirstPage.jpg: the first page's picture (1000 by 2247), the road of a drawing from the
  pattern library to the cutter; common/list_header_sep.png: the list headers' column separator
  (1 by 30);
- and, outside the skin, resources/LogPicture.png (150 by 85), the library lists' placeholder of a
  drawing without thumbnail, which ships beside the program.

Drawn with cairo, the GIF assembled with Pillow; the logo's words use the skin's font
(WenQuanYi Micro Hei). Run it from anywhere with /usr/bin/python3; it replaces those files.
"""
import io
import math
import os

import cairo
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SKIN = os.path.join(HERE, "..", "resources", "skin")
GREEN = (0xBD / 255.0, 0xE7 / 255.0, 0x1C / 255.0)
INK = (0.20, 0.22, 0.25)          # pictogram strokes on the white command bar
BLUE = (0.13, 0.45, 0.85)         # what a command makes or acts on
RED = (0.85, 0.22, 0.20)          # what a command takes away
LIGHT = (0.87, 0.87, 0.87)        # strokes on the dark header and tiles
DARK = (0x46 / 255.0, 0x46 / 255.0, 0x46 / 255.0)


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


# ---- drawing helpers ----

def picture(size, draw, colour=INK, width=1.6):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    c = cairo.Context(surface)
    c.set_line_width(width)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.set_source_rgb(*colour)
    draw(c)
    return surface


def line(c, *points):
    c.move_to(*points[0])
    for p in points[1:]:
        c.line_to(*p)
    c.stroke()


def closed(c, *points, fill=False):
    c.move_to(*points[0])
    for p in points[1:]:
        c.line_to(*p)
    c.close_path()
    c.fill() if fill else c.stroke()


def rounded(c, x, y, w, h, r):
    c.new_sub_path()
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    c.close_path()


def circle(c, x, y, r, fill=False):
    c.new_sub_path()
    c.arc(x, y, r, 0, 2 * math.pi)
    c.fill() if fill else c.stroke()


def dot(c, x, y, r=1.8):
    circle(c, x, y, r, fill=True)


def node(c, x, y, s=2.4):
    c.rectangle(x - s, y - s, 2 * s, 2 * s)
    c.fill()


def dashed(c, on=2.0, off=2.0):
    c.set_dash([on, off])


def solid(c):
    c.set_dash([])


def coloured(c, colour):
    c.set_source_rgb(*colour)


def arrow_head(c, x, y, angle, size=3.5):
    """An open arrow head at (x, y) pointing along angle (radians)."""
    a1, a2 = angle + math.pi * 0.8, angle - math.pi * 0.8
    line(c, (x + size * math.cos(a1), y + size * math.sin(a1)), (x, y),
         (x + size * math.cos(a2), y + size * math.sin(a2)))


def cross(c, x, y, s=3.0):
    line(c, (x - s, y - s), (x + s, y + s))
    line(c, (x + s, y - s), (x - s, y + s))


def car(c):
    line(c, (4.5, 17), (2, 17), (2, 12.5), (5, 11.5), (8, 7), (16, 7), (19, 11.5), (22, 12.5), (22, 17), (19.5, 17))
    line(c, (9.5, 17), (14.5, 17))
    line(c, (5, 11.5), (19, 11.5))
    circle(c, 7, 17, 2.4)
    circle(c, 17, 17, 2.4)


def curve(c):
    c.move_to(3, 19)
    c.curve_to(7, 3, 15, 23, 21, 6)
    c.stroke()


def holed_plate(c, hole_colour=None):
    rounded(c, 3, 4, 18, 16, 3)
    c.stroke()
    if hole_colour:
        coloured(c, hole_colour)
    circle(c, 12, 12, 4)


# ---- the command bar ----

def cancel_selection(c):
    closed(c, (5, 3), (5, 17), (8.5, 13.5), (11, 19), (13, 18), (10.5, 12.5), (15, 12.5))
    coloured(c, RED)
    cross(c, 18, 18, 3)


def save(c):
    rounded(c, 4, 4, 16, 16, 2)
    c.stroke()
    c.rectangle(8, 4, 8, 5)
    c.stroke()
    c.rectangle(7, 13, 10, 7)
    c.stroke()


def open_folder(c):
    line(c, (3, 18), (3, 6), (9, 6), (11, 8), (18, 8), (18, 11))
    coloured(c, BLUE)
    closed(c, (3, 18), (6.5, 11), (21, 11), (17.5, 18))


def plotter(c):
    rounded(c, 3, 6, 18, 7, 1.5)
    c.stroke()
    line(c, (6, 13), (6, 20), (18, 20), (18, 13))
    coloured(c, BLUE)
    dashed(c)
    line(c, (9, 17), (15, 17))
    solid(c)
    closed(c, (12, 9), (13.5, 11), (10.5, 11), fill=True)


def canvas_setting(c):
    c.rectangle(6, 6, 15, 14)
    c.stroke()
    coloured(c, BLUE)
    line(c, (6, 3), (21, 3))
    arrow_head(c, 6, 3, math.pi, 2.5)
    arrow_head(c, 21, 3, 0, 2.5)
    line(c, (3, 6), (3, 20))
    arrow_head(c, 3, 6, -math.pi / 2, 2.5)
    arrow_head(c, 3, 20, math.pi / 2, 2.5)


def move_step(c):
    line(c, (12, 3), (12, 21))
    line(c, (3, 12), (21, 12))
    for x, y, a in ((12, 3, -math.pi / 2), (12, 21, math.pi / 2), (3, 12, math.pi), (21, 12, 0)):
        arrow_head(c, x, y, a, 3)
    coloured(c, BLUE)
    circle(c, 12, 12, 2.5, fill=True)


def import_drawing(c):
    line(c, (4, 14), (4, 20), (20, 20), (20, 14))
    coloured(c, BLUE)
    line(c, (12, 3), (12, 15))
    arrow_head(c, 12, 15, math.pi / 2, 4)


def export_drawing(c):
    line(c, (4, 14), (4, 20), (20, 20), (20, 14))
    coloured(c, BLUE)
    line(c, (12, 15), (12, 3))
    arrow_head(c, 12, 3, -math.pi / 2, 4)


def clear_canvas(c):
    c.rectangle(4, 4, 16, 16)
    c.stroke()
    coloured(c, RED)
    cross(c, 12, 12, 4.5)


def trash(c):
    line(c, (4, 6), (20, 6))
    line(c, (9, 6), (9, 3.5), (15, 3.5), (15, 6))
    line(c, (6, 6), (7, 20.5), (17, 20.5), (18, 6))
    line(c, (10, 10), (10, 17))
    line(c, (14, 10), (14, 17))


def scissors(c):
    circle(c, 7, 17, 3)
    circle(c, 17, 17, 3)
    line(c, (9, 15), (17, 3))
    line(c, (15, 15), (7, 3))


def copy(c):
    rounded(c, 4, 3, 11, 13, 1.5)
    c.stroke()
    coloured(c, BLUE)
    rounded(c, 9, 8, 11, 13, 1.5)
    c.stroke()


def paste(c):
    rounded(c, 4, 5, 14, 16, 1.5)
    c.stroke()
    rounded(c, 8, 3, 6, 4, 1)
    c.fill()
    coloured(c, BLUE)
    rounded(c, 11, 11, 10, 10, 1.5)
    c.stroke()


def undo(c):
    c.new_sub_path()
    c.arc_negative(12, 13, 7, -0.1 * math.pi, -1.0 * math.pi)
    c.stroke()
    arrow_head(c, 5, 13, math.pi / 2, 4)


def redo(c):
    c.new_sub_path()
    c.arc(12, 13, 7, -0.9 * math.pi, 0)
    c.stroke()
    arrow_head(c, 19, 13, math.pi / 2, 4)


def align_top_left(c):
    line(c, (3, 21), (3, 3), (21, 3))
    coloured(c, BLUE)
    c.rectangle(6, 6, 9, 8)
    c.fill()


def align_bottom_left(c):
    line(c, (3, 3), (3, 21), (21, 21))
    coloured(c, BLUE)
    c.rectangle(6, 10, 9, 8)
    c.fill()


def build_hole(c):
    holed_plate(c, BLUE)


def delete_hole(c):
    rounded(c, 3, 4, 18, 16, 3)
    c.stroke()
    coloured(c, RED)
    dashed(c, 1.5, 1.5)
    circle(c, 12, 12, 4.5)
    solid(c)
    cross(c, 12, 12, 2)


def block_split(c):
    closed(c, (3, 4), (11, 4), (9, 20), (3, 20))
    coloured(c, BLUE)
    closed(c, (14, 4), (21, 4), (21, 20), (12, 20))


def group(c):
    dashed(c, 2, 1.5)
    c.rectangle(2.5, 2.5, 19, 19)
    c.stroke()
    solid(c)
    c.rectangle(6, 6, 6, 6)
    c.stroke()
    coloured(c, BLUE)
    circle(c, 15, 15, 3.5)


def ungroup(c):
    c.rectangle(3, 3, 7, 7)
    c.stroke()
    coloured(c, BLUE)
    circle(c, 17, 17, 4)
    coloured(c, INK)
    line(c, (10, 14), (14, 10))
    arrow_head(c, 10, 14, 0.75 * math.pi, 2.5)
    arrow_head(c, 14, 10, -0.25 * math.pi, 2.5)


def mirror(c):
    closed(c, (10, 5), (10, 19), (3, 19))
    coloured(c, BLUE)
    closed(c, (14, 5), (14, 19), (21, 19))
    coloured(c, INK)
    dashed(c, 1.5, 2)
    line(c, (12, 2), (12, 22))
    solid(c)


def union(c):
    c.new_sub_path()
    c.arc(9, 12, 6, 0.3 * math.pi, 1.7 * math.pi)
    c.arc(15, 12, 6, -0.7 * math.pi, 0.7 * math.pi)
    c.close_path()
    c.stroke()
    coloured(c, BLUE)
    c.new_sub_path()
    c.arc(9, 12, 6, 0.3 * math.pi, 1.7 * math.pi)
    c.arc(15, 12, 6, -0.7 * math.pi, 0.7 * math.pi)
    c.close_path()
    c.set_source_rgba(BLUE[0], BLUE[1], BLUE[2], 0.25)
    c.fill()


def edit_size(c):
    c.rectangle(3, 9, 12, 12)
    c.stroke()
    coloured(c, BLUE)
    line(c, (11, 13), (20, 4))
    arrow_head(c, 20, 4, -0.25 * math.pi, 4)
    line(c, (15, 4), (20, 4), (20, 9))


def mark_name(c):
    closed(c, (3, 8), (9, 3), (21, 3), (21, 13), (9, 13))
    dot(c, 8.5, 8, 1.5)
    coloured(c, BLUE)
    line(c, (7, 20), (19, 20))


def mark_colour(c):
    for (x, y), colour in zip(((3, 3), (13, 3), (3, 13), (13, 13)), (INK, BLUE, RED, GREEN)):
        coloured(c, colour)
        rounded(c, x, y, 8, 8, 1.5)
        c.fill()


def build_car_type(c):
    car(c)
    coloured(c, BLUE)
    line(c, (18, 1.5), (18, 6.5))
    line(c, (15.5, 4), (20.5, 4))


def cancel_car_type(c):
    car(c)
    coloured(c, RED)
    cross(c, 19, 4, 2.5)


def car_type(c):
    car(c)


def history(c):
    c.new_sub_path()
    c.arc(12, 12, 8, -0.8 * math.pi, 1.0 * math.pi)
    c.stroke()
    arrow_head(c, 5.5, 7.2, -0.3 * math.pi, 3)
    coloured(c, BLUE)
    line(c, (12, 7), (12, 12), (15.5, 14))


def smart_nesting(c):
    c.rectangle(3, 5, 18, 16)
    c.stroke()
    coloured(c, BLUE)
    c.rectangle(6, 8, 5, 10)
    c.fill()
    closed(c, (13, 8), (18, 8), (18, 13), fill=True)
    closed(c, (13, 10), (13, 18), (18, 18), fill=True)
    coloured(c, INK)
    line(c, (19, 1), (19, 4))
    line(c, (17.5, 2.5), (20.5, 2.5))


def offset_curve(c):
    rounded(c, 7, 7, 10, 10, 2)
    c.stroke()
    coloured(c, BLUE)
    dashed(c, 2, 1.5)
    rounded(c, 3, 3, 18, 18, 5)
    c.stroke()
    solid(c)


def delete_curve_segment(c):
    c.move_to(3, 18)
    c.curve_to(5, 8, 8, 6, 10, 8)
    c.stroke()
    c.move_to(16, 12)
    c.curve_to(18, 16, 20, 12, 21, 6)
    c.stroke()
    coloured(c, RED)
    cross(c, 13, 11, 2.5)


def merge_curve(c):
    c.move_to(3, 18)
    c.curve_to(5, 8, 9, 7, 12, 12)
    c.stroke()
    coloured(c, BLUE)
    c.move_to(12, 12)
    c.curve_to(15, 17, 19, 14, 21, 5)
    c.stroke()
    coloured(c, INK)
    dot(c, 12, 12, 2.3)


def move_curve_point(c):
    curve(c)
    coloured(c, BLUE)
    node(c, 12, 13)
    line(c, (16, 17), (21, 22))
    arrow_head(c, 21, 22, 0.25 * math.pi, 3)


def delete_curve_point(c):
    curve(c)
    coloured(c, RED)
    node(c, 12, 13)
    line(c, (16, 20), (22, 20))


def add_curve_point(c):
    curve(c)
    coloured(c, BLUE)
    node(c, 12, 13)
    line(c, (19, 17), (19, 23))
    line(c, (16, 20), (22, 20))


def data_mark(c):
    line(c, (6, 21), (6, 3))
    coloured(c, BLUE)
    closed(c, (6, 4), (19, 4), (15.5, 8.5), (19, 13), (6, 13), fill=True)


# ---- the drawing-tool column ----

def draw_line(c):
    line(c, (5, 19), (19, 5))
    coloured(c, BLUE)
    dot(c, 5, 19)
    dot(c, 19, 5)


def draw_polyline(c):
    line(c, (3, 18), (8, 7), (14, 16), (21, 5))
    coloured(c, BLUE)
    for p in ((3, 18), (8, 7), (14, 16), (21, 5)):
        dot(c, *p)


def draw_triangle(c):
    closed(c, (12, 4), (21, 19), (3, 19))


def draw_rect(c):
    c.rectangle(3.5, 6, 17, 12)
    c.stroke()


def draw_circle(c):
    circle(c, 12, 12, 8)
    coloured(c, BLUE)
    dot(c, 12, 12, 1.5)


def draw_ellipse(c):
    c.save()
    c.translate(12, 12)
    c.scale(9, 5.5)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.stroke()


def draw_arc(c):
    c.new_sub_path()
    c.arc(12, 16, 9, math.pi, 2 * math.pi)
    c.stroke()
    coloured(c, BLUE)
    dot(c, 3, 16)
    dot(c, 21, 16)


def draw_curve(c):
    curve(c)
    coloured(c, BLUE)
    c.set_line_width(1)
    line(c, (3, 19), (7, 3))
    line(c, (21, 6), (15, 23))
    dot(c, 7, 3, 1.5)
    dot(c, 15, 22, 1.5)


def draw_text(c):
    c.set_line_width(2.2)
    line(c, (5, 5), (19, 5))
    line(c, (12, 5), (12, 20))
    c.set_line_width(1.6)
    line(c, (9, 20), (15, 20))


def draw_pen(c):
    c.save()
    c.translate(14, 10)
    c.rotate(math.pi / 4)
    c.rectangle(-2.5, -9, 5, 13)
    c.stroke()
    closed(c, (-2.5, 4), (2.5, 4), (0, 8), fill=True)
    c.restore()
    coloured(c, BLUE)
    c.move_to(2, 21)
    c.curve_to(5, 17, 7, 23, 10.5, 18)
    c.stroke()


def edit_curve(c):
    curve(c)
    coloured(c, BLUE)
    for p in ((3, 19), (12, 13), (21, 6)):
        node(c, *p, 2.2)


def check_open_curve(c):
    c.new_sub_path()
    c.arc(12, 12, 8, 0.15 * math.pi, 1.85 * math.pi)
    c.stroke()
    coloured(c, RED)
    dot(c, 12 + 8 * math.cos(0.15 * math.pi), 12 + 8 * math.sin(0.15 * math.pi), 2.2)
    dot(c, 12 + 8 * math.cos(1.85 * math.pi), 12 + 8 * math.sin(1.85 * math.pi), 2.2)


def rect_select(c):
    dashed(c, 2, 1.5)
    c.rectangle(2.5, 2.5, 15, 12)
    c.stroke()
    solid(c)
    coloured(c, BLUE)
    closed(c, (12, 9), (12, 22), (15, 19), (17.5, 23), (19.5, 22), (17, 18), (21, 18), fill=True)


DESIGN_PLATFORM = {
    # command bar
    "FilesInitSelect": cancel_selection,
    "FilesCloudSave": save,
    "FilesShareOpen": open_folder,
    "FilesDataCutting": plotter,
    "FilesCanvasSetting": canvas_setting,
    "FilesStepSetting": move_step,
    "FilesImportDrawing": import_drawing,
    "FilesClearData": clear_canvas,
    "DrawingCutBtn": scissors,
    "DrawingCopyBtn": copy,
    "DrawingPasteBtn": paste,
    "ModifyUndo": undo,
    "ModifyRedo": redo,
    "ModifyDelete": trash,
    "ModifyLUAlign": align_top_left,
    "ModifyLDAlign": align_bottom_left,
    "ModifySelectedCurveSplit": build_hole,
    "ModifyBlockSplit": block_split,
    "ModifyLineSplit": ungroup,
    "ModifyMerge": group,
    "ModifyCutting": plotter,
    "ModifyMirror": mirror,
    "ModifyBooleanUnion": union,
    "ModifyDeleteCurve": delete_hole,
    "ModifyEditSize": edit_size,
    "ModifyMarkName": mark_name,
    "ModifyMarkClr": mark_colour,
    "ModifyBuildCarType": build_car_type,
    "ModifyCancelBuildCarType": cancel_car_type,
    "ModifyDrawRecord": history,
    "ModifyAIAutoSetType": smart_nesting,
    "ModifyOffsetCurve": offset_curve,
    "ModifyDeleteCurveSeg": delete_curve_segment,
    "ModifyMergeCurve": merge_curve,
    "ModifyMoveCurvePt": move_curve_point,
    "ModifyDeleteCurvePt": delete_curve_point,
    "ModifyAddCurvePt": add_curve_point,
    "FileExportOdb": export_drawing,
    "FileCarTypeOpt": car_type,
    "FileDataMark": data_mark,
    # drawing-tool column
    "DrawingLine": draw_line,
    "DrawingPolyline": draw_polyline,
    "DrawingTriangle": draw_triangle,
    "DrawingRect": draw_rect,
    "DrawingCircle": draw_circle,
    "DrawingEllipse": draw_ellipse,
    "DrawingArc": draw_arc,
    "DrawingCurve": draw_curve,
    "DrawingText": draw_text,
    "DrawingPen": draw_pen,
    "ToolsEnterEditCurve": edit_curve,
    "ToolsCheckOpenCurve": check_open_curve,
    "ToolsRectSelectPart": rect_select,
}


# ---- the main window's header and the tiles ----

def mail(c):
    rounded(c, 2.5, 4.5, 15, 11, 1.5)
    c.stroke()
    line(c, (3, 5.5), (10, 11), (17, 5.5))


def gear(c):
    teeth = 8
    c.new_sub_path()
    for i in range(teeth * 2):
        angle = math.pi * i / teeth
        r = 8 if i % 2 == 0 else 6
        for d in (-0.17, 0.17):
            c.line_to(10 + r * math.cos(angle + d), 10 + r * math.sin(angle + d))
    c.close_path()
    c.stroke()
    circle(c, 10, 10, 2.5)


def user(c):
    circle(c, 15, 11, 5, fill=True)
    c.new_sub_path()
    c.arc(15, 27, 10, math.pi, 2 * math.pi)
    c.fill()


def eye(c):
    c.move_to(1.5, 8)
    c.curve_to(4.5, 3, 11.5, 3, 14.5, 8)
    c.curve_to(11.5, 13, 4.5, 13, 1.5, 8)
    c.close_path()
    c.stroke()
    circle(c, 8, 8, 2, fill=True)


def cut_count(c):
    line(c, (8, 2), (8, 10))
    arrow_head(c, 8, 10.5, math.pi / 2, 3.5)
    line(c, (2.5, 11), (2.5, 14), (13.5, 14), (13.5, 11))


def star(c, fill):
    c.new_sub_path()
    for i in range(10):
        angle = -math.pi / 2 + math.pi * i / 5
        r = 6.8 if i % 2 == 0 else 2.9
        c.line_to(8 + r * math.cos(angle), 8.6 + r * math.sin(angle))
    c.close_path()
    c.fill() if fill else c.stroke()


def badge(colour, words):
    """A tile's corner ribbon (80 by 80): who made the drawing."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, 80, 80)
    c = cairo.Context(surface)
    c.move_to(0, 0)
    c.line_to(64, 0)
    c.line_to(0, 64)
    c.close_path()
    c.set_source_rgb(*colour)
    c.fill()
    c.select_font_face("WenQuanYi Micro Hei", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    c.set_font_size(14)
    extents = c.text_extents(words)
    c.translate(19, 19)
    c.rotate(-math.pi / 4)
    c.move_to(-extents.x_advance / 2, 5)
    c.set_source_rgb(1, 1, 1) if colour != GREEN else c.set_source_rgb(*DARK)
    c.show_text(words)
    return surface


def tab_close(c):
    cross(c, 6, 6, 3)


def tab_close_hot(c):
    c.set_source_rgb(*RED)
    circle(c, 6, 6, 6, fill=True)
    c.set_source_rgb(1, 1, 1)
    cross(c, 6, 6, 2.6)


def logo():
    """The header's logo: the program's icon (as scripts/gen-icon.py draws it) and its name."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, 214, 30)
    c = cairo.Context(surface)
    rounded(c, 1, 1, 28, 28, 6)
    c.set_source_rgb(32 / 255.0, 96 / 255.0, 200 / 255.0)
    c.fill()
    c.save()
    rounded(c, 1, 1, 28, 28, 6)
    c.clip()
    c.set_source_rgb(1, 1, 1)
    c.set_line_width(30 * 0.24)
    c.move_to(-2, -2)
    c.line_to(32, 32)
    c.stroke()
    c.restore()
    c.select_font_face("WenQuanYi Micro Hei", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    c.set_font_size(19)
    c.set_source_rgb(1, 1, 1)
    c.move_to(38, 22)
    c.show_text("膜切设计平台")
    c.set_source_rgb(*GREEN)
    c.rectangle(38, 26, 40, 2)
    c.fill()
    return surface


def list_header_sep():
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, 1, 30)
    c = cairo.Context(surface)
    c.rectangle(0, 5, 1, 20)
    c.set_source_rgb(0.80, 0.80, 0.80)
    c.fill()
    return surface


def log_picture():
    """A grey card with a sketched car outline: a drawing that has no thumbnail yet."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, 150, 85)
    c = cairo.Context(surface)
    c.set_source_rgb(0.95, 0.95, 0.95)
    c.paint()
    c.set_source_rgb(0.75, 0.75, 0.75)
    c.set_line_width(2)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.move_to(25, 55)
    c.line_to(35, 40)
    c.line_to(60, 28)
    c.line_to(95, 28)
    c.line_to(115, 40)
    c.line_to(128, 44)
    c.line_to(128, 55)
    c.close_path()
    c.stroke()
    for x in (45, 108):
        c.arc(x, 57, 8, 0, 2 * math.pi)
        c.stroke()
    c.select_font_face("WenQuanYi Micro Hei", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    c.set_font_size(11)
    c.move_to(52, 78)
    c.show_text("暂无缩略图")
    return surface


def first_page():
    """The first page: a title band and the four steps of the work, each a card with a sketch."""
    width, height = 1000, 2247
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, width, height)
    c = cairo.Context(surface)
    c.set_source_rgb(1, 1, 1)
    c.paint()
    c.set_source_rgb(0x2B / 255.0, 0x2B / 255.0, 0x2B / 255.0)
    c.rectangle(0, 0, width, 420)
    c.fill()
    c.set_source_rgb(*GREEN)
    c.rectangle(0, 416, width, 8)
    c.fill()
    c.select_font_face("WenQuanYi Micro Hei", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    c.set_font_size(64)
    c.set_source_rgb(1, 1, 1)
    c.move_to(80, 200)
    c.show_text("膜切设计平台")
    c.select_font_face("WenQuanYi Micro Hei", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    c.set_font_size(28)
    c.set_source_rgb(0.80, 0.80, 0.80)
    c.move_to(82, 270)
    c.show_text("车衣与窗膜的版型库、设计、排版与切割")
    steps = [
        ("版型库", "按品牌、车系、年份与车型找到版型，或输入关键字查找。", "library"),
        ("设计平台", "移动、旋转、镜像、缩放、拆分、合并、偏移与打孔。", "design"),
        ("排版", "手动摆放或自动排版，把零件排在膜卷上。", "nest"),
        ("切割", "选择切割机与端口，把排好的图纸送去切割。", "cut"),
    ]
    top = 500
    for index, (title, words, kind) in enumerate(steps):
        y = top + index * 430
        rounded(c, 60, y, width - 120, 380, 16)
        c.set_source_rgb(0.96, 0.96, 0.96)
        c.fill()
        c.set_source_rgb(*GREEN)
        circle(c, 130, y + 70, 34, fill=True)
        c.set_source_rgb(*DARK)
        c.select_font_face("WenQuanYi Micro Hei", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        c.set_font_size(36)
        c.move_to(119, y + 83)
        c.show_text(str(index + 1))
        c.move_to(190, y + 84)
        c.set_font_size(40)
        c.show_text(title)
        c.select_font_face("WenQuanYi Micro Hei", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
        c.set_font_size(24)
        c.set_source_rgb(0.40, 0.40, 0.40)
        c.move_to(190, y + 140)
        c.show_text(words)
        first_page_sketch(c, kind, 190, y + 180)
    c.set_font_size(20)
    c.set_source_rgb(0.60, 0.60, 0.60)
    c.move_to(80, height - 40)
    c.show_text("V1.1.07")
    return surface


def first_page_sketch(c, kind, x, y):
    c.set_line_width(4)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.set_source_rgb(*BLUE)
    if kind == "library":
        for i in range(4):
            rounded(c, x + i * 170, y, 150, 150, 10)
            c.stroke()
            c.move_to(x + i * 170 + 20, y + 110)
            c.line_to(x + i * 170 + 45, y + 60)
            c.line_to(x + i * 170 + 110, y + 55)
            c.line_to(x + i * 170 + 130, y + 110)
            c.close_path()
            c.stroke()
    elif kind == "design":
        c.rectangle(x, y, 300, 150)
        c.stroke()
        c.set_source_rgb(*RED)
        c.arc(x + 150, y + 75, 50, 0, 2 * math.pi)
        c.stroke()
        c.set_source_rgb(*BLUE)
        c.move_to(x + 360, y + 75)
        c.line_to(x + 440, y + 75)
        c.stroke()
        c.move_to(x + 440, y + 75)
        c.line_to(x + 420, y + 60)
        c.line_to(x + 420, y + 90)
        c.close_path()
        c.fill()
        c.rectangle(x + 480, y + 15, 160, 120)
        c.stroke()
    elif kind == "nest":
        c.rectangle(x, y, 640, 150)
        c.stroke()
        for i in range(7):
            c.rectangle(x + 12 + i * 88, y + 15 + (i % 2) * 40, 76, 80)
            c.fill()
    else:
        c.rectangle(x, y + 100, 640, 40)
        c.stroke()
        c.rectangle(x + 260, y, 120, 70)
        c.fill()
        c.move_to(x + 320, y + 70)
        c.line_to(x + 320, y + 100)
        c.stroke()
        c.set_source_rgb(*RED)
        c.set_dash([12, 8])
        c.move_to(x + 20, y + 120)
        c.line_to(x + 620, y + 120)
        c.stroke()
        c.set_dash([])


def write_jpeg(surface, *parts):
    data = io.BytesIO()
    surface.write_to_png(data)
    data.seek(0)
    path = os.path.join(SKIN, *parts)
    Image.open(data).convert("RGB").save(path, "JPEG", quality=85)


def write(surface, *parts):
    path = os.path.join(SKIN, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    surface.write_to_png(path)


def main():
    write(check_box(False), "common", "cb_normal.png")
    write(check_box(True), "common", "checked2.png")
    frames = [ring_frame(i, 12) for i in range(12)]
    frames[0].save(os.path.join(SKIN, "common", "loading.gif"), save_all=True, append_images=frames[1:],
                   duration=80, loop=0, optimize=True)

    write(logo(), "MainWnd", "MainWndLogo.png")
    write(picture(20, mail, LIGHT, 1.4), "MainWnd", "MainWndEmailBtn.png")
    write(picture(20, gear, LIGHT, 1.4), "MainWnd", "MainWndSettingBtn.png")
    write(picture(30, user, (0.62, 0.62, 0.62)), "MainWnd", "MainWndUserPicture.png")
    write(picture(16, lambda c: star(c, False), LIGHT, 1.3), "MainWnd", "CollectNormalImg.png")
    write(picture(16, lambda c: star(c, True), DARK), "MainWnd", "CollectSelectImg.png")
    write(picture(12, tab_close, LIGHT, 1.4), "MainWnd", "TabClose.png")
    write(picture(12, tab_close_hot, LIGHT, 1.4), "MainWnd", "TabCloseHot.png")
    write(badge(GREEN, "官方"), "MainWnd", "OfficialBadge.png")
    write(badge((0.0, 0.47, 1.0), "用户"), "MainWnd", "UserBadge.png")
    write(picture(16, eye, (0.80, 0.80, 0.80), 1.3), "NewCommon", "view.png")
    write(picture(16, cut_count, (0.80, 0.80, 0.80), 1.3), "NewCommon", "down.png")

    for name, draw in DESIGN_PLATFORM.items():
        write(picture(24, draw), "DesignPlatform", name + ".png")

    write(list_header_sep(), "common", "list_header_sep.png")
    write_jpeg(first_page(), "MainWnd", "FirstPage.jpg")
    log_picture().write_to_png(os.path.join(SKIN, "..", "LogPicture.png"))


if __name__ == "__main__":
    main()
