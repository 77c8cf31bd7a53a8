#!/usr/bin/python3
"""Writes the byte fixtures of the sound object's archive "SOUNDBANKX".

stimulus/sound/SoundBank/tests/data/SoundBankArchiveFixtures.inc holds three archives:
- kSoundBankDefault: a newly built object stored (version 20060202, no samples, both default pens);
- kSoundBank2006: version 20060202, 16-bit stereo at 22050 Hz, three frames, both pens present,
  zoom factors 0.5 and 0.25;
- kSoundBank2004: version 20040320, 8-bit mono at 8000 Hz, five samples, the left pen absent, the
  right one present, the zoom factors stored as the whole numbers 2 and 1.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from mfc_archive import cstring, f32, i16, i32, u16, u32  # noqa: E402

OUT = os.path.join(HERE, "..", "stimulus", "sound", "SoundBank", "tests", "data")


def fmt(tag, ch, rate, bits):
    align = ch * bits // 8
    # Stored order: cbSize, avg, align, channels, rate, bits, tag.
    return u16(0) + u32(rate * align) + u16(align) + u16(ch) + u32(rate) + u16(bits) + u16(tag)


def pen(colour, style, wx, wy):
    return u32(1) + u32(colour) + u32(style) + i32(wx, wy)


def default_archive():
    b = cstring("SOUNDBANKX") + i32(20060202)
    b += u16(0) + u32(0) + u16(0) + u16(0) + u32(0) + u16(0) + u16(0)
    b += u32(0) + u32(0)
    b += i32(128, 256, 128, 256)
    b += pen(0x0000FF, 0, 1, 0) + pen(0xFF0000, 0, 1, 0)
    b += i32(40, 40) + f32(0.001) + f32(0.1) + i32(0) + u32(0x0000FF)
    return b


def archive_2006():
    samples = b"".join(i16(v) for v in (0, 1, -32768, 32767, 1000, -1000))
    b = cstring("SOUNDBANKX") + i32(20060202) + fmt(1, 2, 22050, 16)
    b += u32(len(samples)) + u32(1) + samples
    b += i32(100, 300, 90, 280)
    b += pen(0x00FF00, 2, 3, 7) + pen(0x123456, 0, 2, 0)
    b += i32(50, 60) + f32(0.5) + f32(0.25) + i32(2) + u32(0xABCDEF)
    return b


def archive_2004():
    samples = bytes([128, 0, 255, 127, 129])
    b = cstring("SOUNDBANKX") + i32(20040320) + fmt(1, 1, 8000, 8)
    b += u32(len(samples)) + u32(1) + samples
    b += i32(64, 192, 60, 190)
    b += u32(0) + pen(0x00FFFF, 1, 4, 4)
    b += i32(30, 35) + i32(2, 1) + i32(1) + u32(0x00FF00)
    return b


def byte_table(name, data):
    lines = ["static const unsigned char %s[] = {" % name]
    for i in range(0, len(data), 16):
        lines.append("    " + ", ".join("0x%02x" % x for x in data[i:i + 16]) + ",")
    lines.append("};")
    return "\n".join(lines) + "\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "SoundBankArchiveFixtures.inc"), "w") as f:
        f.write("// Written by scripts/make_soundbank_fixtures.py; do not edit.\n")
        f.write(byte_table("kSoundBankDefault", default_archive()))
        f.write(byte_table("kSoundBank2006", archive_2006()))
        f.write(byte_table("kSoundBank2004", archive_2004()))


if __name__ == "__main__":
    main()
