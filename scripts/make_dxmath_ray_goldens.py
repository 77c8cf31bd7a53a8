#!/usr/bin/python3
"""NumPy references for the ray tests of platform/dxmath (ray against triangle, ray against box).

Run with the system Python (/usr/bin/python3 scripts/make_dxmath_ray_goldens.py); it rewrites
platform/dxmath/tests/data/RayGoldens.inc, which the tests include, so that they need no Python.

The rays are not stored: both sides draw them from the same seeded splitmix64 stream as small
integers, and every coordinate is an integer times 2^-18, exact in single precision. For a
triangle v0, v1 = v0 + 256 e1, v2 = v0 + 256 e2, the ray is aimed through the point
t = v0 + a e1 + b e2 (barycentric (a, b) / 256, 60 % of them inside the triangle) from
origin = t - m d with m in 1..3, or, for a quarter of the rays, from origin = t + m d, so that
the triangle lies behind the origin. The reference solves the 3 x 3 system
[e1 e2 -d] (u, v, t) = origin - v0 in double (numpy.linalg.solve), independent of the test's
algorithm, and classifies: hit when u, v >= 0, u + v <= 1 and t >= 0. Rays whose barycentric
margin is within the single-precision error of the test (edge hits, near-parallel rays) are
marked '?' and left out of the comparison; the tests check those cases on exact fixtures.

Boxes: corners c1, c2, an origin (one in ten inside the box) and a direction towards a point
of the box grown by a quarter (reversed for a quarter of the rays, zero along one or two axes
for one in eight), integers times 2^-18 as well. The reference is the slab test in double;
its entry distance is written with 9 significant digits, and rays that touch a face of a slab
they run parallel to, or pass within 1e-6 of an edge or of the origin, are marked '?'.

Output: one character per triangle ray ('0' miss, '1'..'3' hit at that distance, '?'), and
one line per box ray ("miss", "hit <distance>" or "?").
"""

import os

import numpy as np

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'platform', 'dxmath', 'tests', 'data',
                   'RayGoldens.inc')
TRIANGLE_RAYS = 100000
TRIANGLE_SEED = 54001
BOX_RAYS = 4000
BOX_SEED = 54002
MASK = (1 << 64) - 1


class SplitMix:
    """The generator of the tests (RayFixture in DirectXCollisionTest.cpp), draw for draw."""

    def __init__(self, seed):
        self.state = seed & MASK

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return z ^ (z >> 31)

    def integer(self, lo, hi):
        return lo + (self.next() >> 11) % (hi - lo + 1)

    def point(self, lo, hi):
        return [self.integer(lo, hi) for _ in range(3)]


def triangle_rays():
    rng = SplitMix(TRIANGLE_SEED)
    rows = []
    for _ in range(TRIANGLE_RAYS):
        v0 = rng.point(-(1 << 18), 1 << 18)
        e1 = rng.point(-1024, 1024)
        e2 = rng.point(-1024, 1024)
        if rng.integer(0, 99) < 60:
            a, b = rng.integer(0, 256), rng.integer(0, 256)
            if a + b > 256:
                a, b = 256 - a, 256 - b
        else:
            a, b = rng.integer(-64, 320), rng.integer(-64, 320)
        d = rng.point(-(1 << 17), 1 << 17)
        m = rng.integer(1, 3)
        behind = rng.integer(0, 3) == 0
        target = [v0[k] + a * e1[k] + b * e2[k] for k in range(3)]
        sign = 1 if behind else -1
        origin = [target[k] + sign * m * d[k] for k in range(3)]
        rows.append(v0 + [256 * c for c in e1] + [256 * c for c in e2] + origin + d)
    return np.array(rows, dtype=np.float64)


def classify_triangles(rows):
    v0, e1, e2, origin, d = rows[:, 0:3], rows[:, 3:6], rows[:, 6:9], rows[:, 9:12], rows[:, 12:15]
    system = np.stack([e1, e2, -d], axis=2)
    normal = np.cross(e1, e2)
    det = np.einsum('ij,ij->i', normal, d)
    solvable = np.abs(det) > 0
    safe = np.where(solvable[:, None, None], system, np.eye(3)[None, :, :])
    u, v, t = np.linalg.solve(safe, (origin - v0)[:, :, None])[:, :, 0].T
    w = 1.0 - u - v
    margin = np.minimum(np.minimum(u, v), w)
    # Single-precision error of the barycentric values, relative: the rounding of the dot
    # products (about 1e-7 of |s| |d| |e|) over the determinant, with a safety factor.
    s = origin - v0
    scale = (np.linalg.norm(s, axis=1) + np.linalg.norm(e1, axis=1) + np.linalg.norm(e2, axis=1)) ** 2 * \
        np.linalg.norm(d, axis=1)
    with np.errstate(divide='ignore'):
        error = np.where(solvable, 1e-5 * scale / np.abs(det), np.inf)
    hit = solvable & (margin >= 0) & (t >= 0)
    borderline = ~solvable | (np.abs(margin) <= error)
    out = []
    for i in range(len(rows)):
        if borderline[i]:
            out.append('?')
        elif hit[i]:
            distance = int(round(t[i]))
            assert 1 <= distance <= 3 and abs(t[i] - distance) < 1e-9, (i, t[i])
            out.append(str(distance))
        else:
            out.append('0')
    return ''.join(out)


