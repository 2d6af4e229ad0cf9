#!/usr/bin/python3
"""Writes the seed corpora of the fuzz targets into corpus/<Target>/: valid inputs only, each
replayed by the test suite. Pictures are drawn with cairo (PNG) and Pillow (JPEG, BMP), skin
archives written with zipfile, the layouts are the toolkit's own test layouts, and the nesting
jobs are encoded as NxeJobFuzz.cpp decodes them; the car picture viewer's seeds add broken files. Run it from anywhere; it replaces the files it
writes and leaves others alone.
"""
import io
import json
import os
import struct
import zipfile

import cairo
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# Layouts of the toolkit's and the custom controls' tests.
LAYOUTS = {
    "form.xml": """<Window size="300,200">
  <VerticalLayout inset="10,10,10,10" childpadding="5">
    <Edit name="user" height="30" tipvalue="User name" maxchar="8"/>
    <Edit name="pass" height="30" password="true" passwordchar="#"/>
    <Edit name="digits" height="30" numberonly="true"/>
    <Button name="ok" height="30" text="OK"/>
    <Control name="rest"/>
  </VerticalLayout>
</Window>""",
    "defaults-styles.xml": """<Window size="300,200">
    <Font id="0" name="Sans" size="14" default="true"/>
    <Default name="Button" value="height=&quot;25&quot; textcolor=&quot;#FF112233&quot;"/>
    <Style name="wide" value="width=&quot;150&quot; bkcolor=&quot;#FF00FF00&quot;"/>
    <VerticalLayout>
      <Button name="plain"/>
      <Button name="styled" style="wide"/>
      <Include source="no-such-layout.xml"/>
      <Unknown name="ghost"><Label name="inside"/></Unknown>
    </VerticalLayout>
  </Window>""",
    "tiles.xml": """<Window>
    <TileLayout name="tiles" itemsize="100,50" childpadding="10" inset="5,5,5,5">
      <Control name="t0"/><Control name="t1"/><Control name="t2"/><Control name="t3"/>
    </TileLayout></Window>""",
    "list-combo.xml": """<Window><VerticalLayout>
    <Combo name="combo" height="24">
      <ListLabelElement text="red"/><ListLabelElement text="green"/><ListLabelElement text="blue"/>
    </Combo>
    <List name="list" vscrollbar="true">
      <ListHeader height="20"><ListHeaderItem text="Name" width="100"/></ListHeader>
      <ListContainerElement name="row0" height="30"><Label text="a"/></ListContainerElement>
      <ListContainerElement name="row1" height="30"><Label text="b"/></ListContainerElement>
    </List></VerticalLayout></Window>""",
    "custom-controls.xml": """<Window>
  <Style name="tabbtn_style_withclose" value="closesize=&quot;18,18&quot; closepadding=&quot;0,6,3,0&quot; closeimage=&quot;tabbar/btn_closenor.png&quot;"/>
  <VerticalLayout>
    <HorizontalLayout height="32">
      <BrowserTab name="tab" width="120" height="32" group="tabs" style="tabbtn_style_withclose"/>
      <BrowserTab name="bare" width="120" height="32" group="tabs" closesize="18,18"/>
    </HorizontalLayout>
    <EditCombo name="user" height="30" tipvalue="Phone number" maxchar="5" textcolor="#FF101010"/>
    <Picture name="pic" bkimage="thumb" height="40"/>
    <FileList name="files" vscrollbar="true" itemselectedbkcolor="#FF3399FF"/>
    <Option name="a" group="g" selected="true"/><CheckBox name="c"/>
    <Progress name="p" min="0" max="100" value="40" height="10"/>
    <TabLayout name="pages" selectedid="1"><Label text="one"/><Label text="two"/></TabLayout>
  </VerticalLayout></Window>""",
}


def png(width, height, alpha):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32 if alpha else cairo.FORMAT_RGB24, width, height)
    context = cairo.Context(surface)
    context.set_source_rgba(0.8, 0.4, 0.2, 0.5 if alpha else 1.0)
    context.rectangle(0, 0, width / 2, height)
    context.fill()
    context.set_source_rgb(0.1, 0.2, 0.3)
    context.arc(width * 0.75, height / 2, min(width, height) / 4, 0, 6.2832)
    context.fill()
    out = io.BytesIO()
    surface.write_to_png(out)
    return out.getvalue()


