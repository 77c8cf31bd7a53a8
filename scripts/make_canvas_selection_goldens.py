#!/usr/bin/python3
"""Goldens of the segmentation canvas's selection rule.

A volume of 11 x 8 x 9 voxels is drawn with its image origin at canvas pixel (3, 2) at five
zooms. For selections given in voxel units from the origin, this writes the canvas points and
the inclusive voxel box that the selection covers on slice 3: a canvas point lies on the
voxel whose drawn square [origin + u * zoom, origin + (u + 1) * zoom) holds it, image rows are
counted upward from the bottom, and the box is clipped to the image (refused when it misses
the image). The voxel squares are searched one by one, so no division is shared with the
code under test.

Writes anatomy/segmentation/tests/data/p17canvas/CanvasSelectionGoldens.inc.
"""

import math
import os

SIZES = (11, 8, 9)  # NX, NY, NZ
LEFT, TOP, SLICE = 3, 2, 3
ZOOMS = (0.5, 1.0, 1.5, 2.0, 3.0)
# (u0, v0, u1, v1) in voxel units: inside, over the top left corner, over the bottom right
# corner, one pixel, and wholly left of the image.
SELECTIONS = ((2.4, 1.7, 7.2, 5.5), (-2.3, -1.2, 4.6, 3.3), (6.5, 4.5, 30, 30), (5.2, 3.9, 5.2, 3.9),
              (-9.0, 1.0, -4.0, 3.0))


def plane_size(plane):
    nx, ny, nz = SIZES
    return {10: (nx, ny), 11: (nz, ny), 12: (nx, nz)}[plane]


def half_away(x):
    return int(math.floor(x + 0.5)) if x >= 0 else -int(math.floor(-x + 0.5))


def square_holding(pixel, origin, zoom):
    for u in range(-200, 400):
        if origin + u * zoom <= pixel < origin + (u + 1) * zoom:
            return u
    raise ValueError(pixel)


def golden(plane, zoom, sel):
    cols, rows = plane_size(plane)
    start = (half_away(LEFT + zoom * sel[0]), half_away(TOP + zoom * sel[1]))
    end = (half_away(LEFT + zoom * sel[2]), half_away(TOP + zoom * sel[3]))
    us = [square_holding(p[0], LEFT, zoom) for p in (start, end)]
    vs = [rows - 1 - square_holding(p[1], TOP, zoom) for p in (start, end)]
    u0, u1, v0, v1 = min(us), max(us), min(vs), max(vs)
    if u1 < 0 or u0 >= cols or v1 < 0 or v0 >= rows:
        return start, end, 0, (0,) * 6
    u0, u1 = max(u0, 0), min(u1, cols - 1)
    v0, v1 = max(v0, 0), min(v1, rows - 1)
    if plane == 10:
        box = (u0, u1, v0, v1, SLICE, SLICE)
    elif plane == 11:
        box = (SLICE, SLICE, v0, v1, u0, u1)
    else:
        box = (u0, u1, SLICE, SLICE, v0, v1)
    return start, end, 1, box


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "anatomy/segmentation/tests/data/p17canvas/CanvasSelectionGoldens.inc")
    lines = ["// Written by scripts/make_canvas_selection_goldens.py; do not edit.",
             "// plane, zoom, start x, y, end x, y, result, x from, x to, y from, y to, z from, z to"]
    for plane in (10, 11, 12):
        for zoom in ZOOMS:
            for sel in SELECTIONS:
                start, end, result, box = golden(plane, zoom, sel)
                values = [plane, zoom, *start, *end, result, *box]
                lines.append("{" + ", ".join(f"{v}f" if isinstance(v, float) else str(v) for v in values) + "},")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
