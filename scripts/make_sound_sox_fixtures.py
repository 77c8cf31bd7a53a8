#!/usr/bin/python3
"""Writes the sox-made sound file fixtures of stimulus/sound/sound_data_read_write/tests/data.

Needs sox and soxi (sox 14.4.2) on the PATH. The files are written by sox from raw PCM:
- sox_u8_mono.wav: 8-bit mono at 8000 Hz, 7 frames (odd data size, sox adds the pad byte);
- sox_s16_stereo.wav: 16-bit stereo at 44100 Hz, 5 frames with +-32767 and -32768;
- sox_u8_mono.aiff: 8-bit mono at 11025 Hz, the unsigned values 0, 128, 255, which sox stores
  signed as 80 00 7F; sox adds a COMT chunk and writes a FORM size one less than the file size
  minus 8 (the pad byte of the odd SSND chunk is not counted);
- sox_s16_stereo.aiff: the 16-bit frames above at 22050 Hz, with sox's COMT chunk;
- sox_s24_mono.wav, sox_s16_3ch.wav: what sox writes for 24 bits or 3 channels, a 40-byte
  WAVE_FORMAT_EXTENSIBLE "fmt " chunk and a "fact" chunk; the readers refuse both.
The COMT chunk holds the time of writing; it is set to 0 so that a rerun gives the same bytes.

SoxFixtures.inc holds the bytes of these files, the sample bytes sox itself decodes from each
(`sox FILE -t raw ...`, 8-bit unsigned or 16-bit signed little-endian, the layout our readers
give) with the format soxi reports, and for each file the exact WAV file our writer must make of
what our reader gives (for the AIFF files the chain sox -> AIFF -> our reader -> our writer):
computed here and checked to read back through scipy.io.wavfile as sox's samples.
Run with /usr/bin/python3 (numpy and scipy).
"""
import io
import os
import struct
import subprocess

import numpy as np
from scipy.io import wavfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "stimulus", "sound", "sound_data_read_write", "tests", "data")

U8 = bytes([128, 0, 255, 1, 127, 129, 64])
U8_AIFF = bytes([0, 128, 255])
S16 = np.array([[0, 1], [-32768, 32767], [32767, -32768], [0x1234, -2], [-1, 0]], dtype="<i2")
S24 = bytes([0, 0, 0, 0xFF, 0xFF, 0x7F, 0, 0, 0x80])
S16_3CH = np.array([[0, 1, -1], [32767, -32768, 2]], dtype="<i2")

# name, raw input, encoding, bits, channels, rate, readable by our readers
FILES = [
    ("sox_u8_mono.wav", U8, "unsigned-integer", 8, 1, 8000, True),
    ("sox_s16_stereo.wav", S16.tobytes(), "signed-integer", 16, 2, 44100, True),
    ("sox_u8_mono.aiff", U8_AIFF, "unsigned-integer", 8, 1, 11025, True),
    ("sox_s16_stereo.aiff", S16.tobytes(), "signed-integer", 16, 2, 22050, True),
    ("sox_s24_mono.wav", S24, "signed-integer", 24, 1, 48000, False),
    ("sox_s16_3ch.wav", S16_3CH.tobytes(), "signed-integer", 16, 3, 8000, False),
]


def run(*args, stdin=None):
    return subprocess.run(list(args), input=stdin, stdout=subprocess.PIPE, check=True).stdout


def soxi(path, option):
    return run("soxi", option, path).decode().strip()


def sox_samples(path, bits):
    """The sample bytes sox decodes from the file, in the little-endian layout of WAV data."""
    encoding = "unsigned-integer" if bits == 8 else "signed-integer"
    return run("sox", "-D", path, "-t", "raw", "-e", encoding, "-b", str(bits), "-L", "-")


