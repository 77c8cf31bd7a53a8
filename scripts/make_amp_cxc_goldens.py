#!/usr/bin/python3
"""Reference values for the amplitude CxC pair series.

Reads two MEG channels (MLC11, MRC12) of the CTF test recording with MNE and writes
source/scan_pipelines/meg_basic_process_amplitude_cxc/tests/data/pair_series.txt:
  lines "a <x...>" and "b <x...>": the two channels' samples (fT, first 120 samples);
  lines "cov <L> <v...>" and "pearson <L> <v...>": the population covariance
  (np.cov(bias=True)) and np.corrcoef of every window of L samples from
  numpy.lib.stride_tricks.sliding_window_view;
  lines "stepcov <L> <step> <v...>": the same covariances at every step-th window.
Run with /usr/bin/python3 (NumPy and MNE).
"""
import os

import mne
import numpy as np
from numpy.lib.stride_tricks import sliding_window_view

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
data = os.environ.get("SORAVEX_TESTDATA", os.path.join(os.path.dirname(os.path.dirname(root)), "shared/testdata"))
raw = mne.io.read_raw_ctf(os.path.join(data, "ctf/somMDYO-18av.ds"), preload=True, verbose="error")
names = [n for n in raw.ch_names if n.startswith("MLC11") or n.startswith("MRC12")][:2]
x = raw.get_data(picks=names)[:, :120] * 1e15
a, b = x[0], x[1]
lines = ["a " + " ".join(repr(float(v)) for v in a), "b " + " ".join(repr(float(v)) for v in b)]
for L in (3, 7, 20):
    wa, wb = sliding_window_view(a, L), sliding_window_view(b, L)
    cov = [np.cov(p, q, bias=True)[0, 1] for p, q in zip(wa, wb)]
    crl = [np.corrcoef(p, q)[0, 1] for p, q in zip(wa, wb)]
    lines.append("cov %d %s" % (L, " ".join(repr(float(v)) for v in cov)))
    lines.append("pearson %d %s" % (L, " ".join(repr(float(v)) for v in crl)))
    step = 4
    lines.append("stepcov %d %d %s" % (L, step, " ".join(repr(float(v)) for v in cov[::step])))
out = os.path.join(root, "source/scan_pipelines/meg_basic_process_amplitude_cxc/tests/data/pair_series.txt")
with open(out, "w") as f:
    f.write("\n".join(lines) + "\n")
print(out, names)
