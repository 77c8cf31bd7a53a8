#!/usr/bin/python3
"""Expected header records of the DICOM test files, read with pydicom and nibabel.

For every file of pydicom's test files that pydicom reads (plus nibabel's DICOM test files,
gunzipped into a temporary folder), writes one C++ initializer per file: the values the header
parser must find (image size and depth, frames, spacing, orientation, first position, rescale,
series and instance numbers, UIDs, encoding, the offset of the first pixel or fragment byte and
its first bytes), and for the Siemens files the CSA values nibabel's csareader gives.

Beside them it writes two small fixtures of its own into readers/dicom/tests/data/parse (a
Referenced Image Sequence, a private sequence and an icon holding other values than the image's;
an implicit-VR multi-frame file with functional groups) and their records.

Usage: make_dicom_header_goldens.py OUTPUT.inc
"""
import gzip
import io
import os
import re
import warnings
import struct
import sys
import tempfile
import zlib

import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.tag import Tag

PYDICOM_DIR = '/usr/lib/python3/dist-packages/pydicom/data/test_files'
NIBABEL_DIR = '/usr/lib/python3/dist-packages/nibabel/nicom/tests/data'
NIBABEL_FILES = ['0.dcm', '1.dcm', 'siemens_dwi_0.dcm.gz', 'siemens_dwi_1000.dcm.gz',
                 'philips_mprage.dcm.gz', 'csa_slice_norm.dcm']

SYNTAX_CODE = {
    '1.2.840.10008.1.2.4.50': 3, '1.2.840.10008.1.2.4.51': 3,
    '1.2.840.10008.1.2.4.57': 2, '1.2.840.10008.1.2.4.70': 2,
    '1.2.840.10008.1.2.4.90': 1, '1.2.840.10008.1.2.4.91': 1,
    '1.2.840.10008.1.2.5': 4,
    '1.2.840.10008.1.2.4.80': 5, '1.2.840.10008.1.2.4.81': 5,
    '1.2.840.10008.1.2.1.99': 6,
}
KNOWN_NATIVE = {'1.2.840.10008.1.2', '1.2.840.10008.1.2.1', '1.2.840.10008.1.2.2'}

FUNCTIONAL_GROUPS = {Tag(0x5200, 0x9229), Tag(0x5200, 0x9230)}
FRAME_MACROS = {Tag(t) for t in [
    (0x0028, 0x9110), (0x0020, 0x9113), (0x0020, 0x9116), (0x0028, 0x9145), (0x0040, 0x9096),
    (0x0018, 0x9112), (0x0018, 0x9114), (0x0018, 0x9115), (0x0018, 0x9117), (0x0018, 0x9119),
    (0x0018, 0x9125), (0x0018, 0x9226), (0x0018, 0x9227), (0x0018, 0x9329), (0x0018, 0x9301),
    (0x0018, 0x9321), (0x0020, 0x9111), (0x0028, 0x9132), (0x0028, 0x9415)]}


def frame_elements(ds):
    """The elements of the image in file order: the top level, and inside the functional
    groups only their frame macros (never referenced, source, icon or private items)."""
    def walk(dataset, chain):
        for elem in dataset:
            if elem.VR == 'SQ':
                if not chain:
                    descend = elem.tag in FUNCTIONAL_GROUPS
                else:
                    descend = elem.tag in FRAME_MACROS
                if descend:
                    for item in elem.value:
                        yield from walk(item, chain + [elem.tag])
                continue
            yield elem, chain
    yield from walk(ds, [])


def numbers(value):
    if value is None or value == '':
        return []
    if isinstance(value, (list, tuple, pydicom.multival.MultiValue)):
        return [float(v) for v in value if v != '']
    return [float(value)]


def first_int(value, default):
    if value is None or value == '':
        return default
    if isinstance(value, (list, tuple, pydicom.multival.MultiValue)):
        value = value[0]
    # The decimal integer at the start of the text, as the file states it.
    match = re.match(r'\s*[+-]?\d+', str(value))
    return int(match.group(0)) if match else 0


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def fmt(x):
    if x != x:
        return 'kNaN'
    s = '%.9g' % f32(x)
    if '.' not in s and 'e' not in s:
        s += '.0'
    return s + 'f'


