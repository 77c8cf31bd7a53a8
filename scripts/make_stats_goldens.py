#!/usr/bin/python3
"""Reference results of NumPy and SciPy for the statistics, correlation and fitting tests.

Run with the system Python that has NumPy and SciPy (/usr/bin/python3
scripts/make_stats_goldens.py). It rewrites

  dsp/math/statistic/tests/data/StatsGoldens.inc   t and F tests, gammaln and betainc,
                                                   Spearman significance, moments, IQR
  dsp/algebra/tests/data/CorrelationGoldens.inc    corrcoef, spearmanr, correlate, cov
  dsp/math/meg/tests/data/FitGoldens.inc           least_squares(method='lm'), algebraic
                                                   sphere fit, principal axis, lstsq

which the tests include, so that the tests need no Python.

The data are not stored: the tests build the same arrays from a seeded splitmix64 generator
whose doubles are bit-identical in both languages (uniform values in [-1, 1)), combined only by
single IEEE operations (sums, products, quotients, square roots), which round the same way in
C++ and NumPy. Only the references are written.
"""

import os

import numpy as np
import scipy.optimize
import scipy.special
import scipy.stats

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')


def splitmix(count, seed):
    mask = np.uint64(0xFFFFFFFFFFFFFFFF)
    with np.errstate(over='ignore'):
        state = (np.uint64(seed) + (np.arange(1, count + 1, dtype=np.uint64) * np.uint64(0x9E3779B97F4A7C15))) & mask
        z = state
        z = (z ^ (z >> np.uint64(30))) * np.uint64(0xBF58476D1CE4E5B9)
        z = (z ^ (z >> np.uint64(27))) * np.uint64(0x94D049BB133111EB)
        z = z ^ (z >> np.uint64(31))
    return z >> np.uint64(11)


def uniform(count, seed):
    """Doubles in [-1, 1): 2 x (top 53 bits x 2^-53) - 1, exact in both languages."""
    return splitmix(count, seed).astype(np.float64) * (2.0 ** -53) * 2.0 - 1.0


def fmt(values):
    return ', '.join(repr(float(v)) for v in np.ravel(values))


def write(path, header, lines):
    path = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as out:
        out.write('// Written by scripts/make_stats_goldens.py; do not edit. ' + header + '\n')
        out.write('\n'.join(lines) + '\n')


# Statistics -----------------------------------------------------------------------------------

def sample(n, seed, scale, shift):
    """The C++ side: uniform(n, seed) x scale + shift."""
    return uniform(n, seed) * scale + shift


# name, (n1, seed1, scale1, shift1), (n2, seed2, scale2, shift2); equal sizes also get ttest_rel.
TEST_CASES = [
    ('small equal', (12, 11, 1.0, 0.0), (12, 12, 1.0, 0.4)),
    ('unequal sizes and spreads', (40, 13, 1.0, 0.1), (55, 14, 2.5, -0.2)),
    ('two values each', (2, 15, 1.0, 0.0), (2, 16, 1.0, 1.0)),
    ('clear difference', (30, 17, 0.5, 3.0), (30, 18, 0.5, 0.0)),
    ('one million each', (1000000, 19, 1.0, 0.0), (1000000, 20, 1.004, 0.0012)),
    ('ten million against a million', (10000000, 21, 1.0, 0.0), (1000000, 22, 1.003, 0.0)),
]


def f_test(a, b):
    v1, v2 = np.var(a, ddof=1), np.var(b, ddof=1)
    if v1 > v2:
        f, d1, d2 = v1 / v2, len(a) - 1, len(b) - 1
    else:
        f, d1, d2 = v2 / v1, len(b) - 1, len(a) - 1
    p = 2.0 * scipy.stats.f.sf(f, d1, d2)
    return f, (2.0 - p if p > 1.0 else p)


