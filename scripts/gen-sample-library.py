#!/usr/bin/python3
"""Writes the test service's sample library (tests/support/service-data/sample/).

For three cars the film pieces of each kit (windscreen, rear window with or without a wiper
hole, four door windows, sunroof) are drawn as DXF outlines with ezdxf, laid out on the film
and turned into the program's project files and thumbnails by the program's own code
(build/tests/support/sample-library-maker). The library's rows refer to them as
"file:<name>"; the service serves them and hands out their links. The sample user "demo"
(user id 1) owns saved drawings, favourites, cut logs and a drawing history; user 11 owns a
few of each too and shares a saved drawing (listed with its share's code) and a library drawing
by number and code. The first library drawing has two picture attachments (picture files
served as they are). The administrator "admin" (user id 3) may also open project management,
where the system settings keep the cutting-machine models and the customers show their files
and cutting logs; the designer "designer" (user id 2, written by hand) is kept.

Usage: scripts/gen-sample-library.py [build folder]   (build/ by default; the maker is built
first with `cmake --build build --target sample-library-maker`).
"""
import base64
import json
import os
import subprocess
import sys
import tempfile

import ezdxf

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLE = os.path.join(ROOT, "tests", "support", "service-data", "sample")
FILES = os.path.join(SAMPLE, "files")

SAMPLE_USER = 1
OTHER_USER = 11
ADMIN_USER = 3

# brand, English brand, series, year, end year, the two models, and the piece sizes in mm:
# windscreen (bottom width, top width, height), rear window (bottom, top, height, wiper hole),
# front and rear door windows (length, height), sunroof (length, width).
CARS = [
    {"key": "bmw-x5", "brand": "宝马", "branden": "BMW", "carsys": "X5", "year": "2019", "endYear": "2024",
     "models": ["xDrive30i", "xDrive40i"], "windscreen": (1480, 1240, 960), "rear": (1150, 980, 560, True),
     "front": (980, 560), "back": (820, 520), "sunroof": (960, 760)},
    {"key": "audi-a6l", "brand": "奥迪", "branden": "Audi", "carsys": "A6L", "year": "2020", "endYear": "9999",
     "models": ["40 TFSI", "45 TFSI"], "windscreen": (1420, 1180, 880), "rear": (1250, 1040, 520, False),
     "front": (1000, 480), "back": (860, 460), "sunroof": (900, 700)},
    {"key": "toyota-camry", "brand": "丰田", "branden": "Toyota", "carsys": "Camry", "year": "2021",
     "endYear": "9999", "models": ["2.0G", "2.5Q"], "windscreen": (1400, 1160, 900),
     "rear": (1240, 1030, 540, False), "front": (960, 470), "back": (840, 450), "sunroof": (860, 680)},
]

# Piece classes as the thumbnails colour them: 1 front, 2 back, 3 left, 4 right, 5 top.
KITS = [
    ("full", "全车", "Full", ["windscreen", "rear", "left-front", "right-front", "left-back", "right-back",
                              "sunroof"]),
    ("windscreen", "前挡", "Windscreen", ["windscreen"]),
    ("sides", "侧窗", "Side windows", ["left-front", "right-front", "left-back", "right-back"]),
    ("rear", "后挡", "Rear window", ["rear"]),
    ("sunroof", "天窗", "Sunroof", ["sunroof"]),
]
PIECES = {
    "windscreen": ("1", "前挡"), "rear": ("2", "后挡"), "left-front": ("3", "左前门"),
    "left-back": ("3", "左后门"), "right-front": ("4", "右前门"), "right-back": ("4", "右后门"),
    "sunroof": ("5", "天窗"),
}
FILM_LENGTH = 15000.0
FILM_WIDTH = 1520.0
GAP = 40.0


def screen_outline(bottom, top, height):
    """A windscreen or rear window: a trapezium whose four sides bow outwards a little."""
    inset = (bottom - top) / 2.0
    return [(0, 0, 0.04), (bottom, 0, 0.02), (bottom - inset, height, 0.05), (inset, height, 0.02)]


def door_outline(length, height, mirrored):
    """A door window: straight sill and pillar, the roof line sweeping down to the mirror."""
    points = [(0, 0, 0.0), (length, 0, 0.0), (length, height, 0.0), (0.32 * length, height, 0.18),
              (0, 0.22 * height, 0.0)]
    if mirrored:
        # mirrored and reversed, so that it still runs counter-clockwise; the bulge of each
        # new segment is that of the original segment it retraces
        n = len(points)
        points = [(length - points[n - 1 - j][0], points[n - 1 - j][1], points[(n - 2 - j) % n][2])
                  for j in range(n)]
    return points


