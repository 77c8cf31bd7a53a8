#!/usr/bin/env python3
"""Goldens for the workspace's MRI/CT constraint of source images.

A 64^3 1 mm volume (corner at -32 mm on each axis) holds a ball of grey 100 of radius 20 voxels
around voxel 32, a bright cube of grey 3000 (beyond any 8-bit display window) at voxels 28..39,
and one voxel inside the ball that carries only a mark code (word 0x1000, grey 0). A source image
of 7 x 6 x 5 voxels (step 8 mm, origin -40, -30, -20 mm; partly outside the volume), 3 slices and
2 values per voxel is masked on the raw grey: a voxel whose position falls outside the volume's
grid (floor of the millimetre offset) or on a voxel of grey 0 is 0 in every slice and value.

Writes render3d/meg_source_scan/tests/data/SourceConstraint.inc.
"""
import os

import numpy as np

N = 64
CORNER = -32.0
BALL_RADIUS = 20
BALL_GREY = 100
BRIGHT_LO, BRIGHT_HI, BRIGHT_GREY = 28, 40, 3000
MARKED = (32, 26, 28)
MARK_WORD = 0x1000
GRID = (7, 6, 5)
STEP = 8.0
ORIGIN = (-40.0, -30.0, -20.0)
SLICES, VALUES = 3, 2
BIG = 1000.0  # at source voxel (0, 0, 0), outside the volume


def volume():
    i, j, k = np.meshgrid(np.arange(N), np.arange(N), np.arange(N), indexing="ij")
    words = np.zeros((N, N, N), dtype=np.uint16)
    words[(i - 32) ** 2 + (j - 32) ** 2 + (k - 32) ** 2 <= BALL_RADIUS ** 2] = BALL_GREY
    words[BRIGHT_LO:BRIGHT_HI, BRIGHT_LO:BRIGHT_HI, BRIGHT_LO:BRIGHT_HI] = BRIGHT_GREY
    words[MARKED] = MARK_WORD
    return words


def source_values():
    nx, ny, nz = GRID
    t, v, h = np.meshgrid(np.arange(SLICES), np.arange(nx * ny * nz), np.arange(VALUES), indexing="ij")
    values = (1.0 + v) * (h + 1) + 0.25 * t
    values[:, 0, :] = BIG
    return values  # slices x voxels x values


def main():
    words = volume()
    nx, ny, nz = GRID
    k, l, m = np.meshgrid(np.arange(nx), np.arange(ny), np.arange(nz), indexing="ij")
    mm = [k * STEP + ORIGIN[0], l * STEP + ORIGIN[1], m * STEP + ORIGIN[2]]
    idx = [np.floor(a - CORNER).astype(np.int64) for a in mm]
    in_grid = np.all([(a >= 0) & (a < N) for a in idx], axis=0)
    inside = np.zeros(GRID, dtype=bool)
    sel = np.nonzero(in_grid)
    grey = words[idx[0][sel], idx[1][sel], idx[2][sel]] & 0x0FFF
    inside[sel] = grey != 0
    masked = source_values() * inside.reshape(-1)[None, :, None]
    flat = masked.reshape(-1)

    out = os.path.join(os.path.dirname(__file__), "..", "render3d", "meg_source_scan", "tests", "data",
                       "SourceConstraint.inc")
    with open(out, "w") as f:
        f.write("// Written by scripts/make_source_constraint_goldens.py; do not edit.\n\n")
        f.write(f"constexpr int kVolN = {N};\nconstexpr double kVolCorner = {CORNER:.1f};\n")
        f.write(f"constexpr int kBallRadius = {BALL_RADIUS}, kBallGrey = {BALL_GREY};\n")
        f.write(f"constexpr int kBrightLo = {BRIGHT_LO}, kBrightHi = {BRIGHT_HI}, kBrightGrey = {BRIGHT_GREY};\n")
        f.write(f"constexpr int kMarked[3] = {{{MARKED[0]}, {MARKED[1]}, {MARKED[2]}}};\n")
        f.write(f"constexpr int kMarkWord = 0x{MARK_WORD:04X};\n")
        f.write(f"constexpr int kGrid[3] = {{{GRID[0]}, {GRID[1]}, {GRID[2]}}};\n")
        f.write(f"constexpr double kSrcStep = {STEP:.1f};\n")
        f.write(f"constexpr double kSrcOrigin[3] = {{{ORIGIN[0]:.1f}, {ORIGIN[1]:.1f}, {ORIGIN[2]:.1f}}};\n")
        f.write(f"constexpr int kSlices = {SLICES}, kValues = {VALUES};\n")
        f.write(f"constexpr double kBig = {BIG:.1f};\n")
        f.write(f"constexpr int kInsideVoxels = {int(inside.sum())};\n")
        f.write(f"// The bright voxels' source indices, kept only by the raw grey.\n")
        bright = [tuple(int(x) for x in p) for p in np.argwhere(
            inside & np.all([(a >= BRIGHT_LO) & (a < BRIGHT_HI) for a in idx], axis=0))]
        f.write("constexpr int kBrightSource[][3] = {" + ", ".join(f"{{{a}, {b}, {c}}}" for a, b, c in bright) + "};\n")
        f.write("constexpr double kPosMax[2] = {" + ", ".join(repr(float(masked[..., c].max())) for c in range(VALUES))
                + "};\n")
        f.write("// The masked values: slice, then voxel (z fastest), then value.\n")
        f.write("constexpr double kMasked[] = {\n")
        for start in range(0, flat.size, 8):
            f.write("    " + ", ".join(repr(float(x)) for x in flat[start:start + 8]) + ",\n")
        f.write("};\n")


if __name__ == "__main__":
    main()