def stats_goldens():
    lines = ['struct GoldenTests {', '  const char* name;', '  int64_t n1; uint64_t seed1; double scale1, shift1;',
             '  int64_t n2; uint64_t seed2; double scale2, shift2;',
             '  double t, p, tWelch, pWelch, f, pF;', '  bool paired; double tPaired, pPaired;', '};',
             'const GoldenTests kGoldenTests[] = {']
    for name, s1, s2 in TEST_CASES:
        a, b = sample(*s1), sample(*s2)
        t, p = scipy.stats.ttest_ind(a, b, equal_var=True)
        tw, pw = scipy.stats.ttest_ind(a, b, equal_var=False)
        f, pf = f_test(a, b)
        paired = s1[0] == s2[0]
        tp, pp = scipy.stats.ttest_rel(a, b) if paired else (0.0, 0.0)
        lines.append('    {"%s", %d, %d, %r, %r, %d, %d, %r, %r, %s, %s, %s, %s},' %
                     (name, s1[0], s1[1], s1[2], s1[3], s2[0], s2[1], s2[2], s2[3],
                      fmt([t, p, tw, pw, f, pf]), 'true' if paired else 'false', fmt([tp]), fmt([pp])))
    lines.append('};')

    xs = [0.5, 1.0, 1.5, 3.7, 10.0, 100.5, 12345.25]
    lines.append('const double kGammalnX[] = {%s};' % fmt(xs))
    lines.append('const double kGammaln[] = {%s};' % fmt(scipy.special.gammaln(xs)))
    beta = [(2.0, 3.0, 0.4), (0.5, 0.5, 0.1), (10.0, 0.5, 0.95), (499999.5, 0.5, 0.999996),
            (5e5, 4.5e5, 0.5263), (0.5, 2e6, 1e-7), (3.0, 3.0, 0.0), (3.0, 3.0, 1.0)]
    lines.append('const double kBetaiArgs[][3] = {%s};' % ', '.join('{%s}' % fmt(c) for c in beta))
    lines.append('const double kBetai[] = {%s};' % fmt([scipy.special.betainc(a, b, x) for a, b, x in beta]))

    # Spearman significance: correlated pairs y = x + k z.
    lines += ['struct GoldenSpearman {', '  int64_t n; uint64_t seed; double k; double r, p;', '};',
              'const GoldenSpearman kGoldenSpearman[] = {']
    for n, seed, k in [(30, 31, 1.5), (50, 32, 4.0), (200, 33, 6.0), (1000, 34, 20.0), (40, 35, 0.7)]:
        x, z = uniform(n, seed), uniform(n, seed + 100)
        r, p = scipy.stats.spearmanr(x, x + k * z)
        lines.append('    {%d, %d, %r, %s},' % (n, seed, k, fmt([r, p])))
    lines.append('};')

    # Moments of skewed data x = 2 u^3 + u, and of a small hand series.
    lines += ['struct GoldenMoments {', '  const char* name; int64_t n; uint64_t seed;',
              '  double mean, var, g1, G1, g2, G2, b2, B2;', '};', 'const GoldenMoments kGoldenMoments[] = {']
    for name, n, seed in [('skewed 1000', 1000, 41), ('skewed 2500000', 2500000, 42), ('skewed 7', 7, 43)]:
        u = uniform(n, seed)
        x = 2.0 * (u * u * u) + u
        vals = [np.mean(x), np.var(x, ddof=1),
                scipy.stats.skew(x, bias=True), scipy.stats.skew(x, bias=False),
                scipy.stats.kurtosis(x, fisher=True, bias=True), scipy.stats.kurtosis(x, fisher=True, bias=False),
                scipy.stats.kurtosis(x, fisher=False, bias=True), scipy.stats.kurtosis(x, fisher=False, bias=False)]
        lines.append('    {"%s", %d, %d, %s},' % (name, n, seed, fmt(vals)))
    lines.append('};')

    # Interquartile ranges of the values 1..n in a shuffled order, and of uniform data.
    lines.append('const double kIqrOfOneToN[] = {%s};' % fmt([scipy.stats.iqr(np.arange(1.0, n + 1)) for n in range(1, 11)]))
    lines.append('const double kIqrUniform101 = %r;' % float(scipy.stats.iqr(uniform(101, 51))))
    write('dsp/math/statistic/tests/data/StatsGoldens.inc', 'scipy.stats and scipy.special references.', lines)


# Correlation and covariance ------------------------------------------------------------------

def channels(sensors, samples):
    """The C++ side: row i = u_i + 0.5 u_(i-1) with u_i = uniform(samples, 100 + i); the last
    row is floor(3 u) (integers -3..2, many ties)."""
    u = [uniform(samples, 100 + i) for i in range(sensors)]
    rows = [u[0]] + [u[i] + 0.5 * u[i - 1] for i in range(1, sensors)]
    rows[-1] = np.floor(3.0 * u[-1])
    return np.array(rows)


def padded(x):
    """The first 100 samples and samples 250 and 251 zero in every channel."""
    y = x.copy()
    y[:, :100] = 0.0
    y[:, 250:252] = 0.0
    return y


