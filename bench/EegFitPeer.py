"""Times mne.fit_dipole on the EEG fit goldens (64 electrodes, 4-shell sphere, 5 samples).

Usage: EegFitPeer.py <eeg_fit_goldens.txt>; prints "mne_fit <seconds>" (median of 3 runs, one job).
"""
import sys
import time

import mne
import numpy as np

mne.set_log_level("ERROR")
tables = {}
with open(sys.argv[1]) as f:
    words = f.read().split()
i = 0
while i < len(words):
    key, r, c = words[i], int(words[i + 1]), int(words[i + 2])
    tables[key] = np.array(words[i + 3:i + 3 + r * c], dtype=float).reshape(r, c)
    i += 3 + r * c
elec = tables["electrodes"]
radii = tables["radii"][0]
names = ["E%d" % k for k in range(len(elec))]
info = mne.create_info(names, 1000.0, "eeg")
info.set_montage(mne.channels.make_dig_montage(ch_pos=dict(zip(names, elec)), coord_frame="head"))
evoked = mne.EvokedArray(tables["fit_data"].T, info, tmin=0.0)
evoked.set_eeg_reference(projection=True)
cov = mne.make_ad_hoc_cov(info)
sphere = mne.make_sphere_model(r0=(0.0, 0.0, 0.0), head_radius=radii[3],
                               relative_radii=radii / radii[3], sigmas=tables["sigmas"][0])
times = []
for _ in range(3):
    t = time.perf_counter()
    mne.fit_dipole(evoked, cov, sphere, n_jobs=1)
    times.append(time.perf_counter() - t)
print("mne_fit %.6f" % sorted(times)[1])
