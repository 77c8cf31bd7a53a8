#!/usr/bin/python3
"""Reference results of NumPy and SciPy for the math_algebra tests.

Run with the system Python that has NumPy and SciPy (/usr/bin/python3
scripts/make_algebra_goldens.py); it rewrites dsp/algebra/tests/data/AlgebraGoldens.inc, which
the tests include, so that the tests need no Python.

The matrices are not stored: the tests build the same ones (AlgebraFixtures.h) from a seeded
splitmix64 generator whose doubles are bit-identical in both languages, from small integers
whose products are exact, from Hilbert entries 1/(i+j+1) and from copies scaled by powers of
two or by 1e-13 (a single correctly rounded product per entry). Only the references are
written: singular values (numpy.linalg.svd, LAPACK) with numpy.linalg.matrix_rank, symmetric
eigenvalues (numpy.linalg.eigh), eigenvalues of a general matrix (numpy.linalg.eig),
generalised 2 x 2 problems (scipy.linalg.eigh(A, B)), determinants, Cholesky factors,
least-squares solutions (numpy.linalg.lstsq) and pseudo-inverses (numpy.linalg.pinv with the
cutoff max(m, n) eps s_max of the rank).
"""

import os

import numpy as np
import scipy.linalg

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'dsp', 'algebra', 'tests', 'data',
                   'AlgebraGoldens.inc')
EPS = np.finfo(float).eps


def splitmix(count, seed):
    mask = np.uint64(0xFFFFFFFFFFFFFFFF)
    with np.errstate(over='ignore'):
        state = (np.uint64(seed) + (np.arange(1, count + 1, dtype=np.uint64) * np.uint64(0x9E3779B97F4A7C15))) & mask
        z = state
        z = (z ^ (z >> np.uint64(30))) * np.uint64(0xBF58476D1CE4E5B9)
        z = (z ^ (z >> np.uint64(27))) * np.uint64(0x94D049BB133111EB)
        z = z ^ (z >> np.uint64(31))
    return z >> np.uint64(11)


def uniform(rows, cols, seed):
    """Doubles in [-1, 1): 2 x (top 53 bits x 2^-53) - 1, exact in both languages."""
    return (splitmix(rows * cols, seed).astype(np.float64) * (2.0 ** -53) * 2.0 - 1.0).reshape(rows, cols)


def integers(rows, cols, seed, k):
    """Integers in [-k, k]: (top 53 bits mod 2k+1) - k."""
    return ((splitmix(rows * cols, seed) % np.uint64(2 * k + 1)).astype(np.int64) - k).astype(np.float64).reshape(
        rows, cols)


def hilbert(n):
    i = np.arange(n, dtype=np.float64)
    return 1.0 / (i[:, None] + i[None, :] + 1.0)


def svd_fixtures():
    """Name and matrix of every SVD case; the C++ side builds the same by name."""
    tall = uniform(40, 12, 2)
    radial = uniform(306, 3, 8)
    radial[:, 2] *= 1e-16
    return [
        ('random 300x300', uniform(300, 300, 1)),
        ('tall 40x12', tall),
        ('tall 40x12 x 2^-43', tall * 2.0 ** -43),
        ('tall 40x12 x 2^43', tall * 2.0 ** 43),
        ('tall 40x12 x 1e-13', tall * 1e-13),
        ('rank 2 4x3', integers(4, 2, 3, 5) @ integers(2, 3, 4, 5)),
        ('rank 3 5x5', integers(5, 3, 5, 5) @ integers(3, 5, 6, 5)),
        ('rank 3 5x5 x 1e-13', (integers(5, 3, 5, 5) @ integers(3, 5, 6, 5)) * 1e-13),
        ('hilbert 8', hilbert(8)),
        ('hilbert 12', hilbert(12)),
        ('1x1', np.array([[-3.0]])),
        ('zeros 5x3', np.zeros((5, 3))),
        ('2x2 identity', np.eye(2)),
        ('306x3 with a 1e-16 column', radial),
    ]


def fmt(values):
    return ', '.join(repr(float(v)) for v in np.ravel(values))


