#!/usr/bin/python3
"""Writes the expected pictures of the source-image overlays of the slice renderer.

A small volume (grey values 0..255 shown through a window that maps grey g to display level g)
and a small source grid with one value per cell (1 active, -1 suppressive, 0 none) are defined
here. For each plane the script gives:
- the overlay of the cells over the slice in window pixels, from millimetre geometry: a pixel
  takes the colour of the cell that holds its centre (checked within one pixel);
- the same overlay restricted to the cells holding a voxel of the slice whose grey lies
  strictly inside the merge window;
- the merged slice bitmap, bottom row first, as 32-bit bitmap pixels (blue in the low byte):
  a cell's colour over its first voxel and the int(step / spacing) + 1 voxels after it (so that
  neighbouring blocks overlap, the later cell winning), on pixels whose grey lies in the
  colouring window 9..253, else the grey pixel (reserved byte 255).
Output: display/slice_renderer/tests/data/SourceGoldens.inc.
"""
import math
import os
import numpy as np

DIMS = (12, 10, 8)          # voxels along x, y, z
SPACE = (1.0, 2.0, 1.0)     # mm
CORNER = (-6.0, -10.0, -4.0)  # head mm of voxel (0, 0, 0)
SLICES = {10: 3, 11: 5, 12: 4}  # current slice of each plane (planeZ, planeX, planeY)
GRID = (4, 3, 3)            # source cells along x, y, z
STEP = (3.0, 5.0, 2.5)      # mm
ORIGIN = (-5.0, -9.0, -3.0)  # head mm of cell (0, 0, 0)
ACTIVE, SUPPRESSIVE = (200, 30, 40), (10, 220, 90)  # red, green, blue
LEFT, TOP, ZOOM = 20, 60, 2.0
CANVAS = (80, 100)
MERGE_WINDOW = (100, 200)   # strict: min < g < max
COLOUR_LOW, COLOUR_HIGH = 9, 253

# Per plane: axis across, column axis, row axis.
AXES = {10: (2, 0, 1), 11: (0, 2, 1), 12: (1, 0, 2)}


def volume():
    x, y, z = np.meshgrid(*(np.arange(n) for n in DIMS), indexing="ij")
    g = (x * 37 + y * 23 + z * 11) % 260  # some above 253, some below 9, 256..259 clip to 255
    return np.minimum(g, 255).astype(np.int64)


def cell_values():
    i, j, k = np.meshgrid(*(np.arange(n) for n in GRID), indexing="ij")
    return ((i + 2 * j + k) % 3) - 1  # -1, 0, 1


def colour_ref(v):
    """COLORREF (red in the low byte) of a cell value, 0 for none."""
    if v > 0:
        r, g, b = ACTIVE
    elif v < 0:
        r, g, b = SUPPRESSIVE
    else:
        return 0
    return r | (g << 8) | (b << 16)


def trunc(v):
    return int(math.trunc(v))


def slice_position(plane):
    a = AXES[plane][0]
    return SLICES[plane] * SPACE[a] + CORNER[a]


def fixed_cell(plane):
    a = AXES[plane][0]
    return trunc((slice_position(plane) - ORIGIN[a]) / STEP[a])


def cell_index(plane, fixed, ca, rb):
    across, col, row = AXES[plane]
    idx = [0, 0, 0]
    idx[across], idx[col], idx[row] = fixed, ca, rb
    return tuple(idx)


def overlay(plane, cells):
    """Window pixels: COLORREF of the cell holding each pixel centre, -1 for none."""
    across, col, row = AXES[plane]
    w, h = CANVAS
    out = np.full((h, w), -1, dtype=np.int64)
    fixed = fixed_cell(plane)
    if not 0 <= fixed < GRID[across]:
        return out
    for py in range(h):
        for px in range(w):
            cmm = (px + 0.5 - LEFT) * SPACE[col] / ZOOM
            rmm = (TOP - py - 0.5) * SPACE[row] / ZOOM
            a = math.floor((cmm - ORIGIN[col]) / STEP[col])
            b = math.floor((rmm - ORIGIN[row]) / STEP[row])
            if 0 <= a < GRID[col] and 0 <= b < GRID[row] and (a, b) in cells:
                c = colour_ref(cells[(a, b)])
                if c:
                    out[py, px] = c
    return out


def layer_cells(plane, values):
    across, col, row = AXES[plane]
    fixed = fixed_cell(plane)
    return {(a, b): int(values[cell_index(plane, fixed, a, b)]) for a in range(GRID[col]) for b in range(GRID[row])}


def qualifying_cells(plane, vol, values):
    """Cells of the layer holding a slice voxel with a grey strictly inside the merge window."""
    across, col, row = AXES[plane]
    fixed = fixed_cell(plane)
    out = {}
    for c in range(DIMS[col]):
        for r in range(DIMS[row]):
            vox = [0, 0, 0]
            vox[across], vox[col], vox[row] = SLICES[plane], c, r
            g = vol[tuple(vox)]
            if not MERGE_WINDOW[0] < g < MERGE_WINDOW[1]:
                continue
            mm = [vox[a] * SPACE[a] + CORNER[a] for a in range(3)]
            idx = [trunc((mm[a] - ORIGIN[a]) / STEP[a]) for a in range(3)]
            if all(0 <= idx[a] < GRID[a] for a in range(3)):
                out[(idx[col], idx[row])] = int(values[tuple(idx)])
    return out


