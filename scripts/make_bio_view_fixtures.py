#!/usr/bin/env python3
"""Writes display/bio_view/tests/BioViewFixtures.inc for the bio-image view facade tests:

- the head of the facade archive (tag "BIOANADATA2STIMIMAGEFACE" as an MFC Unicode string, the
  version 20140829 as int32); the nested bio-image and renderer records are checked by their own
  libraries' fixtures, the tests place them after the flags;
- a small PNG picture made by Pillow, its pixels as 0x00BBGGRR from the top row, and the 16-bit
  weighted grey words of it in the bio-image's order (x * Y + y, row 0 the bottom one), computed
  in single precision and truncated, for the weights (30, 59, 11) and (0.299, 0.587, 0.114).

Run: /usr/bin/python3 scripts/make_bio_view_fixtures.py
"""
import io
import os
import struct

import numpy as np
from PIL import Image


def cstr(s):
    units = s.encode('utf-16-le')
    return b'\xff\xfe\xff' + bytes([len(units) // 2]) + units


def grey(pixels, w, h, weights):
    wr, wg, wb = (np.float32(v) for v in weights)
    out = []
    for x in range(w):
        for yb in range(h):  # bio-image row yb is picture row h-1-yb
            r, g, b = (np.float32(c) for c in pixels[h - 1 - yb][x])
            v = np.float32(np.float32(np.float32(r * wr) + np.float32(g * wg)) + np.float32(b * wb))
            out.append(int(v) & 0xFFFF)
    return out


def arr(name, ctype, values, fmt=str):
    return f'inline constexpr {ctype} {name}[] = {{{", ".join(fmt(v) for v in values)}}};'


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    w, h = 5, 3
    pixels = [[((37 * x + 11 * y) % 256, (90 + 53 * y) % 256, (200 - 31 * x) % 256) for x in range(w)] for y in range(h)]
    pixels[0][0] = (255, 255, 255)
    pixels[2][4] = (255, 0, 0)
    img = Image.new('RGB', (w, h))
    for y in range(h):
        for x in range(w):
            img.putpixel((x, y), pixels[y][x])
    png = io.BytesIO()
    img.save(png, format='PNG')
    # Decode again so the goldens are what a decoder gives back.
    back = Image.open(io.BytesIO(png.getvalue())).convert('RGB')
    pixels = [[back.getpixel((x, y)) for x in range(w)] for y in range(h)]
    words = [r | (g << 8) | (b << 16) for row in pixels for (r, g, b) in row]
    head = cstr('BIOANADATA2STIMIMAGEFACE') + struct.pack('<i', 20140829)
    out = ['// Made by scripts/make_bio_view_fixtures.py; do not edit.',
           '#pragma once',
           arr('kFaceHead', 'unsigned char', head),
           f'inline constexpr int kPictureWidth = {w};',
           f'inline constexpr int kPictureHeight = {h};',
           arr('kPicturePng', 'unsigned char', png.getvalue()),
           '// Row by row from the top, 0x00BBGGRR.',
           arr('kPictureWords', 'unsigned', words, hex),
           arr('kGreyP', 'unsigned short', grey(pixels, w, h, (30, 59, 11))),
           arr('kGreyLuma', 'unsigned short', grey(pixels, w, h, (0.299, 0.587, 0.114)))]
    target = os.path.join(root, 'display', 'bio_view', 'tests', 'BioViewFixtures.inc')
    with open(target, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
