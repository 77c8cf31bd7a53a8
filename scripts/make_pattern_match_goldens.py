#!/usr/bin/python3
"""Reference values of the amplitude matcher and the matchers built on it, restated with NumPy
from their definitions: the seven measure sets under each flag, Pearson's r from SciPy, the
key-sensor insertion pick (slots in order), the pair values of every pair type and the
gradient and picked pair matches on them, the single virtual-sensor measures, the
sorted-amplitude pick and the sliding-window mean |t|. Its functions serve
make_pair_match_goldens.py too. Writes
source/pattern_match/source_sensor_pattern_match/tests/data/pattern_match_goldens.txt, one
"name value value ..." line per case. Run with /usr/bin/python3 (numpy, scipy)."""
import os
import sys

import numpy as np
from scipy import stats

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "source", "pattern_match",
                   "source_sensor_pattern_match", "tests", "data", "pattern_match_goldens.txt")
EPS = np.finfo(float).eps


def pos(z):
    return z if z > 0 else 0.0


def root(z):
    return np.sqrt(z) if z > 0 else 0.0


def sroot(z):
    return np.sqrt(z) if z > 0 else (-np.sqrt(-z) if z < 0 else 0.0)


def gof(a, b):
    return (1.0 - b / a) * 100.0 if a > 0 else 100.0


def tval(r, n):
    """t of r over n pairs, 1 - r^2 held at machine epsilon or above; 0 for n <= 2."""
    if n <= 2:
        return 0.0
    return r * np.sqrt((n - 2.0) / max(1.0 - r * r, EPS))


def unit(d):
    norm = np.sqrt(np.sum(d * d))
    return d / norm if norm > 0 else d.copy()


def sums(x, y):
    n = float(len(x))
    mx, my = np.sum(x) / n, np.sum(y) / n
    dx, dy = x - mx, y - my
    s = dict(n=n, dx=dx, dy=dy, sxx=np.sum(x * x), syy=np.sum(y * y), sxy=np.sum(x * y),
             dr=np.sum((x - y) ** 2), vx=np.sum(dx * dx), vy=np.sum(dy * dy), cxy=np.sum(dx * dy),
             dc=np.sum((dx - dy) ** 2))
    s["r"] = s["cxy"] / (np.sqrt(s["vx"]) * np.sqrt(s["vy"])) if s["vx"] != 0 and s["vy"] != 0 else 0.0
    s["t"] = tval(s["r"], n)
    return s


def measure(number, x, y, remove_mean, remove_negative):
    x = np.asarray(x, float).copy()
    y = np.asarray(y, float).copy()
    s = sums(x, y)
    n2 = s["n"] ** 2
    r, t = s["r"], s["t"]
    clamp = (lambda v: pos(v)) if remove_negative else (lambda v: v)
    if number == 1:
        P, Q, R, S = s["cxy"] / n2, s["sxy"] / n2, (s["cxy"] - s["dc"]) / n2, (s["sxy"] - s["dr"]) / n2
        if remove_negative:
            return [pos(r), pos(t), root(P), root(Q), root(R), root(S)]
        return [r, t, sroot(P), sroot(Q), sroot(R), sroot(S)]
    if number == 2:
        E = s["dc"] if remove_mean else s["dr"]
        c = s["cxy"] if remove_mean else s["sxy"]
        if E > 0:
            h, o = c / E, s["syy"] / E
            a = (s["cxy"] - E) / E if remove_mean else s["sxx"] / E
        else:
            h, o, a = c, s["syy"] ** 2, s["sxx"] ** 2
        u = (1.0 - E / np.sqrt(s["syy"] * s["sxx"])) * 100.0 if c != 0 else 100.0
        return [clamp(v) for v in (h, o, a, gof(s["syy"], E), gof(s["sxx"], E), u)]
    if number == 3:
        M = (s["cxy"] - s["dc"]) / n2
        if remove_negative:
            return [pos(r), pos(t), pos(r ** 3), pos(t ** 3), root(M) * pos(r ** 3), root(M) * pos(t ** 3)]
        return [r, t, r ** 3, t ** 3, sroot(M) * r ** 3, sroot(M) * t ** 3]
    if number in (0, 4, 5):
        ux, uy = unit(s["dx"]), unit(s["dy"])
        if number == 5:
            w = np.sqrt(np.abs(uy))
            ux, uy, xw, yw = ux * w, uy * w, x * w, y * w
            b = np.sum(xw * yw) / n2
            a = np.sum(ux * uy) / n2
            g = gof(np.sum(xw * xw), np.sum((xw - yw) ** 2))
            h = gof(np.sum(ux * ux), np.sum((ux - uy) ** 2))
            if remove_negative:
                a, b, g, h = pos(a), pos(b), pos(g), pos(h)
            return [b, a, g, h, a * b, h * g]
        dn, lu = np.sum((ux - uy) ** 2), np.sum(ux * uy)
        hx, hy = np.sum(ux * ux), np.sum(uy * uy)
        if number == 0:
            A = (s["sxy"] - s["dc"]) / n2
            c3 = pos(r ** 3)
            D = (lu - dn) / n2
            G = (1.0 - dn / hy) * 100.0 if hy > 0 else 0.0
            return [root(A) * c3, pos(t), root(A), root(D) * c3, pos(D), pos(G)]
        return [clamp(v) for v in ((s["sxy"] - s["dr"]) / n2, (lu - dn) / n2, gof(s["sxx"], s["dr"]),
                                   gof(hx, dn), gof(s["syy"], s["dr"]), gof(hy, dn))]
    if number == 6:
        sm = np.sum(x * y * y)
        sxx, syy = s["sxx"], s["syy"]
        v = [sm, sm / np.sqrt(sxx) if sxx > 0 else 0.0, sm / sxx if sxx > 0 else 0.0,
             sm / np.sqrt(syy) if syy > 0 else 0.0, sm / syy if syy > 0 else 0.0,
             sm / np.sqrt(sxx * syy) if sxx > 0 and syy > 0 else 0.0]
        return [clamp(u) for u in v]
    raise ValueError(number)


