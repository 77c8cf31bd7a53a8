#!/usr/bin/python3
"""NumPy references for the picking library render3d/d3d_pick (ray against triangle, pixel rays).

Run with the system Python (/usr/bin/python3 scripts/make_pick_goldens.py); it rewrites
render3d/d3d_pick/tests/data/PickGoldens.inc, which the tests include, so that they need no Python.

Triangle rays: the rays are not stored; both sides draw them from the same seeded splitmix64
stream as small integers, every coordinate an integer times 2^-20, exact in single precision.
A triangle v0, v1 = v0 + e1, v2 = v0 + e2 has edges of 2^-12 to 2 units (tiny triangles
included); the ray is aimed through v0 + (a e1 + b e2) / 256 (60 % inside the triangle) from
origin = target - m d + jitter, m in 1..3, or, for a quarter of the rays, from target + m d
(the triangle behind the origin); d is of the triangle's size, and one ray in eight runs along
e1, nearly in the triangle's plane. Two references, both in double: the 3 x 3 solve
[e1 e2 -d] (u, v, t) = origin - v0 (numpy.linalg.solve) and a vectorised Moller-Trumbore; the
script checks that they agree. A hit needs u, v >= 0, u + v <= 1, t >= 0 and the ray at least
1e-4 (as a cosine) off the plane. Rays within the single-precision error of an edge, of t = 0
or of the parallel bound are marked '?' and left out; the tests check those on exact fixtures.

Pixel rays: cameras with a world W (rotation and translation), a left-handed look-at view V and
a left-handed perspective P with depth 0..1, a back buffer size and pixels. The reference
unprojects the pixel's device point at depth 0 and 1 through inv(W V P) (row vectors) and gives
the unit direction between them and the eye inv(W V) applied to (0, 0, 0, 1).

Output: one character per triangle ray ('0' miss, '1' hit, '?'), t, u, v of each hit, and the
cameras with their pixels, directions and origins.
"""

import os

import numpy as np

# The tests' splitmix64 generator (PickRng in D3DPickTest.cpp), draw for draw.
from make_dxmath_ray_goldens import SplitMix

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'render3d', 'd3d_pick', 'tests', 'data',
                   'PickGoldens.inc')
RAYS = 10000
SEED = 55150
UNIT = 2.0 ** -20
PARALLEL = 1e-4


