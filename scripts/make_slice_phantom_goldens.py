#!/usr/bin/env python3
"""Expected pictures of the workspace slice views on a phantom.

A 64^3 volume of 1 mm voxels whose voxel (0, 0, 0) lies at (-32, -32, -32) mm holds a head ball
(grey 60) with three marker cubes: L on the +x side (grey 100), A on the -z side (grey 160, the
display frame's anterior) and H on the +y side (grey 220). A source grid of 8 x 8 x 8 cells of
8 mm, cell (0, 0, 0) at (-32, -32, -32) mm, holds one hot cell. The current point is voxel
(33, 33, 33). Each view of 192 x 192 pixels fits the plane at zoom 3 with the head-frame origin
at the client centre.

The script lays each view's slice out as the views show it (coronal: x across, y up, slices
along z; sagittal: z across, y up; axial: x across, z up), magnified by the zoom into the
client, and writes the centroid of every marker and of the hot cell's pixels and the
cross-hair's column and row to render3d/meg_source_scan/tests/data/SlicePhantom.inc.
"""
import os

import numpy as np

N = 64
CORNER = -32.0
ZOOM = 3
CLIENT = 192
CURRENT = 33
HEAD_GREY, HEAD_RADIUS = 60, 30.0
MARKERS = [  # name, grey, low voxel corner, size 4 on each axis
    ("L", 100, (52, 30, 30)),
    ("A", 160, (30, 30, 8)),
    ("H", 220, (30, 52, 30)),
]
GRID, STEP, HOT = 8, 8.0, (4, 4, 4)
HOT_VALUE = 10.0
PLANES = {10: (0, 1, 2), 11: (2, 1, 0), 12: (0, 2, 1)}  # across axis, up axis, slice axis

idx = np.arange(N)
X, Y, Z = np.meshgrid(idx, idx, idx, indexing="ij")
vol = np.zeros((N, N, N), np.int32)
vol[(X - 32) ** 2 + (Y - 32) ** 2 + (Z - 32) ** 2 <= HEAD_RADIUS ** 2] = HEAD_GREY
for _, grey, (a, b, c) in MARKERS:
    vol[a:a + 4, b:b + 4, c:c + 4] = grey

# A cell covers the millimetres from its grid point up to the next one.
cell_pos = [CORNER + HOT[k] * STEP for k in range(3)]
centres = CORNER + idx + 0.5
hot_axis = [(centres >= cell_pos[k]) & (centres < cell_pos[k] + STEP) for k in range(3)]
hot = hot_axis[0][:, None, None] & hot_axis[1][None, :, None] & hot_axis[2][None, None, :]

origin = CLIENT // 2  # the pixel of 0 mm on both axes
x0 = int(CORNER * ZOOM + origin)  # left edge of the image
y0 = int(origin - CORNER * ZOOM)  # bottom edge of the image (exclusive)


def picture(plane, field):
    """The view's client: -1 off the image; the cross-hair's column and row are drawn over."""
    across, up, axis = PLANES[plane]
    sl = np.take(field, CURRENT, axis=axis)  # 2D, remaining axes in order
    rest = [a for a in range(3) if a != axis]
    if rest.index(across) != 0:
        sl = sl.T  # rows along `across`, columns along `up`
    img = np.kron(sl.T[::-1, :], np.ones((ZOOM, ZOOM), sl.dtype))  # rows top-down
    canvas = np.full((CLIENT, CLIENT), -1, np.int64)
    canvas[y0 - N * ZOOM:y0, x0:x0 + N * ZOOM] = img
    lx, ly = crosshair(plane)
    canvas[:, lx] = -2
    canvas[ly, :] = -2
    return canvas


def centroid(mask):
    rows, cols = np.nonzero(mask)
    return (cols.mean(), rows.mean()) if len(rows) else None


def crosshair(plane):
    across, up, _ = PLANES[plane]
    mm = CORNER + CURRENT + 0.5
    return int(mm * ZOOM + origin), int(origin - mm * ZOOM)


lines = ["// Written by scripts/make_slice_phantom_goldens.py; do not edit.", ""]
lines.append(f"constexpr int kN = {N}, kZoom = {ZOOM}, kClient = {CLIENT}, kCurrent = {CURRENT};")
lines.append(f"constexpr double kCorner = {CORNER};")
lines.append(f"constexpr int kHeadGrey = {HEAD_GREY};")
lines.append(f"constexpr double kHeadRadius = {HEAD_RADIUS};")
lines.append(f"constexpr int kGrid = {GRID}, kHot[3] = {{{HOT[0]}, {HOT[1]}, {HOT[2]}}};")
lines.append(f"constexpr double kStep = {STEP}, kHotValue = {HOT_VALUE};")
lines.append("struct Marker { const char* name; int grey; int corner[3]; };")
lines.append("constexpr Marker kMarkers[] = {")
for name, grey, c in MARKERS:
    lines.append(f'    {{"{name}", {grey}, {{{c[0]}, {c[1]}, {c[2]}}}}},')
lines.append("};")
lines.append("// Per view: plane, cross-hair column and row, the hot cell's centroid (or -1), and each")
lines.append("// marker's centroid (-1 when the marker is not on the current slice).")
lines.append("struct View { int plane; int lineX, lineY; double hot[2]; double markers[3][2]; };")
lines.append("constexpr View kViews[] = {")
for plane in (10, 11, 12):
    grey = picture(plane, vol)
    hotpic = picture(plane, hot.astype(np.int64))
    lx, ly = crosshair(plane)
    h = centroid(hotpic == 1) or (-1, -1)
    ms = []
    for _, g, _ in MARKERS:
        c = centroid(grey == g) or (-1, -1)
        ms.append(f"{{{c[0]:.6f}, {c[1]:.6f}}}")
    lines.append(f"    {{{plane}, {lx}, {ly}, {{{h[0]:.6f}, {h[1]:.6f}}}, {{{', '.join(ms)}}}}},")
lines.append("};")

out = os.path.join(os.path.dirname(__file__), "..", "render3d", "meg_source_scan", "tests", "data", "SlicePhantom.inc")
with open(out, "w") as f:
    f.write("\n".join(lines) + "\n")
print(open(out).read())
