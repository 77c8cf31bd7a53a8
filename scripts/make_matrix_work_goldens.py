#!/usr/bin/python3
"""Reference results of NumPy for the matrix_work tests.

Run with the system Python that has NumPy (/usr/bin/python3 scripts/make_matrix_work_goldens.py);
it rewrites outside/matrix_work/tests/data/MatrixWorkGoldens.inc, which the tests include.

The inputs are written with the results (seeded NumPy draws, printed with 17 digits, so the
tests read back the very same doubles): products A B, A^T B, A B^T, A A^T, A^T A of uniform
matrices; inverses (numpy.linalg.inv) of a uniform square matrix, of a symmetric positive
definite one and of matrices with condition numbers 1e3 and 1e5 made as U diag(s) V^T; and
pseudo-inverses (numpy.linalg.pinv with rcond 1e-13) of a tall uniform matrix, of a wide one
and of a rank-deficient product.
"""

import os

import numpy as np

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'outside', 'matrix_work', 'tests', 'data',
                   'MatrixWorkGoldens.inc')
rng = np.random.default_rng(20240611)


def uniform(rows, cols):
    return rng.uniform(-1.0, 1.0, size=(rows, cols))


def conditioned(n, cond):
    u, _ = np.linalg.qr(rng.normal(size=(n, n)))
    v, _ = np.linalg.qr(rng.normal(size=(n, n)))
    s = np.logspace(0, -np.log10(cond), n)
    return u @ np.diag(s) @ v.T


def values(m):
    return ', '.join(repr(float(x)) for x in np.asarray(m).ravel())


def matrix(name, m):
    m = np.atleast_2d(m)
    return '    {"%s", %d, %d, {%s}},\n' % (name, m.shape[0], m.shape[1], values(m))


def main():
    A = uniform(37, 23)
    B = uniform(23, 41)
    At = uniform(23, 37)
    Bt = uniform(41, 23)
    products = [
        ('A', A), ('B', B), ('At', At), ('Bt', Bt),
        ('A B', A @ B), ('At^T B', At.T @ B), ('A Bt^T', A @ Bt.T), ('A A^T', A @ A.T), ('A^T A', A.T @ A),
    ]
    square = uniform(30, 30)
    g = uniform(25, 25)
    spd = g @ g.T + 0.5 * np.eye(25)
    c3 = conditioned(20, 1e3)
    c5 = conditioned(20, 1e5)
    inverses = [('uniform 30', square), ('spd 25', spd), ('cond 1e3', c3), ('cond 1e5', c5)]
    tall = uniform(40, 12)
    wide = uniform(9, 31)
    deficient = uniform(30, 15) @ uniform(15, 20)
    pinvs = [('tall 40x12', tall), ('wide 9x31', wide), ('rank 15 30x20', deficient)]
    with open(OUT, 'w') as out:
        out.write('// Written by scripts/make_matrix_work_goldens.py (NumPy %s); do not edit.\n\n' % np.__version__)
        out.write('const GoldenMatrix kProducts[] = {\n')
        for name, m in products:
            out.write(matrix(name, m))
        out.write('};\n\nconst GoldenInverse kInverses[] = {\n')
        for name, m in inverses:
            out.write('    {%s    %s    %s},\n' % (matrix(name, m).strip()[:-1] + ',\n', matrix(name, np.linalg.inv(m)).strip()[:-1] + ',\n',
                                                repr(float(np.linalg.cond(m)))))
        out.write('};\n\nconst GoldenInverse kPseudoInverses[] = {\n')
        for name, m in pinvs:
            out.write('    {%s    %s    %s},\n' % (matrix(name, m).strip()[:-1] + ',\n',
                                                matrix(name, np.linalg.pinv(m, rcond=1e-13)).strip()[:-1] + ',\n',
                                                repr(float(np.linalg.matrix_rank(m)))))
        out.write('};\n')


if __name__ == '__main__':
    main()