def no_zoom_point(plane, p):
    _, col, row = AXES[plane]
    return trunc(p[col] / SPACE[col] + LEFT), trunc(TOP - p[row] / SPACE[row])


def merged(plane, vol, values):
    across, col, row = AXES[plane]
    cols, rows = DIMS[col], DIMS[row]
    grey = np.zeros((rows, cols), dtype=np.int64)
    for c in range(cols):
        for r in range(rows):
            vox = [0, 0, 0]
            vox[across], vox[col], vox[row] = SLICES[plane], c, r
            grey[r, c] = vol[tuple(vox)]
    out = (0xFF << 24) | (grey << 16) | (grey << 8) | grey
    fixed = fixed_cell(plane)
    if not 0 <= fixed < GRID[across]:
        return out
    sx, sy = no_zoom_point(plane, ORIGIN)
    mx, my = no_zoom_point(plane, CORNER)
    cv, rv = STEP[col] / SPACE[col], STEP[row] / SPACE[row]
    def first_col(a):
        return trunc(a * cv + sx - mx)

    def first_row(b):
        return trunc(my - (sy - b * rv))

    for a in range(GRID[col]):
        for b in range(GRID[row]):
            c0, r0 = first_col(a), first_row(b)
            if not (0 <= c0 < cols and 0 <= r0 < rows):
                continue
            ref = colour_ref(values[cell_index(plane, fixed, a, b)])
            if not ref:
                continue
            pixel = ((ref & 0xFF) << 16) | (ref & 0xFF00) | ((ref >> 16) & 0xFF)
            # A block of int(step / spacing) + 1 voxels past its first one, so that neighbouring
            # blocks overlap; the later cell wins.
            c1 = min(c0 + int(cv) + 1, cols - 1)
            r1 = min(r0 + int(rv) + 1, rows - 1)
            for r in range(r0, r1 + 1):
                for c in range(c0, c1 + 1):
                    if COLOUR_LOW <= grey[r, c] <= COLOUR_HIGH:
                        out[r, c] = pixel
    return out


def arr(name, values, kind="int"):
    return f"inline constexpr {kind} {name}[] = {{" + ", ".join(str(int(v)) for v in np.ravel(values)) + "};"


def main():
    vol = volume()
    values = cell_values()
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "display", "slice_renderer", "tests", "data", "SourceGoldens.inc")
    out = ["// Made by scripts/slice_renderer_source_goldens.py; do not edit.",
           f"inline constexpr int kDims[3] = {{{DIMS[0]}, {DIMS[1]}, {DIMS[2]}}};",
           f"inline constexpr double kSpace[3] = {{{SPACE[0]}, {SPACE[1]}, {SPACE[2]}}};",
           f"inline constexpr double kCorner[3] = {{{CORNER[0]}, {CORNER[1]}, {CORNER[2]}}};",
           f"inline constexpr int kSliceCoronal = {SLICES[10]}, kSliceSagittal = {SLICES[11]}, kSliceAxial = {SLICES[12]};",
           f"inline constexpr int kGrid[3] = {{{GRID[0]}, {GRID[1]}, {GRID[2]}}};",
           f"inline constexpr double kStep[3] = {{{STEP[0]}, {STEP[1]}, {STEP[2]}}};",
           f"inline constexpr double kOrigin[3] = {{{ORIGIN[0]}, {ORIGIN[1]}, {ORIGIN[2]}}};",
           f"inline constexpr unsigned kActive = {colour_ref(1)}, kSuppressive = {colour_ref(-1)};",
           f"inline constexpr int kLeft = {LEFT}, kTop = {TOP};",
           f"inline constexpr double kZoom = {ZOOM};",
           f"inline constexpr int kCanvasW = {CANVAS[0]}, kCanvasH = {CANVAS[1]};",
           f"inline constexpr int kMergeMin = {MERGE_WINDOW[0]}, kMergeMax = {MERGE_WINDOW[1]};",
           arr("kGrey", vol, "unsigned short"),
           arr("kCellValues", values)]
    cases = []
    for plane in (10, 11, 12):
        out.append(arr(f"kOver{plane}", overlay(plane, layer_cells(plane, values)), "long long"))
        out.append(arr(f"kMergOver{plane}", overlay(plane, qualifying_cells(plane, vol, values)), "long long"))
        m = merged(plane, vol, values)
        out.append(arr(f"kMerged{plane}", m, "unsigned"))
        cases.append(f"    {{{plane}, {m.shape[1]}, {m.shape[0]}, kOver{plane}, kMergOver{plane}, kMerged{plane}}},")
    out.append("inline constexpr SourceCase kSourceCases[] = {")
    out += cases
    out.append("};")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