def correlation_goldens():
    x = channels(8, 500)
    lines = ['const int kSensors = 8, kSamples = 500;']
    lines.append('const double kCorrcoef[] = {%s};' % fmt(np.corrcoef(x)))
    lines.append('const double kSpearman[] = {%s};' % fmt(scipy.stats.spearmanr(x, axis=1).correlation))
    dx, dy = x[1] - x[1].mean(), x[2] - x[2].mean()
    denom = np.sqrt(np.sum(dx * dx) * np.sum(dy * dy))
    full = np.correlate(dy, dx, 'full')
    n, lag = x.shape[1], 5
    lines.append('const int kMaxLag = %d;' % lag)
    lines.append('const double kCrossCorrelation[] = {%s};' % fmt([full[n - 1 + d] / denom for d in range(-lag, lag + 1)]))
    lines.append('const double kCircularCrossCorrelation[] = {%s};' %
                 fmt([np.dot(dx, np.roll(dy, -d)) / denom for d in range(-lag, lag + 1)]))
    lines.append('const double kCovariance[] = {%s};' % fmt(np.cov(x, bias=True)))
    lines.append('const double kMeanSquares[] = {%s};' % fmt(x @ x.T / x.shape[1]))
    p = padded(x)
    active = np.any(p != 0.0, axis=0)
    lines.append('const int kActiveSamples = %d;' % int(active.sum()))
    lines.append('const double kActiveCovariance[] = {%s};' % fmt(np.cov(p[:, active], bias=True)))
    lines.append('const double kActiveMeanSquares[] = {%s};' % fmt(p[:, active] @ p[:, active].T / active.sum()))
    write('dsp/algebra/tests/data/CorrelationGoldens.inc', 'numpy and scipy.stats references.', lines)


# Fits -----------------------------------------------------------------------------------------

def head_points(n, seed, centre, radius):
    """Points on the upper part of a sphere with radial noise of +-2: direction (u1, u2, w),
    w = 0.9 |u3| + 0.1, radius + 2 noise; the C++ side repeats each operation in this order."""
    u1, u2, u3, noise = (uniform(n, seed + k) for k in range(4))
    w = 0.9 * np.abs(u3) + 0.1
    length = np.sqrt(u1 * u1 + u2 * u2 + w * w)
    r = radius + 2.0 * noise
    return np.stack([centre[0] + r * u1 / length, centre[1] + r * u2 / length, centre[2] + r * w / length], axis=1)


def line_points(n, seed):
    """t (1, 2, 0.5) + e with t = 50 u and e of +-0.5 in each coordinate."""
    t = uniform(n, seed) * 50.0
    e = [uniform(n, seed + k) * 0.5 for k in (1, 2, 3)]
    return np.stack([t * 1.0 + e[0], t * 2.0 + e[1], t * 0.5 + e[2]], axis=1)


def fit_goldens():
    lines = []
    p = head_points(200, 71, (3.0, -5.0, 40.0), 80.0)
    # Algebraic least squares: |p|^2 = 2 c . p + (r^2 - |c|^2).
    a = np.column_stack([2.0 * p, np.ones(len(p))])
    sol = np.linalg.lstsq(a, np.sum(p * p, axis=1), rcond=None)[0]
    radius = np.sqrt(sol[3] + sol[:3] @ sol[:3])
    lines.append('const double kSphereCentre[] = {%s};' % fmt(sol[:3]))
    lines.append('const double kSphereRadius = %r;' % float(radius))

    q = line_points(100, 81)
    vals, vecs = np.linalg.eigh(q.T @ q)
    axis = vecs[:, -1] * np.sign(vecs[0, -1])
    lines.append('const double kAxis[] = {%s};' % fmt(axis))

    t = np.arange(50) * 0.1
    y = 2.5 * np.exp(-1.3 * t) + 0.5 + 0.01 * uniform(50, 91)
    fit = scipy.optimize.least_squares(lambda v: v[0] * np.exp(-v[1] * t) + v[2] - y, [1.0, 1.0, 0.0], method='lm',
                                       xtol=1e-15, ftol=1e-15, gtol=1e-15)
    lines.append('const double kExpFit[] = {%s};' % fmt(fit.x))

    x = uniform(60, 95) * 2.0
    y = 1.0 - 2.0 * x + 0.5 * (x * x) + 0.05 * uniform(60, 96)
    basis = np.column_stack([np.ones(60), x, x * x])
    lines.append('const double kPolyFit[] = {%s};' % fmt(np.linalg.lstsq(basis, y, rcond=None)[0]))
    w = 1.0 + uniform(60, 97) * 0.5
    sw = np.sqrt(w)
    lines.append('const double kWeightedPolyFit[] = {%s};' %
                 fmt(np.linalg.lstsq(basis * sw[:, None], y * sw, rcond=None)[0]))
    write('dsp/math/meg/tests/data/FitGoldens.inc', 'numpy.linalg and scipy.optimize references.', lines)


if __name__ == '__main__':
    stats_goldens()
    correlation_goldens()
    fit_goldens()
