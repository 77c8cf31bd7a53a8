#!/usr/bin/python3
"""Goldens of the EEG numerical toolkit from SciPy and NumPy.

Writes source/eeg_source_process/tests/data/eeg_numerics_goldens.txt: blocks of
"name rows cols" followed by the values row by row, 17 significant digits.
"""
import os

import numpy as np
import scipy.optimize as opt
import scipy.special as sp

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'source', 'eeg_source_process', 'tests', 'data',
                   'eeg_numerics_goldens.txt')

blocks = []


def put(name, a):
    a = np.atleast_2d(np.asarray(a, dtype=float))
    blocks.append((name, a))


def rosen(x):
    return sum(100.0 * (x[1:] - x[:-1] ** 2) ** 2 + (1.0 - x[:-1]) ** 2)


Q = np.array([[4.0, 1.0, 0.5], [1.0, 3.0, -0.2], [0.5, -0.2, 2.0]])
C = np.array([0.7, -1.3, 2.1])


def quad(x):
    d = x - C
    return d @ Q @ d


# Powell: start points and scipy's minima.
for name, f, x0 in (('powell_rosen2', rosen, [-1.2, 1.0]),
                    ('powell_rosen4', rosen, [-1.2, 1.0, -0.5, 0.8]),
                    ('powell_quad3', quad, [0.0, 0.0, 0.0])):
    r = opt.minimize(f, np.array(x0), method='Powell',
                     options={'xtol': 1e-12, 'ftol': 1e-16, 'maxiter': 100000, 'maxfev': 1000000})
    put(name + '_start', x0)
    put(name + '_x', r.x)
    put(name + '_f', [r.fun])
put('quad3_Q', Q)
put('quad3_C', C)


# Brent on lines: a quadratic and a slice of Rosenbrock at y = 0.5.
def line_quad(t):
    return 3.0 * (t - 1.7) ** 2


def line_rosen(t):
    return rosen(np.array([t, 0.5]))


for name, g, brack in (('brent_quad', line_quad, (0.0, 1.0)),
                       ('brent_rosen', line_rosen, (-2.0, 0.0))):
    xmin, fmin, _, _ = opt.brent(g, brack=brack, tol=1e-13, full_output=True)
    put(name + '_bracket', brack)
    put(name + '_min', [xmin, fmin])

# SVD and pseudo-inverse: rank-deficient square and tall, full-rank tall and wide.
rng = np.random.default_rng(1410)
B1 = rng.standard_normal((5, 2))
B2 = rng.standard_normal((2, 5))
mats = {
    'rankdef5x5': B1 @ B2,  # rank 2
    'rankdef7x4': rng.standard_normal((7, 2)) @ rng.standard_normal((2, 4)),  # rank 2
    'tall8x3': rng.standard_normal((8, 3)),
    'wide3x5': rng.standard_normal((3, 5)),
}
for name, A in mats.items():
    put('svd_' + name + '_a', A)
    put('svd_' + name + '_w', np.linalg.svd(A, compute_uv=False))
    put('svd_' + name + '_pinv', np.linalg.pinv(A))
    b = rng.standard_normal(A.shape[0])
    put('svd_' + name + '_b', b)
    put('svd_' + name + '_x', np.linalg.lstsq(A, b, rcond=None)[0])

# Associated Legendre functions with the Condon-Shortley sign, l <= 50.
xs = np.array([-0.9, -0.3, 0.2, 0.65, 0.99])
rows = []
for l in range(0, 51):
    for m in range(0, l + 1):
        for x in xs:
            rows.append([l, m, x, sp.lpmv(m, l, x)])
put('legendre', rows)


# Coordinates: rotations as matrices, spherical angles, the tangent frame by Rodrigues' formula.
def rot(axis, a):
    c, s = np.cos(a), np.sin(a)
    if axis == 'x':
        return np.array([[1, 0, 0], [0, c, -s], [0, s, c]])
    if axis == 'y':
        return np.array([[c, 0, s], [0, 1, 0], [-s, 0, c]])
    return np.array([[c, -s, 0], [s, c, 0], [0, 0, 1]])


def frame(p):
    z = np.array([0.0, 0.0, 1.0])
    n = p / np.linalg.norm(p)
    k = np.cross(z, n)
    s = np.linalg.norm(k)
    k = k / s
    c = n[2]
    K = np.array([[0, -k[2], k[1]], [k[2], 0, -k[0]], [-k[1], k[0], 0]])
    return np.eye(3) + s * K + (1 - c) * K @ K


pts = np.array([[0.3, -0.5, 0.7], [-0.08, 0.02, 0.05], [1.5, 2.5, -3.5], [-0.2, -0.1, -0.01]])
angles = [0.4, -1.1, 2.9]
coord = []
for p in pts:
    for a in angles:
        sph = [np.arctan2(p[1], p[0]), np.arctan2(p[2], np.hypot(p[0], p[1])), np.linalg.norm(p)]
        R = frame(p)
        u = np.sin(a) * R[:, 0] + np.cos(a) * R[:, 1]
        coord.append(list(p) + [a] + list(rot('x', a) @ p) + list(rot('y', a) @ p)
                     + list(rot('z', a) @ p) + sph + list(u))
put('coordinates', coord)

# Two-pass covariance under a large common offset, divided by the sample count.
T, n = 400, 4
data = 1.0e6 + rng.standard_normal((T, n)) * np.array([1e-3, 2.0, 0.5, 1e-2])
data[:, 3] += 0.3 * data[:, 1]
put('cov_data', data)
put('cov_ref', np.cov(data.T, bias=True))

with open(OUT, 'w') as out:
    for name, a in blocks:
        out.write('%s %d %d\n' % (name, a.shape[0], a.shape[1]))
        for row in a:
            out.write(' '.join('%.17g' % v for v in row) + '\n')
print('wrote', OUT)
