#!/usr/bin/python3
"""Byte fixtures of the virtual spectrum records, written value by value with Python's struct
from the record layouts (not from our writer), for the record tests of virtual_sensor_data.

Run: /usr/bin/python3 scripts/make_virtual_spectrum_fixtures.py
It rewrites virtual_sensors/virtual_sensor_data/tests/data/spectrum/SpectrumFixtures.inc: each
record as a hex string (two lower-case digits a byte), read back by testsupport::keptBytes.

Records (little-endian; int32 'i', int64 'q', double 'd'; strings in the archive's Unicode
form FF FE FF, a length, UTF-16LE):

- kSpctmChnlFull: "SPCTMCHNLQV" 20090726 with all three working tables (2 x 3), a backup of the
  real table only, a parameter record "VIRTCHNLDATASET" 20180717, a geometric axis and names.
- kSpctmChnlSparse: only a real table (its row 1 stored as absent) and a derived table, no
  imaginary table, no backup, no parameter record.
- kSpctmChnlSparseStored: kSpctmChnlSparse as it is stored again: the absent row is held as a
  row of zeros, so it is written as present.
- kSpctmChnlV20190609: the right tag with version 20190609 (refused).
- kSumV20130113: "SUMVIRTSPCTM" 20130113 of a 2 x 3 summary, its table blocks with row flags
  and further table 1 as a dense block.
- kSumV20120207: "SUMVIRTSPCTM" 20120207 with its own size 2 x 2, a minimum and a maximum table.
- kSumV20120228: the right tag with version 20120228 (refused).
- kSetWithGap: "VIRTSPCTMCHNLQV" 20120228 with three entries of which the second is empty:
  spectra A (real, imaginary, derived 2 x 3) and B (real 2 x 3); current index 2; settings
  7, 8, 9; the imaginary summary never computed, the real summary computed from A and B (with
  six further values, trailing values and its further tables as stored, table 1 filled and
  tables 2 and 3 zero), the derived summary not
  computed; the selection, frequency range and name.
- kSetWhole: the same set with the two spectra only, as the set stores it again.
"""
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, 'virtual_sensors', 'virtual_sensor_data', 'tests', 'data', 'spectrum')


def i32(v):
    return struct.pack('<i', v)


def i64(v):
    return struct.pack('<q', v)


def f64(*vs):
    return b''.join(struct.pack('<d', v) for v in vs)


def cstr(s):
    units = s.encode('utf-16-le')
    n = len(units) // 2
    assert n < 0xFF
    return b'\xff\xfe\xff' + bytes([n]) + units


def table_block(rows, absent=()):
    """int32 presence 1, then per row an int32 flag and the row's doubles (flag 0 alone)."""
    out = i32(1)
    for t, row in enumerate(rows):
        if t in absent:
            out += i32(0)
        else:
            out += i32(1) + f64(*row)
    return out


def dense_block(rows):
    return i32(1) + b''.join(f64(*row) for row in rows)


ABSENT = i32(0)

# The real table of spectrum A in the full record and in the set; values are exact in binary.
A_RE = [[1.5, -2.0, 3.25], [0.5, 4.0, -1.25]]
A_IM = [[0.25, 0.5, -0.75], [1.0, -1.5, 2.0]]
A_DER = [[2.0, 2.5, 3.5], [1.25, 4.5, 2.75]]
B_RE = [[-0.5, 6.0, 1.25], [2.5, -3.0, 0.75]]


def param_record():
    loc = [0.01, -0.02, 0.03, 1.0]
    dirs = [0.0, 0.6, 0.8, 0.0]
    out = cstr('VIRTCHNLDATASET') + i32(20180717)
    out += cstr('VS1') + cstr('label') + i32(3) + i32(1)
    for k in range(4):
        out += f64(loc[k], dirs[k])
    out += i32(2) + i32(4) + i32(5) + i32(0) + i64(1001) + i64(1002) + i32(6)
    return out


def spctm_full():
    out = cstr('SPCTMCHNLQV') + i32(20090726)
    # Section 1: derived code, processed, cached maximum, minimum, mean, T, F, three tables.
    out += i32(0) + i32(1) + f64(9.5, -4.5, 0.75) + i64(2) + i64(3)
    out += table_block(A_RE) + table_block(A_IM) + table_block(A_DER)
    # Section 2: backup size, then the backup real table only.
    out += i64(2) + i64(3) + table_block(A_RE) + ABSENT + ABSENT
    # Section 3: parameter record, first and last frequency, log flag, step, ratio, names.
    out += i32(1) + param_record()
    out += f64(2.0, 40.0) + i32(1) + f64(0.5, 1.5) + cstr('raw A') + cstr('Quelle \u00e4\u03b1')
    return out


def spctm_sparse(stored_again):
    re = [[1.0, 2.0], [0.0, 0.0], [5.0, -6.0]]
    der = [[1.0, 2.0], [0.0, 0.0], [5.0, 6.0]]
    out = cstr('SPCTMCHNLQV') + i32(20090726)
    out += i32(0) + i32(0) + f64(0.0, 0.0, 0.0) + i64(3) + i64(2)
    out += table_block(re, absent=() if stored_again else (1,)) + ABSENT + table_block(der)
    out += i64(0) + i64(0) + ABSENT + ABSENT + ABSENT
    out += i32(0) + f64(1.0, 2.0) + i32(0) + f64(1.0, 1.0) + cstr('') + cstr('sparse')
    return out


