#!/usr/bin/python3
"""Goldens for the virtual-sensor coherence makers: the windowed Pearson correlation and
covariance of pairs of time courses, computed with numpy's sliding_window_view.

For a course of D samples, window W, step S and delay c there are C = (D - W) // S + 1 window
starts (0 when D < W) and each pair gets C - |c| values. Value k (stored when 0 <= k < C - |c|)
compares x[m - c : m - c + W] with y[m : m + W] at the start m = c + t*S, for those m with
0 <= m <= D - W; values no start reaches stay 0.

Output: source/source_coherence_maker/tests/data/windowed_goldens.txt, one block per case:
  case <D> <W> <S> <c> <sensors>
  course <i> <D values>          (one line per sensor)
  pair <i> <j> <count>
  corr <count values>
  cov <count values>
"""
import os

import numpy as np
from numpy.lib.stride_tricks import sliding_window_view

OUT = os.path.join(os.path.dirname(__file__), "..", "source", "source_coherence_maker", "tests", "data",
                   "windowed_goldens.txt")

CASES = [  # D, W, S, c, sensors
    (100, 10, 1, 3, 3),
    (100, 10, 1, 0, 2),
    (64, 8, 1, -3, 2),
    (50, 7, 3, 2, 3),
    (45, 6, 4, -2, 2),
    (30, 30, 1, 0, 2),
]


def measures(x, y, D, W, S, c):
    C = (D - W) // S + 1 if D >= W else 0
    count = C - abs(c)
    corr = np.zeros(max(count, 0))
    cov = np.zeros(max(count, 0))
    xw = sliding_window_view(x, W)
    yw = sliding_window_view(y, W)
    m = c
    while m - c <= D - W:
        if 0 <= m <= D - W:
            k = m - c
            if k < count:
                a = xw[k] - xw[k].mean()
                b = yw[m] - yw[m].mean()
                sa, sb = np.dot(a, a), np.dot(b, b)
                corr[k] = 0.0 if sa == 0 or sb == 0 else np.dot(a, b) / np.sqrt(sa * sb)
                cov[k] = np.dot(a, b) / W
        m += S
    return count, corr, cov


def main():
    rng = np.random.default_rng(20261229)
    lines = []
    for D, W, S, c, n in CASES:
        t = np.arange(D)
        base = rng.standard_normal(D)
        courses = [np.sin(0.3 * t + i) + 0.5 * rng.standard_normal(D) + 0.3 * base + 2.0 * i for i in range(n)]
        lines.append(f"case {D} {W} {S} {c} {n}")
        for i, x in enumerate(courses):
            lines.append(f"course {i} " + " ".join(f"{v:.17g}" for v in x))
        for i in range(n):
            for j in range(i + 1, n):
                count, corr, cov = measures(courses[i], courses[j], D, W, S, c)
                lines.append(f"pair {i} {j} {count}")
                lines.append("corr " + " ".join(f"{v:.17g}" for v in corr))
                lines.append("cov " + " ".join(f"{v:.17g}" for v in cov))
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
