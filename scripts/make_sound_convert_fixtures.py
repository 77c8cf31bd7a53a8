#!/usr/bin/python3
"""Writes the NumPy references of the sound format conversions.

sound/sound_process/tests/data/SoundConvertFixtures.inc holds:
- kByteTo16: every unsigned 8-bit byte as its 16-bit sample, (b - 128) * 256;
- kWordSamples / kWordTo8: 16-bit samples including the extremes and their 8-bit bytes, the
  sample's high byte (floor of s / 256) about 128, which cannot leave 0..255;
- kTone1k / kTone8k: 4410 frames of 16-bit tones of amplitude 20000 at 44100 Hz, 1 kHz and
  8 kHz (the latter above the 5512.5 Hz Nyquist frequency of 11025 Hz; dropping frames alone
  would fold it to 11025 - 8000 = 3025 Hz).
"""
import os

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "sound", "sound_process", "tests", "data", "SoundConvertFixtures.inc")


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


if __name__ == "__main__":
    main()