def sunroof_outline(length, width, radius=80.0):
    """A rectangle with rounded corners (quarter arcs: bulge tan(22.5°))."""
    q = 0.41421356
    r = radius
    return [(r, 0, 0.0), (length - r, 0, q), (length, r, 0.0), (length, width - r, q), (length - r, width, 0.0),
            (r, width, q), (0, width - r, 0.0), (0, r, q)]


def piece_size(car, piece):
    if piece == "windscreen":
        return car["windscreen"][0], car["windscreen"][2]
    if piece == "rear":
        return car["rear"][0], car["rear"][2]
    if piece == "sunroof":
        return car["sunroof"]
    return car["front"] if piece.endswith("front") else car["back"]


def write_piece_dxf(car, piece, path):
    doc = ezdxf.new("R2010", setup=False)
    doc.units = ezdxf.units.MM
    msp = doc.modelspace()
    if piece == "windscreen":
        outline = screen_outline(*car["windscreen"])
    elif piece == "rear":
        bottom, top, height, wiper = car["rear"]
        outline = screen_outline(bottom, top, height)
        if wiper:
            msp.add_circle((bottom / 2.0, 70.0), 14.0)
    elif piece == "sunroof":
        outline = sunroof_outline(*car["sunroof"])
    else:
        length, height = car["front"] if piece.endswith("front") else car["back"]
        outline = door_outline(length, height, piece.startswith("right"))
    msp.add_lwpolyline(outline, format="xyb", close=True)
    doc.saveas(path)


def layout(sizes):
    """Shelves across the film's width, left to right from the film's left end."""
    placed = []
    x = -FILM_LENGTH / 2.0 + GAP
    y = -FILM_WIDTH / 2.0 + GAP
    shelf = 0.0
    for width, height in sizes:
        if y + height > FILM_WIDTH / 2.0 - GAP:
            x += shelf + GAP
            y = -FILM_WIDTH / 2.0 + GAP
            shelf = 0.0
        placed.append((x, y))
        y += height + GAP
        shelf = max(shelf, width)
    return placed


def make_drawings(maker, scratch):
    """Every car's kits: file name -> (pieces, area in mm², thumbnail name)."""
    made = {}
    for car in CARS:
        for kit, _, _, pieces in KITS:
            dxfs = []
            for piece in pieces:
                path = os.path.join(scratch, "%s-%s.dxf" % (car["key"], piece))
                if not os.path.exists(path):
                    write_piece_dxf(car, piece, path)
                dxfs.append(path)
            sizes = [piece_size(car, piece) for piece in pieces]
            # the pieces are read with their outlines' bulges; the layout leaves room for them
            sizes = [(w * 1.05, h * 1.08) for w, h in sizes]
            name = "%s-%s" % (car["key"], kit)
            project = os.path.join(FILES, name + ".pdd")
            jpeg = os.path.join(scratch, name + ".jpg")
            args = [maker, project, jpeg]
            for piece, path, (x, y) in zip(pieces, dxfs, layout(sizes)):
                colour, label = PIECES[piece]
                args += [path, colour, label, "%.1f" % x, "%.1f" % (y + 0.04 * piece_size(car, piece)[1])]
            out = subprocess.run(args, check=True, capture_output=True, text=True).stdout.split()
            assert out[0] == "pieces" and out[2] == "area", out
            with open(jpeg, "rb") as f:
                picture = f.read()
            made[name] = {"pieces": int(out[1]), "area": float(out[3]), "thumbnail": name + ".jpg",
                          "picture": base64.b64encode(picture).decode("ascii")}
    return made


