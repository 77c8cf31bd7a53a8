#!/usr/bin/python3
"""Writes the sound file fixtures of stimulus/sound/sound_data_read_write/tests/data.

WAV files come from Python's `wave` module and from `scipy.io.wavfile`, AIFF files from Python's
`aifc` module, so that the readers are checked against writers other than our own:
- u8_mono.wav (wave): 8-bit mono at 8000 Hz, 7 frames (odd data size, one pad byte);
- s16_stereo.wav (scipy): 16-bit stereo at 44100 Hz, 5 frames with the extreme values;
- s16_stereo.aiff (aifc): the same frames at 22050 Hz, big-endian;
- s8_mono.aif (aifc): 8-bit mono at 11025 Hz, stored signed;
- SoundFileFixtures.inc: the little-endian PCM bytes the readers must give (8-bit unsigned with
  128 as zero), and the exact bytes of our writer's file for 3 bytes of 8-bit mono, which `wave`
  and scipy are checked here to read back, and the bytes of the four files above.
Run with /usr/bin/python3 (Python 3.11 with numpy and scipy).
"""
import aifc
import io
import os
import struct
import wave

import numpy as np
from scipy.io import wavfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "stimulus", "sound", "sound_data_read_write", "tests", "data")

U8 = bytes([128, 0, 255, 1, 127, 129, 64])
S16 = np.array([[0, 1], [-32768, 32767], [0x1234, -2], [1000, -1000], [-1, 0]], dtype="<i2")
S8 = bytes([0x80, 0x00, 0x7F, 0x01, 0xFF])  # signed: -128, 0, 127, 1, -1


def our_wav(data, channels, rate, bits):
    align = channels * bits // 8
    pad = b"\x00" if len(data) % 2 else b""
    fmt = struct.pack("<HHIIHHH", 1, channels, rate, rate * align, align, bits, 0)
    body = b"WAVE" + b"fmt " + struct.pack("<I", 18) + fmt + b"data" + struct.pack("<I", len(data)) + data + pad
    return b"RIFF" + struct.pack("<I", len(body)) + body


def byte_table(name, data):
    lines = ["static const unsigned char %s[] = {" % name]
    for i in range(0, len(data), 16):
        lines.append("    " + ", ".join("0x%02x" % x for x in data[i:i + 16]) + ",")
    lines.append("};")
    return "\n".join(lines) + "\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    with wave.open(os.path.join(OUT, "u8_mono.wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(8000)
        w.writeframes(U8)
    wavfile.write(os.path.join(OUT, "s16_stereo.wav"), 44100, S16)
    with aifc.open(os.path.join(OUT, "s16_stereo.aiff"), "wb") as a:
        a.aiff()
        a.setnchannels(2)
        a.setsampwidth(2)
        a.setframerate(22050)
        a.writeframes(S16.astype(">i2").tobytes())
    with aifc.open(os.path.join(OUT, "s8_mono.aif"), "wb") as a:
        a.aiff()
        a.setnchannels(1)
        a.setsampwidth(1)
        a.setframerate(11025)
        a.writeframes(S8)

    three = our_wav(bytes([128, 0, 255]), 1, 8000, 8)
    assert len(three) == 50 and struct.unpack("<I", three[4:8])[0] == 42
    with wave.open(io.BytesIO(three)) as w:
        assert w.getnchannels() == 1 and w.getframerate() == 8000 and w.readframes(10) == bytes([128, 0, 255])
    rate, back = wavfile.read(io.BytesIO(three))
    assert rate == 8000 and back.tolist() == [128, 0, 255]
    stereo = our_wav(S16.tobytes(), 2, 44100, 16)
    rate, back = wavfile.read(io.BytesIO(stereo))
    assert rate == 44100 and (back == S16).all()

    with open(os.path.join(OUT, "SoundFileFixtures.inc"), "w") as f:
        f.write("// Written by scripts/make_sound_file_fixtures.py; do not edit.\n")
        f.write(byte_table("kU8Mono", U8))
        f.write(byte_table("kS16Stereo", S16.tobytes()))
        f.write(byte_table("kS8MonoUnsigned", bytes(b ^ 0x80 for b in S8)))
        f.write(byte_table("kOurThreeByteWav", three))
        f.write(byte_table("kOurStereoWav", stereo))
        # The files above, for tests that write them into a temporary folder.
        for name, table in (("u8_mono.wav", "kFileU8MonoWav"), ("s16_stereo.wav", "kFileS16StereoWav"),
                            ("s16_stereo.aiff", "kFileS16StereoAiff"), ("s8_mono.aif", "kFileS8MonoAif")):
            with open(os.path.join(OUT, name), "rb") as g:
                f.write(byte_table(table, g.read()))


if __name__ == "__main__":
    main()
