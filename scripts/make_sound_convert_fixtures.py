#!/usr/bin/python3
"""Writes the NumPy references of the sound format conversions.

stimulus/sound/sound_process/tests/data/SoundConvertFixtures.inc holds:
- kByteTo16: every unsigned 8-bit byte as its 16-bit sample, (b - 128) * 256;
- kWordSamples / kWordTo8: 16-bit samples including the extremes and their 8-bit bytes, the
  sample's high byte (floor of s / 256) about 128, which cannot leave 0..255;
- kTone1k / kTone8k: 4410 frames of 16-bit tones of amplitude 20000 at 44100 Hz, 1 kHz and
  8 kHz (the latter above the 5512.5 Hz Nyquist frequency of 11025 Hz; dropping frames alone
  would fold it to 11025 - 8000 = 3025 Hz);
- kProcess16In / kProcess16<Op>: 16-bit samples and their amplitude and DC results, limited
  (above 32766 stored as 32766, below -32767 as -32766);
- kProcess8In / kProcess8<Op>: 8-bit bytes and their results, taken about 128 in single
  precision, limited to -128..127 and truncated toward zero.
"""
import os

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "stimulus", "sound", "sound_process", "tests", "data", "SoundConvertFixtures.inc")


def array(ctype, name, values):
    body = ", ".join(str(int(v)) for v in values)
    return f"static const {ctype} {name}[] = {{{body}}};\n"


def main():
    b = np.arange(256, dtype=np.int32)
    to16 = ((b - 128) * 256).astype(np.int16)
    words = np.array([-32768, -32767, -32513, -32512, -8256, -8255, -257, -256, -255, -65, -64, -1,
                      0, 1, 63, 64, 255, 256, 8191, 8192, 32512, 32767], dtype=np.int32)
    to8 = np.clip(np.floor_divide(words, 256) + 128, 0, 255).astype(np.uint8)
    t = np.arange(4410) / 44100.0
    tone1k = np.round(20000 * np.sin(2 * np.pi * 1000 * t)).astype(np.int16)
    tone8k = np.round(20000 * np.sin(2 * np.pi * 8000 * t)).astype(np.int16)
    with open(OUT, "w") as f:
        f.write("// Written by scripts/make_sound_convert_fixtures.py; do not edit.\n")
        f.write(array("int16_t", "kByteTo16", to16))
        f.write(array("int16_t", "kWordSamples", words))
        f.write(array("unsigned char", "kWordTo8", to8))
        f.write(array("int16_t", "kTone1k", tone1k))
        f.write(array("int16_t", "kTone8k", tone8k))
        s16 = np.array([0, 1, -1, 20000, -20000, -16384, 32767, -32768, 32600, -32600], dtype=np.int64)
        ops16 = {
            "Double": 2 * s16,
            "Half": np.trunc(s16 / 2).astype(np.int64),
            "Up300": s16 + 300,
            "Down300": s16 - 300,
            "Inverse": np.where(s16 > 0, 32766 - s16, np.where(s16 < 0, -32766 - s16, 0)),
            "Reverse": -s16,
        }
        f.write(array("int16_t", "kProcess16In", s16))
        for name, r in ops16.items():
            r = np.where(r > 32766, 32766, np.where(r < -32767, -32766, r))
            f.write(array("int16_t", f"kProcess16{name}", r))
        b8 = np.array([128, 0, 255, 100, 200, 129, 127, 1], dtype=np.uint8)
        x = b8.astype(np.float32) - np.float32(128)
        ops8 = {
            "Double": np.float32(2) * x,
            "Half": np.float32(0.5) * x,
            "Up20": x + np.float32(20),
            "Down20": x - np.float32(20),
            "Inverse": np.where(x > 0, 127 - x, np.where(x < 0, -128 - x, 0)).astype(np.float32),
            "Reverse": -x,
        }
        f.write(array("unsigned char", "kProcess8In", b8))
        for name, r in ops8.items():
            r = np.trunc(np.clip(r, -128, 127)).astype(np.int64) + 128
            f.write(array("unsigned char", f"kProcess8{name}", r))


if __name__ == "__main__":
    main()