def key_slots(c, k):
    """The insertion pick: slot indices in slot order (the full carry of every later value)."""
    slot = list(range(k))
    for j in range(k, len(c)):
        cur = j
        for s in range(k):
            if abs(c[slot[s]]) < abs(c[cur]):
                slot[s], cur = cur, slot[s]
    return slot


def pair_values(kind, x):
    n = len(x)
    out = []
    for i in range(n):
        for j in range(n):
            if kind == 1:
                out.append(x[i] * x[j] if j < i else abs(x[j]) * x[i])
            elif kind == 2:
                out.append(x[i] + x[j] if j < i else x[i] - x[j])
            elif kind == 3:
                out.append(x[i] - x[j] if i < j else x[i] + x[j])
            elif kind == 4:
                out.append(x[i] - x[j])
            elif kind == 5:
                out.append(2.0 * x[i] if i == j else x[i] - x[j])
            elif j > i:
                out.append({6: x[i] - x[j], 7: x[i] + x[j], 8: x[i] * x[j]}[kind])
    return np.array(out)


def grd_match(kind, x, y, number, rm, rn):
    """The gradient matcher: types 1 to 8 on their pair values; "Default" (0) and "Tri All" (9)
    the mean of four runs, on the values themselves and on the Tri Sub, Tri Add and Tri Cov pairs."""
    if kind in (0, 9):
        runs = [measure(number, x, y, rm, rn)] + [measure(number, pair_values(k, x), pair_values(k, y), rm, rn)
                                                  for k in (6, 7, 8)]
        return list(np.sum(np.array(runs), axis=0) / 4.0)
    return measure(number, pair_values(kind, x), pair_values(kind, y), rm, rn)


def cvc_match(kind, x, y, number, rm, rn):
    """The picked pair matcher: as the gradient matcher, except "Default" (0): the first three
    results on the All Sub2D pairs, then the last three on the Add_sub2D pairs."""
    if kind == 0:
        a = measure(number, pair_values(3, x), pair_values(3, y), rm, rn)
        b = measure(number, pair_values(5, x), pair_values(5, y), rm, rn)
        return list(b[:3]) + list(a[3:])
    return grd_match(kind, x, y, number, rm, rn)


def cxc_measures(fit, A, B, remove_mean):
    """The channel-by-channel matcher's three numbers of two matrices, entries in row order."""
    a, b = A.ravel(), B.ravel()
    m = float(len(a))
    da, db = a - np.sum(a) / m, b - np.sum(b) / m
    va, vb = np.sum(da * da), np.sum(db * db)
    r = np.sum(da * db) / (np.sqrt(vb) * np.sqrt(va)) if va != 0 and vb != 0 else 0.0
    t = tval(r, m)
    d, saa = np.sum((a - b) ** 2), np.sum(a * a)
    terms = da * db if remove_mean else a * b
    if fit:
        return [t, (1.0 - d / saa) * 100.0 if saa > 0 else 0.0, np.sum(terms / m) / m ** 2]
    return [t, saa / d if d != 0 else 0.0, sroot((np.sum(terms) - d) / m)]


def virt_wave(x, y, mode, keys):
    x, y = np.asarray(x, float), np.asarray(y, float)
    if keys:
        order = np.argsort(y)[::-1][:keys]
        x, y = x[order], y[order]
    s = sums(x, y)
    m = s["n"]
    if mode == 2:
        return s["r"]
    if mode == 3:
        return s["t"]
    if mode == 4:
        return (s["cxy"] - s["dc"]) / m ** 2
    if mode == 5:
        return (s["sxy"] - s["dr"]) / m ** 2
    if mode == 6:
        return s["cxy"] / m
    if mode == 7:
        return s["sxy"] / s["dr"] if s["dr"] != 0 else 0.0
    if mode == 8:
        return (1.0 - s["dc"] / np.sqrt(s["vy"] * s["vx"])) * 100.0 if s["vx"] > 0 and s["vy"] > 0 else 0.0
    if mode == 9:
        return s["r"] ** 2 * s["cxy"] / m
    return 0.0


