#!/usr/bin/python3
"""Reference values for the radiator matchers and the radiator scan of one window.

Writes source/scan_pipelines/meg_basic_process_radiator/tests/data/radiator_goldens.json:
  "match": cases of the amplitude matcher (n, remove-mean flag, measured b, computed c) with
    [A, Q, t]: r from scipy.stats.pearsonr, P = sum b^2, R = sum (b - c)^2, X the (mean-free)
    cross product, A = sign(X - R) sqrt(|X - R| / n), Q = P / R, t = r sqrt((n - 2) / (1 - r^2));
  "pairs": the cross-channel matcher: K values each, the pair differences j - k (j < k, j outer,
    from numpy.triu_indices) and the amplitude matcher on them;
  "scan": the ctf75 fixture's lead fields (MNE sphere model, 72 CTF gradiometers, 40 sources),
    radiator directions of a 5-value lattice on a hemisphere, beams of the 12 sensors of largest
    |projected lead field| in the slot order of the insertion pick, a tangential dipole at source 13 with
    four samples plus seeded noise, and the image records of every voxel: real time with the
    amplitude matcher (both patterns over their root mean square, a zero field stores nothing)
    and with the cross-channel matcher (pair differences as they are, every sample stored), and accumulation into 3 slices (raw patterns); per slice and voxel 12
    values: the best of the 4 values over beams and samples (records start at 0), then twice the
    sum of their positive parts divided by the beams (and in accumulation by the slice's samples).
Run with /usr/bin/python3 (NumPy and SciPy).
"""
import json
import os

import numpy as np
from scipy import stats

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
out = os.path.join(root, "source/scan_pipelines/meg_basic_process_radiator/tests/data/radiator_goldens.json")
fixture = os.path.join(root, "source/solver_core/fixture/data/ctf75")
rng = np.random.default_rng(20261219)


def match(b, c, remove_mean=1):
    b = np.asarray(b, float)
    c = np.asarray(c, float)
    n = len(b)
    P = float(np.sum(b * b))
    R = float(np.sum((b - c) ** 2))
    if np.ptp(b) > 0 and np.ptp(c) > 0:
        r = float(stats.pearsonr(b, c)[0])
    else:
        r = 0.0
    X = float(np.dot(b - b.mean(), c - c.mean())) if remove_mean else float(np.dot(b, c))
    A = (X - R) / n
    A = float(np.sign(A) * np.sqrt(abs(A)))
    Q = P / R if R != 0 else 0.0
    t = r * np.sqrt((n - 2) / (1 - r * r)) if n > 2 else 0.0
    return [A, Q, float(t)]


def rad_mom(p, q):
    nz = p != 0
    return float(np.sqrt(np.sum((q[nz] / p[nz]) ** 2) / len(p)))


def rad_mom3(p, q):
    nz = p != 0
    return float(abs(np.sum((q[nz] / p[nz] + q[nz] * p[nz]) / 2.0) / len(p)))


def pairs(x):
    j, k = np.triu_indices(len(x), 1)
    return x[j] - x[k]


cases = []
for n, rm in [(36, 1), (36, 0), (3, 1), (12, 1), (2, 1), (7, 0)]:
    b = rng.standard_normal(n)
    c = 0.6 * b + 0.8 * rng.standard_normal(n) + 0.3
    cases.append({"n": n, "removeMean": rm, "b": b.tolist(), "c": c.tolist(), "out": match(b, c, rm)})
b = rng.standard_normal(20)
c = -2.0 * b + 0.1 + 0.2 * rng.standard_normal(20)
cases.append({"n": 20, "removeMean": 1, "b": b.tolist(), "c": c.tolist(), "out": match(b, c)})
pair_cases = []
for K in (3, 8):
    b = rng.standard_normal(K)
    c = b + 0.5 * rng.standard_normal(K)
    pair_cases.append({"b": b.tolist(), "c": c.tolist(), "pb": pairs(b).tolist(), "pc": pairs(c).tolist(),
                       "out": match(pairs(b), pairs(c))})

# The scan.
manifest = json.load(open(fixture + ".json"))
values = np.fromfile(fixture + ".f64", "<f8")


def array(name):
    a = manifest["arrays"][name]
    size = int(np.prod(a["shape"]))
    return values[a["offset"]:a["offset"] + size].reshape(a["shape"])


