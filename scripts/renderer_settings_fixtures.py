#!/usr/bin/env python3
"""Byte fixtures of the renderer settings archive "ANARENDDATA", built field by field with
struct from the published layouts: the current version 20160909, the two shorter current
versions and the six older layouts. Writes display/slice_renderer/tests/data/RendererSettingsFixtures.inc:
one byte array per fixture and, per fixture, the offsets of its counts and string lengths, which
the tests mutate. The values are the ones the tests expect; change both together."""
import os
import struct
import sys


class Rec:
    def __init__(self):
        self.b = bytearray()
        self.fields = []  # (offset, width) of counts and string lengths

    def i32(self, v):
        self.b += struct.pack('<i', v)
        return self

    def u32(self, v):
        self.b += struct.pack('<I', v)
        return self

    def i64(self, v):
        self.b += struct.pack('<q', v)
        return self

    def u16(self, v):
        self.b += struct.pack('<H', v)
        return self

    def f32(self, v):
        self.b += struct.pack('<f', v)
        return self

    def f64(self, v):
        self.b += struct.pack('<d', v)
        return self

    def boolean(self, v):
        self.b += struct.pack('<B', 1 if v else 0)
        return self

    def count(self, v):
        self.fields.append((len(self.b), 4))
        return self.i32(v)

    def string(self, s):
        units = s.encode('utf-16-le')
        assert len(units) // 2 < 0xFF
        self.b += b'\xff\xfe\xff'
        self.fields.append((len(self.b), 1))
        self.b += struct.pack('<B', len(units) // 2) + units
        return self


def logfont(r, height, weight, italic, face, charset=1):
    r.i32(height).i32(0).i32(0).i32(0).i32(weight)
    r.b += bytes([italic, 0, 0, charset, 0, 0, 0, 0])
    name = face.encode('utf-16-le')
    r.b += name + b'\0' * (64 - len(name))


def pen(r, colour, wx, wy, style):
    r.u32(colour).i32(wx).i32(wy).u32(style)


def note(r, total):
    # The note list record: its head, the count, then per note present 1 and the note's own
    # record: the i-th note is a line from (i, 1) to (i + 1, 2) with the text "note i" and a
    # solid pen of width i + 1 in colour RGB(i, 0, 0).
    r.string('MINOTEDATA').i32(20030816).count(total)
    for i in range(total):
        r.i32(1).string('MINOTEITEMDATA').i32(20030816)
        r.i32(200).string('note %d' % i).count(2)
        r.i32(1).i32(i).i32(1).i32(1).i32(i + 1).i32(2)
        r.i32(1).u32(i).i32(0).i32(i + 1)


def head(r, version):
    r.string('ANARENDDATA').i32(version)


def blocks_1_to_6(r, with_missing_note):
    # 1. base
    for v in (1, 2, 0, 0, 7, -8, 0, 0):
        r.i32(v)
    pen(r, 0x00112233, 3, 0, 2)
    pen(r, 0x00445566, 1, 0, 4)
    r.string('POLYGONQV').i32(20240601).count(3)
    for v in (1, 2, 30, 4, 5, 60):
        r.i32(v)
    # 2. parameters
    r.i32(12).f64(1.5).f32(2.25).f64(1.25).f64(2.5).f64(3.75).i32(1)
    r.u32(0x00ABCDEF).u32(0x000000FF).boolean(False).i32(120)
    logfont(r, -16, 700, 1, 'Times New Roman')
    r.i32(1)
    logfont(r, -20, 400, 0, 'Courier New', charset=0)
    # 3. digitiser
    for v in (False, True, False, True, False):
        r.boolean(v)
    # 4. overlays
    r.i32(1).f64(0.75).boolean(True).boolean(False).i32(1).i32(100).i32(3000)
    # 5. planes
    r.i32(0)
    for v in (11, 12, 13, 21, 22, 23, 31, 32, 33, 41, 42, 43):
        r.i32(v)
    r.count(2 if with_missing_note else 1)  # sagittal
    r.i32(1).u16(5)
    note(r, 3)
    if with_missing_note:
        r.i32(0)
    r.count(0)  # coronal
    r.count(2)  # axial
    r.i32(1).u16(7)
    note(r, 1)
    r.i32(1).u16(9)
    note(r, 2)
    # 6. full screen
    for v in range(101, 125):
        r.i32(v)


def current(version, with_missing_note=True):
    r = Rec()
    head(r, version)
    blocks_1_to_6(r, with_missing_note)
    if version >= 20110216:
        r.i32(1)
    if version >= 20160909:
        for v in (1, 0, 0, 1, 1, 3):
            r.i32(v)
    return r


def v20020216():
    r = Rec()
    head(r, 20020216)
    r.i64(25).f64(2.5).i32(1).i64(4000).i64(10).i64(3500).i64(100)
    r.i32(11).i32(3).i32(0).i32(0)
    return r


def v2001010():
    r = Rec()
    head(r, 2001010)
    r.i64(3900).i64(20).i64(3000).i64(200).f64(1.75).i64(-40)
    r.i32(1).i32(10).i32(1).i32(0).i32(0).i32(12)
    r.i32(5).i32(1).i32(6).f64(2.0).i32(1).f32(1.5).i32(1).u32(0x123456).i32(100)
    logfont(r, -12, 400, 0, 'Arial')
    return r


def body_20030722(r):
    r.f64(1.25)
    r.i32(1).i32(10).i32(2).i32(0).i32(0).i32(11)
    r.i32(3).i32(1).i32(4).u32(0x00FF00).i32(110)
    logfont(r, -14, 400, 1, 'Arial')
    r.f64(1.5).i32(17).i32(19).i32(1).f32(0.5)
    r.i32(33).i32(44).i32(2).i32(1)


def body_20030816(r):
    body_20030722(r)
    r.count(1)  # coronal
    r.i32(1).u16(3)
    note(r, 4)
    r.count(1)  # sagittal
    r.i32(1).u16(8)
    note(r, 5)
    r.count(0)  # axial


INFO_LISTS = [
    ([1, 2], ['Name', 'Date']),
    ([3], ['Size']),
    ([], []),
    ([4, 5], ['Slice', 'Zoom']),
    ([6], ['Patient \u75c5\u4eba']),
]


def body_20040116(r, with_info):
    body_20030816(r)
    r.boolean(False).u32(0x0000FF00)
    if with_info:
        r.i32(1).i32(20040116)
        for codes, texts in INFO_LISTS:
            r.i32(20040116).count(len(codes))
            for c in codes:
                r.i32(c)
            r.count(len(texts))
            for t in texts:
                r.string(t)
        r.i32(1)
        logfont(r, -18, 700, 0, 'Arial')
    else:
        r.i32(0)
        r.i32(0)  # no orientation font follows


def older(version):
    r = Rec()
    head(r, version)
    if version == 20030722:
        body_20030722(r)
    elif version == 20030816:
        body_20030816(r)
    elif version == 20040116:
        body_20040116(r, True)
    elif version == -20040116:
        r = Rec()
        head(r, 20040116)
        body_20040116(r, False)
    elif version == 20050516:
        body_20040116(r, True)
        r.i32(-5).f64(0.5)
    return r


def emit(name, r, out):
    data = ', '.join(str(x) for x in r.b)
    out.append(f'inline constexpr unsigned char k{name}[] = {{{data}}};')
    fields = ', '.join(f'{{{o}, {w}}}' for o, w in r.fields) or '{0, 0}'
    out.append(f'inline constexpr FixtureField k{name}Fields[] = {{{fields}}};')


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    target = os.path.join(root, 'display', 'slice_renderer', 'tests', 'data', 'RendererSettingsFixtures.inc')
    out = ['// Made by scripts/renderer_settings_fixtures.py; do not edit.',
           '#include <cstddef>',
           'struct FixtureField { std::size_t offset; int width; };']
    emit('V20160909', current(20160909), out)
    emit('V20160909Written', current(20160909, with_missing_note=False), out)
    emit('V20110216', current(20110216), out)
    emit('V20060627', current(20060627), out)
    emit('V20020216', v20020216(), out)
    emit('V2001010', v2001010(), out)
    emit('V20030722', older(20030722), out)
    emit('V20030816', older(20030816), out)
    emit('V20040116', older(20040116), out)
    emit('V20040116NoInfo', older(-20040116), out)
    emit('V20050516', older(20050516), out)
    with open(target, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
