#!/usr/bin/env python3
"""Byte fixtures of the MSI 3D view record "StaticMSI3DVIEW", packed field by field with struct
from the published layouts (independent of the C++ code):

- 20170605 as a fresh view writes it: the defaults, an empty surface-renderer record, no
  segmentation tool and no network renderer;
- 20170605 with switches away from the defaults, a surface-renderer record whose current item
  is 7, and a segmentation tool without a point set (its block "FACESEGAMENTDATA" 20101004, flag
  0), no network renderer;
- 20130327 with its eight fields and an empty surface-renderer record whose current item is 5.

Writes render3d/msi_3d_viewer/tests/data/MSI3DViewArchiveFixtures.inc."""
import os
import struct

from make_vics_render_fixture import mfc_string

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'render3d', 'msi_3d_viewer', 'tests', 'data',
                   'MSI3DViewArchiveFixtures.inc')

SLOTS = 99


def i32(*vals):
    return b''.join(struct.pack('<i', v) for v in vals)


def u32(*vals):
    return b''.join(struct.pack('<I', v) for v in vals)


def head(version):
    return mfc_string('StaticMSI3DVIEW') + i32(version)


def empty_surfaces(current):
    # "FACE4SRFCRND" 20130327: a presence flag per slot, then the current item.
    return mfc_string('FACE4SRFCRND') + i32(20130327) + i32(*([0] * SLOTS)) + i32(current)


def tool_without_points():
    return mfc_string('FACESEGAMENTDATA') + i32(20101004) + i32(0)


# show sources, show source fiducials, reserved, source refresh, show all source images,
# current source item, show structural images, current structural item, reserved, white
# overlay text, show information overlay
DEFAULT_SWITCHES = [1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0]
TOOL_SWITCHES = [0, 0, 9, 1, 1, 3, 0, 2, 14, 1, 1]
TOOL_SHOW_NET, TOOL_SHOW_WAVE_NET, TOOL_COLOUR = 1, 0, 0xFF405060

# ignored, reserved B, white text, show info, show sources, current source item,
# show source fiducials, reserved A
OLD_FIELDS = [0, 12, 1, 1, 0, 6, 0, 33]


def bare():
    b = head(20170605) + empty_surfaces(0) + i32(*DEFAULT_SWITCHES)
    b += i32(0)            # no segmentation tool
    b += i32(0, 0)         # ownership, show volumetric network
    b += i32(0)            # no network renderer
    b += i32(1) + u32(0xFFFFFF00)
    return b


def with_tool():
    b = head(20170605) + empty_surfaces(7) + i32(*TOOL_SWITCHES)
    b += i32(1) + tool_without_points()
    b += i32(1, TOOL_SHOW_NET)
    b += i32(0)
    b += i32(TOOL_SHOW_WAVE_NET) + u32(TOOL_COLOUR)
    return b


def old():
    return head(20130327) + i32(*OLD_FIELDS) + empty_surfaces(5)


def array(name, data):
    return 'inline const std::vector<unsigned char> %s = {%s};\n' % (name, ', '.join(str(x) for x in data))


def ints(name, values):
    return 'inline const std::vector<long long> %s = {%s};\n' % (name, ', '.join(str(v) for v in values))


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, 'w') as f:
        f.write('// Written by scripts/make_msi3dview_archive_fixtures.py; do not edit.\n')
        f.write('namespace msi3dviewfixtures {\n')
        f.write(array('kBare', bare()))
        f.write(array('kWithTool', with_tool()))
        f.write(array('kOld', old()))
        # Every switch of the record with a tool in record order, then show volumetric network,
        # show source wave network and the overlay colour.
        f.write(ints('kWithToolSwitches', TOOL_SWITCHES + [TOOL_SHOW_NET, TOOL_SHOW_WAVE_NET, TOOL_COLOUR]))
        f.write(ints('kOldFields', OLD_FIELDS))
        f.write('}  // namespace msi3dviewfixtures\n')


if __name__ == '__main__':
    main()