L = array("leadfields")  # sources x sensors x 3
pos = array("source_pos")
r0 = np.array(manifest["sphere_r0_m"])
V, S, _ = L.shape


def directions(n):
    vals = -1.0 + 2.0 * np.arange(n) / (n - 1)
    out = []
    for x in vals:
        for y in vals:
            for z in vals:
                d = np.array([x, y, z])
                norm = np.linalg.norm(d)
                if norm < 1e-12:
                    continue
                d = d / norm
                lead = d[0] if abs(d[0]) > 1e-12 else (d[1] if abs(d[1]) > 1e-12 else d[2])
                if lead < 0 or any(np.all(np.abs(e - d) < 1e-12) for e in out):
                    continue
                out.append(d)
    return np.array(out)


D = directions(5)
K = 12
# voxels x directions x sensors, summed component by component in the scan's order (near ties
# between sensors then fall the same way)
proj = np.zeros((V, len(D), S))
for c in range(3):
    proj = proj + L[:, None, :, c] * D[None, :, c, None]


def insertion_pick(values, k):
    # The first k sensors take the k slots; every later sensor is carried along the slots in
    # turn and swapped into each slot whose |value| it exceeds, the displaced sensor carried on.
    a = np.abs(values)
    slots = list(range(k))
    for j in range(k, len(values)):
        carry = j
        for i in range(k):
            if a[carry] > a[slots[i]]:
                carry, slots[i] = slots[i], carry
    return slots


order = np.array([[insertion_pick(proj[v, d], K) for d in range(len(D))] for v in range(V)])
src = 13
rhat = (pos[src] - r0) / np.linalg.norm(pos[src] - r0)
t1 = np.cross(rhat, [0.0, 0.0, 1.0])
t1 /= np.linalg.norm(t1)
t2 = np.cross(rhat, t1)
d0 = (t1 + 0.4 * t2) / np.linalg.norm(t1 + 0.4 * t2)
s = np.array([1.0, -0.5, 0.0, 2.0]) * 2e-8
field = np.outer(L[src] @ d0, s)
noise = rng.standard_normal(field.shape) * 0.05 * np.abs(field).max()
noise[:, 2] = 0.0  # sample 2 stays a zero field
data = field + noise  # sensors x samples
T = data.shape[1]


def scan(realtime, kind, slices):
    img = np.zeros((slices, V, 12))
    divisors = np.bincount(np.arange(T) % slices, minlength=slices).astype(float)
    for v in range(V):
        for d in range(len(D)):
            idx = order[v, d]
            c = proj[v, d, idx]
            if realtime and kind == 1:
                rms = np.sqrt(np.mean(c * c))
                if rms == 0:
                    continue
                c = c / rms
            for t in range(T):
                m = data[idx, t].copy()
                if realtime and kind == 1:
                    if not np.any(m):
                        continue
                    m = m / np.sqrt(np.mean(m * m))
                if kind == 1:
                    vals = match(m, c) + [rad_mom(m, c)]
                else:
                    vals = match(pairs(m), pairs(c)) + [rad_mom3(m, c)]
                vals = np.array(vals)
                slot = t if realtime else t % slices
                rec = img[slot, v]
                rec[:4] = np.maximum(rec[:4], vals)
                pos_part = np.maximum(vals, 0.0)
                rec[4:8] += pos_part
                rec[8:12] += pos_part
        if not realtime:
            for slot in range(slices):
                if divisors[slot] > 0:
                    img[slot, v, 4:] /= divisors[slot]
        img[:, v, 4:] /= len(D)
    return img


images = {
    "realtime1": scan(True, 1, T),
    "realtime2": scan(True, 2, T),
    "accumulation1": scan(False, 1, 3),
}
result = {
    "writer": "scripts/make_radiator_goldens.py",
    "numpy": np.__version__,
    "match": cases,
    "pairs": pair_cases,
    "scan": {
        "fixture": "ctf75",
        "divisions": 5,
        "beamSensors": K,
        "directions": D.tolist(),
        "source": src,
        "direction": d0.tolist(),
        "data": data.T.tolist(),  # samples x sensors
        "picks": order[src].tolist(),
        "images": {k: v.reshape(-1).tolist() for k, v in images.items()},
        "accumulationSlices": 3,
    },
}
os.makedirs(os.path.dirname(out), exist_ok=True)
with open(out, "w") as f:
    json.dump(result, f, indent=0)
print("wrote", out)