def quote(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'


def pixel_offset(path, ds_head, syntax):
    """(offset of the first pixel or fragment byte, its first bytes) as pydicom finds them;
    (-1, b'') when pydicom finds no top-level pixel data."""
    if syntax == '1.2.840.10008.1.2.1.99':
        # The positions are those of the meta group followed by the inflated data set.
        raw = open(path, 'rb').read()
        meta_end = 132 + 12 + ds_head.file_meta.FileMetaInformationGroupLength
        data = raw[:meta_end] + zlib.decompress(raw[meta_end:], -15)
        fp = io.BytesIO(data)
        fp.seek(meta_end)
        pydicom.filereader.read_dataset(fp, is_implicit_VR=False, is_little_endian=True,
                                        stop_when=lambda tag, vr, length: tag == 0x7FE00010)
        tag_at = fp.tell()
        fp.seek(0)
        if data[tag_at:tag_at + 4] != b'\xe0\x7f\x10\x00':
            return -1, b''
        start = tag_at + 12
        return start, data[start:start + 16]
    with open(path, 'rb') as fp:
        ds = pydicom.dcmread(fp, stop_before_pixels=True)
        tag_at = fp.tell()
        data = open(path, 'rb').read()
    little = ds.is_little_endian
    tag_bytes = data[tag_at:tag_at + 4]
    want = b'\xe0\x7f\x10\x00' if little else b'\x7f\xe0\x00\x10'
    if tag_bytes != want:
        return -1, b''
    start = tag_at + (8 if ds.is_implicit_VR else 12)
    order = '<' if little else '>'
    length = struct.unpack(order + 'I', data[start - 4:start])[0]
    if syntax in SYNTAX_CODE and SYNTAX_CODE[syntax] != 6:
        # Item 0 is the basic offset table; the first fragment follows it.
        bot_length = struct.unpack('<I', data[start + 4:start + 8])[0]
        fragment = start + 8 + bot_length
        if fragment + 8 > len(data):
            return -2, b''
        length = struct.unpack('<I', data[fragment + 4:fragment + 8])[0]
        start = fragment + 8
    if start + length > len(data):
        return -2, b''  # cut short inside the pixel data
    return start, data[start:start + 16]


def csa_values(ds):
    try:
        from nibabel.nicom import csareader
    except ImportError:
        return None
    if Tag(0x0029, 0x1010) not in ds:
        return None
    try:
        csa = csareader.read(ds[0x0029, 0x1010].value)
    except Exception:
        return None
    if csa.get('type') != 2:
        return None
    tags = csa['tags']

    def items(name):
        return tags[name]['items'] if name in tags else []
    mosaic = items('NumberOfImagesInMosaic')
    b = items('B_value')
    g = items('DiffusionGradientDirection')
    n = items('SliceNormalVector')
    t = items('MosaicRefAcqTimes')
    return {
        'mosaic': int(round(mosaic[0])) if mosaic else -1,
        'b': float(b[0]) if b else float('nan'),
        'g': [float(v) for v in g[:3]] if len(g) >= 3 else [],
        'n': [float(v) for v in n[:3]] if len(n) >= 3 else [],
        't': [float(v) for v in t] if tags.get('MosaicRefAcqTimes', {}).get('n_items', 0) >= 4 else [],
    }


def record(source, name, path):
    try:
        ds = pydicom.dcmread(path, stop_before_pixels=True)
    except Exception:
        return None
    syntax = ds.file_meta.get('TransferSyntaxUID', None) if hasattr(ds, 'file_meta') else None
    if syntax is None:
        return None
    syntax = str(syntax).rstrip('\0 ')
    rows = columns = frames = None
    bits_alloc = bits_stored = samples = rep = None
    spacing = thickness = between = orientation = None
    position = None
    slope = intercept = None
    rwv_slope = rwv_intercept = None
    series = instance = None
    for elem, chain in frame_elements(ds):
        v = elem.value
        t = elem.tag
        if v is None or v == '' or (isinstance(v, bytes) and len(v) == 0):
            continue
        if t == 0x00280010: rows = int(v)
        elif t == 0x00280011: columns = int(v)
        elif t == 0x00280008: frames = first_int(v, 1)
        elif t == 0x00280100: bits_alloc = int(v)
        elif t == 0x00280101: bits_stored = int(v)
        elif t == 0x00280002: samples = int(v)
        elif t == 0x00280103: rep = int(v)
        elif t == 0x00280030: spacing = numbers(v)[:2]
        elif t == 0x00180050: thickness = numbers(v)[0]
        elif t == 0x00180088: between = numbers(v)[0]
        elif t == 0x00200037: orientation = numbers(v)[:6]
        elif t == 0x00200032 and position is None: position = numbers(v)[:3]
        elif t == 0x00281053: slope = numbers(v)[0]
        elif t == 0x00281052: intercept = numbers(v)[0]
        elif t == 0x00409225 and rwv_slope is None: rwv_slope = float(v)
        elif t == 0x00409224 and rwv_intercept is None: rwv_intercept = float(v)
        elif t == 0x00200011: series = first_int(v, 1)
        elif t == 0x00200013 and (instance is None or instance <= 1): instance = first_int(v, 1)
    # Real-world values stand in for an absent rescale.
    if slope is None and rwv_slope is not None: slope = rwv_slope
    if intercept is None and rwv_intercept is not None: intercept = rwv_intercept
    offset, head = pixel_offset(path, ds, syntax)
    supported = syntax in KNOWN_NATIVE or syntax in SYNTAX_CODE
    px = list(spacing) if spacing else [1.0, 1.0]
    if len(px) < 2: px = px + px
    tk = thickness if thickness is not None else 1.0
    if between is not None and between > 0: tk = between
    if tk < 2 ** -23: tk = 1.0
    valid = supported and offset > 144 and (rows or 1) > 1 and (columns or 1) > 1
    csa = csa_values(ds)
    return {
        'source': source, 'name': name, 'valid': valid,
        'rows': rows or 1, 'columns': columns or 1, 'frames': frames or 1,
        'bitsAllocated': bits_alloc if bits_alloc is not None else 16,
        'bitsStored': bits_stored if bits_stored is not None else 0,
        'samples': samples or 1, 'signed': bool(rep),
        'spacing': px + [tk],
        'orientation': orientation if orientation and len(orientation) == 6 else [0.0] * 6,
        'position': position if position and len(position) == 3 else [float('nan')] * 3,
        'slope': slope if slope is not None else 1.0,
        'intercept': intercept if intercept is not None else 0.0,
        'series': series if series is not None else 1,
        'instance': instance if instance is not None else 1,
        'seriesUid': str(ds.get('SeriesInstanceUID', '') or '').rstrip('\0 ')[:64],
        'sopUid': str(ds.get('SOPInstanceUID', '') or '').rstrip('\0 ')[:64],
        'syntax': syntax[:64], 'compression': SYNTAX_CODE.get(syntax, 0),
        'offset': offset if supported and offset >= 0 else -1, 'head': head if supported else b'',
        'csa': csa,
    }


def floats(values):
    return '{' + ', '.join(fmt(v) for v in values) + '}'


def emit(r):
    csa = r['csa']
    if csa is None:
        csa_text = 'false, -1, kNaN, 0, {}, 0, {}, 0, {}'
    else:
        csa_text = 'true, %d, %s, %d, %s, %d, %s, %d, %s' % (
            csa['mosaic'], fmt(csa['b']), len(csa['g']), floats(csa['g']), len(csa['n']), floats(csa['n']),
            len(csa['t']), floats(csa['t']) if csa['t'] else '{}')
    head = ''.join('\\x%02x' % c for c in r['head'])
    return ('{%s, %s, %s, %d, %d, %d, %d, %d, %d, %s, %s, %s, %s, %s, %s, %d, %d, %s, %s, %s, %d, %d, '
            '"%s", %d, %s},') % (
        quote(r['source']), quote(r['name']), 'true' if r['valid'] else 'false',
        r['rows'], r['columns'], r['frames'], r['bitsAllocated'], r['bitsStored'], r['samples'],
        'true' if r['signed'] else 'false', floats(r['spacing']), floats(r['orientation']),
        floats(r['position']), fmt(r['slope']), fmt(r['intercept']), r['series'], r['instance'],
        quote(r['seriesUid']), quote(r['sopUid']), quote(r['syntax']), r['compression'], r['offset'],
        head, len(r['head']), csa_text)


def seq(*items):
    out = pydicom.sequence.Sequence()
    for elements in items:
        d = Dataset()
        for keyword, value in elements:
            setattr(d, keyword, value)
        out.append(d)
    return out


def write_fixtures(folder):
    """The parser's own fixtures, made with pydicom."""
    import numpy as np
    from pydicom.uid import ExplicitVRLittleEndian, ImplicitVRLittleEndian

    def base(syntax, rows, columns, frames=1):
        meta = FileMetaDataset()
        meta.MediaStorageSOPClassUID = '1.2.840.10008.5.1.4.1.1.4'
        meta.MediaStorageSOPInstanceUID = '1.2.826.0.1.3680043.8.498.1.2'
        meta.TransferSyntaxUID = syntax
        ds = Dataset()
        ds.file_meta = meta
        ds.SOPClassUID = meta.MediaStorageSOPClassUID
        ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
        ds.SeriesInstanceUID = '1.2.826.0.1.3680043.8.498.1.1'
        ds.SeriesNumber = '5'
        ds.InstanceNumber = '3'
        ds.SamplesPerPixel = 1
        ds.PhotometricInterpretation = 'MONOCHROME2'
        ds.Rows = rows
        ds.Columns = columns
        ds.BitsAllocated = 16
        ds.BitsStored = 12
        ds.HighBit = 11
        ds.PixelRepresentation = 0
        if frames > 1:
            ds.NumberOfFrames = str(frames)
        ds.PixelData = (np.arange(rows * columns * frames, dtype=np.uint16) % 4096).tobytes()
        return ds

    ds = base(ExplicitVRLittleEndian, 8, 6)
    ds.ImagePositionPatient = ['10', '-20', '30.5']
    ds.ImageOrientationPatient = ['1', '0', '0', '0', '0', '-1']
    ds.PixelSpacing = ['0.5', '0.75']
    ds.SliceThickness = '2'
    ds.ReferencedImageSequence = seq([('ReferencedSOPClassUID', '1.2.840.10008.5.1.4.1.1.4'),
                                      ('ReferencedSOPInstanceUID', '1.2.3.4'),
                                      ('ImagePositionPatient', ['-99', '99', '-99']),
                                      ('Rows', 99), ('SeriesNumber', '99')])
    ds.SourceImageSequence = seq([('ImageOrientationPatient', ['0', '1', '0', '0', '0', '1']),
                                  ('PixelSpacing', ['9', '9'])])
    ds.add_new(0x00291010, 'LO', 'SOMEONE')  # not a CSA block
    ds.add_new(0x00290010, 'LO', 'PRIVATE CREATOR')
    ds.add_new(0x00291020, 'SQ', seq([('PixelSpacing', ['7', '7']), ('ImagePositionPatient', ['1', '1', '1'])]))
    icon = Dataset()
    icon.Rows = 2
    icon.Columns = 2
    icon.BitsAllocated = 8
    icon.BitsStored = 8
    icon.HighBit = 7
    icon.SamplesPerPixel = 1
    icon.PixelRepresentation = 0
    icon.PhotometricInterpretation = 'MONOCHROME2'
    icon.PixelData = bytes(4)
    ds.IconImageSequence = pydicom.sequence.Sequence([icon])
    ds.save_as(os.path.join(folder, 'referenced_position.dcm'), write_like_original=False)

    ds = base(ImplicitVRLittleEndian, 4, 4, frames=3)
    ds.SharedFunctionalGroupsSequence = seq([
        ('PixelMeasuresSequence', seq([('PixelSpacing', ['0.8', '0.9']), ('SliceThickness', '1.5')])),
        ('PlaneOrientationSequence', seq([('ImageOrientationPatient', ['0', '1', '0', '0', '0', '-1'])])),
        ('PixelValueTransformationSequence', seq([('RescaleSlope', '2'), ('RescaleIntercept', '-5'),
                                                   ('RescaleType', 'US')])),
        ('ReferencedImageSequence', seq([('ImagePositionPatient', ['50', '50', '50'])])),
    ])
    ds.PerFrameFunctionalGroupsSequence = seq(*[
        [('PlanePositionSequence', seq([('ImagePositionPatient', ['-1', '2', str(3 + 2 * k)])])),
         ('FrameContentSequence', seq([('InStackPositionNumber', k + 1)]))] for k in range(3)])
    ds.save_as(os.path.join(folder, 'enhanced_implicit.dcm'), write_like_original=False)


def main():
    warnings.simplefilter('ignore')
    out = sys.argv[1]
    records = []
    fixtures = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'readers', 'dicom', 'tests', 'data', 'parse')
    write_fixtures(fixtures)
    for name in ['referenced_position.dcm', 'enhanced_implicit.dcm']:
        records.append(record('fixture', name, os.path.join(fixtures, name)))
    for name in sorted(os.listdir(PYDICOM_DIR)):
        path = os.path.join(PYDICOM_DIR, name)
        if os.path.isfile(path) and name.endswith('.dcm'):
            r = record('pydicom', name, path)
            if r: records.append(r)
    with tempfile.TemporaryDirectory() as tmp:
        for name in NIBABEL_FILES:
            path = os.path.join(NIBABEL_DIR, name)
            if not os.path.exists(path):
                continue
            if name.endswith('.gz'):
                plain = os.path.join(tmp, name[:-3])
                with gzip.open(path, 'rb') as src, open(plain, 'wb') as dst:
                    dst.write(src.read())
                path = plain
            r = record('nibabel', name, path)
            if r: records.append(r)
    with open(out, 'w') as f:
        f.write('// Made by scripts/make_dicom_header_goldens.py from pydicom %s: the header records\n'
                '// of the pydicom and nibabel DICOM test files as pydicom and nibabel read them.\n'
                % pydicom.__version__)
        for r in records:
            f.write(emit(r) + '\n')


if __name__ == '__main__':
    main()
