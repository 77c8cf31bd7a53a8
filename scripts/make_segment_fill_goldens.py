#!/usr/bin/env python3
"""Goldens of the segment layer's fills, slice spreads, dilations, erosions and grey shaping,
computed with NumPy and scipy.ndimage from the published rules (independent of the C++ code):

- linked low-voxel fills: the 6-connected components (scipy.ndimage.label) of grey 1..upper that
  hold a seed voxel of the shape; grey 0 is never marked;
- slice spreads: the 4-connected components of the slice (label in 2D) of the grey window that
  hold a voxel of the mark;
- 3D dilation by rays and 3D erosion: binary_dilation with the axis cross of radius d;
- dilation by walks (ending at voxels marked before the walks, or outside the window) and the
  in-slice walks: plain loops; on a volume without obstacles the walks are checked against
  binary_dilation here;
- fat and wash: decisions from the original volume, each bright (dark) voxel raising (lowering)
  itself and its six face neighbours once.

Volumes are small and not cubic (7 x 6 x 5 and 4 x 5 x 3) so that axis mix-ups show.
Writes anatomy/segmentation/tests/data/p17eng5/SegmentGoldens.inc."""
import os

import numpy as np
from scipy import ndimage

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'anatomy', 'segmentation', 'tests', 'data',
                   'p17eng5', 'SegmentGoldens.inc')

MK1, MK2, MK3, MK4 = 0x1000, 0x2000, 0x3000, 0x4000
AXES = [(1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)]
SIX = ndimage.generate_binary_structure(3, 1)
FOUR = ndimage.generate_binary_structure(2, 1)


def grey(w):
    return (w & 0x0FFF).astype(np.int64)


def mark(w):
    return (w & 0xF000).astype(np.int64)


def cross(d):
    s = np.zeros((2 * d + 1,) * 3, dtype=bool)
    s[:, d, d] = s[d, :, d] = s[d, d, :] = True
    return s


def tissue(rng, shape):
    # Dark tissue (30..70) in blobs, bright tissue (200..260) and air (0).
    g = np.zeros(shape, dtype=np.int64)
    noise = ndimage.gaussian_filter(rng.standard_normal(shape), 1.0)
    g[noise > -0.05] = rng.integers(30, 71, size=shape)[noise > -0.05]
    g[noise > 0.35] = rng.integers(200, 261, size=shape)[noise > 0.35]
    return g


def components_with(mask, seeds, structure):
    lab, _ = ndimage.label(mask, structure=structure)
    ids = np.unique(lab[seeds & mask])
    ids = ids[ids != 0]
    return np.isin(lab, ids)


def slice_view(a, plane, pos):
    if plane == 10:
        return a[:, :, pos]        # [x, y]
    if plane == 11:
        return a[pos, :, :].T      # [z, y]
    return a[:, pos, :]            # [x, z]


CASES = []


def add(op, words, args, expected, result):
    CASES.append((op, words.shape, words.copy(), list(args), expected.astype(np.uint16), result))


def fill_rect(w, box, m, fill, do_fill):
    x0, x1, y0, y1, z0, z1 = box
    out = w.copy()
    cube = np.zeros(w.shape, dtype=bool)
    cube[x0:x1 + 1, y0:y1 + 1, z0:z1 + 1] = True
    upper = int(grey(w)[cube].max())
    seeds = cube & (mark(w) == 0) & (grey(w) != 0)
    mask = (grey(w) >= 1) & (grey(w) <= upper) & (mark(w) == 0)
    region = components_with(mask | seeds, seeds, SIX)
    out[region] = out[region] | m
    grown = region & ~seeds
    result = 0
    if grown.any() and do_fill:
        carry = mark(out) == m
        out[carry] = m | max(1, min(fill, 4094))
        result = int(carry.sum())
    return out, result


def fill_pick(w, p, m, tol):
    out = w.copy()
    g = grey(w)
    upper = int(g[p]) + (max(tol, 2) >> 1)
    seeds = np.zeros(w.shape, dtype=bool)
    seeds[p] = True
    mask = (g >= 1) & (g <= upper) & (mark(w) == 0)
    region = components_with(mask, seeds, SIX)
    out[region] = out[region] | m
    return out, int(region.sum()) - 1