def library_rows(made):
    drawings, favourites, user_draws, cut_logs, history = [], [], [], [], []
    # Library drawings: each car's kits in its two models. Published (6): every kit of the first
    # model but the rear window, and the full kit of the second; the others cycle through the
    # review states 0 to 5. The sunroofs are users' drawings, one of them protected.
    index = 0
    for car_no, car in enumerate(CARS):
        for model_no, model in enumerate(car["models"]):
            for kit_no, (kit, child, child_en, _) in enumerate(KITS):
                name = "%s-%s" % (car["key"], kit)
                info = made[name]
                state = 6 if (model_no == 0 and kit != "rear") or (model_no == 1 and kit == "full") else index % 6
                row = {
                    "filename": "%s %s %s %s %s.pdd" % (car["year"], car["brand"], car["carsys"], model, child),
                    "typename": "轿车", "typenameen": "Car",
                    "brand": car["brand"], "branden": car["branden"],
                    "carsys": car["carsys"], "carsysen": car["carsys"],
                    "cartype": model, "cartypeen": model,
                    "cartypechild": "", "cartypechilden": "",
                    "year": car["year"], "startYear": car["year"], "endYear": car["endYear"],
                    "useType": "1", "scope": "1" if kit == "sunroof" and model_no == 1 else "0",
                    "thumbnail": "file:" + info["thumbnail"],
                    "pdrawarea": round(info["area"] / 1e6, 4), "usestatus": state, "isuse": 1,
                    "credate": "2024-03-%02d" % (index + 1),
                    "url": "file:%s.pdd" % name, "urlid": "u%d" % (1000 + index), "pdrawid": 2000 + index,
                    "remark": "%s，%d 片" % (child, info["pieces"]),
                    "favouriteCnt": index % 4, "viewCount": 3 * index, "cutCnt": 2 * index,
                    "createUserName": "设计员", "isCert": 1 if kit == "sunroof" else 0, "favourite": 0,
                    "isAuth": 0 if kit == "sunroof" and model_no == 1 else 1,
                }
                if kit == "full":
                    # the full kit also comes as its parts: a published one, one of release
                    # "2" (not offered) and one under repair
                    row["furtherFiles"] = [
                        {"filename": "%s %s %s %s %s.pdd" % (car["year"], car["brand"], car["carsys"], model,
                                                             KITS[k][1]),
                         "usestatus": further_state, "useType": use_type,
                         "url": "file:%s-%s.pdd" % (car["key"], KITS[k][0]),
                         "urlid": "u%d%s" % (1000 + index, letter), "pdrawid": 2000 + index,
                         "thumbnail": "file:%s-%s.jpg" % (car["key"], KITS[k][0]),
                         "pdrawarea": round(made["%s-%s" % (car["key"], KITS[k][0])]["area"] / 1e6, 4),
                         "remark": "%s，%d 片" % (KITS[k][1], made["%s-%s" % (car["key"], KITS[k][0])]["pieces"]),
                         "createUserName": "设计员", "isuse": 1, "scope": "0", "isAuth": 1}
                        for k, letter, further_state, use_type in ((1, "b", 6, "3"), (2, "c", "6", "2"),
                                                                   (3, "d", 3, "4"))]
                drawings.append(row)
                index += 1
    # The sample user's favourites: the published drawings, and one the other user likes.
    for row in drawings:
        if row["usestatus"] == 6:
            favourite = {key: row[key] for key in (
                "urlid", "url", "filename", "thumbnail", "pdrawarea", "typename", "typenameen", "brand", "carsys",
                "cartype", "year", "cartypechild", "startYear", "endYear", "scope", "isAuth", "usestatus")}
            favourite["userid"] = SAMPLE_USER
            favourites.append(favourite)
    other = dict(favourites[0])
    other["userid"] = OTHER_USER
    favourites.append(other)
    # Saved drawings: copies the user adapted from the library, and the other user's.
    saved = [(SAMPLE_USER, 0), (SAMPLE_USER, 1), (SAMPLE_USER, 12), (SAMPLE_USER, 13), (SAMPLE_USER, 22),
             (OTHER_USER, 2), (OTHER_USER, 10)]
    for n, (user, source) in enumerate(saved):
        row = drawings[source]
        key = row["url"][len("file:"):-len(".pdd")]
        user_draws.append({
            "id": str(700 + n), "userid": user, "userUrlid": "w%d" % n, "urlid": row["urlid"],
            "url": row["url"], "pdrawid": row["pdrawid"], "filename": "我的%s" % row["filename"],
            "thumbnail": row["thumbnail"], "pdrawarea": made[key]["area"] / 1e6, "usestatus": 0, "type": "1",
            "credate": "2024-05-%02d" % (n + 1), "updateTime": "2024-05-%02d" % (n + 2),
            "sharenum": "S%d" % n})
    # Cuts: what the users cut from those drawings.
    for n in range(12):
        user = SAMPLE_USER if n % 3 != 2 else OTHER_USER
        row = drawings[(n * 5) % len(drawings)]
        key = row["url"][len("file:"):-len(".pdd")]
        cut_logs.append({
            "cutid": str(500 + n), "cutmanid": user, "cutman": "demo" if user == SAMPLE_USER else "shop1",
            "filename": row["filename"], "cutarea": round(made[key]["area"] / 1e6, 4),
            "cutdate": "2024-04-%02d" % (n + 1), "thumbnail": row["thumbnail"], "cuturl": row["url"],
            "cutMac": "plotter", "cutUrlId": row["urlid"], "cutDrawType": row["isCert"],
            "createBy": "demo" if user == SAMPLE_USER else "shop1",
            "createTime": "2024-04-%02d 09:00:00" % (n + 1), "userid": user})
    for n in range(3):
        draw = user_draws[n]
        history.append({"id": str(800 + n), "userUrlid": draw["userUrlid"], "filename": draw["filename"],
                        "thumbnail": draw["thumbnail"], "url": draw["url"], "type": "0",
                        "updateTime": "2024-06-%02d" % (n + 1)})
    # Shares the sample user can open by number and code: the other user's saved drawing and
    # a library drawing.
    shares = [
        {"sourcetype": 1, "sourceid": user_draws[5]["id"], "sharenum": "S5", "sharepwd": "film 55",
         "phone": "13900000011"},
        {"sourcetype": 0, "sourceid": drawings[10]["urlid"], "sharenum": "L10", "sharepwd": "lib-10",
         "phone": "13900000011"},
    ]
    # The shared saved drawing lists its share's code, as the service answers after a share.
    user_draws[5]["password"] = shares[0]["sharepwd"]
    return drawings, favourites, user_draws, cut_logs, history, shares


