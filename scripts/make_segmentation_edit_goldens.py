#!/usr/bin/env python3
"""Goldens of the segmentation point operators and edits, computed with NumPy and
scipy.ndimage from the published voxel rules (independent of the C++ code):

- the neighbour-gradient darkening: every non-zero voxel with grey g0 below the threshold
  loses lowReduce grey per neighbour in the ball -d..d (trunc of the length at most d) whose
  grey is at least g0 + gradient, down to 0; marks stay; all tests read the old words;
- interior deletion: a voxel off the volume's faces whose six face neighbours are all non-zero
  words with grey >= t becomes 0, every decision read from the words before the pass;
- skin cuts: the first non-zero word of each scan line of a side, whole volume or one slice,
  becomes 0; the six-side cut in the order front, back, top, bottom, right, left.

Volumes are cubes of 3 to 7 voxels, word (x, y, z) at (x*NY + y)*NZ + z, display slices at n // 2.
Writes anatomy/segmentation/tests/data/p17eng1/EditGoldens.inc."""
import os

import numpy as np
from scipy import ndimage

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'anatomy', 'segmentation', 'tests', 'data',
                   'p17eng1', 'EditGoldens.inc')

rng = np.random.default_rng(20261230)


def make_volume(n, air, grey_max):
    grey = rng.integers(1, grey_max + 1, size=(n, n, n))
    grey[rng.random((n, n, n)) < air] = 0
    marks = rng.choice([0, 0, 0, 1, 2, 3, 4], size=(n, n, n))
    w = (grey | (marks << 12)).astype(np.uint16)
    # A few marked words of grey 0: marks without tissue.
    flat = w.reshape(-1)
    for i in rng.choice(flat.size, size=2, replace=False):
        flat[i] = 0x2000
    return w


volumes = []
# Mixed volumes of each size and two solid blocks (5^3, 3^3) for the shell and peel rules.
for n, air, gmax in [(3, 0.2, 60), (4, 0.3, 200), (5, 0.15, 120), (6, 0.25, 300), (7, 0.2, 90)]:
    volumes.append(make_volume(n, air, gmax))
volumes.append(np.full((5, 5, 5), 50, dtype=np.uint16))
volumes.append(np.full((3, 3, 3), 70, dtype=np.uint16))
# A sparse 7^3 volume: lines of zeros and lone voxels.
sparse = make_volume(7, 0.75, 400)
volumes.append(sparse)


def watershed(w, d, gradient, threshold, low_reduce):
    grey = (w & 0x0FFF).astype(np.int64)
    n = np.array(w.shape)
    k = np.zeros(w.shape, dtype=np.int64)
    pad = d
    big = np.pad(grey, pad, mode='constant', constant_values=-(1 << 40))
    for dx in range(-d, d + 1):
        for dy in range(-d, d + 1):
            for dz in range(-d, d + 1):
                if int(np.sqrt(dx * dx + dy * dy + dz * dz)) > d or (dx, dy, dz) == (0, 0, 0):
                    continue
                shifted = big[pad + dx:pad + dx + n[0], pad + dy:pad + dy + n[1], pad + dz:pad + dz + n[2]]
                k += (shifted - grey >= gradient)
    active = (w != 0) & (grey < threshold)
    new_grey = np.where(active, np.maximum(0, grey - k * low_reduce), grey)
    return np.where(w == 0, 0, (w & 0xF000) | new_grey).astype(np.uint16)


def interior_delete(w, t):
    solid = ((w != 0) & ((w & 0x0FFF) >= t)).astype(np.int32)
    kernel = np.zeros((3, 3, 3), dtype=np.int32)
    for off in [(0, 1, 1), (2, 1, 1), (1, 0, 1), (1, 2, 1), (1, 1, 0), (1, 1, 2)]:
        kernel[off] = 1
    count = ndimage.correlate(solid, kernel, mode='constant', cval=0)
    inner = np.zeros(w.shape, dtype=bool)
    inner[1:-1, 1:-1, 1:-1] = True
    out = w.copy()
    out[inner & (count == 6)] = 0
    return out


SIDES = {  # side: (line axis, from high)
    0: (2, False), 1: (2, True), 2: (1, False), 3: (1, True), 4: (0, False), 5: (0, True)}


