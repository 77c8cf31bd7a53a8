#!/usr/bin/env python3
"""Goldens of the point set's multi-mark operations on small volumes (3^3 to 7^3 voxels),
computed with NumPy and scipy.ndimage from the published rules, independent of the C++ code:

- borders of mark B around mark A: the ball rule (truncated Euclidean distance at most d), cross
  checked against scipy.ndimage.binary_dilation with the same ball as structuring element, and
  the two axis-line rules;
- growth of a box mark into similar grey: the 6-connected components of scipy.ndimage.label
  that hold a seed;
- undilation, the hollow box and the 3D pick growth.

No operation marks a word of grey 0. Writes anatomy/segmentation/tests/data/p17eng4/MarkM2Goldens.inc."""
import os

import numpy as np
from scipy import ndimage

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'anatomy', 'segmentation', 'tests', 'data',
                   'p17eng4', 'MarkM2Goldens.inc')

MK1, MK2, MK3, MK4 = 0x1000, 0x2000, 0x3000, 0x4000
SIX = ndimage.generate_binary_structure(3, 1)


def grey(w):
    return w & 0x0FFF


def mark(w):
    return w & 0xF000


def make_volume(n, rng, kind):
    """Words indexed [x, y, z]. kind 0: grey 40..100 in blobs with air; 1: random grey with
    marks sprinkled; 2: a smooth ramp."""
    if kind == 0:
        g = ndimage.gaussian_filter(rng.normal(size=(n, n, n)), 1.0, mode='wrap')
        g = (g - g.min()) / max(g.max() - g.min(), 1e-9)
        grey_v = (40 + 60 * g).astype(np.int64)
        grey_v[rng.random((n, n, n)) < 0.08] = 0
        marks = rng.choice([0] * 12 + [MK1, MK2, MK3], size=(n, n, n))
    elif kind == 1:
        grey_v = rng.integers(0, 130, size=(n, n, n))
        marks = rng.choice([0] * 6 + [MK1, MK2, MK3, MK4], size=(n, n, n))
    else:
        x, y, z = np.meshgrid(np.arange(n), np.arange(n), np.arange(n), indexing='ij')
        grey_v = 50 + 4 * x + 2 * y + z
        marks = np.zeros((n, n, n), dtype=np.int64)
        marks[n // 2, n // 2, n // 2] = MK1
    return (grey_v | marks).astype(np.uint16)


def ball(d):
    r = np.arange(-d, d + 1)
    dx, dy, dz = np.meshgrid(r, r, r, indexing='ij')
    return np.floor(np.sqrt(dx * dx + dy * dy + dz * dz)) <= d


def border_ball(w, a, b, lo, hi, d):
    """The rule as written: for every centre, every voxel of the box +-d whose truncated distance
    is at most d, inside the volume, unmarked, grey in [lo, hi] and not 0, gets b."""
    out = w.copy()
    n = w.shape
    centres = np.argwhere(mark(w) == a)
    cand = (mark(w) == 0) & (grey(w) >= max(lo, 1)) & (grey(w) <= hi)
    near = np.zeros(n, dtype=bool)
    for cx, cy, cz in centres:
        for dx in range(-d, d + 1):
            for dy in range(-d, d + 1):
                for dz in range(-d, d + 1):
                    if int(np.sqrt(dx * dx + dy * dy + dz * dz)) > d:
                        continue
                    x, y, z = cx + dx, cy + dy, cz + dz
                    if 0 <= x < n[0] and 0 <= y < n[1] and 0 <= z < n[2]:
                        near[x, y, z] = True
    if d >= 1 and len(centres):
        # The same set by a binary dilation with the ball.
        check = ndimage.binary_dilation(mark(w) == a, structure=ball(d))
        assert np.array_equal(check, near), 'ball rule and binary_dilation differ'
    out[near & cand] |= b
    return out


def border_lines(w, a, b, lo, hi, d, range_on_centre):
    out = w.copy()
    n = w.shape
    if range_on_centre:
        centres = np.argwhere((mark(w) == a) & (grey(w) >= lo) & (grey(w) <= hi))
        cand = (mark(w) == 0) & (grey(w) != 0)
    else:
        centres = np.argwhere(mark(w) == a)
        cand = (mark(w) == 0) & (grey(w) >= max(lo, 1)) & (grey(w) <= hi)
    near = np.zeros(n, dtype=bool)
    for c in centres:
        for axis in range(3):
            for t in range(-d, d + 1):
                p = list(c)
                p[axis] += t
                if 0 <= p[axis] < n[axis]:
                    near[tuple(p)] = True
    out[near & cand] |= b
    return out


def grow(w, code, lo, hi, range_on_seeds):
    """The voxels reached from the seeds through 6-connected unmarked voxels of grey in
    [max(lo, 1), hi]: components of seeds plus candidates that hold a seed."""
    out = w.copy()
    g = grey(w)
    seeds = (mark(w) == code) & (g != 0)
    if range_on_seeds:
        seeds &= (g >= lo) & (g <= hi)
    cand = (mark(w) == 0) & (g >= max(lo, 1)) & (g <= hi)
    labels, _ = ndimage.label(seeds | cand, structure=SIX)
    hit = np.unique(labels[seeds])
    hit = hit[hit != 0]
    reached = np.isin(labels, hit) & cand
    out[reached] |= code
    return out, int(reached.sum())


def cube2wm1(w, box):
    out = w.copy()
    n = w.shape
    x0, x1, y0, y1, z0, z1 = [max(0, min(v, n[i // 2] - 1)) for i, v in enumerate(box)]
    lo = hi = int(grey(w[x0, y0, z0]))
    sub = (slice(x0, x1 + 1), slice(y0, y1 + 1), slice(z0, z1 + 1))
    part = out[sub]
    if part.size:
        lo = min(lo, int(grey(part).min()))
        hi = max(hi, int(grey(part).max()))
        part[(mark(part) == 0) & (grey(part) != 0)] |= MK1
    out, _ = grow(out, MK1, lo, hi, True)
    return out, lo, hi


def find_cube(w, box, lo, hi, code, given):
    out = w.copy()
    n = w.shape
    x0, x1, y0, y1, z0, z1 = [max(0, min(v, n[i // 2] - 1)) for i, v in enumerate(box)]
    sub = (slice(x0, x1 + 1), slice(y0, y1 + 1), slice(z0, z1 + 1))
    part = out[sub]
    if given:
        sel = (grey(part) >= lo) & (grey(part) <= hi)
    else:
        lo = hi = int(grey(w[x0, y0, z0]))
        if part.size:
            lo = min(lo, int(grey(part).min()))
            hi = max(hi, int(grey(part).max()))
        sel = np.ones(part.shape, dtype=bool)
    part[sel & (mark(part) == 0) & (grey(part) != 0)] |= code
    out, _ = grow(out, code, lo, hi, True)
    return out, lo, hi


def undilate(w, lo, hi):
    out = w.copy()
    g = grey(w)
    centre = (mark(w) == MK2) & (g >= lo) & (g <= hi)
    around = ndimage.binary_dilation(centre, structure=SIX) & (mark(w) == MK1) & (g >= lo) & (g <= hi)
    out[centre | around] &= 0x0FFF
    return out


def hollow_box(w, c, s):
    out = w.copy()
    n = w.shape

    def into(v, a, b):
        return max(a, min(v, b))

    def half(v):
        return int(v / 2)  # toward zero

    x0, x1 = into(c[0] - half(s[0]), 0, n[0] - 3), into(c[0] + half(s[0]), 2, n[0] - 1)
    if not x0 < x1:
        x0 = x1 - 1
    y0, y1 = into(c[1] - half(s[1]), 0, n[1] - 3), into(c[1] + half(s[1]), 2, n[1] - 1)
    if not y0 < y1:
        y0 = y1 - 2
    z0, z1 = into(c[2] - half(s[2]), 0, n[2] - 2), into(c[2] + half(s[2]), 2, n[2] - 1)
    if not z0 < z1:
        z0 = z1 - 2
    outer = out[x0:x1 + 1, y0:y1 + 1, z0:z1 + 1]
    outer[(mark(outer) == 0) & (grey(outer) != 0)] |= MK1
    inner = out[x0 + 1:x1, y0 + 1:y1, z0 + 1:z1]
    inner[mark(inner) == MK1] &= 0x0FFF
    inner[(mark(inner) == 0) & (grey(inner) != 0)] |= MK4
    return out


def pick_connect(w, p, code, use_tol, tol, vmin=1, vmax=4094):
    out = w.copy()
    gv = int(grey(w[p]))
    lo, hi = vmin, vmax
    if use_tol:
        lo = min(max(gv - tol, vmin), vmax)
        hi = min(max(gv + tol, vmin), vmax)
    if mark(out[p]) == 0 and gv != 0:
        out[p] |= code
    out, _ = grow(out, code, lo, hi, False)
    return out, gv


def changes(before, after):
    b, a = before.reshape(-1), after.reshape(-1)
    idx = np.nonzero(a != b)[0]
    res = []
    for i in idx:
        res += [int(i), int(a[i])]
    return res


def main():
    rng = np.random.default_rng(20261230)
    vols = []
    for n, kind in [(3, 1), (4, 0), (5, 0), (6, 1), (7, 0), (7, 2), (5, 1)]:
        vols.append(make_volume(n, rng, kind))
    cases = []  # (op, volume, args, result, lower, upper, changes)

    def add(op, vi, args, result, after, lo=-1, hi=-1):
        cases.append((op, vi, args, result, lo, hi, changes(vols[vi], after)))

    # op 0 ball border (a, b, lower, upper, d); 1 axis lines with the range on centres;
    # 2 axis lines with the range on candidates.
    for vi in range(len(vols)):
        for a, b in [(MK1, MK2), (MK2, MK3), (MK1, MK1)]:
            for d in [1, 2, 3]:
                for lo, hi in [(0, 4094), (45, 80)]:
                    add(0, vi, [a, b, lo, hi, d], 1, border_ball(vols[vi], a, b, lo, hi, d))
    for vi in [0, 2, 4, 5]:
        for a, b in [(MK1, MK2), (MK2, MK3)]:
            for d in [1, 3]:
                for lo, hi in [(0, 4094), (45, 80)]:
                    add(1, vi, [a, b, lo, hi, d], 1, border_lines(vols[vi], a, b, lo, hi, d, True))
                    add(2, vi, [a, b, lo, hi, d], 1, border_lines(vols[vi], a, b, lo, hi, d, False))
    # op 3 box into similar grey: box; lower and upper come back.
    for vi, box in [(1, [1, 2, 1, 2, 1, 2]), (2, [0, 1, 0, 4, 2, 2]), (4, [2, 4, 3, 3, 0, 6]), (5, [3, 3, 3, 3, 3, 3]),
                    (4, [-5, 0, 9, 40, 2, 3]), (2, [3, 1, 0, 4, 0, 4]), (0, [0, 2, 0, 2, 0, 2])]:
        after, lo, hi = cube2wm1(vols[vi], box)
        add(3, vi, box, 1, after, lo, hi)
    # op 4 box mark and matched growth: box, lower, upper, mark, given.
    for vi, box, lo, hi, code, given in [(2, [1, 2, 1, 2, 1, 2], 50, 70, MK2, 1), (4, [2, 3, 2, 3, 2, 3], 0, 0, MK3, 0),
                                         (5, [0, 1, 0, 1, 0, 1], 55, 60, MK1, 1), (1, [9, 9, -3, -3, 1, 2], 0, 0, MK2, 0)]:
        after, l2, h2 = find_cube(vols[vi], box, lo, hi, code, given)
        add(4, vi, box + [lo, hi, code, given], 1, after, l2, h2)
    # op 5 undilation: lower, upper.
    for vi in range(len(vols)):
        for lo, hi in [(60, 68), (0, 4095), (40, 90)]:
            add(5, vi, [lo, hi], 1, undilate(vols[vi], lo, hi))
    # op 6 hollow box: centre, size.
    for vi, c, s in [(2, [2, 2, 2], [4, 4, 4]), (4, [3, 3, 3], [3, 5, 7]), (4, [0, 6, 3], [2, 1, 0]),
                     (0, [1, 1, 1], [2, 2, 2]), (3, [5, -4, 2], [9, 3, -3]), (4, [3, 3, 3], [40, 40, 40])]:
        add(6, vi, c + s, 1, hollow_box(vols[vi], c, s))
    # op 7 3D pick growth: point, mark, use tolerance, tolerance.
    for vi, p, code, ut, tol in [(4, (3, 3, 3), MK2, 1, 8), (2, (1, 2, 3), MK1, 1, 5), (5, (0, 0, 0), MK3, 0, 0),
                                 (6, (2, 2, 2), MK2, 1, 20), (4, (6, 0, 6), MK1, 1, 0)]:
        if grey(vols[vi][p]) == 0:
            continue
        after, gv = pick_connect(vols[vi], p, code, ut, tol)
        add(7, vi, list(p) + [code, ut, tol], gv, after)

    os.makedirs(os.path.dirname(OUT), exist_ok=True)

    def arr(xs):
        return '{' + ', '.join(str(int(v)) for v in xs) + '}'

    with open(OUT, 'w') as f:
        f.write('// Written by scripts/make_segmentation_markm2_goldens.py; do not edit.\n')
        f.write('namespace markm2golden {\n')
        f.write('struct Case {\n  int op;\n  int volume;\n  std::vector<int> args;\n  int result;\n'
                '  int lower, upper;  // -1: not an output\n  std::vector<int> changes;  // index, new word\n};\n')
        f.write('inline const std::vector<int> kSizes = %s;\n' % arr(v.shape[0] for v in vols))
        f.write('inline const std::vector<std::vector<unsigned short>> kVolumes = {\n')
        for v in vols:
            f.write('  %s,\n' % arr(v.reshape(-1)))
        f.write('};\n')
        f.write('inline const std::vector<Case> kCases = {\n')
        for op, vi, args, res, lo, hi, ch in cases:
            f.write('  {%d, %d, %s, %d, %d, %d, %s},\n' % (op, vi, arr(args), res, lo, hi, arr(ch)))
        f.write('};\n')
        f.write('}  // namespace markm2golden\n')
    print('wrote', OUT, len(cases), 'cases')


if __name__ == '__main__':
    main()