def rect_connect(w, plane, pos, rect, m, lower, upper):
    out = w.copy()
    s_w = slice_view(out, plane, pos)
    u0, v0, u1, v1 = rect
    g, mk = grey(s_w), mark(s_w)
    inrange = (g != 0) & (g >= lower) & (g <= upper)
    shape = np.zeros(s_w.shape, dtype=bool)
    shape[u0:u1, v0:v1] = True
    s_w[shape & inrange & (mk == 0)] |= m
    mk = mark(s_w)
    seeds = (mk == m) & (g != 0)
    region = components_with(seeds | (inrange & (mk == 0)), seeds, FOUR)
    s_w[region & (mk == 0)] |= m
    return out


def walks_t(w, lower, upper, d):
    # Mk2 in the window joins Mk1; walks from Mk1 give Mk2, ending at voxels marked before the
    # walks or outside the window (grey 0 never reached).
    w = w.copy()
    g = grey(w)
    win = (g >= lower) & (g <= upper)
    w[(mark(w) == MK2) & win] = (g | MK1)[(mark(w) == MK2) & win]
    before = w.copy()
    lo = max(lower, 1)
    free = (mark(before) == 0) & (grey(before) >= lo) & (grey(before) <= upper)
    nx, ny, nz = w.shape
    for x, y, z in zip(*np.nonzero((mark(before) == MK1) & win)):
        for dx, dy, dz in AXES:
            for k in range(1, d + 1):
                u, v, t = x + k * dx, y + k * dy, z + k * dz
                if not (0 <= u < nx and 0 <= v < ny and 0 <= t < nz) or not free[u, v, t]:
                    break
                w[u, v, t] = before[u, v, t] | MK2
    return w


def dilate3d(w, m, lower, upper, d):
    out = w.copy()
    g = grey(w)
    win = (g >= lower) & (g <= upper)
    commit = (mark(out) == MK4) & win
    out[commit] = (g | m)[commit]
    src = (mark(out) == m) & win
    reach = ndimage.binary_dilation(src, structure=cross(d)) & ~src
    new = reach & (mark(out) == 0) & (g >= max(lower, 1)) & (g <= upper)
    out[new] = (g | m)[new]
    return out


def erode3d(w, m, lower, upper, d):
    out = w.copy()
    g = grey(w)
    win = (g >= lower) & (g <= upper)
    old4 = (mark(out) == MK4) & win
    out[old4] = g[old4]
    eroder = (mark(out) == 0) & win
    region = (mark(out) == m) & win
    hit = ndimage.binary_dilation(eroder, structure=cross(d)) & region
    out[hit] = g[hit]
    return out, int(hit.sum())


def walks_2d(w, m, lower, upper, plane, pos, d):
    out = w.copy()
    g = grey(out)
    win = (g >= lower) & (g <= upper)
    commit = (mark(out) == MK4) & win
    out[commit] = (g | m)[commit]
    s_w = slice_view(out, plane, pos)
    sg = grey(s_w)
    lo = max(lower, 1)
    nu, nv = s_w.shape
    seeds = list(zip(*np.nonzero((mark(s_w) == m) & (sg >= lower) & (sg <= upper))))
    count = 0
    for u, v in seeds:
        for du, dv in [(1, 0), (-1, 0), (0, 1), (0, -1)]:
            for k in range(0, d + 1):
                a, b = u + k * du, v + k * dv
                if not (0 <= a < nu and 0 <= b < nv) or not (lo <= sg[a, b] <= upper):
                    break
                if mark(s_w[a, b]) == 0:
                    s_w[a, b] = s_w[a, b] | MK4
                    count += 1
    g = grey(out)
    win = (g >= lower) & (g <= upper)
    commit = (mark(out) == MK4) & win
    out[commit] = (g | m)[commit]
    return out, count


