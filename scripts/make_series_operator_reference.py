#!/usr/bin/python3
"""Reference values of the series operator of the spectral-magnitude CxC pipeline: sliding
covariance (ddof=1) and Pearson correlation of two short series, printed as C++ initialisers
for source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/tests/MEGSpctmMagCxCSrcPrcsTest.cpp
(output kept in tests/data/series_operator_reference.txt)."""
import numpy as np

a = np.array([0.5, -1.25, 2.0, 3.5, -0.75, 1.0, 4.25, -2.5, 0.0, 1.5])
b = np.array([1.0, 0.25, -0.5, 2.75, 3.0, -1.5, 0.5, 2.25, -3.0, 1.25])
start, n, W, step = 1, 8, 4, 2
x, y = a[start:start + n], b[start:start + n]
cov, crl = [], []
for k in range(0, n - W + 1, step):
    cov.append(np.cov(x[k:k + W], y[k:k + W], ddof=1)[0, 1])
    crl.append(np.corrcoef(x[k:k + W], y[k:k + W])[0, 1])
print("covariance:", ", ".join(repr(float(v)) for v in cov))
print("correlation:", ", ".join(repr(float(v)) for v in crl))
