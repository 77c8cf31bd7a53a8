#!/usr/bin/python3
"""Reference marks for the threshold detector: a real BrainVision recording read by MNE
(six EEG channels in microvolts), the thresholds estimated and the events filed by a numpy
restatement of each criterion. Writes analysis/pattern_detect/tests/data/ThresholdGoldens.inc.
Run with /usr/bin/python3 (MNE, numpy); SORAVEX_TESTDATA names the recordings folder."""
import os
import numpy as np
import mne

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.environ.get("SORAVEX_TESTDATA", os.path.join(HERE, "..", "..", "shared", "testdata"))
OUT = os.path.join(HERE, "..", "analysis", "pattern_detect", "tests", "data", "ThresholdGoldens.inc")

CHANNELS = 6
SAMPLES = 1500
W = 10          # silent points
MAXIMUM = 25    # marks per trial of the first run of each criterion
SCALE = 0.3
START, END = 100, 1400


def segment(k, x, s, e):
    if k == 2:
        seg = x[s:e + 1]
        return float(((seg - seg.sum() / len(seg)) ** 2).sum() / len(seg))
    if k == 3:
        d = np.diff(x[s:e + 1])
        return float((d * d).sum() / (e - s + 1))
    return float(np.abs(x[s:e]).sum() / (e - s + 1))


def estimate(k, X):
    T = X.shape[1]
    if k == 0:
        vals = X[:, START:END].ravel()
    elif k == 1:
        vals = np.sqrt((X[:, START:END + 1] ** 2).sum(axis=0) / X.shape[0])
    else:
        h = W // 2
        vals = [segment(k, x, s, s + W) for s in range(START, T) if s + h < T - (W - h) for x in X]
    peak = max(abs(min(vals)), abs(max(vals)))
    return peak


def detect(k, X, tmin, start, end, maximum):
    T = X.shape[1]
    start = min(max(start, 0), T - 1)
    end = min(max(end, 0), T - 1)
    h = W // 2
    marks = []          # [channel, first, last, value]
    state = {"cur": None, "at": 0, "count": 0}

    def file(p, c, v, first, last):
        a = abs(v)
        if a < tmin:
            return
        cur = state["cur"]
        if cur is not None and p - state["at"] < W:
            if abs(marks[cur][3]) > a:
                return
            marks[cur] = [c, first, last, v]
            state["at"] = p
            return
        state["cur"] = None
        if state["count"] < maximum:
            marks.append([c, first, last, v])
            state["count"] += 1
            state["cur"] = len(marks) - 1
            state["at"] = p
            return
        cands = [i for i, m in enumerate(marks) if m[3] ** 2 < v * v]
        if cands:
            i = min(cands, key=lambda i: (marks[i][3] ** 2, i))
            marks[i] = [c, first, last, v]
            state["cur"] = i
            state["at"] = p

    if k == 0:
        for p in range(start, end):
            for c in range(X.shape[0]):
                file(p, c, float(X[c, p]), p, p)
    elif k == 1:
        for p in range(start, end):
            sq = X[:, p] ** 2
            rms = float(np.sqrt(sq.sum() / X.shape[0]))
            loud = 0
            for c in range(1, X.shape[0]):
                if sq[c] > sq[loud]:
                    loud = c
            file(p, loud, rms, p, p)
    else:
        s = start
        while (s + W <= end) if k != 3 else (s + h < T - (W - h)):
            p = s + h
            for c in range(X.shape[0]):
                v = segment(k, X[c], s, s + W)
                if k == 4:
                    file(p, c, v, p - W, p + W)
                else:
                    file(p, c, v, p, p)
            s += 1
    return marks


def main():
    raw = mne.io.read_raw_brainvision(os.path.join(DATA, "brainvision", "test_NO.vhdr"), preload=True,
                                      verbose="error")
    picks = mne.pick_types(raw.info, eeg=True)[:CHANNELS]
    X = raw.get_data(picks=picks)[:, :SAMPLES] * 1e6
    lines = ["recording %d %d %r" % (X.shape[0], X.shape[1], raw.info["sfreq"])]
    for x in X:
        lines.append(" ".join(repr(float(v)) for v in x))
    lines.append("settings %d %d %r %d %d" % (W, MAXIMUM, SCALE, START, END))
    for k in range(5):
        peak = estimate(k, X)
        tmin = peak * SCALE
        # The range as given with few marks (replacements), and past the trial's end with many.
        for end, maximum in ((END, MAXIMUM), (10 * SAMPLES, 400)):
            marks = detect(k, X, tmin, START, end, maximum)
            lines.append("criterion %d %d %d %r %d" % (k, end, maximum, peak, len(marks)))
            for c, first, last, v in marks:
                lines.append("%d %d %d %r" % (c, first, last, v))
    with open(OUT, "w") as f:
        f.write("// Made by scripts/make_threshold_goldens.py; do not edit.\n")
        f.write('static const char kThresholdGoldens[] = R"golden(\n')
        f.write("\n".join(lines) + "\n")
        f.write(')golden";\n')


if __name__ == "__main__":
    main()
