#!/usr/bin/python3
"""Reference re-referenced EEG for the montage tests, made with MNE-Python and NumPy.

Reads the BrainVision recording brainvision/ant_CA_208/test_CA_208.vhdr of the shared test
data with MNE and keeps its first SAMPLES samples in microvolts. EOG and the BIP channels are
not EEG electrodes of the cap (typed eog and misc), so they neither enter nor take a reference.
Written to analysis/montage/tests/data:

  montage_ca208.json   channel names and types, sample count, and for each output block its
                       channel names in order
  montage_ca208.f64    little-endian float64 blocks, channel after channel:
    input        every channel of the recording as read
    average      mne.set_eeg_reference(raw, 'average'): the EEG channels
    mastoids     mne.set_eeg_reference(raw, ['M1', 'M2']): the EEG channels except M1 and M2
    longitudinal mne.set_bipolar_reference over the longitudinal 10-20 chain (10-10 names)
    transverse   mne.set_bipolar_reference over the transverse chain
    laplacian    NumPy: each channel minus the mean of its four neighbours

Run with the system Python that has MNE:
  /usr/bin/python3 scripts/make_montage_goldens.py [testdata folder]
"""
import json
import os
import sys

import mne
import numpy as np

SAMPLES = 400

LONGITUDINAL = [("Fp1", "F7"), ("F7", "T7"), ("T7", "P7"), ("P7", "O1"), ("Fp1", "F3"), ("F3", "C3"),
                ("C3", "P3"), ("P3", "O1"), ("Fz", "Cz"), ("Cz", "Pz"), ("Pz", "Fz"), ("Fp2", "F4"),
                ("F4", "C4"), ("C4", "P4"), ("P4", "O2"), ("Fp2", "F8"), ("F8", "T8"), ("T8", "P8"),
                ("P8", "O2")]
TRANSVERSE = [("Fp1", "Fp2"), ("Fp2", "Fp1"), ("F7", "F3"), ("F3", "Fz"), ("Fz", "F8"), ("F8", "F7"),
              ("M1", "T7"), ("T7", "C3"), ("C3", "Cz"), ("Cz", "C4"), ("C4", "T8"), ("T8", "M2"),
              ("M2", "M1"), ("P7", "P3"), ("P3", "Pz"), ("Pz", "P4"), ("P4", "P8"), ("P8", "P7"),
              ("O1", "O2"), ("O2", "O1")]
LAPLACIAN = [("Fp1", "Fp2", "F7", "F3", "Fz"), ("Fp2", "Fp1", "F8", "F4", "Fz"), ("F7", "Fp1", "F3", "T7", "Fz"),
             ("F3", "Fp1", "F7", "C3", "Fz"), ("Fz", "Fp1", "Cz", "C3", "F4"), ("F4", "Fp2", "F8", "C4", "Fz"),
             ("F8", "Fp2", "T8", "C4", "F4"), ("T7", "M1", "C3", "F7", "P7"), ("C3", "T7", "F3", "Cz", "P3"),
             ("Cz", "Fz", "C3", "Pz", "C4"), ("C4", "Cz", "F4", "T8", "P4"), ("T8", "F8", "C4", "P4", "P8"),
             ("P7", "T7", "C3", "P3", "O1"), ("P3", "P7", "C3", "Pz", "O1"), ("Pz", "P3", "Cz", "P4", "O1"),
             ("P4", "Pz", "C4", "P8", "O2"), ("P8", "P4", "C4", "T8", "O2"), ("O1", "P7", "P3", "Pz", "O2"),
             ("O2", "P8", "P4", "Pz", "O1")]


def bipolar(raw, pairs):
    # Duplicate anodes are allowed one at a time: apply each pair to its own copy.
    out = []
    for anode, cathode in pairs:
        r = mne.set_bipolar_reference(raw.copy().pick([anode, cathode]), anode, cathode, ch_name="bip",
                                      copy=True, verbose="error")
        out.append(r.get_data(picks=["bip"])[0])
    return np.array(out)


def main():
    testdata = sys.argv[1] if len(sys.argv) > 1 else os.environ.get("SORAVEX_TESTDATA", "/work/shared/testdata")
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(os.path.dirname(here), "analysis", "montage", "tests", "data")
    os.makedirs(out, exist_ok=True)
    raw = mne.io.read_raw_brainvision(os.path.join(testdata, "brainvision", "ant_CA_208", "test_CA_208.vhdr"),
                                      preload=True, verbose="error")
    raw.crop(tmax=(SAMPLES - 1) / raw.info["sfreq"])
    assert raw.n_times == SAMPLES
    types = {}
    for name in raw.ch_names:
        types[name] = "eog" if name == "EOG" else "misc" if name.startswith("BIP") else "eeg"
    raw.set_channel_types(types, verbose="error")
    # Microvolts throughout, as the system keeps EEG samples.
    raw._data *= 1e6
    eeg = [n for n in raw.ch_names if types[n] == "eeg"]

    blocks = {"input": (raw.ch_names, raw.get_data())}
    avg = mne.set_eeg_reference(raw.copy(), "average", projection=False, verbose="error")[0]
    blocks["average"] = (eeg, avg.get_data(picks=eeg))
    mast = mne.set_eeg_reference(raw.copy(), ["M1", "M2"], projection=False, verbose="error")[0]
    kept = [n for n in eeg if n not in ("M1", "M2")]
    blocks["mastoids"] = (kept, mast.get_data(picks=kept))
    blocks["longitudinal"] = (["%s-%s" % p for p in LONGITUDINAL], bipolar(raw, LONGITUDINAL))
    blocks["transverse"] = (["%s-%s" % p for p in TRANSVERSE], bipolar(raw, TRANSVERSE))
    data = raw.get_data()
    index = {n: i for i, n in enumerate(raw.ch_names)}
    lap = np.array([data[index[c]] - (data[index[a]] + data[index[b]] + data[index[d]] + data[index[e]]) / 4.0
                    for c, a, b, d, e in LAPLACIAN])
    blocks["laplacian"] = ([u[0] for u in LAPLACIAN], lap)

    order = ["input", "average", "mastoids", "longitudinal", "transverse", "laplacian"]
    with open(os.path.join(out, "montage_ca208.f64"), "wb") as f:
        for key in order:
            f.write(np.ascontiguousarray(blocks[key][1], dtype="<f8").tobytes())
    with open(os.path.join(out, "montage_ca208.json"), "w") as f:
        json.dump({"reader": "MNE-Python " + mne.__version__, "samples": SAMPLES,
                   "types": [types[n] for n in raw.ch_names], "order": order,
                   "blocks": {k: list(blocks[k][0]) for k in order}}, f, indent=1)


if __name__ == "__main__":
    main()