def sample_users(users):
    """The accounts: the sample user as it is, and an administrator made from it who may also
    open project management."""
    demo = next(user for user in users if user["username"] == "demo")
    admin = dict(demo)
    admin.update({"username": "admin", "userName": "admin", "password": "admin-pass-1",
                  "userId": str(ADMIN_USER), "realName": "门店管理员", "nickName": "门店管理员",
                  "email": "admin@example.com", "phonenumber": "13900000002",
                  "permissions": ["ProjectManage"] + demo["permissions"]})
    return [user for user in users if user["username"] != "admin"] + [admin]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    maker = os.path.join(build, "tests", "support", "sample-library-maker")
    os.makedirs(FILES, exist_ok=True)
    for old in os.listdir(FILES):
        os.remove(os.path.join(FILES, old))
    with tempfile.TemporaryDirectory() as scratch:
        made = make_drawings(maker, scratch)
    path = os.path.join(SAMPLE, "library.json")
    with open(path, encoding="utf-8") as f:
        library = json.load(f)
    drawings, favourites, user_draws, cut_logs, history, shares = library_rows(made)
    library["files"] = {info["thumbnail"]: info["picture"] for info in made.values()}
    library["drawings"] = drawings
    library["favourites"] = favourites
    library["userDraws"] = user_draws
    library["cutLogs"] = cut_logs
    library["history"] = history
    library["shares"] = shares
    # The first drawing's two picture attachments, served as the picture files they are (the
    # car picture viewer shows them): the windscreen's and the side windows' pictures.
    attachments = []
    for number, (kit, label) in enumerate((("bmw-x5-windscreen", "前挡.jpg"), ("bmw-x5-sides", "侧窗.jpg")), 1):
        name = kit + "-attachment.jpg"
        with open(os.path.join(FILES, name), "wb") as f:
            f.write(base64.b64decode(made[kit]["picture"]))
        attachments.append({"drawid": drawings[0]["urlid"], "fileName": label, "id": "a%d" % number,
                            "link": "file:" + name})
    library["attachments"] = attachments
    with open(path, "w", encoding="utf-8") as f:
        json.dump(library, f, ensure_ascii=False, indent=1)
        f.write("\n")
    path = os.path.join(SAMPLE, "users.json")
    with open(path, encoding="utf-8") as f:
        accounts = json.load(f)
    accounts["users"] = sample_users(accounts["users"])
    with open(path, "w", encoding="utf-8") as f:
        json.dump(accounts, f, ensure_ascii=False, indent=2)
        f.write("\n")
    # What each file holds, for the tests that open them.
    pieces = {name + ".pdd": {"pieces": info["pieces"], "area": info["area"]} for name, info in sorted(made.items())}
    with open(os.path.join(SAMPLE, "pieces.json"), "w", encoding="utf-8") as f:
        json.dump(pieces, f, indent=1, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