def window(total, width, centre):
    if width >= total:
        return 0, total - 1
    p = width % 2
    h = (width - p) // 2
    head, tail = centre - h, centre + h + p - 1
    if head < 0:
        head, tail = 0, width - 1
    if tail >= total:
        head -= tail - (total - 1)
        tail = total - 1
    return head, tail


def pearson_t(a, b):
    da, db = a - np.sum(a) / len(a), b - np.sum(b) / len(b)
    saa, sbb = np.sum(da * da), np.sum(db * db)
    r = np.sum(da * db) / (np.sqrt(sbb) * np.sqrt(saa)) if saa != 0 and sbb != 0 else 0.0
    return tval(r, len(a))


def vectors():
    """The measured and computed vectors of the measure cases (the C++ test makes the same)."""
    rng = np.random.default_rng(20261228)
    cases = {}
    for n in (5, 12, 40):
        y = rng.normal(size=n)
        cases["n%d" % n] = (0.7 * y + 0.5 * rng.normal(size=n) + 0.2, y)
    x = rng.normal(size=16)
    cases["anti"] = (x, -0.8 * x + 0.1 * rng.normal(size=16))
    cases["scaled"] = (1e-13 * cases["n12"][0], 1e-13 * cases["n12"][1])
    return cases


def fmt(name, values):
    return name + " " + " ".join(repr(float(v)) for v in values)


def main():
    lines = []
    cases = vectors()
    for name, (x, y) in sorted(cases.items()):
        lines.append(fmt("x_" + name, x))
        lines.append(fmt("y_" + name, y))
        lines.append(fmt("pearson_" + name, [stats.pearsonr(x, y)[0]]))
        for number in range(7):
            for rm in (0, 1):
                for rn in (0, 1):
                    lines.append(fmt("set%d_m%d_n%d_%s" % (number, rm, rn, name), measure(number, x, y, rm, rn)))
        for mode in range(1, 11):
            for keys in (0, 4):
                lines.append(fmt("virt%d_k%d_%s" % (mode, keys, name), [virt_wave(x, y, mode, keys)]))

    # Key-sensor picks: 306 sensors, 60 key sensors; and small integers, so that magnitudes tie.
    rng = np.random.default_rng(306)
    for name, c in (("key306", rng.normal(size=306)), ("keyties", rng.integers(-6, 7, size=80).astype(float))):
        k = 60 if name == "key306" else 20
        m = rng.normal(size=len(c))
        lines.append(fmt("m_" + name, m))
        lines.append(fmt("c_" + name, c))
        slots = key_slots(c, k)
        lines.append(fmt("slots_" + name, slots))
        lines.append(fmt("keyset0_" + name, measure(0, m[slots], c[slots], 1, 1)))
        lines.append(fmt("keyset5_" + name, measure(5, m[slots], c[slots], 1, 0)))

    # Pair values and gradient matches of every pair type on seven sensors.
    x, y = cases["n12"][0][:7], cases["n12"][1][:7]
    for kind in range(1, 9):
        lines.append(fmt("pairs%d_x" % kind, pair_values(kind, x)))
    for kind in range(10):
        for number in (1, 4, 5):
            lines.append(fmt("grd%d_set%d" % (kind, number), grd_match(kind, x, y, number, 1, 0)))
            lines.append(fmt("cvc%d_set%d" % (kind, number), cvc_match(kind, x, y, number, 1, 0)))

    # The channel-by-channel matcher's measures on two 3 x 4 matrices, with and without the means.
    A = np.array(cases["n12"][0]).reshape(3, 4)
    B = np.array(cases["n12"][1]).reshape(3, 4)
    for fit in (0, 1):
        for rm in (0, 1):
            lines.append(fmt("cxcmatrix%d_m%d" % (fit, rm), cxc_measures(fit, A, B, rm)))

    # Sorted amplitude: the 5 pairs of largest |measured| of n40, largest first, and set 4 on them.
    x, y = cases["n40"]
    order = np.argsort(np.abs(x))[::-1][:5]
    lines.append(fmt("sorted_m", x[order]))
    lines.append(fmt("sorted_c", y[order]))
    lines.append(fmt("sorted_set4", measure(4, x[order], y[order], 1, 0)))

    # Time windows: 30 samples x 6 sensors, window 9, at samples 0, 3, 14, 29.
    rng = np.random.default_rng(9)
    meas = rng.normal(size=(30, 6))
    comp = 0.6 * meas + 0.4 * rng.normal(size=(30, 6))
    lines.append(fmt("tw_measured", meas.ravel()))
    lines.append(fmt("tw_computed", comp.ravel()))
    for sample in (0, 3, 14, 29):
        head, tail = window(30, 9, sample)
        ts = [abs(pearson_t(meas[head:tail + 1, c], comp[head:tail + 1, c])) for c in range(6)]
        lines.append(fmt("tw_%d" % sample, [head, tail, np.sum(ts) / 6.0]))

    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote", os.path.normpath(OUT), len(lines), "lines", file=sys.stderr)


if __name__ == "__main__":
    main()
