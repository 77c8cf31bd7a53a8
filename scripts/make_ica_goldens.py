#!/usr/bin/python3
"""Reference results of MNE-Python, scikit-learn and NumPy for the ICA engine tests.

Run with the system Python (/usr/bin/python3 scripts/make_ica_goldens.py); it rewrites
analysis/ica_process_bin/tests/data/IcaGoldens.inc and analysis/ica_process/tests/data/SobiGoldens.inc.

The inputs are not stored: both sides draw them from one splitmix64 generator (seeded per fixture),
uniform u = ((z >> 11) + 0.5) / 2^53, Laplace values as log(u1) - log(u2), and mix them with
A = uniform(-1, 1) + d I. The tests rebuild the same data with the same generator.

- Infomax: 16 Laplace sources x 30,000 samples, sphered as S = 2 V D^-1/2 V^T of the covariance
  X X^T / (N - 1); mne.preprocessing.infomax(extended=False, l_rate=0.015 / ln 16, block=100,
  w_change=1e-6, max_iter=512, blowup=1e9, blowup_fac=0.8, n_small_angle=None) on the sphered data;
  the golden is the total unmixing W S. The same with extended=True on 12 Laplace and 4 uniform
  sources.
- FastICA: sklearn.decomposition.FastICA(whiten=False, algorithm='parallel', fun='logcosh',
  max_iter=200, tol=1e-4, w_init=W0) on the same Laplace data whitened as V D^-1/2 V^T; W0 drawn
  from the generator; the golden is components_ S.
- r250: a restatement of the generator; the first and last four of 1,000 draws for three seeds.
- SOBI: a NumPy restatement of the separation (eigenvectors of the covariance X X^T / N in
  ascending order, each with its largest entry positive, rows v_i / sqrt(l_i); symmetrised lag
  covariances 1..40; Jacobi sweeps until every |sin| of a sweep is below 1e-8; W = V S,
  A = inv(W)) on 8 AR(2) sources x 20,000 samples.
"""

import math
import os

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
MASK = (1 << 64) - 1


class SplitMix:
    def __init__(self, seed):
        self.s = seed & MASK

    def next(self):
        self.s = (self.s + 0x9E3779B97F4A7C15) & MASK
        z = self.s
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return z ^ (z >> 31)

    def uniform(self):
        return ((self.next() >> 11) + 0.5) / 9007199254740992.0

    def laplace(self):
        return math.log(self.uniform()) - math.log(self.uniform())


def mixing(gen, n, d):
    return np.array([[gen.uniform() * 2.0 - 1.0 + (d if i == j else 0.0) for j in range(n)] for i in range(n)])


def laplace_fixture(seed, n, samples, uniform_rows=0):
    gen = SplitMix(seed)
    s = np.empty((n, samples))
    for i in range(n):
        if i < n - uniform_rows:
            s[i] = [gen.laplace() for _ in range(samples)]
        else:
            s[i] = [gen.uniform() * 2.0 - 1.0 for _ in range(samples)]
    a = mixing(gen, n, 3.0)
    return a, s


def ar2_fixture(seed, n, samples):
    gen = SplitMix(seed)
    s = np.zeros((n, samples))
    for i in range(n):
        r = 0.5 + 0.45 * i / (n - 1)
        theta = 0.2 + 2.6 * i / (n - 1)
        a1, a2 = 2.0 * r * math.cos(theta), -r * r
        y1 = y2 = 0.0
        for t in range(samples):
            y = a1 * y1 + a2 * y2 + (gen.uniform() - 0.5)
            s[i, t] = y
            y2, y1 = y1, y
    a = mixing(gen, n, 2.0)
    return a, s


def covariance_eig(x, ddof=1):
    xc = x - x.mean(axis=1, keepdims=True)
    c = xc @ xc.T / (xc.shape[1] - ddof)
    d, v = np.linalg.eigh(c)
    return xc, d, v


def values(m):
    return ', '.join(repr(float(x)) for x in np.asarray(m).ravel())


def matrix(name, m):
    m = np.atleast_2d(m)
    return 'static const double %s[%d] = {%s};\n' % (name, m.size, values(m))


def infomax_goldens():
    import mne
    from sklearn.decomposition import FastICA
    out = ''
    for name, seed, uniform_rows, extended in (('kInfomaxLaplace', 1901, 0, False), ('kInfomaxExtended', 1902, 4, True)):
        a, s = laplace_fixture(seed, 16, 30000, uniform_rows)
        x = a @ s
        xc, d, v = covariance_eig(x)
        sphere = 2.0 * (v / np.sqrt(d)) @ v.T
        z = sphere @ xc
        w = mne.preprocessing.infomax(z.T, extended=extended, l_rate=0.015 / math.log(16), block=100, w_change=1e-6,
                                      max_iter=512, blowup=1e9, blowup_fac=0.8, n_small_angle=None, random_state=0,
                                      verbose=False)
        out += matrix(name, w @ sphere)
    a, s = laplace_fixture(1901, 16, 30000)
    x = a @ s
    xc, d, v = covariance_eig(x)
    white = (v / np.sqrt(d)) @ v.T
    z = white @ xc
    gen = SplitMix(1903)
    w0 = np.array([[gen.uniform() * 2.0 - 1.0 for _ in range(16)] for _ in range(16)])
    ica = FastICA(whiten=False, algorithm='parallel', fun='logcosh', max_iter=200, tol=1e-4, w_init=w0)
    ica.fit(z.T)
    out += matrix('kFastIcaUnmixing', ica.components_ @ white)
    out += 'static const int kFastIcaIterations = %d;\n' % ica.n_iter_
    return out


