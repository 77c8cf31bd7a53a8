#!/usr/bin/python3
"""Reference gains of the sound mixer's 3D model, computed with NumPy.

Writes platform/dsound/tests/data/dsound_3d_gains.txt: one case a line, the DS3D buffer and
listener parameters followed by the left and right gains in dB and the Doppler ratio. The model:
source relative to the listener in the listener's frame (front, top made orthogonal, right =
top x front), distance gain (min / clamp(d, min, max)) ** rolloff, cone attenuation linear in dB
between half the inside and half the outside angle, equal-power pan from the lateral direction
cosine, Doppler (c + vl.u) / (c + vs.u) with c = 343.3 m/s, mode 2 disables 3D.
"""
import os

import numpy as np

C = 343.3

# pos(3) vel(3) inside outside coneorient(3) outsidevol mind maxd mode | lpos(3) lvel(3) front(3) top(3) dist roll dopp | mute
CASES = [
    ([0, 0, 1], [0, 0, 0], 360, 360, [0, 0, 1], 0, 1, 1e9, 0, [0, 0, 0], [0, 0, 0], [0, 0, 1], [0, 1, 0], 1, 1, 1, 0),
    ([0, 0, 4], [0, 0, 0], 360, 360, [0, 0, 1], 0, 1, 1e9, 0, [0, 0, 0], [0, 0, 0], [0, 0, 1], [0, 1, 0], 1, 1, 1, 0),
    ([0, 0, 4], [0, 0, 0], 360, 360, [0, 0, 1], 0, 1, 1e9, 0, [0, 0, 0], [0, 0, 0], [0, 0, 1], [0, 1, 0], 1, 2.5, 1, 0),
    ([3, 0, 0], [0, 0, 0], 360, 360, [0, 0, 1], 0, 1, 1e9, 0, [0, 0, 0], [0, 0, 0], [0, 0, 1], [0, 1, 0], 1, 1, 1, 0),
    ([-2, 0, 2], [0, 0, 0], 360, 360, [0, 0, 1], 0, 1, 1e9, 0, [0, 0, 0], [0, 0, 0], [0, 0, 1], [0, 1, 0], 1, 1, 1, 0),
    ([0, 0, 50], [0, 0, 0], 360, 360, [0, 0, 1], 0, 2, 10, 0, [0, 0, 0], [0, 0, 0], [0, 0, 1], [0, 1, 0], 1, 1, 1, 0),
    ([0, 0, 0.5], [0, 0, 0], 360, 360, [0, 0, 1], 0, 2, 10, 0, [0, 0, 0], [0, 0, 0], [0, 0, 1], [0, 1, 0], 1, 1, 1, 0),
    ([5, 1, 5], [0, 0, 0], 360, 360, [0, 0, 1], 0, 1, 1e9, 0, [1, 1, 1], [0, 0, 0], [1, 0, 0], [0, 1, 0], 1, 1, 1, 0),
    ([2, 0, 0], [0, 0, 0], 360, 360, [0, 0, 1], 0, 1, 1e9, 1, [9, 9, 9], [0, 0, 0], [0, 0, -1], [0, 1, 0], 1, 1, 1, 0),
    ([0, 0, 2], [0, 0, 0], 90, 180, [0, 0, -1], -2000, 1, 1e9, 0, [0, 0, 0], [0, 0, 0], [0, 0, 1], [0, 1, 0], 1, 1, 1, 0),
    ([0, 0, 2], [0, 0, 0], 90, 180, [1, 0, -1], -2000, 1, 1e9, 0, [0, 0, 0], [0, 0, 0], [0, 0, 1], [0, 1, 0], 1, 1, 1, 0),
    ([0, 0, 2], [0, 0, 0], 90, 180, [0, 0, 1], -2000, 1, 1e9, 0, [0, 0, 0], [0, 0, 0], [0, 0, 1], [0, 1, 0], 1, 1, 1, 0),
    ([0, 0, 2], [0, 0, 0], 60, 240, [1, 0, -0.3], -3000, 1, 1e9, 0, [0, 0, 0], [0, 0, 0], [0, 0, 1], [0, 1, 0], 1, 1, 1, 0),
    ([0, 0, 10], [0, 0, -30], 360, 360, [0, 0, 1], 0, 1, 1e9, 0, [0, 0, 0], [0, 0, 0], [0, 0, 1], [0, 1, 0], 1, 1, 1, 0),
    ([0, 0, 10], [0, 0, 20], 360, 360, [0, 0, 1], 0, 1, 1e9, 0, [0, 0, 0], [0, 0, 10], [0, 0, 1], [0, 1, 0], 1, 1, 2, 0),
    ([0, 0, 10], [0, 0, 5], 360, 360, [0, 0, 1], 0, 1, 1e9, 0, [0, 0, 0], [0, 0, 0], [0, 0, 1], [0, 1, 0], 3, 1, 1, 0),
    ([4, 0, 3], [1, 0, 0], 360, 360, [0, 0, 1], 0, 1, 1e9, 2, [0, 0, 0], [0, 0, 0], [0, 0, 1], [0, 1, 0], 1, 1, 1, 0),
    ([1, 2, 2], [0, 0, 0], 360, 360, [0, 0, 1], 0, 1, 2, 0, [0, 0, 0], [0, 0, 0], [0, 0, 1], [0, 1, 0], 1, 1, 1, 1),
    ([0, 0, 1.5], [0, 0, 0], 360, 360, [0, 0, 1], 0, 1, 2, 0, [0, 0, 0], [0, 0, 0], [0, 0, 1], [0, 1, 0], 1, 0.5, 1, 1),
    ([0, 3, 4], [0, 0, 0], 360, 360, [0, 0, 1], 0, 1, 1e9, 0, [0, 0, 0], [0, 0, 0], [0, 0, 1], [0, 1, 0.5], 1, 1, 1, 0),
]