def main():
    lines = ['// Written by scripts/make_algebra_goldens.py (NumPy %s, SciPy %s); do not edit.'
             % (np.__version__, scipy.__version__), '']

    lines.append('const GoldenSvd kGoldenSvd[] = {')
    for name, a in svd_fixtures():
        s = np.linalg.svd(a, compute_uv=False)
        rank = int(np.linalg.matrix_rank(a))
        tol = s.max() * max(a.shape) * EPS
        # The rank is checked only where no singular value lies within a factor 8 of numpy's
        # cutoff, so that rounding in either implementation cannot move it across.
        clear = bool(np.all((s < tol / 8) | (s > tol * 8))) or s.max() == 0
        lines.append('    {"%s", %d, %d, %d, %s, {%s}},' % (name, a.shape[0], a.shape[1], rank,
                                                          'true' if clear else 'false', fmt(s)))
    lines.append('};')
    lines.append('')

    # Pseudo-inverses with numpy's cutoff equal to the rank cutoff.
    lines.append('const GoldenMatrix kGoldenPinv[] = {')
    for name, a in svd_fixtures():
        if name not in ('tall 40x12', 'rank 2 4x3', 'hilbert 8', 'zeros 5x3'):
            continue
        p = np.linalg.pinv(a, rcond=max(a.shape) * EPS)
        lines.append('    {"%s", %d, %d, {%s}},' % (name, p.shape[0], p.shape[1], fmt(p)))
    lines.append('};')
    lines.append('')

    # Symmetric eigenvalues.
    x = integers(306, 300, 9, 8)
    cov = x @ x.T
    sym = uniform(50, 50, 10)
    sym = sym + sym.T
    lines.append('const GoldenVector kGoldenEigh[] = {')
    for name, a in [('covariance 306 of rank 300', cov), ('covariance 306 x 2^-90', cov * 2.0 ** -90),
                    ('symmetric 50', sym), ('hilbert 12', hilbert(12))]:
        w = np.linalg.eigh(a)[0]
        lines.append('    {"%s", {%s}},' % (name, fmt(w)))
    lines.append('};')
    lines.append('const int kGoldenCovarianceRank = %d;' % np.linalg.matrix_rank(cov))
    lines.append('')

    # A general matrix: eigenvalues sorted by real, then imaginary part.
    g = uniform(6, 6, 11)
    w = np.linalg.eigvals(g)
    w = w[np.lexsort((w.imag, w.real))]
    lines.append('const double kGoldenGeneral6Real[] = {%s};' % fmt(w.real))
    lines.append('const double kGoldenGeneral6Imag[] = {%s};' % fmt(w.imag))
    lines.append('')

    # Generalised 2 x 2: A x = l B x; values descending, vectors scaled to unit length with a
    # non-negative second component.
    lines.append('const GoldenGeig22 kGoldenGeig22[] = {')
    pairs = [
        ('B identity', [[2.0, 1.0], [1.0, 3.0]], [[1.0, 0.0], [0.0, 1.0]]),
        ('dense', [[4.0, -1.5], [-1.5, 2.0]], [[2.0, 0.5], [0.5, 1.0]]),
        ('indefinite A', [[1.0, 3.0], [3.0, -2.0]], [[3.0, -1.0], [-1.0, 2.0]]),
        ('SI scale', [[4e-26, 1e-26], [1e-26, 3e-26]], [[2e-24, 5e-25], [5e-25, 1e-24]]),
    ]
    for name, a, b in pairs:
        w, v = scipy.linalg.eigh(np.array(a), np.array(b))
        order = np.argsort(-w)
        w, v = w[order], v[:, order]
        v = v / np.linalg.norm(v, axis=0)
        v = v * np.where(v[1, :] < 0, -1.0, 1.0)
        lines.append('    {"%s", {%s}, {%s}, {%s}, {%s}},' % (name, fmt(a), fmt(b), fmt(w), fmt(v.T)))
    lines.append('};')
    lines.append('')

    # Determinants, Cholesky factors, least squares.
    d = uniform(50, 50, 12)
    lines.append('const double kGoldenDet50 = %r;' % float(np.linalg.det(d)))
    xc = integers(10, 10, 13, 3)
    spd = xc @ xc.T + 10.0 * np.eye(10)
    lines.append('const double kGoldenCholesky10[] = {%s};' % fmt(np.linalg.cholesky(spd)))
    xs = integers(8, 5, 15, 3)
    lines.append('const int kGoldenSemidefiniteRank = %d;' % np.linalg.matrix_rank(xs @ xs.T))
    b = uniform(40, 1, 14)[:, 0]
    lines.append('const double kGoldenLstsq40x12[] = {%s};' % fmt(np.linalg.lstsq(uniform(40, 12, 2), b, rcond=None)[0]))
    lines.append('')

    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, 'w') as f:
        f.write('\n'.join(lines))
    print('wrote', os.path.normpath(OUT), os.path.getsize(OUT), 'bytes')
    for name, a in svd_fixtures():
        s = np.linalg.svd(a, compute_uv=False)
        print('%-28s rank %d  smallest %.3g  cutoff %.3g' % (name, np.linalg.matrix_rank(a), s.min(),
                                                              s.max() * max(a.shape) * EPS))


if __name__ == '__main__':
    main()
