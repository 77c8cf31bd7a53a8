#!/usr/bin/python3
"""Reference values for averaging and cutting into trials, made with MNE-Python.

Both use a recording whose samples are exact rationals, so that the tests build the very same
samples: channel c, sample n (counted over the whole recording) holds
    ((c * 7919 + n * 104729 + (c * n) % 97) % 2003 - 1001) / 997.0
at 1000 Hz. Written to analysis/data_process/tests/data:

  averaging.json / averaging.f64
      306 channels, 100 epochs of 1000 samples with 200 before each event, the events at
      k * 1000 + 200: mne.Epochs(raw, events, tmin=-0.2, tmax=0.799, baseline=None).average().
      The .f64 holds, little-endian float64, the average of every 17th channel (0, 17, ...),
      1000 samples each.
  fixed_epochs.json / fixed_epochs.f64
      306 channels of 2600 samples cut by mne.make_fixed_length_epochs into windows of 250
      samples: for channels 0, 101, 202 and 305, every epoch's samples, epoch after epoch.

Run with the system Python that has MNE:
  /usr/bin/python3 scripts/make_processing_goldens.py
"""
import json
import os

import mne
import numpy as np

RATE = 1000.0
CHANNELS = 306


def recording(samples):
    c = np.arange(CHANNELS, dtype=np.int64)[:, None]
    n = np.arange(samples, dtype=np.int64)[None, :]
    return ((c * 7919 + n * 104729 + (c * n) % 97) % 2003 - 1001) / 997.0


def raw_of(data):
    info = mne.create_info(CHANNELS, RATE, "mag", verbose="error")
    return mne.io.RawArray(data, info, verbose="error")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(os.path.dirname(here), "analysis", "data_process", "tests", "data")
    os.makedirs(out, exist_ok=True)

    epochs, length, pre = 100, 1000, 200
    raw = raw_of(recording(epochs * length))
    events = np.array([[k * length + pre, 0, 1] for k in range(epochs)])
    ep = mne.Epochs(raw, events, event_id=1, tmin=-pre / RATE, tmax=(length - pre - 1) / RATE, baseline=None,
                    preload=True, proj=False, reject=None, flat=None, verbose="error")
    assert len(ep) == epochs
    evoked = ep.average()
    assert evoked.data.shape == (CHANNELS, length)
    picked = list(range(0, CHANNELS, 17))
    evoked.data[picked].astype("<f8").tofile(os.path.join(out, "averaging.f64"))
    with open(os.path.join(out, "averaging.json"), "w") as f:
        json.dump({"reader": "MNE-Python " + mne.__version__, "channels": CHANNELS, "epochs": epochs,
                   "samples": length, "pre": pre, "event_index": int(np.argmin(np.abs(evoked.times))),
                   "picked": picked}, f, indent=1)
        f.write("\n")

    samples, window = 2600, 250
    fixed = mne.make_fixed_length_epochs(raw_of(recording(samples)), duration=window / RATE, preload=True,
                                         proj=False, verbose="error")
    data = fixed.get_data()
    picked = [0, 101, 202, 305]
    data[:, picked, :].transpose(1, 0, 2).astype("<f8").tofile(os.path.join(out, "fixed_epochs.f64"))
    with open(os.path.join(out, "fixed_epochs.json"), "w") as f:
        json.dump({"reader": "MNE-Python " + mne.__version__, "channels": CHANNELS, "samples": samples,
                   "window": window, "epochs": int(data.shape[0]), "picked": picked}, f, indent=1)
        f.write("\n")
    print("averaged %d epochs, cut %d fixed epochs" % (epochs, data.shape[0]))


if __name__ == "__main__":
    main()
