#!/usr/bin/env python3
"""Writes render3d/d3d_11/tests/data/TextureFixtures.inc: small PNG and BMP pictures made by
Pillow with the RGBA pixels Pillow decodes from them, and DDS files whose headers are written by
hand (uncompressed RGBA, BGRA through the DX10 header, and a BC1 file the device cannot take)."""
import io
import struct
import sys
from pathlib import Path

from PIL import Image

OUT = Path(__file__).resolve().parent.parent / "render3d/d3d_11/tests/data/TextureFixtures.inc"

# 3 x 2 pixels (odd width: BMP rows are padded to four bytes), top row first.
PIXELS = [(255, 0, 0, 255), (0, 255, 0, 128), (0, 0, 255, 0),
          (10, 20, 30, 255), (200, 100, 50, 64), (255, 255, 255, 255)]


def png_bytes():
    im = Image.new("RGBA", (3, 2))
    im.putdata(PIXELS)
    b = io.BytesIO()
    im.save(b, "PNG")
    return b.getvalue()


def bmp_bytes():
    im = Image.new("RGB", (3, 2))
    im.putdata([p[:3] for p in PIXELS])
    b = io.BytesIO()
    im.save(b, "BMP")
    return b.getvalue()


def decoded_rgba(data):
    im = Image.open(io.BytesIO(data)).convert("RGBA")
    return [c for p in im.getdata() for c in p]


DDSD_CAPS, DDSD_HEIGHT, DDSD_WIDTH, DDSD_PITCH, DDSD_PIXELFORMAT = 0x1, 0x2, 0x4, 0x8, 0x1000
DDPF_ALPHAPIXELS, DDPF_FOURCC, DDPF_RGB = 0x1, 0x4, 0x40
DDSCAPS_TEXTURE = 0x1000


def dds_header(width, height, pitch, pf):
    flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_PITCH
    head = struct.pack("<4s7I", b"DDS ", 124, flags, height, width, pitch, 0, 1)
    head += b"\0" * 44  # reserved1[11]
    head += pf
    head += struct.pack("<5I", DDSCAPS_TEXTURE, 0, 0, 0, 0)
    assert len(head) == 128
    return head


def pixel_format(flags, fourcc=b"\0\0\0\0", bits=0, masks=(0, 0, 0, 0)):
    return struct.pack("<2I4s5I", 32, flags, fourcc, bits, *masks)


def dds_rgba():
    pf = pixel_format(DDPF_RGB | DDPF_ALPHAPIXELS, bits=32,
                      masks=(0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000))
    return dds_header(3, 2, 12, pf) + bytes(c for p in PIXELS for c in p)


def dds_bgra_dx10():
    pf = pixel_format(DDPF_FOURCC, b"DX10")
    # DXGI_FORMAT_B8G8R8A8_UNORM (87), TEXTURE2D (3), no misc flags, array size 1, alpha straight.
    ext = struct.pack("<5I", 87, 3, 0, 1, 1)
    body = bytes(c for p in PIXELS for c in (p[2], p[1], p[0], p[3]))
    return dds_header(3, 2, 12, pf) + ext + body


def dds_bc1():
    pf = pixel_format(DDPF_FOURCC, b"DXT1")
    return dds_header(4, 4, 8, pf) + bytes(range(8))


def array(name, data):
    rows = [", ".join(f"0x{b:02x}" for b in data[i:i + 16]) for i in range(0, len(data), 16)]
    return f"inline const unsigned char {name}[] = {{\n    " + ",\n    ".join(rows) + "};\n"


def main():
    png, bmp = png_bytes(), bmp_bytes()
    text = "// Made by scripts/make_d3d_11_texture_fixtures.py; do not edit.\n"
    text += "// 3 x 2 pictures; the *Rgba arrays are the pixels Pillow decodes, top row first.\n"
    text += array("kPng3x2", png) + array("kPng3x2Rgba", decoded_rgba(png))
    text += array("kBmp3x2", bmp) + array("kBmp3x2Rgba", decoded_rgba(bmp))
    text += array("kDdsRgba3x2", dds_rgba()) + array("kDdsBgraDx10_3x2", dds_bgra_dx10())
    text += array("kDdsBc1_4x4", dds_bc1())
    text += array("kDds3x2Rgba", [c for p in PIXELS for c in p])
    OUT.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
