#!/usr/bin/env python3
"""Goldens of the seeded and edge marking of the point set's 2D mark layer, computed with NumPy
and scipy.ndimage (independent of the C++ code, which grows by a queue fill):

- connected marking in a slice: the 4-connected components (scipy.ndimage.label) of the mask
  "tissue, unmarked, grey in the window, or tissue that carries the mark already" of its slice
  that hold the seed or a voxel of tissue carrying the mark (every carrier passes the mark on);
- connected marking in the volume: the same with 6-connectivity over the whole volume;
- edge points: the predecessor rule along Z, Y and X evaluated on whole arrays at once;
- surface points: the first and last tissue voxel of every line, from argmax over each axis.

Volumes are non-cubic (so swapped axes show) with greys from a few levels, some zeros and some
marked words. Writes anatomy/segmentation/tests/data/p17eng2/Mark2DGoldens.inc."""
import os

import numpy as np
from scipy import ndimage

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'anatomy', 'segmentation', 'tests', 'data',
                   'p17eng2', 'Mark2DGoldens.inc')

TOP = 4094


def make_volume(shape, rng, levels, marked_share):
    grey = rng.choice(levels, size=shape).astype(np.int64)
    marks = np.where(rng.random(shape) < marked_share, rng.choice([0x1000, 0x2000, 0x3000, 0x4000], size=shape), 0)
    return (grey | marks).astype(np.uint16)  # indexed [x, y, z]


def seed_of(shape, plane, slice_, u, v):
    return {10: (u, v, slice_), 11: (slice_, v, u), 12: (u, slice_, v)}[plane]


def fixed_axis(plane):
    return {10: 2, 11: 0, 12: 1}[plane]


def connect2d(words, display, plane, position, u, v, ref, tol, mark):
    """The words after the slice connected marking and its result."""
    w = words.copy()
    t = int(np.clip(tol, 0, TOP))
    axis = fixed_axis(plane)
    n = w.shape[axis]
    s = display[axis] if position == -1 else position
    s = int(np.clip(s, 0, n - 1))
    x, y, z = seed_of(w.shape, plane, s, u, v)
    if not (0 <= x < w.shape[0] and 0 <= y < w.shape[1] and 0 <= z < w.shape[2]):
        return w, 0
    if w[x, y, z] >= 0x1000:
        return w, 0
    g = int(w[x, y, z]) & 0xFFF
    if g == 0:
        return w, 0
    centre = g
    if ref != -1:
        if g < ref - t or g > ref + t:
            return w, 0
        centre = ref
    c = min(centre, TOP)
    low = 1 if c - t < 0 else min(c - t, TOP)
    high = min(c + t, TOP)
    if low > high:
        low = high - 1
    sl = np.take(w, s, axis=axis)  # a copy, [a, b] in the remaining axes' order
    grey = sl.astype(np.int64) & 0xFFF
    carriers = (grey != 0) & ((sl & 0xF000) == mark)
    mask = ((grey != 0) & (sl < 0x1000) & (grey >= low) & (grey <= high)) | carriers
    seed2 = tuple(np.delete(np.array([x, y, z]), axis))
    mask[seed2] = True
    carriers[seed2] = True
    lab, _ = ndimage.label(mask, structure=ndimage.generate_binary_structure(2, 1))
    comp = np.isin(lab, np.unique(lab[carriers]))
    sl = np.where(comp, sl | mark, sl).astype(np.uint16)
    idx = [slice(None)] * 3
    idx[axis] = s
    w[tuple(idx)] = sl
    return w, c


def grey_window(seed, tol):
    low = int(np.clip(seed - tol, 0, TOP))
    high = int(np.clip(seed + tol, 0, TOP))
    if low >= high:
        if high == 0:
            high = 1
        low = high - 1
    return low, high


