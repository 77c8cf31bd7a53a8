#!/usr/bin/env python3
"""Byte fixtures of the source-scan workspace records, packed field by field with struct from the
published layouts (independent of the C++ code):

- "MEGSSCF" 20130328 with a renderer block ("ANARENDDATA" 20160909 as the renderer writes it,
  from renderer_settings_fixtures) and a window block "DlgPelmira" 20130327 with every field away
  from its default, the axial, coronal and sagittal view records "STATICMSI2DVIEW" and the 3D
  view's record with a segmentation tool (from make_msi3dview_archive_fixtures);
- "MEGSSCF" 20101003 with the same renderer block.

Writes render3d/meg_source_scan/tests/data/WorkspaceArchiveFixtures.inc with the records, the
offset of the window block in the first, and the window fields in record order."""
import os
import struct

from make_msi3dview_archive_fixtures import with_tool
from make_vics_render_fixture import mfc_string
from renderer_settings_fixtures import current

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'render3d', 'meg_source_scan', 'tests', 'data',
                   'WorkspaceArchiveFixtures.inc')


def i32(*vals):
    return b''.join(struct.pack('<i', v) for v in vals)


def i64(*vals):
    return b''.join(struct.pack('<q', v) for v in vals)


# mouse mode, mark current channel, option A, sensor activity, zoom all planes, show sources,
# show source fiducials, show all sources, show in latency
WINDOW_INTS_A = [213, 1, 5, 1, 1, 0, 0, 1, 1]
# time slice, number of time slices (int64)
WINDOW_INT64 = [7, 12]
# playback interval ms, selected MRI item, reserved
WINDOW_INTS_B = [250, 2, 9]
# plane, background, autofit place, select lines, select info, caption
VIEWS = [(12, 0x00102030, 0, 0, 1, 'Axial 31'), (10, 0x00405060, 1, 1, 0, 'Coronal 41'),
         (11, 0x00708090, 0, 1, 0, 'Sagittal 21')]


def slice_view(plane, background, autofit, lines, info, caption):
    return (mfc_string('STATICMSI2DVIEW') + i32(1, plane) + struct.pack('<I', background) + i32(autofit, lines, info) +
            mfc_string(caption))


def window_block():
    b = mfc_string('DlgPelmira') + i32(20130327) + i32(*WINDOW_INTS_A) + i64(*WINDOW_INT64) + i32(*WINDOW_INTS_B)
    for v in VIEWS:
        b += slice_view(*v)
    return b + bytes(with_tool())


def renderer():
    return bytes(current(20160909, with_missing_note=False).b)


def full():
    head = mfc_string('MEGSSCF') + i32(20130328) + i32(1) + renderer() + i32(1, 1)
    return head + window_block(), len(head)


def old():
    return mfc_string('MEGSSCF') + i32(20101003) + i32(1) + renderer()


def array(name, data):
    return 'inline const std::vector<unsigned char> %s = {%s};\n' % (name, ', '.join(str(x) for x in data))


def main():
    record, window_at = full()
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, 'w') as f:
        f.write('// Written by scripts/make_workspace_archive_fixtures.py; do not edit.\n')
        f.write('namespace workspacefixtures {\n')
        f.write(array('kFull', record))
        f.write('inline constexpr std::size_t kWindowBlockAt = %d;\n' % window_at)
        f.write(array('kOld', old()))
        f.write(array('kRenderer', renderer()))
        f.write('}  // namespace workspacefixtures\n')


if __name__ == '__main__':
    main()