def gains(case):
    (pos, vel, cin, cout, corient, cvol, mind, maxd, mode, lpos, lvel, front, top, dist, roll, dopp, mute) = case
    pos, vel, corient = (np.asarray(v, float) for v in (pos, vel, corient))
    lpos, lvel, front, top = (np.asarray(v, float) for v in (lpos, lvel, front, top))
    if mode == 2:
        return 1.0, 1.0, 1.0
    head = mode == 1
    f = front / np.linalg.norm(front)
    t = top - np.dot(top, f) * f
    t = t / np.linalg.norm(t)
    r = np.cross(t, f)
    rel = pos if head else pos - lpos
    local = rel if head else np.array([rel @ r, rel @ t, rel @ f])
    d = np.linalg.norm(local)
    mind = max(mind, 1e-9)
    maxd = max(maxd, mind)
    g = 0.0 if (mute and d > maxd) else (mind / np.clip(d, mind, maxd)) ** roll
    if d > 0 and (cin < 360 or cout < 360) and np.linalg.norm(corient) > 1e-12:
        to_listener = -rel / np.linalg.norm(rel)
        ang = np.degrees(np.arccos(np.clip(corient @ to_listener / np.linalg.norm(corient), -1, 1)))
        hi, ho = cin / 2, max(cout / 2, cin / 2)
        odb = cvol / 100
        db = 0.0 if ang <= hi else odb if ang >= ho else odb * (ang - hi) / (ho - hi)
        g *= 10 ** (db / 20)
    x = np.clip(local[0] / d, -1, 1) if d > 0 else 0.0
    left, right = g * np.sqrt((1 - x) / 2), g * np.sqrt((1 + x) / 2)
    ratio = 1.0
    if dopp > 0 and d > 0:
        u = rel / np.linalg.norm(rel)
        k = dist * dopp
        vl = 0.0 if head else (lvel @ u) * k
        vs = (vel @ u) * k
        ratio = float(np.clip(max(C + vl, 0) / max(C + vs, C * 1e-3), 0, 100))
    return left, right, ratio


def db(g):
    return 20 * np.log10(g) if g > 0 else -1000.0


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "platform", "dsound", "tests", "data",
                       "dsound_3d_gains.txt")
    with open(out, "w") as fh:
        fh.write("# pos vel inside outside coneorient outsidevol mind maxd mode lpos lvel front top dist roll dopp mute"
                 " | left_db right_db ratio (scripts/make_dsound_3d_fixtures.py)\n")
        for case in CASES:
            flat = []
            for v in case:
                flat.extend(v if isinstance(v, list) else [v])
            left, right, ratio = gains(case)
            fh.write(" ".join(repr(float(v)) for v in flat) + " %.6f %.6f %.9f\n" % (db(left), db(right), ratio))


if __name__ == "__main__":
    main()