def connect3d(words, display, plane, u, v, tol, mark):
    w = words.copy()
    t = int(np.clip(tol, 0, TOP))
    axis = fixed_axis(plane)
    x, y, z = seed_of(w.shape, plane, display[axis], u, v)
    if not (0 <= x < w.shape[0] and 0 <= y < w.shape[1] and 0 <= z < w.shape[2]):
        return w, 0
    g = int(w[x, y, z]) & 0xFFF
    if w[x, y, z] >= 0x1000 or g == 0:
        return w, 0
    low, high = grey_window(g, t)
    grey = w.astype(np.int64) & 0xFFF
    carriers = (grey != 0) & ((w & 0xF000) == mark)
    mask = ((grey != 0) & (w < 0x1000) & (grey >= low) & (grey <= high)) | carriers
    mask[x, y, z] = True
    carriers[x, y, z] = True
    lab, _ = ndimage.label(mask, structure=ndimage.generate_binary_structure(3, 1))
    comp = np.isin(lab, np.unique(lab[carriers]))
    return np.where(comp, w | mark, w).astype(np.uint16), 0


def mark_tissue(words, where):
    grey = words.astype(np.int64) & 0xFFF
    ok = where & (words < 0x1000) & (grey != 0)
    return np.where(ok, words | 0x1000, words).astype(np.uint16)


def edge_points(words, minimum, gradient):
    grey = words.astype(np.int64) & 0xFFF
    hit = np.zeros(words.shape, dtype=bool)
    for axis in (2, 1, 0):
        n = words.shape[axis]
        c = np.take(grey, range(1, n), axis=axis)
        e = np.take(grey, range(0, n - 1), axis=axis)
        below = c < minimum
        e_hit = below & (e > minimum)
        c_hit = ~below & ((e < minimum) | (np.abs(c - e) >= gradient))
        pad_e = [(0, 0)] * 3
        pad_e[axis] = (0, 1)
        pad_c = [(0, 0)] * 3
        pad_c[axis] = (1, 0)
        hit |= np.pad(e_hit, pad_e) | np.pad(c_hit, pad_c)
    return mark_tissue(words, hit)


def surface_points(words):
    tissue = (words.astype(np.int64) & 0xFFF) != 0
    hit = np.zeros(words.shape, dtype=bool)
    for axis in (2, 1, 0):
        n = words.shape[axis]
        anyt = tissue.any(axis=axis)
        first = np.argmax(tissue, axis=axis)
        last = n - 1 - np.argmax(np.flip(tissue, axis=axis), axis=axis)
        for idx in (first, last):
            e = np.expand_dims(idx, axis)
            sel = np.zeros(words.shape, dtype=bool)
            np.put_along_axis(sel, e, np.expand_dims(anyt, axis), axis=axis)
            hit |= sel
    return mark_tissue(words, hit)


