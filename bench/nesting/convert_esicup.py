#!/usr/bin/python3
"""Converts ESICUP strip-packing instances (JSON as republished by jagua-rs) into the
benchmark's own instance form.

Usage: convert_esicup.py SOURCE_DIR OUT_DIR [NAME ...]

SOURCE_DIR holds NAME.json files and a README.md whose tables list best-known densities
as "| name | density |" cells. Output, one file per instance:
  {"name", "height", "best_known_density" (percent, or null),
   "parts": [{"id", "quantity", "rotation", "outline": [[x, y], ...]}]}
height is the strip's fixed extent (along y), the length along x is open. rotation is the
engine's rotation mode: 0 none, 1 the half turn, 2 the four quarter turns. The outline is
open (the closing point is dropped); units are those of the source.
"""

import json
import os
import re
import sys

DEFAULT_NAMES = ["albano", "dagli", "fu", "jakobs1", "jakobs2", "mao", "marques",
                 "shapes0", "shapes1", "shirts", "swim", "trousers"]

ROTATION_MODES = {(0.0,): 0, (0.0, 180.0): 1, (0.0, 90.0, 180.0, 270.0): 2}


def best_known_densities(readme_path):
    """Reads every "| name | number |" cell pair of the README's tables."""
    found = {}
    if not os.path.exists(readme_path):
        return found
    cell = re.compile(r"\|\s*([A-Za-z][A-Za-z0-9_]*)\s*\|\s*([0-9]+(?:\.[0-9]+)?)\s*(?=\|)")
    with open(readme_path, encoding="utf-8") as readme:
        for line in readme:
            for name, value in cell.findall(line):
                found[name] = float(value)
    return found


def convert(source, best_known):
    parts = []
    for item in source["items"]:
        shape = item["shape"]
        if shape["type"] != "simple_polygon":
            raise ValueError(f"item {item['id']}: unsupported shape type {shape['type']}")
        orientations = tuple(sorted(float(a) for a in item["allowed_orientations"]))
        if orientations not in ROTATION_MODES:
            raise ValueError(f"item {item['id']}: no rotation mode for {orientations}")
        points = [[float(x), float(y)] for x, y in shape["data"]]
        if len(points) > 1 and points[0] == points[-1]:
            points.pop()
        if len(points) < 3:
            raise ValueError(f"item {item['id']}: fewer than three points")
        parts.append({"id": int(item["id"]), "quantity": int(item["demand"]),
                      "rotation": ROTATION_MODES[orientations], "outline": points})
    return {"name": source["name"], "height": float(source["strip_height"]),
            "best_known_density": best_known, "parts": parts}


def write(instance, path):
    # One part a line keeps the files small and their diffs readable.
    head = {k: instance[k] for k in ("name", "height", "best_known_density")}
    lines = [json.dumps(head)[:-1] + ', "parts": [']
    parts = [json.dumps(p, separators=(",", ":")) for p in instance["parts"]]
    lines.append(",\n".join(parts))
    lines.append("]}")
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    source_dir, out_dir = argv[1], argv[2]
    names = argv[3:] or DEFAULT_NAMES
    densities = best_known_densities(os.path.join(source_dir, "README.md"))
    os.makedirs(out_dir, exist_ok=True)
    for name in names:
        with open(os.path.join(source_dir, name + ".json"), encoding="utf-8") as f:
            source = json.load(f)
        instance = convert(source, densities.get(name))
        write(instance, os.path.join(out_dir, name + ".json"))
        copies = sum(p["quantity"] for p in instance["parts"])
        print(f"{name}: {len(instance['parts'])} types, {copies} copies, "
              f"height {instance['height']}, best known {instance['best_known_density']}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
