"""The summary of a recording that the reader conformance test compares with (*.mne.json), in the
layout of the summaries beside the shared test recordings: rate, channel and sample counts,
annotations, and per channel its name, type, first eight samples, mean, standard deviation
(divided by n), minimum and maximum, in the units this system keeps samples in.

Used by the fixture scripts of this folder; not a script of its own.
"""
import json

# What a channel type's SI values are multiplied by: femtotesla for MEG channels, microvolts for
# EEG and the other voltage channels; 1 for the rest (stim, clock and other misc channels).
UNIT_SCALE = {"mag": 1e15, "grad": 1e15, "ref_meg": 1e15, "eeg": 1e6, "eog": 1e6, "ecg": 1e6, "emg": 1e6}


def channel_entry(name, kind, scale, values):
    return dict(name=name, mne_type=kind, unit_scale_from_si=scale,
                first=[float(v) for v in values[:8]], mean=float(values.mean()), std=float(values.std()),
                min=float(values.min()), max=float(values.max()))


def summary(reader, file, sfreq, channels, annotations=()):
    """channels: (name, type, scale, values in our units); annotations: (onset s, duration s, text)."""
    n_samples = len(channels[0][3]) if channels else 0
    return dict(reader=reader, file=file, sfreq=float(sfreq), n_channels=len(channels), n_samples=int(n_samples),
                annotations=[dict(onset_s=float(o), duration_s=float(d), description=str(t))
                             for o, d, t in annotations],
                channels=[channel_entry(*c) for c in channels])


def of_raw(raw, file, scale_of=None):
    """The summary of what MNE read; scale_of(index, type) may override a channel's unit scale."""
    import mne
    data = raw.get_data()
    types = raw.get_channel_types()
    channels = []
    for i, name in enumerate(raw.ch_names):
        scale = scale_of(i, types[i]) if scale_of else None
        if scale is None:
            scale = UNIT_SCALE.get(types[i], 1.0)
        channels.append((name, types[i], scale, data[i] * scale))
    annotations = [(a["onset"], a["duration"], a["description"]) for a in raw.annotations]
    return summary("MNE-Python " + mne.__version__, file, raw.info["sfreq"], channels, annotations)


def write(path, value):
    with open(path, "w") as f:
        json.dump(value, f, separators=(",", ":"))
        f.write("\n")
