#!/usr/bin/env python3
"""Goldens of the OpenGL fiducial renderer records "FIDPT3D" and "FID3DRENDER" (version
20100626), built field by field with struct from their layout: the tag as an MFC Unicode string,
the version, the GL material (version 20020804: colour-material switch, mode, face, shininess,
blending, tissue, then current, ambient, diffuse, specular and emission colours as alpha, blue,
green, red doubles) and the point style (smoothing int32, size float32). The set record wraps
the point record. The values are those of the tests' sample renderer; change both together.
Writes render3d/meg_render_3d_gl/tests/data/FidArchiveGoldens.inc."""
import os
import struct

GL_FRONT = 0x0404
GL_DIFFUSE = 0x1201


def mfc_string(text):
    units = text.encode('utf-16-le')
    assert len(text) < 0xFF
    return b'\xff\xfe\xff' + bytes([len(text)]) + units


def colour(r, g, b, a):
    return struct.pack('<4d', a, b, g, r)


def point_record():
    out = mfc_string('FIDPT3D') + struct.pack('<i', 20100626)
    out += struct.pack('<iiIIfii', 20020804, 0, GL_DIFFUSE, GL_FRONT, 12.5, 1, 3)
    for c in ((0.1, 0.2, 0.3, 0.4), (0.5, 0.25, 0.125, 1.0), (0.75, 0.5, 0.25, 0.5), (1, 0, 0.5, 1),
              (0, 0.0625, 0, 1)):
        out += colour(*c)
    return out + struct.pack('<if', 1, 7.5)


def set_record():
    return mfc_string('FID3DRENDER') + struct.pack('<i', 20100626) + point_record()


def array(name, data):
    lines = [data[i:i + 48].hex() for i in range(0, len(data), 48)]
    return 'const char %s[] =\n    "%s";\n' % (name, '"\n    "'.join(lines))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, 'render3d', 'meg_render_3d_gl', 'tests', 'data', 'FidArchiveGoldens.inc')
    with open(path, 'w') as f:
        f.write('// FIDPT3D and FID3DRENDER of the sample renderer\n')
        f.write('// Written by scripts/make_gl_fid_archive_goldens.py; not edited by hand.\n')
        f.write(array('kFidPt3D', point_record()))
        f.write(array('kFid3DRender', set_record()))


if __name__ == '__main__':
    main()
