"""Timing peer of EegLeadfieldBench: the four-shell EEG sphere series in NumPy.

Usage: EegLeadfieldPeer.py CASES.csv

The CSV has "electrode,x,y,z" rows (metres, on the outer sphere), one "model,R1,R2,R3,R4,s1,s2,
s3,s4" row and "source,<label>,x,y,z" rows. For each source the script computes the potentials
of unit x, y, z dipoles at every electrode, vectorised over the electrodes: the order
coefficients (2n+1)^4/A_n (t = |r0|/R4), the Legendre recurrence for P_n^0 and P_n^1 over as
many orders as it takes the bound t^n to fall below 1e-12 (at most 200), and the radial and
tangential parts along each electrode's own directions. It prints "<label> <median seconds of
one call> <the 3 x electrodes potentials>". When NumPy cannot be imported it prints
"skip <reason>" and exits with 0."""
import os
import sys

os.environ.setdefault("OMP_NUM_THREADS", "1")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ConvexHullPeer import median_call  # noqa: E402  (the same batches and median)


def leadfield(np, electrodes, radii, sigmas, r0):
    R1, R2, R3, R4 = radii
    x1, x2, x3 = sigmas[0] / sigmas[1], sigmas[1] / sigmas[2], sigmas[2] / sigmas[3]
    h = np.linalg.norm(r0)
    t = h / R4
    orders = min(200, int(np.ceil(np.log(1e-12) / np.log(t)))) if t > 0 else 1
    n = np.arange(1, orders + 1, dtype=float)
    n1 = n + 1
    p = lambda q: q ** (2 * n + 1)
    a = (n1 * ((x2 * n1 + n) * (x1 - 1) * p(R1 / R3) + (x2 - 1) * (n * x1 + n1) * p(R2 / R3))
         * ((x3 * n1 + n) * p(R3 / R4) + (x3 - 1) * n)
         + (n * n1 * (x1 - 1) * (x2 - 1) * p(R1 / R2) + (n * x2 + n1) * (n * x1 + n1))
         * (n * x3 + n1 + (x3 - 1) * n1 * p(R3 / R4)))
    f = (2 * n + 1) ** 4 / a * t ** (n - 1)
    rhat = r0 / h
    ehat = electrodes / np.linalg.norm(electrodes, axis=1)[:, None]
    x = ehat @ rhat
    tang = ehat - x[:, None] * rhat
    s = np.linalg.norm(tang, axis=1)
    tdir = np.divide(tang, s[:, None], out=np.zeros_like(tang), where=s[:, None] > 0)
    p0_prev, p0 = np.ones_like(x), x
    p1_prev, p1 = np.zeros_like(x), -s
    radial = np.zeros_like(x)
    tangential = np.zeros_like(x)
    for k in range(orders):
        m = k + 1.0
        radial += f[k] * p0
        tangential += f[k] / m * p1
        nx = m + 1
        p0_prev, p0 = p0, (x * (2 * nx - 1) * p0 - (nx - 1) * p0_prev) / nx
        p1_prev, p1 = p1, (x * (2 * nx - 1) * p1 - nx * p1_prev) / (nx - 1)
    k = 1.0 / (4 * np.pi * sigmas[3] * R4 ** 2)
    return k * (radial[:, None] * rhat - tangential[:, None] * tdir)


def main():
    if len(sys.argv) != 2:
        print("skip usage: EegLeadfieldPeer.py CASES.csv")
        return
    try:
        import numpy as np
    except ImportError as error:
        print("skip", "cannot import NumPy:", error)
        return
    electrodes, sources = [], []
    model = None
    with open(sys.argv[1]) as f:
        for line in f:
            words = line.strip().split(",")
            if words[0] == "electrode":
                electrodes.append([float(v) for v in words[1:4]])
            elif words[0] == "model":
                model = [float(v) for v in words[1:9]]
            elif words[0] == "source":
                sources.append((words[1], np.array([float(v) for v in words[2:5]])))
    electrodes = np.array(electrodes)
    radii, sigmas = model[:4], model[4:]
    for label, r0 in sources:
        seconds = median_call(lambda: leadfield(np, electrodes, radii, sigmas, r0))
        values = leadfield(np, electrodes, radii, sigmas, r0)
        print(label, f"{seconds:.9f}", " ".join("%.17g" % v for v in values.ravel()))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
