#!/usr/bin/python3
"""Writes the expected voxels under points of the slice canvas, at zooms 1 to 5 and 3 planes.

The rule comes from the volume frame (x toward patient left, y toward superior, z toward
posterior) and the canvas placement, independently of the renderer: a plane image is fitted into
the canvas at the largest whole zoom and centred; an image pixel (column, row from the top) is
floor((p - origin) / zoom); image rows run upward, so the in-plane vertical index is
rows - 1 - row; coronal images are X wide and Y high at the current Z slice, sagittal images
Z wide and Y high at the current X slice, axial images X wide and Z high at the current Y slice.
A point off the image has no voxel (-1 -1 -1).
Output: display/slice_renderer/tests/data/CanvasGoldens.inc: one row per plane, zoom and
probe point: plane, zoom, canvas width and height, point x, y, and the voxel x, y, z.
"""
import os
import numpy as np

DIMS = (11, 8, 9)     # X, Y, Z
SLICES = (4, 6, 2)    # current sagittal (X), axial (Y) and coronal (Z) slices
MARGIN = (7, 5)       # canvas pixels beyond the zoomed image, split around it


def plane_size(plane):
    x, y, z = DIMS
    return {10: (x, y), 11: (z, y), 12: (x, z)}[plane]


def voxels(plane, zoom, w, h, px, py):
    cols, rows = plane_size(plane)
    m = max(1, min(w // cols, h // rows))
    assert m == zoom
    left, top = (w - cols * m) // 2, (h - rows * m) // 2
    col = np.floor((px - left) / m).astype(np.int64)
    row = np.floor((py - top) / m).astype(np.int64)
    up = rows - 1 - row
    on = (col >= 0) & (col < cols) & (row >= 0) & (row < rows)
    sx, sy, sz = SLICES
    full = np.full_like(col, 0)
    if plane == 10:
        v = np.stack([col, up, full + sz])
    elif plane == 11:
        v = np.stack([full + sx, up, col])
    else:
        v = np.stack([col, full + sy, up])
    v[:, ~on] = -1
    return v


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "display", "slice_renderer", "tests", "data", "CanvasGoldens.inc")
    lines = ["// Written by scripts/stat_canvas_goldens.py: plane, zoom, canvas w, h, point x, y, voxel x, y, z."]
    for plane in (10, 11, 12):
        for zoom in range(1, 6):
            cols, rows = plane_size(plane)
            w, h = cols * zoom + MARGIN[0], rows * zoom + MARGIN[1]
            py, px = np.meshgrid(np.arange(-2, h + 2, 2), np.arange(-1, w + 2, 3), indexing="ij")
            px, py = px.ravel(), py.ravel()
            v = voxels(plane, zoom, w, h, px, py)
            for i in range(px.size):
                lines.append("{%d, %d, %d, %d, %d, %d, %d, %d, %d}," % (plane, zoom, w, h, px[i], py[i], v[0, i], v[1, i], v[2, i]))
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
