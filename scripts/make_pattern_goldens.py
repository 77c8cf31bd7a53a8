#!/usr/bin/python3
"""Reference values for the template matcher: sliding Pearson correlations from numpy's
sliding windows, and the matches of a restated all-channels and active-channel search on a
small recording with planted patterns. Writes analysis/pattern_detect/tests/data/PatternGoldens.inc
(the text as one C++ string).
Run with /usr/bin/python3 (numpy)."""
import os
import numpy as np
from numpy.lib.stride_tricks import sliding_window_view

OUT = os.path.join(os.path.dirname(__file__), "..", "analysis", "pattern_detect", "tests", "data",
                   "PatternGoldens.inc")


def sliding_pearson(x, tpl):
    n = len(tpl)
    w = sliding_window_view(x, n)
    wd = w - w.mean(axis=1, keepdims=True)
    sxx = (wd * wd).sum(axis=1)
    t = tpl - tpl.mean()
    st = (t * t).sum()
    with np.errstate(invalid="ignore", divide="ignore"):
        r = (wd @ t) / np.sqrt(sxx * st)
    r[sxx <= 0] = 0.0
    return r


def fmt(values):
    return " ".join(repr(float(v)) for v in values)


def search(channels, tpl, threshold, maximum, active=None):
    """Matches of one trial: (channel, w, value) in filing order, windows w = 0 .. N-n-1 (the
    trial's last sample is in none); beyond the maximum a match replaces the weakest mark below
    it from the second mark on."""
    n = len(tpl)
    rs = [sliding_pearson(x, tpl) for x in channels]
    marks = []
    w = 0
    limit = abs(threshold)
    while w < len(rs[0]) - 1:
        if active is None:
            best, best_c = limit, -1
            for c, r in enumerate(rs):
                if abs(r[w]) > best:
                    best, best_c = abs(r[w]), c
            hit = (best_c, best) if best_c >= 0 else None
        else:
            v = rs[active][w]
            hit = (active, v) if abs(v) >= limit else None
        if hit is None:
            w += 1
            continue
        if len(marks) < maximum:
            marks.append([hit[0], w, hit[1]])
        else:
            sq = [m[2] ** 2 for m in marks]
            cands = [i for i, s in enumerate(sq) if i >= 1 and s < hit[1] ** 2]
            if cands:
                i = min(cands, key=lambda i: (sq[i], i))
                marks[i] = [hit[0], w, hit[1]]
        w += n
    return marks


def main():
    rng = np.random.default_rng(20240519)
    lines = []
    # Sliding cases: noise; a large offset; flat stretches; a window equal to -2 x template + c.
    cases = []
    x = rng.standard_normal(700)
    cases.append(("noise", x, x[100:140].copy()))
    y = 1e6 + rng.standard_normal(500) * 1e-3
    cases.append(("offset", y, rng.standard_normal(25)))
    z = rng.standard_normal(400)
    z[50:120] = 0.0
    z[200:260] = 3.0
    tz = rng.standard_normal(30)
    z[300:330] = -2.0 * tz + 7.0
    cases.append(("flat", z, tz))
    lines.append("sliding %d" % len(cases))
    for name, x, t in cases:
        r = sliding_pearson(x, t)
        lines.append("case %s %d %d" % (name, len(x), len(t)))
        lines.append(fmt(x))
        lines.append(fmt(t))
        lines.append(fmt(r))
    # A recording of 3 channels x 2000 samples with a spike shape planted at known places.
    N, C = 2000, 3
    rec = rng.standard_normal((C, N)) * 0.5
    spike = np.exp(-((np.arange(40) - 15.0) / 4.0) ** 2) * 6 - np.exp(-((np.arange(40) - 26.0) / 6.0) ** 2) * 2
    for c, w, a in [(0, 300, 1.0), (1, 900, -1.5), (2, 1500, 0.8), (0, 1700, 2.0)]:
        rec[c, w:w + 40] += a * spike
    tpl = rec[0, 300:340].copy()
    lines.append("recording %d %d %d" % (C, N, 40))
    for c in range(C):
        lines.append(fmt(rec[c]))
    lines.append(fmt(tpl))
    for mode, active, threshold, maximum in [("all", None, 0.8, 100), ("all", None, 0.5, 3),
                                             ("active", 1, 0.8, 100), ("active", 1, 0.4, 2)]:
        marks = search(list(rec), tpl, threshold, maximum, active)
        lines.append("search %s %d %r %d %d" % (mode, -1 if active is None else active, threshold, maximum,
                                                len(marks)))
        for c, w, v in marks:
            lines.append("%d %d %r" % (c, w, float(v)))
    with open(OUT, "w") as f:
        f.write("// Made by scripts/make_pattern_goldens.py; do not edit.\n")
        f.write('static const char kPatternGoldens[] = R"golden(\n')
        f.write("\n".join(lines) + "\n")
        f.write(')golden";\n')


if __name__ == "__main__":
    main()