def pillow(fmt, mode, size, **options):
    image = Image.new(mode, size, (200, 100, 50) if mode == "RGB" else 128)
    for x in range(size[0] // 2):
        for y in range(size[1]):
            image.putpixel((x, y), (10, 20, 30) if mode == "RGB" else 30)
    out = io.BytesIO()
    image.save(out, fmt, **options)
    return out.getvalue()


PICTURES = {
    "alpha.png": png(8, 6, True),
    "opaque.png": png(5, 3, False),
    "baseline.jpg": pillow("JPEG", "RGB", (16, 8), quality=80),
    "progressive.jpg": pillow("JPEG", "RGB", (9, 7), quality=60, progressive=True),
    "grey.jpg": pillow("JPEG", "L", (8, 8)),
    "picture.bmp": pillow("BMP", "RGB", (4, 3)),
}

# The car picture viewer's picture files: the pictures above, and files it must refuse whole.
CAR_PICTURES = dict(
    PICTURES,
    **{
        "truncated.png": png(40, 30, False)[:60],
        "truncated.jpg": pillow("JPEG", "RGB", (32, 24), quality=80)[:200],
        "huge-declared.png": png(5, 3, False)[:16] + struct.pack(">II", 100000, 100000) + png(5, 3, False)[24:],
        "not-a-picture.txt": b"front windscreen, see the drawing",
        "empty.png": b"",
    },
)

# The design view's picture import: a picture a pixel wider than the program's limit (8192) and
# a TIFF, both refused before decoding.
PICTURE_IMPORTS = {
    "wide-side.png": png(8193, 2, False),
    "picture.tiff": pillow("TIFF", "RGB", (4, 3)),
}


def skin_zip(entries):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as archive:
        for name, data, method in entries:
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = method
            archive.writestr(info, data)
    return out.getvalue()


INDEX = """<Res><xml name="XML_MAIN" value="layouts/Main.xml"/>
<image name="logo" value="img/logo.png"/><image name="background" value="img/back.jpg"/>
<text name="TipName" value="Name"/></Res>"""
MAIN = """<Window size="300,200"><VerticalLayout bkimage="background">
<Include source="layouts/Part.xml" count="2"/><Button name="ok" height="30" normalimage="logo"/>
</VerticalLayout></Window>"""
PART = """<Window><Label name="part" height="20" text="piece"/></Window>"""


SKINS = {
    "deflated.zip": skin_zip([("res.xml", INDEX, zipfile.ZIP_DEFLATED),
                              ("layouts/Main.xml", MAIN, zipfile.ZIP_DEFLATED),
                              ("layouts/Part.xml", PART, zipfile.ZIP_DEFLATED),
                              ("img/logo.png", PICTURES["alpha.png"], zipfile.ZIP_DEFLATED),
                              ("img/back.jpg", PICTURES["baseline.jpg"], zipfile.ZIP_STORED)]),
    "stored.zip": skin_zip([("res.xml", INDEX, zipfile.ZIP_STORED),
                            ("layouts/Main.xml", "<Window><VerticalLayout><Label text=\"x\"/></VerticalLayout></Window>",
                             zipfile.ZIP_STORED),
                            ("img/logo.png", PICTURES["opaque.png"], zipfile.ZIP_STORED)]),
    "custom-layout.zip": skin_zip([("res.xml", '<Res><xml name="XML_MAIN" value="Main.xml"/></Res>', zipfile.ZIP_DEFLATED),
                                   ("Main.xml", LAYOUTS["list-combo.xml"], zipfile.ZIP_DEFLATED)]),
}

CSV = {
    "plain.csv": "name,width,height\r\nhood,1200.5,800\r\ndoor,900,650\r\n",
    "quoted.csv": 'id,text\n1,"a, b"\n2,"say ""hi"""\n3,"two\nlines"\n',
    "blanks.csv": " a , b ,\n,,\nlast",
    "stray-quote.csv": 'x,ab"c,"d\n"e",f\r\n',
}

INI = {
    "settings.ini": "[Setting]\r\nLanguage=CN\r\nUnit=0\r\n; remembered login\r\n[Login]\r\nUser=13800000000\r\nRemember=1\r\n",
    "plotter.ini": "[Plotter]\r\nPort=COM3\r\nBaud=9600\r\nSpeed=25.500000\r\nForce = 120 ;grams\r\n\r\n[Window]\r\nWidth=1280\r\n",
    "loose.ini": "; top comment\n\n[A]\nx=1\r\n  free text\n[a]\nX=2\n",
}

CODE_PAGES = [65001, 936, 1252, 1255, 1258, 932, 949, 950, 930]


def code_page_seed(code_page, text):
    return bytes([CODE_PAGES.index(code_page)]) + text


CODE_PAGE_SEEDS = {
    "utf8.bin": code_page_seed(65001, "Hood 引擎盖 ×2 — ok".encode("utf-8")),
    "gbk.bin": code_page_seed(936, "前保险杠 left".encode("gbk")),
    "cp1252.bin": code_page_seed(1252, "café déjà".encode("cp1252")),
    "cp1255.bin": code_page_seed(1255, "שלום".encode("cp1255")),
    "sjis.bin": code_page_seed(932, "ボンネット".encode("cp932")),
}

AES_KEY = b"0123456789ABCDEF"
AES_SEEDS = {
    "hex-cipher.bin": AES_KEY + b"3AD77BB40D7A3660A89ECAF32466EF97",
    "base64.bin": AES_KEY + b"aGVsbG8gd29ybGQ=\r\nZm9v",
    "text.bin": b"fedcba9876543210" + "user=13800000000;token=abc".encode("utf-8"),
}


class Job:
    """Bytes that NxeJobFuzz.cpp decodes: a flag byte (1: run the engine), then the sheet, gap
    and parts."""

    def __init__(self, run):
        self.out = bytearray([1 if run else 0])

    def byte(self, value):
        self.out.append(value & 0xFF)

    def word(self, value):
        self.out += struct.pack("<H", value & 0xFFFF)

    def length(self, millimetres, limit):
        self.word(round(millimetres * 10) % (limit * 10 + 1))

    def coordinate(self, millimetres):
        self.word(struct.unpack("<H", struct.pack("<h", round(millimetres * 10)))[0])

    def contour(self, points):
        self.byte(len(points) - 1)
        for x, y, *rest in points:
            arc = rest[0] if rest else False
            self.byte(1 if arc else 0)
            self.coordinate(x)
            self.coordinate(y)
            if len(points) == 1:
                self.length(rest[1], 500)

    def sheet(self, width, length, margins, bars=None, defects=()):
        self.length(width, 2000)
        self.length(length, 6000)
        for margin in margins:
            self.length(margin, 50)
        if bars is None:
            self.byte(1)
        else:
            self.byte(0)
            self.length(bars - 3000, 3000)
        self.byte(len(defects))
        for defect in defects:
            self.contour(defect)

    def part_types(self, count):
        self.byte(count - 1)

    def part(self, part_id, quantity, rotation, outline, holes=()):
        self.byte(1)
        self.word(part_id)
        self.byte(quantity)
        self.byte(rotation)
        self.contour(outline)
        self.byte(len(holes))
        for hole in holes:
            self.contour(hole)


def square(x, y, side):
    return [(x, y), (x + side, y), (x + side, y + side), (x, y + side)]


def job_rectangles():
    job = Job(run=True)
    job.sheet(300, 600, (5, 5, 5, 5))
    job.word(20)  # gap 2 mm
    job.part_types(1)
    job.part(1, 4, 2, [(0, 0), (80, 0), (80, 40), (0, 40)])
    job.byte(0)  # first group: none
    return bytes(job.out)


def job_mixed():
    job = Job(run=True)
    job.sheet(400, 1000, (10, 0, 5, 5), bars=3500, defects=[square(200, 100, 30)])
    job.word(30)
    job.part_types(3)
    job.part(7, 2, 3, [(0, 0), (60, 0), (60, 20), (20, 20), (20, 50), (0, 50)])      # an L
    job.part(8, 2, 1, square(0, 0, 50), holes=[square(15, 15, 20)])                    # a ring
    job.part(9, 3, 0, [(0, 0, False), (20, 10, True), (40, 0, False), (20, -30, False)])  # an arc
    job.byte(1)
    return bytes(job.out)


def job_circles():
    job = Job(run=False)
    job.sheet(200, 300, (0, 0, 0, 0))
    job.word(15)
    job.part_types(2)
    job.part(3, 3, 2, [(0, 0, False, 25)])                                              # a circle
    job.part(65535, 1, 2, [(0, 0), (30, 0), (15, 26)])                                  # a triangle
    job.byte(2)
    return bytes(job.out)


NXE = {
    "rectangles.bin": job_rectangles(),
    "mixed.bin": job_mixed(),
    "circles.bin": job_circles(),
}

# The drawing's binary layouts: u64 counts, texts as bytes, wide texts as UTF-16 units,
# points as three float32.
def u64(n):
    return struct.pack("<Q", n)


def text(t):
    b = t.encode("utf-8")
    return u64(len(b)) + b


def wide(t):
    b = t.encode("utf-16-le")
    return u64(len(b) // 2) + b


def point(x=0.0, y=0.0, z=0.0):
    return struct.pack("<3f", x, y, z)


def floats(values):
    return u64(len(values)) + struct.pack("<%df" % len(values), *values)


def ints(values):
    return u64(len(values)) + struct.pack("<%di" % len(values), *values)


def square_points(x, y, side):
    return [x, y, 0, x + side, y, 0, x + side, y + side, 0, x, y + side, 0, x, y, 0]


def curve_record(guid, pts, area):
    geometry = struct.pack("<i", 2) + floats(pts) + point(min(pts[0::3]), min(pts[1::3])) + \
        point(max(pts[0::3]), max(pts[1::3])) + b"\x01" + u64(0) + u64(0)
    edit = floats([]) + point() + point() + point() + point() + struct.pack("<i", 0) + u64(0)
    return u64(1) + wide("message") + geometry + text(guid) + struct.pack("<d", area) + edit + u64(0) + u64(0)


def domain_record(guid, curves):
    out = u64(len(curves))
    for cid, pts, area in curves:
        out += text(cid) + curve_record(cid, pts, area)
    outer = curves[0][0] if curves else ""
    return out + text(guid) + text(outer) + point(0, 0, 1) + ints([0, 1, 2]) + wide("door") + u64(0) + \
        u64(1) + text("3")


def group_record(guid, domains):
    out = u64(len(domains))
    for did, curves in domains:
        out += text(did) + domain_record(did, curves)
    return out + text(guid) + b"\x01" + u64(0) + u64(1) + text("-1")


def project_archive(groups):
    out = text("VORSKUSER") + text("VORSKUSER") + u64(len(groups))
    for gid, domains in groups:
        out += text(gid) + group_record(gid, domains)
    return out + point() + point(10, 10) + b"\x00"


def group_list(groups):
    out = u64(len(groups))
    for gid, domains in groups:
        out += group_record(gid, domains)
    return out


def legacy_archive(curves):
    out = u64(1) + text("{g}") + u64(1) + text("{d}") + u64(len(curves))
    for i, (pts, area) in enumerate(curves):
        cid = "{c%d}" % i
        out += text(cid) + struct.pack("<iI", 0x3C3C3C, 0) + text(cid) + struct.pack("<ii", 0, 2) + floats(pts)
        out += point(min(pts[0::3]), min(pts[1::3])) + point(max(pts[0::3]), max(pts[1::3])) + b"\x01"
        out += struct.pack("<d", area)
    return out + text("{d}") + text("") + struct.pack("<i", 0) + text("{g}") + u64(0) + b"\x00" + \
        point() + point() + b"\x00"


RING = [("{d1}", [("{c1}", square_points(0, 0, 100), 10000.0), ("{c2}", square_points(40, 40, 20), 400.0)])]
ARCHIVES = {
    "empty.quorla": project_archive([]),
    "ring.quorla": project_archive([("{g1}", RING), ("{g2}", [("{d2}", [("{c3}", square_points(200, 0, 50), 2500.0)])])]),
    "group-list.bin": group_list([("{g1}", RING)]),
    "empty-group-list.bin": u64(0),
    "legacy-nested.bin": legacy_archive([(square_points(2, 2, 5), 25.0), (square_points(0, 0, 10), 100.0)]),
}


def list_record(name, urlid):
    return struct.pack("<i", 7) + text(name) + text("type") + text("brand") + text("2024") + text("sys") + \
        text("cartype") + text("child") + struct.pack("<d", 1.5) + text("thumb") + text("remark") + \
        text("extra") + text("http://127.0.0.1/x") + text(urlid) + text("42")


LISTS = {
    "list.bin": text("list") + u64(2) + list_record("first", "u1") + list_record("second", "u2"),
    "texts.bin": u64(2) + text("one") + text("two"),
    "thumbnails.bin": text("a") + text("b") + u64(1) + text("k") + text("v"),
}


# Answers of the account, update, cutting-machine and cut-record endpoints, as the service sends
# them (the older web answers are checked-in files of their own).
WEB_ANSWERS = {
    "user-get-info.json": '{"code":200,"msg":"操作成功","data":{"userId":"1","userName":"demo","status":"0",'
                          '"roleId":"1","storername":"演示门店"}}',
    "get-info.json": '{"code":200,"msg":"操作成功","permissions":["CustomerManage",5,"SystemSetting"],'
                     '"roles":["管理员"],"user":{"userId":"1","roleId":"1"}}',
    "role-menus.json": '{"code":200,"menus":[{"id":1,"label":"数据中心","children":[{"id":11,"label":"汽车贴膜",'
                       '"children":[{"id":111,"label":"查看"}]},7]},"x",{"id":"2","children":5}],"checkedKeys":[]}',
    "send-register-code.json": '{"code":200,"success":true,"msg":"验证码已发送","data":{"key":"k1"},"key":"k2"}',
    "register-refused.json": '{"code":415,"success":false,"msg":"注册信息格式错误"}',
    "update-list.json": '{"code":200,"msg":"查询成功","rows":[5,{"version":"V1.1.08","filename":"p.zip",'
                        '"remark":"318601"}],"total":2}',
    "update-list-empty.json": '{"code":200,"msg":"查询成功","rows":[],"total":0}',
    "machines.json": '{"code":200,"rows":[{"paramid":"7","paramname":"刻字机 A","model":"1","pid":7523,'
                     '"vid":"0x1a86","factoryname":"厂家甲"},null,"x"],"total":3}',
    "cut-detail.json": '{"code":200,"data":{"cutid":"500","filename":"BMW%20X5.pdd","cutarea":2.5,'
                       '"thumbnail":"A1B2","cutmanid":10}}',
    "cut-add.json": '{"code":200,"msg":"操作成功","data":{"cutid":"23"}}',
    "car-data-file.json": '[{"typename":"轿车","brand":"bmw","carsys":"x5","year":"2019","startYear":"2019",'
                          '"endYear":"9999","cartype":"full","cartypechild":"front","pdrawid":"2000",'
                          '"urlid":"u1000"},null,"x",{"typename":5,"startYear":"-2000000000"}]',
}
WEB_ANSWERS.update({
    "userdraw-save.json": '{"code":200,"msg":"操作成功","data":{"id":"721","userUrlid":"w721","filename":"Door"}}',
    "userdraw-get-info.json": '{"code":200,"data":{"id":"701","userUrlid":"w1","url":"enc-user-1","pdrawid":2001,'
                              '"filename":"我的图纸1.pdd","thumbnail":"A1B2","pdrawarea":3.5,"password":"1234",'
                              '"sharenum":"S1"}}',
    "draw-add-refusals.json": '{"code":200,"msg":"操作成功","data":[{"urlid":"u1000","msg":"图纸已存在"},'
                              '{"urlid":"B7","msg":3},5,null,{"msg":"x"}]}',
    "draw-add-data-object.json": '{"code":200,"data":{"urlid":"B5"}}',
    # 200s that lack their required member.
    "machines-rows-missing.json": '{"code":200,"msg":"查询成功","total":2}',
    "machines-row-null.json": '{"code":200,"rows":[{"paramid":"7","paramname":"A"},null,"x"]}',
    "get-info-permissions-object.json": '{"code":200,"permissions":{"A":"B"},"user":{"userId":"1","roleId":"1"}}',
    "update-list-rows-missing.json": '{"code":200,"msg":"查询成功","total":1}',
    "update-list-row-without-version.json": '{"code":200,"rows":[{"filename":"p.zip","version":2}]}',
    "userdraw-get-info-data-text.json": '{"code":200,"msg":"操作成功","data":"701"}',
    "cut-detail-data-array.json": '{"code":200,"data":[{"cutid":"500"}]}',
})


def svg(body, root=""):
    return f'<svg xmlns="http://www.w3.org/2000/svg" {root}>{body}</svg>'


SVG_FIXTURES = [os.path.join(HERE, "..", "data", "svg"), os.path.join(HERE, "..", "data", "drawings", "svg")]
SVGS = {
    "shapes.svg": svg('<rect width="10mm" height="1in"/><rect x="20" width="10" height="8" rx="2"/>'
                      '<circle cx="50" cy="5" r="5"/><ellipse cx="70" cy="5" rx="8" ry="3"/>'
                      '<line x1="0" y1="30" x2="10" y2="40"/><polyline points="0,50 10,50 10,60"/>'
                      '<polygon points="20,50 30,50 25,60"/>'),
    "paths.svg": svg('<path d="M0 0 L10 0 H20 V10 C25 10 25 20 20 20 S10 30 5 20 Q0 15 0 10 T0 0 Z'
                     ' m30 0 l10 0 h5 v5 c2 0 2 5 0 5 s-5 5 -7 0 q-2 -2 -4 0 t-4 0 a5 5 0 1 1 0 -10 z"/>'
                     '<path d="M50 0 A10 5 30 0010 10 a0 5 0 1 0 5 5"/>'),
    "chained.svg": svg('<path id="a" d="M0 0 L10 0"/><path id="b" d="M10.005 0 L10 10"/>'
                       '<path d="M0 10.004 L10 10"/><path d="M0 0 L0 10"/>'),
    "groups.svg": svg('<g id="outer" transform="translate(10 20) scale(2)" style="font-size:4;display:none">'
                      '<g transform="rotate(30 5 5) skewX(10) skewY(-5)"><rect width="2em" height="1ex"/>'
                      '</g><rect transform="matrix(1 0.2 0 1 3 4)" width="5" height="5"/></g>'
                      '<defs><rect width="100" height="100"/><linearGradient id="g"><stop offset="0"/>'
                      '</linearGradient></defs><text x="0" y="0">t</text><image width="1" height="1"/>',
                      'width="100mm" height="50mm" viewBox="0 0 1000 500" preserveAspectRatio="xMinYMax slice"'),
    "percent.svg": svg('<rect x="10%" y="10%" width="50%" height="50%"/><circle cx="50%" cy="50%" r="10%"/>',
                       'width="100%" height="100%" viewBox="0 0 200 100"'),
    # Just past the small limits that the target also reads at: segments, subpaths and the
    # chords of flattened circles.
    "budget-segments.svg": svg('<path d="M0 0' + "".join(" L%d %d" % (i, i % 2) for i in range(700)) + '"/>'),
    "budget-subpaths.svg": svg('<path d="' + "".join(" M%d 0 h1 v1 z" % (3 * i) for i in range(25)) + '"/>'),
    "budget-flattened.svg": svg("".join("<circle cx='%d' cy='0' r='100'/>" % (300 * i) for i in range(25))),
}
for folder in SVG_FIXTURES:
    for name in sorted(os.listdir(folder)):
        if name.endswith(".svg"):
            with open(os.path.join(folder, name), "rb") as f:
                SVGS["file-" + name] = f.read()

APP_SETTINGS = {
    "defaults.ini": "[NestParm]\r\nNestWidth=1490.000000\r\nNestLength=1.000000\r\nSpaceParts=2.000000\r\n"
                    "SumWaitTime=180\r\n[PrintParm1]\r\nPrintCut=3\r\nFilmLineValue=5.000000\r\n"
                    "[PrintParm3]\r\nSegmentValue=500.000000\r\n[PrintParm4]\r\nXValue=1016\r\nYValue=1016\r\n"
                    "[SystemSet]\r\nOffsetEnd=10\r\nOffsetStart=5\r\nKeepOldDraw=0\r\nScreenTri=1\r\n"
                    "OpenThread=1\r\nUserUnit=0\r\n[FilmSize]\r\nData=1520*15000\r\n",
    "shop.ini": "; shop\r\n[PrintParm1]\r\nPrinter=Summa D60 ;cutter\r\n[PrintParm2]\r\nStopPos=Origin\r\n"
                "[FilmSize]\r\nData=1220*2*15000\r\n[SystemSet]\r\nUserUnit=-3\r\nScreenTri=0 ; slow\r\n",
}

def gif(frames, size, **options):
    images = []
    for index in range(frames):
        image = Image.new("P", size, 0)
        image.putpalette([255, 255, 255, 189, 231, 28, 60, 60, 60] + [0] * (256 * 3 - 9))
        for x in range(size[0]):
            image.putpixel((x, (x + index) % size[1]), 1 + index % 2)
        images.append(image)
    out = io.BytesIO()
    images[0].save(out, "GIF", save_all=frames > 1, append_images=images[1:], **options)
    return out.getvalue()


GIFS = {
    "still.gif": gif(1, (6, 4)),
    "ring.gif": gif(4, (8, 8), duration=80, loop=0),
    "transparent.gif": gif(3, (5, 5), duration=[0, 50, 120], transparency=0, disposal=2),
}


SESSIONS = {
    "sample.session": "# sample\nwait LoginDlg 20000\ntype Mode1LoginUser demo\nbox YES\nclick Mode1LoginOkBtn\n"
                      "select LoginLanguage 0\nkey RETURN\nscreenshot build/run/a b.png\nclose 1\n",
}

def package_zip(entries):
    """Entries of (name, data, unix mode or 0); a mode makes the entry a Unix one."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as archive:
        for name, data, mode in entries:
            info = zipfile.ZipInfo(name, date_time=(2024, 5, 17, 9, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            if mode:
                info.create_system = 3
                info.external_attr = mode << 16
            archive.writestr(info, data)
    return out.getvalue()


PACKAGES = {
    "plain.zip": package_zip([("ArdenixDudOD.exe", b"\x7fELF new program", 0o100755), ("version.txt", "new", 0),
                              ("skin/", "", 0o40755), ("skin\\res.xml", "<Res/>", 0)]),
    "zip-slip.zip": package_zip([("ok.txt", "a", 0), ("../x", "escaped", 0)]),
    "backslash-out.zip": package_zip([("a\\..\\..\\x", "escaped", 0)]),
    "symlink.zip": package_zip([("link", "/etc/passwd", 0o120777)]),
    "duplicate.zip": package_zip([("Data/a.txt", "1", 0), ("data/A.TXT", "2", 0)]),
    "name.bin": "skin/img/logo.png",
}

HANDOVERS = {
    "job.bin": b"\x01" + json.dumps({"ZelFileName": "https://host/ArdenixDudOD.zip",
                                      "ZelModulePath": "C:/Programs/Film/ArdenixDudOD.exe",
                                      "ZelVersion": "C:/Programs/Film/ArdenixDudOD.zip"}, indent=3).encode(),
    "wrong-types.bin": b"\x01" + b'{"ZelFileName": 5, "ZelVersion": ["x"], "ZelModulePath": null}',
    "array.bin": b"\x01" + b'["ZelFileName", "http://h/x"]',
    "stored-hex.bin": b"\x00" + b"3AD77BB40D7A3660A89ECAF32466EF97",
    "failed-update.bin": b"\x00" + b"V1.1.08\nhttps://host/ArdenixDudOD.zip?expires=3&sig=x",
    "failed-address.bin": b"\x00" + b"https://host/ArdenixDudOD.zip#part?x\n",
}

REMEMBERED_LOGIN = {
    "login.bin": b"shop-07\0s3cret",
    "chinese.bin": "店铺\0密码-1".encode("utf-8"),
    "no-password.bin": b"only-an-account",
    "hex.bin": b"4144503100112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDD",
    "odd-hex.bin": b"ABC",
    "json.bin": b'{"Zelusername":"a","Zelpassword":"b"}',
}

# Upload lists of the batch import: a written one (header in code page 936, rows UTF-8), a
# UTF-8 one, one in code page 936, a prepared ten-field list, a short header, a header only,
# quoted fields, a thirteen-field row and a long list.
UPLOAD_HEADER = "编号,文件名,类型,品牌,年份,车系,车型,开始年限,结束年限,上次更新时间,是否上传,上传文件或属性"
UPLOAD_ROW = "bbf2dead374654cbb32a917afd236656,ABC123,轿车,宝马,2015,3系,ModelX,2015,2020,2024-05-06 07:08:09,1,3"
UPLOAD_LISTS = {
    "written.csv": UPLOAD_HEADER.encode("gbk") + b"\r\n" + UPLOAD_ROW.encode("utf-8") + b"\r\n",
    "utf8.csv": (UPLOAD_HEADER + "\n" + UPLOAD_ROW + "\nid2,B2,SUV,奥迪,2020,A6L,45,2020,2023,,0,0\n").encode("utf-8"),
    "gbk.csv": (UPLOAD_HEADER + "\r\n" + UPLOAD_ROW + "\r\n").encode("gbk"),
    "mixed.csv": UPLOAD_HEADER.encode("utf-8") + b"\n" + UPLOAD_ROW.encode("gbk") + b"\n",
    "prepared.csv": ("编号,文件名,类型,品牌,年份,车系,车型,开始年限,结束年限,上次更新时间\n"
                     "p1,A,轿车,宝马,2019,X5,XDRIVE30I,2019,2022,\np2,B,,,,,,,,\np3,A,x,x,x,x,x,x,x,x\n").encode("utf-8"),
    "short-header.csv": b"a,b,c,d,e,f,g,h,i\np1,A,,,,,,,,,1,3\n",
    "header-only.csv": UPLOAD_HEADER.encode("gbk"),
    "quoted.csv": (UPLOAD_HEADER + '\nq1,Q,"SUV,4x4",宝马,2019,X5,"line\nbreak",2019,2022,,1,3\n"unclosed,x\n').encode("utf-8"),
    "thirteen.csv": (UPLOAD_HEADER + "\nt1,T,SUV,a,b,2019,X5,30I,2019,2022,2024-01-01 00:00:00,1,3\n,,\n").encode("utf-8"),
    "long.csv": (UPLOAD_HEADER + "\n" + "".join(
        "id%d,N%d,轿车,宝马,2015,3系,M,2015,2020,2024-05-06 07:08:09,%d,%d\n" % (i, i % 300, i % 2, i % 4)
        for i in range(400))).encode("utf-8"),
}

# Drawings just past the small limits that the import targets also read at: eight circles of
# 114 points, thirty lines, a polyline of twenty half-circle bulges and eight copies of a block.
def dxf_entities(groups):
    return "0\nSECTION\n2\nENTITIES\n" + groups + "0\nENDSEC\n0\nEOF\n"


def dxf_circle(x):
    return "0\nCIRCLE\n10\n%d\n20\n0\n40\n1\n" % x


DXF_BUDGETS = {
    "budget-circles.dxf": dxf_entities("".join(dxf_circle(i * 3) for i in range(8))),
    "budget-lines.dxf": dxf_entities("".join("0\nLINE\n10\n%d\n20\n0\n11\n%d\n21\n1\n" % (i, i) for i in range(30))),
    "budget-bulges.dxf": dxf_entities("0\nLWPOLYLINE\n90\n20\n70\n1\n" +
                                      "".join("10\n%d\n20\n0\n42\n1\n" % (2 * i) for i in range(20))),
    "budget-block-copies.dxf": "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n" + dxf_circle(0) +
                               "0\nENDBLK\n0\nENDSEC\n" +
                               dxf_entities("".join("0\nINSERT\n2\nB\n10\n%d\n20\n0\n" % (3 * i) for i in range(8))),
}

# Plots just past the small limits: a long pen-down run, many strokes, circles of fine chords.
PLT_BUDGETS = {
    "budget-points.plt": "IN;PU0,0;PD" + ",".join("%d,%d" % (i, i % 2 * 40) for i in range(700)) + ";",
    "budget-strokes.plt": "IN;" + "".join("PU%d,0;PD%d,40;" % (80 * i, 80 * i) for i in range(25)),
    "budget-circles.plt": "IN;PU400,400;CI40,0.5;",
}

SEEDS = {
    "DxfImport": DXF_BUDGETS,
    "PltImport": PLT_BUDGETS,
    "RememberedLogin": REMEMBERED_LOGIN,
    "WebAnswers": WEB_ANSWERS,
    "DialogBuilder": LAYOUTS,
    "SkinZip": SKINS,
    "Picture": PICTURES,
    "PictureImport": PICTURE_IMPORTS,
    "CarPicture": CAR_PICTURES,
    "CsvReader": CSV,
    "IniFile": INI,
    "CodePage": CODE_PAGE_SEEDS,
    "AesBase64": AES_SEEDS,
    "NxeJob": NXE,
    "ProjectArchive": ARCHIVES,
    "ProjectDataList": LISTS,
    "SvgImport": SVGS,
    "ProjectOpen": ARCHIVES,
    "AppSettings": APP_SETTINGS,
    "Session": SESSIONS,
    "PackageEntries": PACKAGES,
    "UpdateHandover": HANDOVERS,
    "Gif": GIFS,
    "UploadList": UPLOAD_LISTS,
}
for target, seeds in SEEDS.items():
    for name, data in seeds.items():
        write(target, name, data)