def shape_grey(w, threshold, amount, bright):
    thr = threshold if threshold else 1
    step = min(thr, max(amount, 1))
    g = grey(w)
    nx, ny, nz = w.shape
    lo = 2 if bright else 1
    if nx - 1 <= (2 if bright else 1):
        return w.copy()
    sel = np.zeros(w.shape, dtype=bool)
    sel[lo:nx - 1, lo:ny - 1, lo:nz - 1] = True
    hit = sel & ((g >= thr) if bright else (g <= thr))
    k = ndimage.convolve(hit.astype(np.int64), SIX.astype(np.int64), mode='constant')
    ng = np.minimum(g + k * step, 4094) if bright else np.maximum(g - k * step, 0)
    return (mark(w) | ng).astype(np.uint16)


SHAPES = []


def ellipse_points(nu, nv, u0, v0, u1, v1):
    cu, cv = int((u0 + u1) * 0.5), int((v0 + v1) * 0.5)
    ru, rv = int((u1 - u0) * 0.5), int((v1 - v0) * 0.5)
    if ru <= 0 or rv <= 0:
        return None
    r = max(ru, rv)
    pts = np.zeros((nu, nv), dtype=bool)
    for du in range(-r, r + 1):
        for dv in range(-r, r + 1):
            if (dv / rv) ** 2 + (du / ru) ** 2 < 1 and 0 <= cu + du < nu and 0 <= cv + dv < nv:
                pts[cu + du, cv + dv] = True
    return pts


def shape_case(op, words, plane, pos, corners, extra):
    w = words.copy()
    s_w = slice_view(w, plane, pos)
    nu, nv = s_w.shape
    u0, v0, u1, v1 = corners
    result = 0
    back = list(corners)
    if op == 'ellipseCut2D':
        if u0 < u1 and v0 < v1:
            c = [min(max(u0, 0.0), nu - 1.0), min(max(v0, 0.0), nv - 1.0), min(max(u1, 0.0), nu - 1.0),
                 min(max(v1, 0.0), nv - 1.0)]
            back = c
            ru, rv = (c[2] - c[0]) * 0.5, (c[3] - c[1]) * 0.5
            if ru >= 1 and rv >= 1:
                cu, cv = (c[0] + c[2]) * 0.5, (c[1] + c[3]) * 0.5
                r = int(max(ru, rv))
                for du in range(-r, r + 1):
                    for dv in range(-r, r + 1):
                        pu, pv = cu + du, cv + dv
                        if (du / ru) ** 2 + (dv / rv) ** 2 < 1 and pu >= 0 and pv >= 0 and int(pu) < nu and int(pv) < nv:
                            s_w[int(pu), int(pv)] = 0
                result = 1
        SHAPES.append((op, words, plane, pos, list(corners) + extra, w, back, result))
        return
    if u0 < u1 and v0 < v1:
        rect = op == 'rect'
        cu0, cv0 = min(max(u0, 0), nu - 1), min(max(v0, 0), nv - 1)
        if rect:
            cu1 = nu if u1 == -1 else min(max(u1, 0), nu)
            cv1 = nv if v1 == -1 else min(max(v1, 0), nv)
        else:
            cu1 = nu - 1 if u1 == -1 else min(max(u1, 0), nu - 1)
            cv1 = nv - 1 if v1 == -1 else min(max(v1, 0), nv - 1)
        back = [cu0, cv0, cu1, cv1]
        g, mk = grey(s_w), mark(s_w)
        if rect:
            inside = np.zeros((nu, nv), dtype=bool)
            inside[cu0:cu1, cv0:cv1] = True
        else:
            inside = ellipse_points(nu, nv, cu0, cv0, cu1, cv1)
        if inside is not None:
            result = 1
            if op == 'crop':
                box = np.zeros((nu, nv), dtype=bool)
                box[cu0 + 1:cu1, cv0 + 1:cv1] = True
                s_w[~(inside & box)] = 0
            elif op == 'cut':
                s_w[inside] = 0
            elif op == 'fill':
                s_w[inside] = min(extra[0], 4094)
            else:
                m, lo, hi = extra
                sel = inside & (mk == 0) & (g != 0) & (g >= lo) & (g <= hi)
                s_w[sel] |= m
    SHAPES.append((op, words, plane, pos, list(corners) + extra, w, back, result))


