#!/usr/bin/python3
"""Goldens of the bio-image colour, geometry and smoothing operations, computed with NumPy
and SciPy from small random images of 32-bit words (axis order x, y, z; z fastest).

Writes anatomy/bio_analysis_data_process/tests/BioProcessGoldens.inc.
"""
import os

import numpy as np
from scipy import ndimage

OUT = os.path.join(os.path.dirname(__file__), "..", "anatomy", "bio_analysis_data_process", "tests",
                   "BioProcessGoldens.inc")
rng = np.random.default_rng(20260101)
lines = ["// Written by scripts/make_bio_process_goldens.py; do not edit."]


def emit(name, a):
    a = np.asarray(a, dtype=np.uint32)
    lines.append(f"// {name}: {', '.join(str(d) for d in a.shape)}")
    lines.append(f"const UINT32 {name}[] = {{{', '.join(str(int(v)) for v in a.ravel())}}};")
    lines.append(f"const INT64 {name}Dims[3] = {{{', '.join(str(d) for d in a.shape)}}};")


def words(shape):
    colour = rng.integers(0, 1 << 24, size=shape, dtype=np.uint32)
    marks = rng.integers(0, 5, size=shape, dtype=np.uint32) << 28
    return colour | marks


def channels(w):
    return [(w >> (8 * c)) & 0xFF for c in range(3)]


def join(chans, top):
    return top | chans[0] | (chans[1] << 8) | (chans[2] << 16)


# A picture (Z = 1) with saturated patches, so that the edge clamp shows, and a small volume.
picture = words((7, 6, 1))
picture[2:5, 2:4, 0] = (picture[2:5, 2:4, 0] & 0xF0000000) | 0xFFFFFF
picture[0:2, 0:6, 0] &= 0xF0000000
volume = words((4, 5, 3))
emit("kPicture", picture)
emit("kColourVolume", volume)

for name, img in (("Picture", picture), ("Volume", volume)):
    r, g, b = [c.astype(np.int64) for c in channels(img)]
    top = img & np.uint32(0xFF000000)
    grey = (30 * r + 59 * g + 11 * b) // 100
    emit(f"kGray{name}", (grey * 0x010101).astype(np.uint32))
    tint = (0x20, 0xC0, 0x7F)  # the colour 0x007FC020
    emit(f"kColorize{name}", join([(grey * t // 255).astype(np.uint32) for t in tint], top))
    emit(f"kReverse{name}", join([255 - c for c in channels(img)], top))

    # Central differences along x and y per z plane, clamped at 255, border black.
    edge = []
    median = []
    for c in channels(img):
        c = c.astype(np.int64)
        dx = np.abs(ndimage.correlate(c, np.array([-1, 0, 1]).reshape(3, 1, 1), mode="constant"))
        dy = np.abs(ndimage.correlate(c, np.array([-1, 0, 1]).reshape(1, 3, 1), mode="constant"))
        e = np.minimum(255, 2 * (dx + dy))
        # "Median filter": the mean of the truncated three-pixel means across x and along y.
        across = ndimage.correlate(c, np.ones((3, 1, 1), np.int64), mode="constant") // 3
        along = ndimage.correlate(c, np.ones((1, 3, 1), np.int64), mode="constant") // 3
        m = (across + along) // 2
        for a in (e, m):
            a[0, :, :] = 0
            a[-1, :, :] = 0
            a[:, 0, :] = 0
            a[:, -1, :] = 0
        edge.append(e.astype(np.uint32))
        median.append(m.astype(np.uint32))
    interior = np.zeros(img.shape, bool)
    interior[1:-1, 1:-1, :] = True
    emit(f"kEdge{name}", join(edge, np.uint32(0)))
    emit(f"kMedian{name}", np.where(interior, join(median, top), 0))

# Axis exchanges and mirrors of a marked volume.
grid = words((5, 4, 3))
emit("kGrid", grid)
emit("kFlipX2Y", np.transpose(grid, (1, 0, 2)))
emit("kFlipX2Z", np.transpose(grid, (2, 1, 0)))
emit("kFlipY2Z", np.transpose(grid, (0, 2, 1)))
emit("kReverseX", np.flip(grid, 0))
emit("kReverseY", np.flip(grid, 1))
emit("kReverseZ", np.flip(grid, 2))
emit("kPadded", np.pad(grid, 2))

# Neighbour means on the low 12 bits: correlate with the weights, divide by the correlated
# count of voxels inside, floor.
greyVolume = rng.integers(0, 1 << 32, size=(6, 5, 4), dtype=np.uint64).astype(np.uint32)
emit("kGreyVolume", greyVolume)
g = (greyVolume & 0xFFF).astype(np.float64)
inside = np.ones(g.shape)
for n in (1, 2):
    k = 2 * n + 1
    cross = np.zeros((k, k, k))
    cross[:, n, n] += 1
    cross[n, :, n] += 1
    cross[n, n, :] += 1
    cross[n, n, n] += 1
    cube = np.ones((k, k, k))
    cubeTwice = cube.copy()
    cubeTwice[n, n, n] += 1

    def mean(weights):
        s = ndimage.correlate(g, weights, mode="constant")
        cnt = ndimage.correlate(inside, weights, mode="constant")
        return np.floor(s / cnt).astype(np.uint32)

    emit(f"kCross{n}", mean(cross))
    emit(f"kCubeTwice{n}", mean(cubeTwice))
    threshold = 2048
    emit(f"kCubeBelow{n}", np.where((greyVolume & 0xFFF) < threshold, mean(cube), greyVolume))

with open(OUT, "w") as f:
    f.write("\n".join(lines) + "\n")