def main():
    rng = np.random.default_rng(20261230)
    volumes = []  # (shape, display x y z, display minimum, words)
    # Few grey levels make large components; zeros split them; marked words block them.
    volumes.append(((7, 6, 5), (3, 2, 1), 40, make_volume((7, 6, 5), rng, [0, 50, 50, 50, 52, 60, 100], 0.08)))
    volumes.append(((5, 7, 6), (1, 4, 2), 55, make_volume((5, 7, 6), rng, [0, 0, 50, 51, 53, 200, 4095], 0.05)))
    volumes.append(((6, 5, 7), (4, 0, 6), 0, make_volume((6, 5, 7), rng, [0, 10, 10, 11, 4000, 4095], 0.1)))
    # A solid block of tissue inside air, for the shell of surface points.
    block = np.zeros((7, 6, 5), dtype=np.uint16)
    block[1:6, 1:5, 1:4] = 300
    block[3, 2, 2] = 300 | 0x2000
    volumes.append(((7, 6, 5), (3, 3, 2), 100, block))
    # A ring of grey 80 closed only through the volume's faces, for connections along the faces.
    ring = np.full((5, 5, 5), 20, dtype=np.uint16)
    ring[0, :, :] = 80
    ring[4, :, :] = 80
    ring[:, 0, :] = 80
    volumes.append(((5, 5, 5), (2, 2, 2), 10, ring))

    cases = []  # (op, volume, plane, position, u, v, ref, tol, mark, gradient, result, words)
    for vi, (shape, disp, dmin, words) in enumerate(volumes):
        for plane in (10, 11, 12):
            axis = fixed_axis(plane)
            inplane = [shape[a] for a in range(3) if a != axis]
            # u runs along the first remaining axis for 10 and 12, along Z for 11.
            nu, nv = (inplane[0], inplane[1]) if plane != 11 else (inplane[1], inplane[0])
            for k in range(3):
                u = int(rng.integers(0, nu))
                v = int(rng.integers(0, nv))
                position = -1 if k == 0 else int(rng.integers(0, shape[axis]))
                tol = [0, 2, 60][k]
                ref = -1 if k != 2 else int((int(words[seed_of(shape, plane, position, u, v)]) & 0xFFF) + 5)
                mark = [0x1000, 0x2000, 0x4000][k]
                after, res = connect2d(words, disp, plane, position, u, v, ref, tol, mark)
                cases.append((0, vi, plane, position, u, v, ref, tol, mark, 0, res, after))
            for k in range(2):
                u = int(rng.integers(0, nu))
                v = int(rng.integers(0, nv))
                tol = [0, 3][k]
                mark = [0x3000, 0x1000][k]
                after, res = connect3d(words, disp, plane, u, v, tol, mark)
                cases.append((1, vi, plane, -1, u, v, -1, tol, mark, 0, res, after))
        for gradient in (1, 5, 4000):
            cases.append((2, vi, 0, 0, 0, 0, 0, 0, 0, gradient, 1, edge_points(words, dmin, gradient)))
        cases.append((3, vi, 0, 0, 0, 0, 0, 0, 0, 0, 1, surface_points(words)))
    # Seeds on the ring's faces: in the volume the whole ring is one component.
    for plane, u, v in ((10, 0, 3), (12, 4, 1)):
        after, res = connect3d(volumes[4][3], volumes[4][1], plane, u, v, 0, 0x1000)
        cases.append((1, 4, plane, -1, u, v, -1, 0, 0x1000, 0, res, after))

    # A larger volume with long winding regions, so that a fill has to turn back along every
    # axis; seeds in all three planes.
    shape = (14, 11, 12)
    big = make_volume(shape, rng, [0, 50, 50, 50, 50, 52, 60], 0.03)
    volumes.append((shape, (6, 5, 7), 45, big))
    vi = len(volumes) - 1
    for plane in (10, 11, 12):
        for k in range(3):
            while True:
                x, y, z = (int(rng.integers(0, n)) for n in shape)
                if int(big[x, y, z]) == 50:
                    break
            u, v = {10: (x, y), 11: (z, y), 12: (x, z)}[plane]
            position = (x, y, z)[fixed_axis(plane)]
            after, res = connect2d(big, volumes[vi][1], plane, position, u, v, -1, k, 0x2000)
            cases.append((0, vi, plane, position, u, v, -1, k, 0x2000, 0, res, after))
        disp = volumes[vi][1]
        for k in range(2):
            axis = fixed_axis(plane)
            while True:
                p3 = [int(rng.integers(0, n)) for n in shape]
                p3[axis] = disp[axis]
                if int(big[tuple(p3)]) == 50:
                    break
            x, y, z = p3
            u, v = {10: (x, y), 11: (z, y), 12: (x, z)}[plane]
            after, res = connect3d(big, disp, plane, u, v, k, 0x1000)
            cases.append((1, vi, plane, -1, u, v, -1, k, 0x1000, 0, res, after))

    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, 'w') as f:
        f.write('// Written by scripts/make_segmentation_mark2d_goldens.py; do not edit.\n')
        f.write('namespace mark2dgoldens {\n')
        f.write('const std::vector<Volume> kVolumes = {\n')
        for shape, disp, dmin, words in volumes:
            flat = ', '.join(str(int(x)) for x in words.reshape(-1))
            f.write(f'  {{{{{shape[0]}, {shape[1]}, {shape[2]}}}, {{{disp[0]}, {disp[1]}, {disp[2]}}}, {dmin}, {{{flat}}}}},\n')
        f.write('};\n')
        f.write('const std::vector<Case> kCases = {\n')
        for op, vi, plane, position, u, v, ref, tol, mark, gradient, res, after in cases:
            flat = ', '.join(str(int(x)) for x in after.reshape(-1))
            f.write(f'  {{{op}, {vi}, {plane}, {position}, {u}, {v}, {ref}, {tol}, {mark}, {gradient}, {res}, {{{flat}}}}},\n')
        f.write('};\n')
        f.write('}  // namespace mark2dgoldens\n')
    print(f'{len(volumes)} volumes, {len(cases)} cases -> {OUT}')


if __name__ == '__main__':
    main()