def triangle_rays():
    """Rows of v0, v1, v2, origin, d in grid units, drawn as PickRng::triangleRay does."""
    rng = SplitMix(SEED)
    rows = []
    for _ in range(RAYS):
        size = 1 << (8 + rng.integer(0, 4))
        v0 = rng.point(-(1 << 22), 1 << 22)
        e1 = [c * size for c in rng.point(-512, 512)]
        e2 = [c * size for c in rng.point(-512, 512)]
        if rng.integer(0, 99) < 60:
            a, b = rng.integer(0, 256), rng.integer(0, 256)
            if a + b > 256:
                a, b = 256 - a, 256 - b
        else:
            a, b = rng.integer(-64, 320), rng.integer(-64, 320)
        d = [c * size for c in rng.point(-512, 512)]
        if rng.integer(0, 7) == 0:
            # Nearly in the plane: d along e1 with a little off it, about the parallel bound.
            off = rng.point(-(size >> 4), size >> 4)
            d = [e1[i] + off[i] for i in range(3)]
        m = rng.integer(1, 3)
        behind = rng.integer(0, 3) == 0
        jitter = rng.point(-(size >> 2), size >> 2)
        target = [v0[i] + (a * e1[i] + b * e2[i]) // 256 for i in range(3)]
        sign = 1 if behind else -1
        origin = [target[i] + sign * m * d[i] + jitter[i] for i in range(3)]
        v1 = [v0[i] + e1[i] for i in range(3)]
        v2 = [v0[i] + e2[i] for i in range(3)]
        for c in v0 + v1 + v2 + origin + d:
            assert abs(c) < (1 << 24), c
        rows.append(v0 + v1 + v2 + origin + d)
    return np.array(rows, dtype=np.float64) * UNIT


def moller_trumbore(v0, v1, v2, origin, d):
    e1, e2 = v1 - v0, v2 - v0
    p = np.cross(d, e2)
    det = np.einsum('ij,ij->i', e1, p)
    s = origin - v0
    q = np.cross(s, e1)
    with np.errstate(divide='ignore', invalid='ignore'):
        u = np.einsum('ij,ij->i', s, p) / det
        v = np.einsum('ij,ij->i', d, q) / det
        t = np.einsum('ij,ij->i', e2, q) / det
    return u, v, t


def classify(rows):
    v0, v1, v2, origin, d = (rows[:, 3 * k:3 * k + 3] for k in range(5))
    e1, e2 = v1 - v0, v2 - v0
    normal = np.cross(e1, e2)
    det = np.einsum('ij,ij->i', normal, -d)
    size = np.linalg.norm(normal, axis=1) * np.linalg.norm(d, axis=1)
    cosine = np.abs(det) / size
    system = np.stack([e1, e2, -d], axis=2)
    solvable = np.abs(det) > 0
    safe = np.where(solvable[:, None, None], system, np.eye(3)[None, :, :])
    u, v, t = np.linalg.solve(safe, (origin - v0)[:, :, None])[:, :, 0].T
    mu, mv, mt = moller_trumbore(v0, v1, v2, origin, d)
    both = solvable & (cosine > 1e-12)
    assert np.allclose(u[both], mu[both], rtol=1e-9, atol=1e-9)
    assert np.allclose(v[both], mv[both], rtol=1e-9, atol=1e-9)
    assert np.allclose(t[both], mt[both], rtol=1e-9, atol=1e-9)
    w = 1.0 - u - v
    margin = np.minimum(np.minimum(u, v), w)
    # The single-precision error of each ray, measured: the same algorithm in float32 against the
    # double result. Rays where it passes 1e-6 are ill-conditioned for single precision and left
    # out; so are rays whose edge margin or t lies within a hundred times that error of zero.
    with np.errstate(divide='ignore', invalid='ignore', over='ignore'):
        fu, fv, ft = (x.astype(np.float64) for x in moller_trumbore(*(a.astype(np.float32)
                                                                         for a in (v0, v1, v2, origin, d))))
        error = np.maximum(np.maximum(np.abs(fu - u), np.abs(fv - v)), np.abs(ft - t) / np.maximum(1.0, np.abs(t)))
    error = np.where(solvable & np.isfinite(error), error, np.inf)
    hit = solvable & (cosine >= PARALLEL) & (margin >= 0) & (t >= 0)
    borderline = ~solvable | (error > 1e-6) | (np.abs(margin) <= 100 * error + 1e-7) | \
        (np.abs(t) <= 100 * error + 1e-7) | \
        (np.abs(cosine - PARALLEL) <= 0.01 * PARALLEL)
    marks = []
    values = []
    for i in range(len(rows)):
        if borderline[i]:
            marks.append('?')
        elif hit[i]:
            marks.append('1')
            values.append((t[i], u[i], v[i]))
        else:
            marks.append('0')
    return ''.join(marks), values


def look_at_lh(eye, at, up):
    z = (at - eye) / np.linalg.norm(at - eye)
    x = np.cross(up, z)
    x /= np.linalg.norm(x)
    y = np.cross(z, x)
    m = np.eye(4)
    m[:3, 0], m[:3, 1], m[:3, 2] = x, y, z
    m[3, :3] = [-x @ eye, -y @ eye, -z @ eye]
    return m


def perspective_lh(fov, aspect, near, far):
    h = 1.0 / np.tan(fov / 2)
    m = np.zeros((4, 4))
    m[0, 0] = h / aspect
    m[1, 1] = h
    m[2, 2] = far / (far - near)
    m[2, 3] = 1.0
    m[3, 2] = -near * far / (far - near)
    return m


def rotation(axis, angle):
    axis = np.asarray(axis, float) / np.linalg.norm(axis)
    x, y, z = axis
    c, s = np.cos(angle), np.sin(angle)
    r = np.array([[c + x * x * (1 - c), x * y * (1 - c) - z * s, x * z * (1 - c) + y * s],
                  [y * x * (1 - c) + z * s, c + y * y * (1 - c), y * z * (1 - c) - x * s],
                  [z * x * (1 - c) - y * s, z * y * (1 - c) + x * s, c + z * z * (1 - c)]])
    m = np.eye(4)
    m[:3, :3] = r.T  # row vectors
    return m


CAMERAS = [
    # width, height, eye, at, up, fov, near, far, world axis, angle, translation
    (64, 48, (0, 0, -512), (0, 0, 0), (0, 1, 0), np.pi / 4, 1.0, 1024.0, (0, 1, 0), 0.0, (0, 0, 0)),
    (64, 48, (0, 0, -512), (0, 0, 0), (0, 1, 0), np.pi / 4, 1.0, 1024.0, (1, 2, 3), 0.7, (10, -20, 5)),
    (48, 64, (120, 80, -300), (5, -10, 20), (0, 1, 0), 1.0, 2.5, 900.0, (-2, 1, 0.5), 2.1, (-30, 4, 60)),
    (100, 100, (0, 300, 0.5), (0, 0, 0), (0, 0, 1), 0.5, 10.0, 2000.0, (0, 0, 1), -1.2, (0, 0, -100)),
]
PIXELS = [(0, 0), (32, 24), (63, 47), (17, 40), (5, 3), (50, 10), (24, 32), (99, 0)]


def pixel_rays():
    out = []
    for (w, h, eye, at, up, fov, near, far, axis, angle, shift) in CAMERAS:
        world = rotation(axis, angle)
        world[3, :3] = shift
        view = look_at_lh(np.array(eye, float), np.array(at, float), np.array(up, float))
        proj = perspective_lh(fov, w / h, near, far)
        # The test loads the matrices as floats: the reference works on the same values.
        world, view, proj = (m.astype(np.float32).astype(np.float64) for m in (world, view, proj))
        inv = np.linalg.inv(world @ view @ proj)
        eye_model = (np.array([0, 0, 0, 1.0]) @ np.linalg.inv(world @ view))
        eye_model = eye_model[:3] / eye_model[3]
        rays = []
        for (x, y) in PIXELS:
            if x >= w or y >= h:
                continue
            ndc = [2.0 * x / w - 1.0, -(2.0 * y / h - 1.0)]
            p0 = np.array(ndc + [0.0, 1.0]) @ inv
            p1 = np.array(ndc + [1.0, 1.0]) @ inv
            p0, p1 = p0[:3] / p0[3], p1[:3] / p1[3]
            direction = (p1 - p0) / np.linalg.norm(p1 - p0)
            # The near point lies on the line from the eye along the direction.
            assert np.linalg.norm(np.cross(p0 - eye_model, direction)) < 1e-6 * max(1.0, np.linalg.norm(p0))
            rays.append((x, y, direction))
        out.append((w, h, fov, near, far, world, view, proj, eye_model, rays))
    return out


def f(x):
    text = '%.9g' % x
    return text if any(c in text for c in '.en') else text + '.0'


def main():
    marks, values = classify(triangle_rays())
    cameras = pixel_rays()
    with open(OUT, 'w') as out:
        out.write('// Written by scripts/make_pick_goldens.py; do not edit.\n')
        out.write('// Triangle rays: seed %d, %d rays, one character each.\n' % (SEED, RAYS))
        out.write('static const char* const kTriangleRayMarks[] = {\n')
        for i in range(0, len(marks), 100):
            out.write('    "%s",\n' % marks[i:i + 100])
        out.write('};\n')
        out.write('// t, u, v of each hit, in the order of the marks.\n')
        out.write('static const double kTriangleRayHits[][3] = {\n')
        for t, u, v in values:
            out.write('    {%s, %s, %s},\n' % (f(t), f(u), f(v)))
        out.write('};\n')
        out.write('struct PickPixelRay {\n  int x, y;\n  double direction[3];\n};\n')
        out.write('struct PickCamera {\n  int width, height;\n  float fov, nearPlane, farPlane;\n'
                  '  float world[16], view[16], proj[16];\n  double eye[3];\n  int rays;\n'
                  '  PickPixelRay ray[8];\n};\n')
        out.write('static const PickCamera kPickCameras[] = {\n')
        for (w, h, fov, near, far, world, view, proj, eye, rays) in cameras:
            out.write('    {%d, %d, %sf, %sf, %sf,\n' % (w, h, f(fov), f(near), f(far)))
            for m in (world, view, proj):
                out.write('     {%s},\n' % ', '.join(f(x) + 'f' for x in m.flatten()))
            out.write('     {%s},\n' % ', '.join(f(x) for x in eye))
            out.write('     %d,\n     {\n' % len(rays))
            for (x, y, d) in rays:
                out.write('         {%d, %d, {%s}},\n' % (x, y, ', '.join(f(c) for c in d)))
            out.write('     }},\n')
        out.write('};\n')
    print('triangle rays:', {c: marks.count(c) for c in '01?'}, 'cameras:', len(cameras))


if __name__ == '__main__':
    main()