def sobi_goldens():
    a, s = ar2_fixture(1904, 8, 20000)
    x = a @ s
    xc, d, v = covariance_eig(x, ddof=0)
    n, samples = xc.shape
    for i in range(n):
        k = int(np.argmax(np.abs(v[:, i])))
        if v[k, i] < 0:
            v[:, i] = -v[:, i]
    sphere = (v / np.sqrt(d)).T
    z = sphere @ xc
    lags = []
    for k in range(1, 41):
        m = samples - k
        p = z[:, k:] @ z[:, :m].T
        lags.append((p + p.T) / (2.0 * m))
    r = np.array(lags)
    rot = np.eye(n)
    sweeps = 0
    while sweeps < 100:
        sweeps += 1
        largest = 0.0
        for p in range(n - 1):
            for q in range(p + 1, n):
                dk = r[:, p, p] - r[:, q, q]
                ek = r[:, p, q] + r[:, q, p]
                aa, bb, cc = np.dot(dk, dk), np.dot(dk, ek), np.dot(ek, ek)
                w = math.sqrt(4.0 * bb * bb + (aa - cc) ** 2)
                xx = (aa - cc - w) / 2.0
                rr = math.sqrt(xx * xx + bb * bb)
                if rr == 0.0:
                    continue
                g = abs(bb) / rr
                h = (xx if bb < 0 else -xx) / rr
                t = math.sqrt(g * g + h * h)
                c = math.sqrt((t + g) / (2.0 * t))
                sn = h / math.sqrt(2.0 * t * (t + g))
                largest = max(largest, abs(sn))
                vp, vq = rot[p].copy(), rot[q].copy()
                rot[p], rot[q] = c * vp + sn * vq, c * vq - sn * vp
                rp, rq = r[:, p, :].copy(), r[:, q, :].copy()
                r[:, p, :], r[:, q, :] = c * rp + sn * rq, c * rq - sn * rp
                cp, cq = r[:, :, p].copy(), r[:, :, q].copy()
                r[:, :, p], r[:, :, q] = c * cp + sn * cq, c * cq - sn * cp
        if largest < 1e-8:
            break
    w = rot @ sphere
    out = matrix('kSobiUnmixing', w) + matrix('kSobiMixing', np.linalg.inv(w))
    out += 'static const int kSobiSweeps = %d;\n' % sweeps
    return out


class R250:
    """The r250 generator seeded by the minimal-standard congruential generator (Schrage)."""

    def __init__(self, seed):
        self.lcg = seed % 0x7FFFFFFF or 1
        self.words = [self.next_lcg() for _ in range(250)]
        for j in range(250):
            if self.next_lcg() > 0x20000000:
                self.words[j] |= 0x40000000
        mask, bit = 0x7FFFFFFF, 0x40000000
        for j in range(31):
            self.words[3 + 7 * j] = (self.words[3 + 7 * j] & mask) | bit
            mask >>= 1
            bit >>= 1
        self.index = 0

    def next_lcg(self):
        hi, lo = divmod(self.lcg, 127773)
        t = 16807 * lo - 2836 * hi
        if t <= 0:
            t += 0x7FFFFFFF
        self.lcg = t
        return t

    def next(self):
        i = self.index
        k = i - 147 if i >= 147 else i + 103
        self.words[i] ^= self.words[k]
        self.index = 0 if i >= 249 else i + 1
        return self.words[i]


def r250_goldens():
    out = ''
    for seed in (1, 12345, 2 ** 32 - 1):
        gen = R250(seed)
        draws = [gen.next() for _ in range(1000)]
        out += 'static const unsigned kR250Seed%d[8] = {%s};\n' % (
            seed, ', '.join('%du' % v for v in draws[:4] + draws[-4:]))
    return out


HEADER = '// Made by scripts/make_ica_goldens.py; do not edit.\n'

with open(os.path.join(HERE, '..', 'analysis', 'ica_process', 'tests', 'data', 'SobiGoldens.inc'), 'w') as f:
    f.write(HEADER + sobi_goldens())
with open(os.path.join(HERE, '..', 'analysis', 'ica_process_bin', 'tests', 'data', 'IcaGoldens.inc'), 'w') as f:
    f.write(HEADER + r250_goldens() + infomax_goldens())