def summary_20130113(computed, count, globals_, further, trailing, tables, further_tables):
    """tables: (min, mean, max) lists of rows or None each; further_tables: three of the same."""
    out = cstr('SUMVIRTSPCTM') + i32(20130113)
    out += i32(computed) + i64(count) + f64(*globals_) + f64(*further) + f64(*trailing)
    for t in tables:
        out += table_block(t) if t is not None else ABSENT
    for t in further_tables:
        out += dense_block(t) if t is not None else ABSENT
    return out


def summary_20120207():
    out = cstr('SUMVIRTSPCTM') + i32(20120207)
    out += f64(-1.0, 0.5, 2.0) + i64(2) + i64(2)
    out += table_block([[-1.0, 0.0], [0.25, 1.0]]) + ABSENT + table_block([[2.0, 1.5], [0.75, 1.0]], absent=(1,))
    out += f64(30.0, 20.0, 10.0) + i64(0x1122334455667788) + i64(-2) + f64(99.0)
    return out


def real_summary_of(spectra):
    """What the set computes for the real tables: element-wise min / mean / max and the global
    values (the mean of the spectra's means, each taken as sum / (T x F))."""
    rows, cols = 2, 3
    mn = [[min(s[t][f] for s in spectra) for f in range(cols)] for t in range(rows)]
    mx = [[max(s[t][f] for s in spectra) for f in range(cols)] for t in range(rows)]
    mean = [[0.0] * cols for _ in range(rows)]
    for t in range(rows):
        for f in range(cols):
            acc = 0.0
            for s in spectra:
                acc += s[t][f]
            mean[t][f] = acc / len(spectra)
    lo = min(min(r) for s in spectra for r in s)
    hi = max(max(r) for s in spectra for r in s)
    means = 0.0
    for s in spectra:
        total = 0.0
        for r in s:
            for v in r:
                total += v
        means += total / (rows * cols)
    return mn, mean, mx, (lo, means / len(spectra), hi)


def spctm_in_set(name, re, im=None, der=None):
    out = cstr('SPCTMCHNLQV') + i32(20090726)
    out += i32(0 if der else -1) + i32(0) + f64(0.0, 0.0, 0.0) + i64(2) + i64(3)
    out += table_block(re) + (table_block(im) if im else ABSENT) + (table_block(der) if der else ABSENT)
    out += i64(0) + i64(0) + ABSENT + ABSENT + ABSENT
    out += i32(0) + f64(1.0, 3.0) + i32(0) + f64(1.0, 1.0) + cstr(name) + cstr(name)
    return out


FURTHER_VALUES = (1.0, 2.0, 3.0, 4.0, 5.0, 6.0)
TRAILING = (0.125, 0.25, 0.375)  # stored as trailing values 3, 2, 1
FURTHER1 = [[7.0, 8.0, 9.0], [10.0, 11.0, 12.0]]


def spectrum_set(with_gap):
    out = cstr('VIRTSPCTMCHNLQV') + i32(20120228)
    entries = [spctm_in_set('A', A_RE, A_IM, A_DER), None, spctm_in_set('B', B_RE)]
    if not with_gap:
        entries = [e for e in entries if e is not None]
    out += i64(len(entries)) + i64(2)
    for e in entries:
        out += (i32(1) + e) if e is not None else ABSENT
    mn, mean, mx, (lo, gmean, hi) = real_summary_of([A_RE, B_RE])
    out += i32(7) + i32(8) + i32(9)
    # Summaries in the order imaginary, real, derived.
    none = (None, None, None)
    zeros = [[0.0] * 3, [0.0] * 3]
    out += summary_20130113(0, 0, (0.0, 0.0, 0.0), FURTHER_VALUES, (0.0, 0.0, 0.0), none, none)
    # A computed summary holds all six tables; nothing fills the further ones but what was read.
    out += summary_20130113(1, 2, (lo, gmean, hi), FURTHER_VALUES, TRAILING, (mn, mean, mx), (FURTHER1, zeros, zeros))
    out += summary_20130113(0, 0, (0.0, 0.0, 0.0), (0.0,) * 6, (0.0, 0.0, 0.0), none, none)
    # Section 3: selection, cached frequency range with its flag, name.
    out += i64(0) + i64(1) + i64(1) + i64(2) + f64(1.0, 3.0) + i32(1) + cstr('Trial 3 spectra')
    return out


def hex_lines(name, data):
    text = data.hex()
    lines = ['const char %s[] =' % name]
    for k in range(0, len(text), 96):
        lines.append('    "%s"' % text[k:k + 96])
    lines[-1] += ';'
    return lines


def main():
    records = [
        ('kSpctmChnlFull', spctm_full()),
        ('kSpctmChnlSparse', spctm_sparse(False)),
        ('kSpctmChnlSparseStored', spctm_sparse(True)),
        ('kSpctmChnlV20190609', cstr('SPCTMCHNLQV') + i32(20190609)),
        ('kSumV20130113', summary_20130113(1, 2, (-3.0, 0.5, 6.0), FURTHER_VALUES, TRAILING,
                                           ([[-0.5, -2.0, 1.25], [0.5, -3.0, -1.25]],
                                            [[0.5, 2.0, 2.25], [1.5, 0.5, -0.25]],
                                            [[1.5, 6.0, 3.25], [2.5, 4.0, 0.75]]), (FURTHER1, None, None))),
        ('kSumV20120207', summary_20120207()),
        ('kSumV20120228', cstr('SUMVIRTSPCTM') + i32(20120228)),
        ('kSetWithGap', spectrum_set(True)),
        ('kSetWhole', spectrum_set(False)),
    ]
    lines = ['// Generated by scripts/make_virtual_spectrum_fixtures.py with Python struct; do not edit.']
    for name, data in records:
        lines += hex_lines(name, data)
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, 'SpectrumFixtures.inc'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