def shapes():
    rng = np.random.default_rng(7)
    for n in range(3, 8):
        grey_v = rng.integers(0, 100, size=(n, n, n))
        marks = rng.choice([0, 0, 0, 0, MK1, MK3], size=(n, n, n))
        words = (grey_v | marks).astype(np.uint16)
        for plane in (10, 11, 12):
            for pos in sorted({0, n // 2, n - 1}):
                corner_sets = [(0, 0, n - 1, n - 1), (-5, 1, n + 3, n - 2), (1, 0, 3, 4), (0, 0, 1, 2), (2, 2, 1, 5)]
                for corners in corner_sets:
                    for op, extra in [('crop', []), ('cut', []), ('fill', [5000]), ('mks', [MK2, 20, 70]),
                                      ('rect', [MK2, 20, 70])]:
                        shape_case(op, words, plane, pos, corners, extra)
                for corners in [(0.0, 0.0, n - 1.0, n - 1.0), (0.5, -3.0, n - 1.5, n + 2.0), (1.0, 1.0, 2.5, 3.0)]:
                    shape_case('ellipseCut2D', words, plane, pos, corners, [])
    # A rectangle reaching the far edge marks the last row and column (-1 is the axis size).
    words = np.full((4, 4, 4), 50, dtype=np.uint16)
    for plane in (10, 11, 12):
        shape_case('rect', words, plane, 1, (1, 2, -1, 4), [MK1, 0, 4094])


def main():
    rng = np.random.default_rng(20260517)
    a = tissue(rng, (7, 6, 5)).astype(np.uint16)
    b = tissue(rng, (4, 5, 3)).astype(np.uint16)
    flat = np.full((7, 6, 5), 64, dtype=np.uint16)

    # Linked fills: cubes over dark tissue, over air and over the edge; one volume with a mark.
    am = a.copy()
    am[3, 0:6, 2] = (grey(am[3, 0:6, 2]) | MK3).astype(np.uint16)
    for vol, box, fill, do_fill in [(a, (1, 2, 1, 2, 1, 2), 900, True), (a, (0, 0, 0, 5, 0, 4), 900, False),
                                    (am, (4, 6, 3, 5, 2, 4), 0, True), (b, (0, 3, 4, 4, 2, 2), 5000, True), (b, (1, 2, 1, 3, 0, 2), 5000, True)]:
        out, res = fill_rect(vol, box, MK2, fill, do_fill)
        add('fillRect', vol, list(box) + [MK2, fill, int(do_fill)], out, res)
    dark_a = list(zip(*np.nonzero((grey(a) >= 30) & (grey(a) <= 70))))
    dark_b = list(zip(*np.nonzero((grey(b) >= 30) & (grey(b) <= 70))))
    for vol, p, tol in [(a, (3, 3, 2), 7), (a, dark_a[-1], 0), (b, dark_b[len(dark_b) // 2], 40)]:
        p = tuple(int(v) for v in p)
        assert grey(vol[p]) != 0 and mark(vol[p]) == 0
        out, res = fill_pick(vol, p, MK1, tol)
        add('fillPick', vol, list(p) + [MK1, tol], out, res)

    # Slice spreads on every plane, through a rectangle reaching the far edge.
    for vol in (am, b):
        nx, ny, nz = vol.shape
        for plane, pos, rect in [(10, 2, (1, 1, 3, 3)), (11, 1, (0, 0, 2, ny)), (12, 3, (2, 0, nx, 2))]:
            pos = min(pos, {10: nz, 11: nx, 12: ny}[plane] - 1)
            out = rect_connect(vol, plane, pos, rect, MK2, 25, 65)
            add('rectConnect', vol, [plane, pos] + list(rect) + [MK2, 25, 65], out, 1)

    # Dilation by walks: a Mk3 obstacle, a few Mk1 seeds, an earlier Mk2 shell.
    w = a.copy()
    for p in [(3, 3, 2), (1, 1, 1), (5, 4, 3)]:
        w[p] = (grey(w[p]) | MK1)
    w[3, 3, 4] = grey(w[3, 3, 4]) | MK3
    w[2, 3, 2] = grey(w[2, 3, 2]) | MK2
    for lower, upper, d in [(25, 75, 2), (0, 300, 3), (40, 60, 1)]:
        add('dilateT', w, [lower, upper, d], walks_t(w, lower, upper, d), 1)
    f = flat.copy()
    f[3, 2, 2] |= MK1
    f[0, 0, 0] |= MK1
    ft = walks_t(f, 60, 68, 2)
    seeds = mark(f) == MK1
    assert np.array_equal(mark(ft) == MK2, ndimage.binary_dilation(seeds, structure=cross(2)) & ~seeds)
    add('dilateT', f, [60, 68, 2], ft, 1)

    # Dilation by rays and erosion in 3D, with temporary Mk4 voxels left from a kept call.
    w3 = a.copy()
    w3[2:5, 2:4, 1:4] = grey(w3[2:5, 2:4, 1:4]) | MK2
    w3[0, 0, 0] = grey(w3[0, 0, 0]) | MK4
    w3[6, 5, 4] = grey(w3[6, 5, 4]) | MK3
    for lower, upper, d in [(25, 75, 1), (0, 300, 2), (200, 260, 3)]:
        add('dilate3D', w3, [MK2, lower, upper, d], dilate3d(w3, MK2, lower, upper, d), 1)
        out, n = erode3d(w3, MK2, lower, upper, d)
        add('erode3D', w3, [MK2, lower, upper, d], out, n)

    # In-slice walks on every plane.
    for plane, pos in [(10, 2), (11, 3), (12, 2)]:
        for lower, upper, d in [(25, 75, 2), (0, 300, 1)]:
            out, n = walks_2d(w3, MK2, lower, upper, plane, pos, d)
            add('dilate2D', w3, [MK2, lower, upper, plane, pos, d], out, n)

    # Grey shaping.
    marked = rng.integers(0, 300, size=(7, 6, 5)).astype(np.uint16)
    marked[3, 3, 2] |= MK1
    marked[2, 2, 2] |= MK3
    for thr, amount in [(200, 30), (0, 0), (250, 5000)]:
        add('fat', marked, [thr, amount], shape_grey(marked, thr, amount, True), 1)
    for thr, amount in [(40, 25), (0, 0), (100, 500)]:
        add('wash', marked, [thr, amount], shape_grey(marked, thr, amount, False), 1)

    shapes()
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, 'w') as fh:
        fh.write('// Written by scripts/make_segment_fill_goldens.py; do not edit.\n')
        fh.write('// op, nx, ny, nz, words in, arguments, words out, result\n')
        fh.write('const std::vector<SegmentGolden> kSegmentGoldens = {\n')
        for op, shape, words, args, expected, result in CASES:
            wi = ','.join(str(int(v)) for v in words.ravel())
            wo = ','.join(str(int(v)) for v in expected.ravel())
            ar = ','.join(str(int(v)) for v in args)
            fh.write('  {"%s", %d, %d, %d, {%s}, {%s}, {%s}, %d},\n' % (op, *shape, wi, ar, wo, result))
        fh.write('};\n')
        # Shape cases name their volume (words written once) and list the changed words only.
        vols = []
        for case in SHAPES:
            if not any(v is case[1] for v in vols):
                vols.append(case[1])
        fh.write('const std::vector<std::vector<unsigned short>> kShapeVolumes = {\n')
        for v in vols:
            fh.write('  {%s},\n' % ','.join(str(int(x)) for x in v.ravel()))
        fh.write('};\n')
        fh.write('// op, volume, edge, plane, position, corners and arguments, changed (index, word) pairs,\n')
        fh.write('// corners written back, result\n')
        fh.write('const std::vector<ShapeGolden> kShapeGoldens = {\n')
        for op, words, plane, pos, args, out, back, result in SHAPES:
            vi = next(i for i, v in enumerate(vols) if v is words)
            diff = np.nonzero(out.ravel() != words.ravel())[0]
            ch = ','.join('%d,%d' % (i, int(out.ravel()[i])) for i in diff)
            fh.write('  {"%s", %d, %d, %d, %d, {%s}, {%s}, {%s}, %d},\n' % (
                op, vi, words.shape[0], plane, pos, ','.join(repr(float(v)) for v in args), ch,
                ','.join(repr(float(v)) for v in back), result))
        fh.write('};\n')
    print(len(CASES), 'cases,', len(SHAPES), 'shape cases ->', OUT)


if __name__ == '__main__':
    main()
