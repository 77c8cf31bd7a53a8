#!/usr/bin/python3
"""What the averaging and the Fourier analysis of the Neuroscan recording must give, from
MNE-Python's own reading of the file and NumPy.

- Epochs: the trials cut around the marks of trigger "7" with 40 points before and 160 after
  (the mark at index 40, as mne.Epochs with tmin = -40 / sfreq and tmax = 159 / sfreq places
  it), without baseline, and their average, for a few channels at every sample.
- Fourier: the Standard transform of the whole trial (3070 samples zero-padded to N = 4096,
  divided by N, no window, no offset removed): np.abs(np.fft.fft(x, N)) / N at a choice of bins,
  with the largest amplitude of bins 0 .. N / 2.

Values are in microvolts, the unit the system keeps EEG samples in.

Run from the source root: /usr/bin/python3 scripts/make_neuroscan_user_goldens.py
(SORAVEX_TESTDATA names the shared test data folder; ../shared/testdata by default).
"""
import os

import mne
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.environ.get("SORAVEX_TESTDATA", os.path.join(HERE, "..", "..", "shared", "testdata"))
OUT = os.path.join(HERE, "..", "app", "tests", "data", "neuroscan_user_goldens.inc")
CHANNELS = ["1", "64", "LEFT_EAR", "120"]
PRE, POST = 40, 160
BINS = list(range(0, 8)) + [13, 21, 34, 55, 89, 102, 144, 233, 377, 610, 987, 1024, 1597, 2047, 2048]


def numbers(values):
    return ", ".join(repr(float(v)) for v in values)


def main():
    raw = mne.io.read_raw_cnt(os.path.join(DATA, "neuroscan", "scan41_short.cnt"), preload=True, verbose=False)
    sfreq = raw.info["sfreq"]
    x = raw.get_data() * 1e6
    events, ids = mne.events_from_annotations(raw, verbose=False)
    epochs = mne.Epochs(raw, events, event_id={"7": ids["7"]}, tmin=-PRE / sfreq, tmax=(POST - 1) / sfreq,
                        baseline=None, preload=True, verbose=False)
    average = epochs.average().data * 1e6
    n = x.shape[1]
    size = 1 << int(np.ceil(np.log2(n)))
    lines = ["// Written by scripts/make_neuroscan_user_goldens.py; do not edit.",
             "// neuroscan/scan41_short.cnt as MNE-Python reads it, in microvolts.",
             "struct NeuroscanChannelGolden {",
             "  const char* name;",
             "  double average[%d];  // of the epochs around trigger 7, %d points before the mark" % (PRE + POST, PRE),
             "  double amplitude[%d];  // |fft(whole trial, %d)| / %d at kFourierBins" % (len(BINS), size, size),
             "  double peak;  // the largest amplitude of bins 0 .. %d" % (size // 2),
             "};",
             "constexpr int kEpochPre = %d, kEpochPost = %d, kEpochCount = %d;" % (PRE, POST, len(epochs)),
             "constexpr long long kEpochMarks[] = {%s};" % ", ".join(str(int(s)) for s in epochs.events[:, 0]),
             "constexpr long long kFourierSize = %d;" % size,
             "constexpr long long kFourierBins[] = {%s};" % ", ".join(str(b) for b in BINS),
             "const NeuroscanChannelGolden kNeuroscanGoldens[] = {"]
    for name in CHANNELS:
        c = raw.ch_names.index(name)
        amplitude = np.abs(np.fft.fft(x[c], size)) / size
        lines.append("    {%r, {%s}, {%s}, %r}," % (name, numbers(average[c]), numbers(amplitude[BINS]),
                                                   float(amplitude[: size // 2 + 1].max())))
    lines.append("};")
    with open(OUT, "w") as out:
        out.write("\n".join(lines).replace("'", '"') + "\n")


if __name__ == "__main__":
    main()