def peel(w, side, fixed_axis=None, position=None):
    axis, high = SIDES[side]
    out = np.moveaxis(w.copy(), axis, -1)
    view = out[..., ::-1] if high else out
    nz = view != 0
    has = nz.any(axis=-1)
    first = nz.argmax(axis=-1)
    idx = np.nonzero(has)
    sel = np.ones(has.shape, dtype=bool)
    if fixed_axis is not None:
        rest = [a for a in range(3) if a != axis]
        sel[:] = False
        which = rest.index(fixed_axis)
        s = [slice(None), slice(None)]
        s[which] = position
        sel[tuple(s)] = True
    for i in zip(*idx):
        if sel[i]:
            view[i + (first[i],)] = 0
    return np.moveaxis(out, -1, axis)


def skin_all(w):
    out = w
    for side in (1, 0, 3, 2, 5, 4):
        out = peel(out, side)
    return out


# Planes: 10 fixes Z, 11 fixes X, 12 fixes Y. For each side, the planes it supports and whether
# the slice comes from posA or posB.
SLICE_RULES = {
    0: {11: (0, 'A'), 12: (1, 'B')}, 1: {11: (0, 'A'), 12: (1, 'B')},
    2: {10: (2, 'B'), 11: (0, 'A')}, 3: {10: (2, 'B'), 11: (0, 'A')},
    4: {10: (2, 'B'), 12: (1, 'A')}, 5: {10: (2, 'B'), 12: (1, 'A')}}

lines = ['// Written by scripts/make_segmentation_edit_goldens.py; do not edit.', 'namespace editgoldens {']


def words(a):
    return '{' + ', '.join(str(int(v)) for v in a.reshape(-1)) + '}'


def changes(before, after):
    # The words that differ, as index, new word pairs.
    b, a = before.reshape(-1), after.reshape(-1)
    idx = np.nonzero(a != b)[0]
    return '{' + ', '.join(f'{int(i)}, {int(a[i])}' for i in idx) + '}'


lines.append('inline const std::vector<int> kSizes = {' + ', '.join(str(v.shape[0]) for v in volumes) + '};')
lines.append('inline const std::vector<std::vector<unsigned short>> kVolumes = {')
lines += ['  ' + words(v) + ',' for v in volumes]
lines.append('};')

# Watershed: volume, distance, gradient, threshold, lowReduce, changed words (index, word pairs).
ws = []
for vi, v in enumerate(volumes):
    for d, gr, th, lr in [(1, 10, 100, 3), (2, 20, 150, 7), (3, 5, 4000, 1), (1, 1, 60, 1000)]:
        if v.shape[0] == 7 and d == 3 and vi != len(volumes) - 1:
            continue
        ws.append((vi, d, gr, th, lr, watershed(v, d, gr, th, lr)))
lines.append('inline const std::vector<WatershedCase> kWatershed = {')
for vi, d, gr, th, lr, exp in ws:
    lines.append(f'  {{{vi}, {d}, {gr}, {th}, {lr}, {changes(volumes[vi], exp)}}},')
lines.append('};')

# Interior deletion: volume, display minimum, changed words.
lines.append('inline const std::vector<InteriorCase> kInterior = {')
for vi, v in enumerate(volumes):
    for t in (0, 40):
        lines.append(f'  {{{vi}, {t}, {changes(v, interior_delete(v, t))}}},')
lines.append('};')

# Skin cuts: volume, side (6: all six), whole, plane, posA, posB, changed words.
skin = []
for vi, v in enumerate(volumes):
    n = v.shape[0]
    skin.append((vi, 6, 1, 0, 0, 0, skin_all(v)))
    for side in range(6):
        skin.append((vi, side, 1, 0, 0, 0, peel(v, side)))
        if vi not in (0, 3, 7):
            continue
        for plane, (axis, which) in SLICE_RULES[side].items():
            for pos in (0, n - 1, -1):
                shown = n // 2 if pos == -1 else pos
                a, b = (pos, 7) if which == 'A' else (7, pos)
                skin.append((vi, side, 0, plane, a, b, peel(v, side, axis, shown)))
lines.append('inline const std::vector<SkinCase> kSkin = {')
for vi, side, whole, plane, a, b, exp in skin:
    lines.append(f'  {{{vi}, {side}, {whole}, {plane}, {a}, {b}, {changes(volumes[vi], exp)}}},')
lines.append('};')
lines.append('}  // namespace editgoldens')

os.makedirs(os.path.dirname(OUT), exist_ok=True)
with open(OUT, 'w') as f:
    f.write('\n'.join(lines) + '\n')
print(OUT, len(ws), 'watershed', len(skin), 'skin')
