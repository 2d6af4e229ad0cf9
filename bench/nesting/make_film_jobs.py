#!/usr/bin/python3
"""Writes seeded strip-packing jobs shaped like car-film patterns into an instance folder.

    make_film_jobs.py OUTPUT_DIR [--seed N] [--large]

Each job is a roll 1520 mm high with pieces of car patterns: long smooth outlines of some
hundreds of vertices (door skins, bumper wings, mirror caps, lamp covers, long sill strips),
some with holes (handle and sensor cut-outs), 2 or 4 rotations, 20 to 200 copies of 5 to
100 types. The same seed gives the same files; the jobs have no best-known density.
--large also writes the large jobs: squares (100 types of 100 squares of 20 mm, a roll of small
decals) and film2000 (2000 small pieces of 100 types: handle cups, sensor rings, mirror tabs).
"""

import argparse
import json
import math
import os
import random

ROLL = 1520.0

# name, types, copies in all, rotation mode (1: the half turn, 2: the quarter turns), share with holes
JOBS = [
    ("film5", 5, 20, 1, 0.4),
    ("film20", 20, 80, 2, 0.3),
    ("film100", 100, 200, 1, 0.2),
]


def radial_outline(rng, width, height, vertices, bumps):
    """A closed curve r(t) around the origin, stretched to width x height; star-shaped, so simple."""
    terms = []
    budget = 0.55
    for k in range(2, 2 + bumps):
        amplitude = rng.uniform(0.0, budget / bumps) * (1.6 if k <= 3 else 1.0)
        terms.append((k, amplitude, rng.uniform(0, 2 * math.pi)))
    total = sum(a for _, a, _ in terms)
    if total > 0.6:
        terms = [(k, a * 0.6 / total, p) for k, a, p in terms]
    ring = []
    for i in range(vertices):
        t = 2 * math.pi * i / vertices
        r = 1.0 + sum(a * math.cos(k * t + p) for k, a, p in terms)
        ring.append((r * math.cos(t), r * math.sin(t)))
    return stretched(ring, width, height)


def rounded_strip(rng, width, height, vertices):
    """A long strip with rounded ends and a slight bow, as sill and pillar pieces are."""
    radius = height / 2
    arc = max(8, vertices // 4)
    bow = rng.uniform(0.0, 0.35) * height
    ring = []
    straight = max(4, (vertices - 2 * arc) // 2)
    half = width / 2 - radius
    for i in range(straight):  # bottom edge, left to right
        x = -half + 2 * half * i / straight
        ring.append((x, -radius + bow * (1 - (x / half) ** 2)))
    for i in range(arc):  # right end
        a = -math.pi / 2 + math.pi * i / arc
        ring.append((half + radius * math.cos(a), radius * math.sin(a) + 0.0))
    for i in range(straight):  # top edge, right to left
        x = half - 2 * half * i / straight
        ring.append((x, radius + bow * (1 - (x / half) ** 2)))
    for i in range(arc):  # left end
        a = math.pi / 2 + math.pi * i / arc
        ring.append((-half + radius * math.cos(a), radius * math.sin(a)))
    return stretched(ring, width, height)


def stretched(ring, width, height):
    xs = [p[0] for p in ring]
    ys = [p[1] for p in ring]
    sx = width / (max(xs) - min(xs))
    sy = height / (max(ys) - min(ys))
    cx = (max(xs) + min(xs)) / 2
    cy = (max(ys) + min(ys)) / 2
    return [((x - cx) * sx, (y - cy) * sy) for x, y in ring]


def hole_ring(rng, outline):
    """An oval cut-out near the middle of a star-shaped outline, well inside it."""
    reach = min(math.hypot(x, y) for x, y in outline)
    r = reach * rng.uniform(0.25, 0.45)
    n = rng.choice([24, 36, 48])
    return [(r * math.cos(2 * math.pi * i / n), 0.6 * r * math.sin(2 * math.pi * i / n)) for i in range(n)]


def make_part(rng, index, quantity, rotation, hole_share, small=False):
    kind = rng.random()
    vertices = rng.randint(200, 900)
    if small:
        width = rng.uniform(40, 240)
        height = width * rng.uniform(0.35, 0.95)
        outline = radial_outline(rng, width, height, rng.randint(60, 200), rng.randint(2, 6))
        holes = [hole_ring(rng, outline)] if rng.random() < hole_share else []
    elif kind < 0.2:
        width, height = rng.uniform(600, 1450), rng.uniform(60, 220)
        outline = rounded_strip(rng, width, height, vertices)
        holes = []
    else:
        size = rng.choice([(150, 400), (300, 700), (500, 1100)])
        width = rng.uniform(*size)
        height = min(1400.0, width * rng.uniform(0.35, 0.95))
        outline = radial_outline(rng, width, height, vertices, rng.randint(2, 6))
        holes = [hole_ring(rng, outline)] if rng.random() < hole_share else []
    part = {
        "id": index + 1,
        "quantity": quantity,
        "rotation": rotation,
        "outline": [[round(x, 4), round(y, 4)] for x, y in outline],
    }
    if holes:
        part["holes"] = [[[round(x, 4), round(y, 4)] for x, y in ring] for ring in holes]
    return part


def make_job(name, types, copies, rotation, hole_share, seed, small=False):
    rng = random.Random(f"{name}:{seed}")
    quantities = [1] * types
    for _ in range(copies - types):
        quantities[rng.randrange(types)] += 1
    parts = [make_part(rng, i, quantities[i], rotation, hole_share, small) for i in range(types)]
    return {"name": name, "height": ROLL, "parts": parts}


def squares_job():
    """100 types of 100 squares of 20 mm: 10000 copies with room for all on the roll."""
    square = [[0.0, 0.0], [20.0, 0.0], [20.0, 20.0], [0.0, 20.0]]
    parts = [{"id": i + 1, "quantity": 100, "rotation": 2, "outline": square} for i in range(100)]
    return {"name": "squares", "height": ROLL, "parts": parts}


def write(folder, job):
    with open(os.path.join(folder, job["name"] + ".json"), "w") as f:
        json.dump(job, f, separators=(",", ":"))
        f.write("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--large", action="store_true")
    args = parser.parse_args()
    os.makedirs(args.output, exist_ok=True)
    for name, types, copies, rotation, hole_share in JOBS:
        write(args.output, make_job(name, types, copies, rotation, hole_share, args.seed))
    if args.large:
        write(args.output, squares_job())
        write(args.output, make_job("film2000", 100, 2000, 1, 0.2, args.seed, small=True))


if __name__ == "__main__":
    main()
