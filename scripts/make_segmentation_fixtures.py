#!/usr/bin/env python3
"""Fixtures of the segmentation point set, written from the published layouts and rules with
struct and NumPy (independent of the C++ code):

- the facade block "FACESEGAMENTDATA" 20101004 with and without the point-set block
  "SETMENTATIONDATA" 20101004 and its seed block;
- shape grey ranges on small volumes (3^3 to 7^3 voxels, a few marked): cube, rectangle,
  ellipse and polygon on each plane, with and without marking, and the words after marking.

Writes anatomy/segmentation/tests/data/SegmentationFixtures.inc."""
import os
import struct

import numpy as np

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'anatomy', 'segmentation', 'tests', 'data',
                   'SegmentationFixtures.inc')


def mfc_string(s):
    # Unicode form: FF FE FF, a one-byte length below 255, UTF-16LE code units.
    units = s.encode('utf-16-le')
    n = len(units) // 2
    assert n < 0xFF
    return b'\xff\xfe\xff' + bytes([n]) + units


def i32(*vals):
    return b''.join(struct.pack('<i', v) for v in vals)


def point_set_block(opts, seed, tag='SETMENTATIONDATA', version=20101004):
    return mfc_string(tag) + i32(version) + i32(*opts) + i32(*seed)


def facade_block(points=None, tag='FACESEGAMENTDATA', version=20101004):
    b = mfc_string(tag) + i32(version)
    if points is None:
        return b + i32(0)
    return b + i32(1) + points


OPTS = (0, 41, 3, 1, 0, 5, 12, 4)  # connect, tolerance, layer depth, all, visible, base, edit, trace
SEED = (7, -2, 300, 900, 850)      # seed x, y, z, grey max, grey min

# ---------------------------------------------------------------- shapes

MK = 0x1000


def make_volume(n, rng):
    # Grey 1..4095, about one voxel in six already marked with one of the four codes.
    grey = rng.integers(1, 4096, size=(n, n, n), dtype=np.int64)
    marks = rng.choice([0, 0, 0, 0, 0, 0x1000, 0x2000, 0x3000, 0x4000], size=(n, n, n)) if n > 0 else grey
    words = (grey | marks).astype(np.uint16)
    return words  # indexed [x, y, z]


def plane_view(words, plane, pos):
    # An array indexed [u, v] that is a view on the slice.
    if plane == 10:
        return words[:, :, pos]          # u = x, v = y
    if plane == 11:
        return words[pos, :, :].T        # u = z, v = y
    return words[:, pos, :]              # u = x, v = z


def do_mark(view, mask, code):
    sel = mask & (view < 0x1000)
    view[sel] = view[sel] | code


def cube(words, b, mark, code):
    nx, ny, nz = words.shape
    c = lambda v, n: max(0, min(v, n - 1))
    x0, x1, y0, y1, z0, z1 = c(b[0], nx), c(b[1], nx), c(b[2], ny), c(b[3], ny), c(b[4], nz), c(b[5], nz)
    g = int(words[x0, y0, z0]) & 0xFFF
    if x1 < x0:
        return 0, g, g
    if y1 < y0 or z1 < z0:
        return 0, g, g
    box = words[x0:x1 + 1, y0:y1 + 1, z0:z1 + 1]
    gr = box & 0xFFF
    lo, hi = min(g, int(gr.min())), max(g, int(gr.max()))
    if mark:
        do_mark(box, np.ones(box.shape, bool), code)
    return box.size, lo, hi


def axes(words, plane):
    nx, ny, nz = words.shape
    return {10: (nx, ny, nz), 11: (nz, ny, nx), 12: (nx, nz, ny)}[plane]


def current(pos, words):
    # The tests put the volume's three display slices at the middle of each axis.
    return words.shape[0] // 2 if pos == -1 else pos


def rect(words, u0, v0, u1, v1, pos, plane, mark, code):
    pos = current(pos, words)
    if not (u0 < u1 and v0 < v1):
        return 0, None, None
    nu, nv, nf = axes(words, plane)
    pos = max(0, min(pos, nf - 1))
    c = lambda v, n: max(0, min(v, n - 1))
    e = lambda v, n: n if v == -1 else max(0, min(v, n))  # exclusive ends reach the size
    a0, b0, a1, b1 = c(u0, nu), c(v0, nv), e(u1, nu), e(v1, nv)
    view = plane_view(words, plane, pos)
    mask = np.zeros((nu, nv), bool)
    mask[a0:a1, b0:b1] = True
    return finish(view, mask, mark, code)


def finish(view, mask, mark, code, result=1):
    if mask.any():
        g = view[mask] & 0xFFF
        lo, hi = int(g.min()), int(g.max())
    else:
        lo = hi = 0
    if mark:
        do_mark(view, mask, code)
    return result, lo, hi


def ellipse(words, u0, v0, u1, v1, pos, plane, mark, code):
    pos = current(pos, words)
    if not (u0 < u1 and v0 < v1):
        return 0, None, None
    nu, nv, nf = axes(words, plane)
    pos = max(0, min(pos, nf - 1))
    c = lambda v, n: max(0, min(v, n - 1))
    a0, b0 = c(u0, nu), c(v0, nv)
    a1, b1 = c(nu - 1 if u1 == -1 else u1, nu), c(nv - 1 if v1 == -1 else v1, nv)
    cu, cv = int((a0 + a1) * 0.5), int((b0 + b1) * 0.5)
    ru, rv = int((a1 - a0) * 0.5), int((b1 - b0) * 0.5)
    if ru <= 0 or rv <= 0:
        return 0, 0, 0
    uu, vv = np.meshgrid(np.arange(nu), np.arange(nv), indexing='ij')
    mask = ((vv - cv) / rv) ** 2 + ((uu - cu) / ru) ** 2 < 1
    return finish(plane_view(words, plane, pos), mask, mark, code)


