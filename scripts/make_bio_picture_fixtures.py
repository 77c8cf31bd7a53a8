#!/usr/bin/python3
"""Small picture files and their pixels as Pillow decodes them, for the bitmap and picture
converters of the bio-images.

Writes two C++ include files of fixture tables {name, file bytes, width, height, pixels}: the
pixels are 0x00BBGGRR words, top row first, left to right.
  anatomy/bio_analysis_data_process/tests/BitmapFixtures.inc      (BMP of 1 to 32 bits)
  anatomy/bio_analysis_data_read_picture/tests/PictureFixtures.inc (PNG, GIF, JPEG)
Run from the source root: /usr/bin/python3 scripts/make_bio_picture_fixtures.py
"""
import io
import random
import struct

from PIL import Image

W, H = 5, 3  # odd width: rows of every depth need padding
random.seed(52122)


def bmp(bpp, rows, table=b'', height=H, compression=0, masks=b'', header=40, gap=0, used=None):
    """A BMP file image; rows in stored order, each padded to four bytes."""
    stride = ((W * bpp + 31) // 32) * 4
    data = b''.join(r + b'\0' * (stride - len(r)) for r in rows)
    extra = b''
    if header > 40:  # a longer header holds the masks itself
        extra = (masks or b'\0' * 12).ljust(header - 40, b'\0')
        masks = b''
    off = 14 + header + len(masks) + len(table) + gap
    colours = len(table) // 4 if used is None else used
    head = struct.pack('<2sIHHI', b'BM', off + len(data), 0, 0, off)
    info = struct.pack('<IiiHHIIiiII', header, W, height, 1, bpp, compression, len(data), 2835, 2835, colours, 0)
    return head + info + extra + masks + table + b'\xAA' * gap + data


def rand_table(n):
    return b''.join(bytes([random.randrange(256), random.randrange(256), random.randrange(256), 0]) for _ in range(n))


def pack(bpp, idx):
    if bpp == 1:
        out = bytearray((W + 7) // 8)
        for x, v in enumerate(idx):
            out[x // 8] |= v << (7 - x % 8)
        return bytes(out)
    if bpp == 4:
        return bytes((idx[i] << 4) | (idx[i + 1] if i + 1 < W else 0) for i in range(0, W, 2))
    return bytes(idx)


def indexed(bpp, table, entries, **kw):
    idx = [[random.randrange(entries) for _ in range(W)] for _ in range(H)]
    return bmp(bpp, [pack(bpp, r) for r in reversed(idx)], table, **kw)


def words(bits, **kw):
    pixels = [[random.randrange(1 << bits) for _ in range(W)] for _ in range(H)]
    fmt = '<H' if bits <= 16 else '<I'
    return bmp(16 if bits <= 16 else 32, [b''.join(struct.pack(fmt, w) for w in r) for r in reversed(pixels)], **kw)


rgb = Image.new('RGB', (W, H))
rgb.putdata([(random.randrange(256), random.randrange(256), random.randrange(256)) for _ in range(W * H)])
bgr_top = rgb.tobytes('raw', 'BGR')
top_rows = [bgr_top[3 * W * y:3 * W * (y + 1)] for y in range(H)]

bitmaps = [
    ('b1', indexed(1, bytes([0, 0, 0, 0, 255, 255, 255, 0]), 2)),
    ('b1_red_blue', indexed(1, bytes([0, 0, 255, 0, 255, 0, 0, 0]), 2)),
    ('b4', indexed(4, rand_table(16), 16)),
    ('b4_six_colours', indexed(4, rand_table(6), 6)),
    ('b8', indexed(8, rand_table(256), 256)),
    ('b8_gap_before_rows', indexed(8, rand_table(20), 20, gap=6)),
    ('b16', words(15)),
    ('b16_565', words(16, compression=3, masks=struct.pack('<III', 0xF800, 0x07E0, 0x001F))),
    ('b24', bmp(24, list(reversed(top_rows)))),
    ('b24_top_down', bmp(24, top_rows, height=-H)),
    ('b24_v5_header', bmp(24, list(reversed(top_rows)), header=124)),
    ('b32', words(32)),
    ('b32_v4_fields', words(32, compression=3, masks=struct.pack('<III', 0xFF0000, 0xFF00, 0xFF), header=108)),
]


def encoded(image, **kw):
    out = io.BytesIO()
    image.save(out, **kw)
    return out.getvalue()


# Top row red, green, blue; bottom row white, black, grey.
small = Image.new('RGB', (3, 2))
small.putdata([(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255), (0, 0, 0), (128, 128, 128)])

pictures = [
    ('rgb_over_grey_png', encoded(small, format='PNG')),
    ('p24_png', encoded(rgb, format='PNG')),
    ('p8_png', encoded(rgb.convert('P', palette=Image.ADAPTIVE, colors=7), format='PNG')),
    ('g8_gif', encoded(rgb.convert('P', palette=Image.ADAPTIVE, colors=9), format='GIF')),
    ('j24_jpg', encoded(rgb.resize((16, 8)), format='JPEG', quality=92)),
]


def table(entries, struct_name):
    lines = []
    for name, data in entries:
        decoded = Image.open(io.BytesIO(data)).convert('RGB')
        pixels = ['0x%06X' % (r | (g << 8) | (b << 16)) for r, g, b in decoded.getdata()]
        body = ', '.join('0x%02X' % b for b in data)
        lines.append('    {"%s", {%s},\n     %d, %d, {%s}},' % (name, body, decoded.width, decoded.height, ', '.join(pixels)))
    return ('// Made by scripts/make_bio_picture_fixtures.py from Pillow %s; do not edit.\n'
            'static const %s %s[] = {\n%s\n};\n' % (Image.__version__, struct_name, struct_name[0].lower() + struct_name[1:] + 's',
                                                    '\n'.join(lines)))


head = ('#include <string>\n#include <vector>\n\n'
        'struct PictureFixture {\n  const char* name;\n  std::vector<unsigned char> bytes;\n'
        '  int width, height;\n  std::vector<unsigned> pixels;  // 0x00BBGGRR, top row first\n};\n\n')
with open('anatomy/bio_analysis_data_process/tests/BitmapFixtures.inc', 'w') as f:
    f.write('#pragma once\n' + head + table(bitmaps, 'PictureFixture').replace('pictureFixtures', 'kBitmaps'))
with open('anatomy/bio_analysis_data_read_picture/tests/PictureFixtures.inc', 'w') as f:
    f.write('#pragma once\n#include "anatomy/bio_analysis_data_process/tests/BitmapFixtures.inc"\n\n'
            + table(pictures, 'PictureFixture').replace('pictureFixtures', 'kPictures'))