def box_rays():
    rng = SplitMix(BOX_SEED)
    rows = []
    for _ in range(BOX_RAYS):
        c1 = rng.point(-(1 << 18), 1 << 18)
        c2 = rng.point(-(1 << 18), 1 << 18)
        lo = [min(a, b) for a, b in zip(c1, c2)]
        hi = [max(a, b) for a, b in zip(c1, c2)]
        # One origin in ten inside the box.
        if rng.integer(0, 9) == 0:
            origin = [rng.integer(lo[k], hi[k]) for k in range(3)]
        else:
            origin = rng.point(-(1 << 19), 1 << 19)
        # Aimed at the box grown by a quarter of its size on every side; a quarter of the rays
        # point the other way.
        target = [rng.integer(lo[k] - (hi[k] - lo[k]) // 4, hi[k] + (hi[k] - lo[k]) // 4) for k in range(3)]
        d = [target[k] - origin[k] for k in range(3)]
        if rng.integer(0, 3) == 0:
            d = [-c for c in d]
        # One ray in eight runs parallel to one or two of the slabs.
        flat = rng.integer(0, 7)
        if flat == 0:
            d[rng.integer(0, 2)] = 0
        elif flat == 1:
            keep = rng.integer(0, 2)
            d = [d[k] if k == keep else 0 for k in range(3)]
        rows.append((c1, c2, origin, d))
    return rows


def classify_boxes(rows):
    lines = []
    for c1, c2, origin, d in rows:
        lo = [min(a, b) for a, b in zip(c1, c2)]
        hi = [max(a, b) for a, b in zip(c1, c2)]
        enter, leave = -np.inf, np.inf
        inside_parallel = True
        touching = False
        for k in range(3):
            if d[k] == 0:
                inside_parallel &= lo[k] <= origin[k] <= hi[k]
                touching |= origin[k] in (lo[k], hi[k])
                continue
            t1 = (lo[k] - origin[k]) / d[k]
            t2 = (hi[k] - origin[k]) / d[k]
            enter = max(enter, min(t1, t2))
            leave = min(leave, max(t1, t2))
        near_edge = np.isfinite(enter) and np.isfinite(leave) and abs(enter - leave) <= 1e-6 * max(1.0, abs(leave))
        near_back = np.isfinite(leave) and abs(leave) <= 1e-6
        if touching or near_edge or near_back:
            lines.append('?')
        elif inside_parallel and enter <= leave and leave >= 0:
            lines.append('hit %.9g' % enter if np.isfinite(enter) else 'hit -inf')
        else:
            lines.append('miss')
    return lines


def main():
    triangles = classify_triangles(triangle_rays())
    boxes = classify_boxes(box_rays())
    with open(OUT, 'w') as f:
        f.write('// Written by scripts/make_dxmath_ray_goldens.py; do not edit.\n')
        f.write('// Triangle rays: seed %d, %d rays, one character each.\n' % (TRIANGLE_SEED, TRIANGLE_RAYS))
        f.write('static const char* const kTriangleRayGoldens[] = {\n')
        for i in range(0, len(triangles), 100):
            f.write('    "%s",\n' % triangles[i:i + 100])
        f.write('};\n')
        f.write('// Box rays: seed %d, %d rays.\n' % (BOX_SEED, BOX_RAYS))
        f.write('static const char* const kBoxRayGoldens[] = {\n')
        for line in boxes:
            f.write('    "%s",\n' % line)
        f.write('};\n')
    counts = {c: triangles.count(c) for c in '0123?'}
    print('triangles:', counts, 'boxes: hits', sum(l.startswith('hit') for l in boxes),
          'misses', boxes.count('miss'), 'borderline', boxes.count('?'))


if __name__ == '__main__':
    main()