def inside(poly, u, v):
    # Even-odd rule with the outline counted as inside.
    n = len(poly)
    res = False
    for i in range(n):
        (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % n]
        if (x2 - x1) * (v - y1) - (y2 - y1) * (u - x1) == 0 and min(x1, x2) <= u <= max(x1, x2) \
                and min(y1, y2) <= v <= max(y1, y2):
            return True
        if (y1 > v) != (y2 > v):
            xc = x1 + (v - y1) * (x2 - x1) / (y2 - y1)
            if u < xc:
                res = not res
    return res


def polygon(words, poly, pos, plane, mark, code):
    pos = current(pos, words)
    nu, nv, nf = axes(words, plane)
    pos = max(0, min(pos, nf - 1))
    mask = np.array([[inside(poly, u, v) for v in range(nv)] for u in range(nu)], bool).reshape(nu, nv)
    return finish(plane_view(words, plane, pos), mask, mark, code)


def main():
    rng = np.random.default_rng(20101004)
    vols = [make_volume(n, rng) for n in range(3, 8)]
    cases = []  # (kind, volume, args..., mark, code, result, lo, hi, words-after)

    def add(kind, vi, args, mark, code, fn):
        w = vols[vi].copy()
        r, lo, hi = fn(w, mark, code)
        changed = np.nonzero(w.reshape(-1) != vols[vi].reshape(-1))[0]
        cases.append((kind, vi, args, int(mark), code, r, lo, hi, changed))

    for vi, w in enumerate(vols):
        n = w.shape[0]
        for mark, code in ((False, 0), (True, 0x2000)):
            for b in ((0, n - 1, 0, n - 1, 0, n - 1), (1, n + 5, -3, 1, 2, 2), (n - 1, 0, 0, n - 1, 0, n - 1),
                      (-4, -1, n, n + 2, 1, n - 2)):
                add(0, vi, b, mark, code, lambda ww, m, c, b=b: cube(ww, b, m, c))
            for plane in (10, 11, 12):
                for r in ((0, 0, n, n, 1), (1, 0, n + 9, 2, -7), (0, 1, -1, n - 1, n + 3), (2, 2, 3, 3, 0),
                          (-5, -5, -1, -1, 1), (0, 1, n, 3, -1)):
                    add(1, vi, r + (plane,), mark, code,
                        lambda ww, m, c, r=r, p=plane: rect(ww, r[0], r[1], r[2], r[3], r[4], p, m, c))
                for r in ((0, 0, n - 1, n - 1, 1), (0, 0, 4, 2, 0), (-2, 1, n + 4, n, -9), (0, 0, -1, -1, 2),
                          (1, 1, 2, 2, 0), (-3, -3, -1, -1, -1)):
                    add(2, vi, r + (plane,), mark, code,
                        lambda ww, m, c, r=r, p=plane: ellipse(ww, r[0], r[1], r[2], r[3], r[4], p, m, c))
                for poly, pos in ((((0, 0), (n - 1, 0), (0, n - 1)), 1), (((1, 1), (n, 1), (n, n), (1, n)), n + 4),
                                  (((0, 2), (2, 0), (4, 2), (2, 4)), -3), (((0, 0), (2, 0), (2, 2)), -1)):
                    add(3, vi, tuple(c for p in poly for c in p) + (pos, plane), mark, code,
                        lambda ww, m, c, poly=poly, pos=pos, p=plane: polygon(ww, list(poly), pos, p, m, c))

    def arr(bs):
        return '{' + ', '.join(str(b) for b in bs) + '}'

    with open(OUT, 'w') as f:
        f.write('// Written by scripts/make_segmentation_fixtures.py; do not edit.\n')
        f.write('namespace segfixtures {\n')
        f.write('inline const std::vector<unsigned char> kFacadeEmpty = %s;\n' % arr(facade_block()))
        f.write('inline const std::vector<unsigned char> kFacadeFull = %s;\n'
                % arr(facade_block(point_set_block(OPTS, SEED))))
        f.write('inline const std::vector<unsigned char> kPointSetOnly = %s;\n' % arr(point_set_block(OPTS, SEED)))
        f.write('inline const std::vector<int> kOptions = %s;\n' % arr(OPTS))
        f.write('inline const std::vector<int> kSeed = %s;\n' % arr(SEED))
        f.write('inline const std::vector<std::vector<unsigned short>> kVolumes = {\n')
        for w in vols:
            f.write('  %s,\n' % arr(int(v) for v in w.reshape(-1)))  # x slowest, z fastest
        f.write('};\n')
        f.write('inline const std::vector<int> kSizes = {3, 4, 5, 6, 7};\n')
        f.write('// kind (0 cube, 1 rectangle, 2 ellipse, 3 polygon), volume, arguments, mark, code, result,\n'
                '// minimum, maximum (-1: untouched), indices of the words the marking changed\n')
        f.write('inline const std::vector<ShapeCase> kShapes = {\n')
        for kind, vi, args, mark, code, r, lo, hi, w in cases:
            f.write('  {%d, %d, %s, %d, %d, %d, %d, %d, %s},\n' % (
                kind, vi, arr(args), mark, code, r, -1 if lo is None else lo, -1 if hi is None else hi,
                arr(int(v) for v in w.reshape(-1))))
        f.write('};\n')
        f.write('}  // namespace segfixtures\n')


if __name__ == '__main__':
    main()
