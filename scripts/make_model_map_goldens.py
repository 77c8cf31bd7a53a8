#!/usr/bin/python3
"""Reference values of the least-squares model maps for the magnetic modelling tests.

Run with the system Python (/usr/bin/python3 scripts/make_model_map_goldens.py); it rewrites
source/meg_basic_modeling/tests/data/ModelMapGoldens.inc, which the tests include.

Lead fields: those of the real CTF sensor array of the test recording that
scripts/make_forward_goldens.py took from MNE's make_forward_solution (order 2) and that the
forward tests match with this system's Sarvas model within 1e-10. For three of its sources a
measured map b (fT) is made from a dipole plus fixed pseudo-random noise; the reference gives
q = pinv(L) b (singular values below 1e-12 of the largest dropped), L q, b - L q and the
goodness of fit 1 - |b - L q|^2 / |b|^2, in double with NumPy.
"""
import os
import re

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "source/meg_forward_leadfield/tests/data/MegForwardGoldens.inc")
TARGET = os.path.join(ROOT, "source/meg_basic_modeling/tests/data/ModelMapGoldens.inc")


def read_array(text, name):
    m = re.search(r"constexpr double %s\[\] = \{(.*?)\};" % name, text, re.S)
    return np.array([float(v) for v in m.group(1).replace("\n", " ").split(",") if v.strip()])


def read_int(text, name):
    return int(re.search(r"constexpr int %s = (\d+);" % name, text).group(1))


def main():
    text = open(SOURCE).read()
    sensors = read_int(text, "kSensors")
    sources = read_int(text, "kSources")
    lf = read_array(text, "kLeadFieldOrder2").reshape(sensors, sources, 3)
    rng = np.random.default_rng(20261231)
    cases = []
    # (source, moment in nAm, noise in fT)
    for source, moment, noise in ((3, (20.0, -10.0, 5.0), 0.0), (7, (-15.0, 25.0, 0.0), 2.0),
                                  (12, (5.0, 5.0, 30.0), 8.0)):
        L = lf[:, source, :]
        b = (L @ (np.array(moment) * 1e-9)) * 1e15 + noise * rng.standard_normal(sensors)
        q = np.linalg.pinv(L, rcond=1e-12) @ b
        lq = L @ q
        r = b - lq
        gof = 1.0 - (r @ r) / (b @ b)
        cases.append((source, b, q, lq, r, gof))
    out = []
    out.append("// Made by scripts/make_model_map_goldens.py with NumPy; do not edit.")
    out.append("// Per case: the source of the forward goldens, b (fT, one per sensor), q, L q, b - L q, GOF.")
    out.append("constexpr int kModelCases = %d;" % len(cases))
    out.append("constexpr int kModelSources[] = {%s};" % ", ".join(str(c[0]) for c in cases))
    for name, index in (("kModelMeasured", 1), ("kModelMoment", 2), ("kModelField", 3), ("kModelResidual", 4)):
        rows = [", ".join(repr(float(v)) for v in c[index]) for c in cases]
        out.append("constexpr double %s[] = {\n    %s};" % (name, ",\n    ".join(rows)))
    out.append("constexpr double kModelGof[] = {%s};" % ", ".join(repr(float(c[5])) for c in cases))
    os.makedirs(os.path.dirname(TARGET), exist_ok=True)
    with open(TARGET, "w") as f:
        f.write("\n".join(out) + "\n")
    for c in cases:
        s = np.linalg.svd(lf[:, c[0], :], compute_uv=False)
        print("source %d: singular values %s, GOF %.6f" % (c[0], s, c[5]))


if __name__ == "__main__":
    main()
