#!/usr/bin/env python3
"""Byte fixture of the bio-image renderer archive "BIOANARENDDATA" version 20140730, built field
by field with struct from the published layout. Writes
display/bio_render/tests/BioRenderArchive.inc: the bytes and the offsets of its counts and
string lengths, which the tests mutate. The values are the ones the tests expect; change both
together."""
import os
import sys


# The record builder and the pen, font and note records are those of the slice renderer's
# settings archive, whose blocks this archive shares.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from renderer_settings_fixtures import Rec, logfont, pen, note  # noqa: E402


def archive(tag='BIOANARENDDATA', with_missing_note=True):
    r = Rec()
    r.string(tag).i32(20140730)
    # 3-10: low cut, grey table kind, fit, centre, two reserved, notes, high quality
    for v in (1, 3, 0, 0, 7, -8, 0, 0):
        r.i32(v)
    pen(r, 0x00112233, 3, 0, 2)
    pen(r, 0x00445566, 1, 0, 4)
    r.string('POLYGONQV').i32(20240601).count(2)
    for v in (4, 5, 40, 50):
        r.i32(v)
    # 14-26: value shift and zoom, full-screen zoom, three plane zooms, subject info, colours,
    # orientation switch, font size, information font, orientation font
    r.i32(-12).f64(1.5).f32(2.25).f64(1.25).f64(2.5).f64(3.75).i32(1)
    r.u32(0x00ABCDEF).u32(0x000000FF).boolean(False).i32(120)
    logfont(r, -16, 700, 1, 'Times New Roman')
    r.i32(1)
    logfont(r, -20, 400, 0, 'Courier New', charset=0)
    # 27-39: colour marks, left, top, right, bottom (axial, coronal, sagittal)
    r.i32(1)
    for v in (11, 12, 13, 21, 22, 23, 31, 32, 33, 41, 42, 43):
        r.i32(v)
    # 40-42: notes of sagittal slice 5 (and an empty entry), none coronal, axial slices 3 and 7
    r.count(2 if with_missing_note else 1)
    r.i32(1).u16(5)
    note(r, 4)
    if with_missing_note:
        r.i32(0)
    r.count(0)
    r.count(2)
    r.i32(1).u16(3)
    note(r, 1)
    r.i32(1).u16(7)
    note(r, 2)
    # 43-66: mosaic layout
    for v in (9, 1, 101, 102, 103, 104, 111, 112, 113, 114, 121, 122, 123, 124,
              4, 3, 2, 5, 2, 2, 6, 1, 3, 5):
        r.i32(v)
    # 67: centred mode
    r.i32(1)
    return r


def emit(name, r, out):
    data = ', '.join(str(x) for x in r.b)
    out.append(f'inline constexpr unsigned char k{name}[] = {{{data}}};')
    fields = ', '.join(f'{{{o}, {w}}}' for o, w in r.fields)
    out.append(f'inline constexpr BioArchiveField k{name}Fields[] = {{{fields}}};')


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    target = os.path.join(root, 'display', 'bio_render', 'tests', 'BioRenderArchive.inc')
    out = ['// Made by scripts/make_bio_render_archive_fixture.py; do not edit.',
           '#include <cstddef>',
           'struct BioArchiveField { std::size_t offset; int width; };']
    emit('BioArchive', archive(), out)
    emit('BioArchiveLower', archive('bioanarenddata'), out)
    # What the renderer writes after reading the first: the empty entry is not kept.
    emit('BioArchiveWritten', archive(with_missing_note=False), out)
    with open(target, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