def sox_write(path, raw, encoding, bits, channels, rate):
    run("sox", "-D", "-t", "raw", "-r", str(rate), "-e", encoding, "-b", str(bits), "-c", str(channels), "-L", "-",
        path, stdin=raw)
    with open(path, "rb") as f:
        data = bytearray(f.read())
    if data[:4] == b"FORM":
        # COMT: id, size, comment count u16, then the time stamp u32 of the first comment.
        at = 12
        while at + 8 <= len(data):
            size = struct.unpack(">I", data[at + 4:at + 8])[0]
            if data[at:at + 4] == b"COMT":
                data[at + 10:at + 14] = b"\0\0\0\0"
            at += 8 + size + (size & 1)
    with open(path, "wb") as f:
        f.write(data)
    return bytes(data)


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


def ident(name):
    return "k" + "".join(p.capitalize() for p in name.replace(".", "_").split("_"))


def main():
    os.makedirs(OUT, exist_ok=True)
    tables, readable, refused = [], [], []
    for name, raw, encoding, bits, channels, rate, ok in FILES:
        path = os.path.join(OUT, name)
        file = sox_write(path, raw, encoding, bits, channels, rate)
        kind = "aiff" if name.endswith(".aiff") else "wav"
        assert soxi(path, "-t") == kind
        assert soxi(path, "-r") == str(rate) and soxi(path, "-c") == str(channels) and soxi(path, "-b") == str(bits)
        frames = int(soxi(path, "-s"))
        assert frames * channels * bits // 8 == len(raw)
        tables.append(byte_table(ident(name), file))
        if not ok:
            # WAVE_FORMAT_EXTENSIBLE with a 40-byte "fmt " chunk.
            assert file[16:22] == b"\x28\0\0\0\xfe\xff"
            refused.append('    {"%s", %s, sizeof(%s)},' % (name, ident(name), ident(name)))
            continue
        samples = sox_samples(path, bits)
        assert samples == raw
        if kind == "aiff" and bits == 8:
            # Stored signed: the unsigned values with the top bit flipped.
            at = file.index(b"SSND") + 16
            assert file[at:at + len(raw)] == bytes(b ^ 0x80 for b in raw)
        tables.append(byte_table(ident(name) + "Samples", samples))
        # What our reader gives, written by our writer: checked to read back through scipy.
        chain = our_wav(samples, channels, rate, bits)
        back_rate, back = wavfile.read(io.BytesIO(chain))
        assert back_rate == rate and back.shape[0] == frames
        expect = np.frombuffer(samples, dtype="u1" if bits == 8 else "<i2")
        assert (back.reshape(-1) == expect).all()
        tables.append(byte_table(ident(name) + "AsOurWav", chain))
        readable.append('    {"%s", %s, sizeof(%s), %s, sizeof(%s), %s, sizeof(%s), %d, %d, %d, %d},' % (
            name, ident(name), ident(name), ident(name) + "Samples", ident(name) + "Samples", ident(name) + "AsOurWav",
            ident(name) + "AsOurWav", rate, channels, bits, frames))

    with open(os.path.join(OUT, "sox_u8_mono.aiff"), "rb") as f:
        aiff = f.read()
    assert struct.unpack(">I", aiff[4:8])[0] != len(aiff) - 8 and b"COMT" in aiff
    with open(os.path.join(OUT, "sox_s16_stereo.aiff"), "rb") as f:
        assert b"COMT" in f.read()

    with open(os.path.join(OUT, "SoxFixtures.inc"), "w") as f:
        f.write("// Written by scripts/make_sound_sox_fixtures.py; do not edit.\n")
        f.write("".join(tables))
        f.write("struct SoxReadable {\n  const char* name;\n  const unsigned char* file;\n  size_t fileSize;\n"
                "  const unsigned char* samples;  // as sox decodes them\n  size_t sampleSize;\n"
                "  const unsigned char* asOurWav;  // our writer's file of these samples\n  size_t asOurWavSize;\n"
                "  unsigned rate, channels, bits, frames;  // as soxi reports them\n};\n")
        f.write("static const SoxReadable kSoxReadable[] = {\n" + "\n".join(readable) + "\n};\n")
        f.write("struct SoxRefused {\n  const char* name;\n  const unsigned char* file;\n  size_t fileSize;\n};\n")
        f.write("static const SoxRefused kSoxRefused[] = {\n" + "\n".join(refused) + "\n};\n")


if __name__ == "__main__":
    main()
