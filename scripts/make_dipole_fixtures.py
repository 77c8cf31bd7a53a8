#!/usr/bin/env python3
"""Fixtures for the dipole library's tests.

Archive bytes of single dipoles and dipole sets in every layout, written value by value with
struct (independently of the C++ writers); the UTF-16 text export of one dipole; and dipole text
files in the CTF DipoleFit and 4D/MSI table layouts made from dipoles that MNE writes and reads
back (mne.Dipole.save / mne.read_dipole), with the values the import must give in dipoles.json.

Run: python3 scripts/make_dipole_fixtures.py  (writes source/dipole/tests/data)
"""
import json
import os
import struct
import tempfile

import numpy as np
import mne

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "source", "dipole", "tests", "data")


def i32(v): return struct.pack("<i", v)
def u32(v): return struct.pack("<I", v)
def f32(v): return struct.pack("<f", v)
def f64(v): return struct.pack("<d", v)
def b8(v): return struct.pack("<B", 1 if v else 0)


def cstr(s):
    """MFC's Unicode CString form: FF FE FF, a one-byte length, UTF-16LE."""
    units = s.encode("utf-16-le")
    n = len(units) // 2
    assert n < 0xFF
    return b"\xff\xfe\xff" + struct.pack("<B", n) + units


def sphere(cx=0.0, cy=0.0, cz=0.0, r=0.0, flag1=1, flag2=0, name="Sphere"):
    return cstr("SPHERE") + i32(20100803) + f64(cx) + f64(cy) + f64(cz) + f64(r) + i32(flag1) + i32(flag2) + cstr(name)


# One dipole with a value in every field, so that each field's place is seen.
D = dict(number=7, listItemId=3, shown=0, showOrientation=1, spare0=2.5, spare1=3.5, orientationLength=12.25,
         size=4.5, colour=0x00336699, rgb=(0.2, 0.4, 0.6), orientation=(0.1, -0.2, 0.3),
         position=(11.5, -22.25, 33.0), dims_yxz=(100, 110, 120), fitError=1.75, latency=123.5, moment=45.5,
         secondId=8, id=9, displayKind=2, label="Dip\u00e9", selected=True, spareFactor=6.5, spareInt=4)


def dipole_2001_body(d):
    """Items 2 to 23 of the 2001 layouts."""
    b = i32(d["showOrientation"]) + f64(d["spare0"]) + f64(d["spare1"]) + f64(d["orientationLength"])
    b += f64(d["size"]) + u32(d["colour"]) + i32(1)
    r, g, bl = d["rgb"]
    b += f32(bl) + f32(g) + f32(r)
    b += b"".join(f64(v) for v in d["orientation"]) + b"".join(f64(v) for v in d["position"])
    y, x, z = d["dims_yxz"]
    b += i32(z) + i32(y) + i32(x)
    b += f64(d["fitError"]) + f64(d["latency"]) + f64(d["moment"]) + i32(d["secondId"]) + i32(d["id"])
    b += i32(d["displayKind"]) + cstr(d["label"])
    return b


def dipole_20011118(d):
    return i32(20011118) + i32(d["shown"]) + dipole_2001_body(d) + i32(d["number"]) + sphere()


def dipole_20010101(d):
    return i32(d["shown"]) + dipole_2001_body(d)


def dipole_20050629_body(d):
    b = i32(d["number"]) + i32(d["listItemId"]) + i32(d["shown"]) + i32(d["showOrientation"]) + f64(d["spare0"])
    b += u32(d["colour"]) + i32(d["id"]) + i32(d["secondId"]) + f64(d["latency"]) + f64(d["moment"])
    b += f64(d["fitError"]) + cstr(d["label"]) + i32(d["displayKind"]) + b8(d["selected"])
    b += b"".join(f64(v) for v in d["position"]) + f64(d["size"]) + b"".join(f64(v) for v in d["orientation"])
    b += f64(d["spare1"]) + f64(d["orientationLength"])
    b += b"".join(i32(v) for v in d["dims_yxz"]) + b"".join(f32(v) for v in d["rgb"])
    return b


def dipole_tagged(d, version):
    b = cstr("DIPOLEQV") + i32(version) + dipole_20050629_body(d)
    if version == 20061206:
        b += f64(d["spareFactor"]) + i32(d["spareInt"])
    return b


S = dict(currentDipole=1, spareValue=0.5, showOrientationAll=1, newDipolePosition=(1.5, 2.5, 3.5), megSphereRead=1,
         fileInfo="info", patientName="patient", mriFileName="mri.mri", megOnlyModel=1, locationUnitCode=3,
         momentInNAm=1, ctfFiducialsFixed=True, showCurrentDipoleOnly=1, mergeRadius=12.5, showFiducialPoints=0,
         showDipoleArray=0, dims_yxz=(90, 80, 70), voxelSpacing=(0.5, 0.75, 1.25), rotation=(5.0, 6.0, 7.0),
         headSphere=(1.0, 2.0, 3.0, 80.0), megSphere=(4.0, 5.0, 6.0, 90.0))


def second_dipole():
    d = dict(D)
    d.update(number=2, label="B", latency=50.0, position=(-1.0, -2.0, -3.0))
    return d


def set_20050629(s, entries):
    b = cstr("DIPOLESFACEQV") + i32(20050629) + i32(s["currentDipole"]) + i32(len(entries))
    for d in entries:
        b += i32(0) if d is None else i32(1) + dipole_20011118(d)
    b += f64(s["spareValue"]) + i32(s["showOrientationAll"]) + b"".join(f64(v) for v in s["newDipolePosition"])
    b += i32(s["megSphereRead"]) + cstr(s["fileInfo"]) + cstr(s["patientName"]) + cstr(s["mriFileName"])
    b += i32(s["megOnlyModel"]) + i32(s["locationUnitCode"]) + i32(s["momentInNAm"]) + b8(s["ctfFiducialsFixed"])
    b += i32(s["showCurrentDipoleOnly"]) + f32(s["mergeRadius"]) + i32(s["showFiducialPoints"])
    b += i32(s["showDipoleArray"]) + b"".join(i32(v) for v in s["dims_yxz"])
    b += b"".join(f64(v) for v in s["voxelSpacing"])
    return b


def set_old_middle(s):
    """From megSphereRead to volumeDimensions, shared by the 2001-09-01 and 2001-11-18 layouts."""
    b = i32(s["megSphereRead"]) + i32(s["showOrientationAll"]) + i32(s["showDipoleArray"]) + f64(s["spareValue"])
    b += b"".join(f64(v) for v in s["voxelSpacing"]) + b"".join(f64(v) for v in s["newDipolePosition"])
    return b


def dims_zyx(s):
    y, x, z = s["dims_yxz"]
    return i32(z) + i32(y) + i32(x)


def set_tail(s, dipoles):
    b = i32(s["currentDipole"]) + i32(len(dipoles)) + b"".join(dipole_20011118(d) for d in dipoles)
    return b + sphere(*s["headSphere"]) + sphere(*s["megSphere"]) + sphere()


def set_20011118_parts(s, dipoles):
    """The record around its two fiducial-set archives, which the test puts in between."""
    head = i32(20011118) + i32(s["showCurrentDipoleOnly"]) + b"".join(f64(v) for v in s["rotation"])
    head += cstr(s["fileInfo"]) + cstr(s["mriFileName"]) + cstr(s["patientName"]) + i32(s["megOnlyModel"])
    head += i32(s["locationUnitCode"]) + i32(s["showFiducialPoints"])
    tail = set_old_middle(s) + dims_zyx(s) + set_tail(s, dipoles)
    return head, tail


def set_20010901(s, dipoles):
    return i32(20010901) + set_old_middle(s) + dims_zyx(s) + set_tail(s, dipoles)


def set_20010101(s, dipoles, lead=1):
    cx, cy, cz, r = s["megSphere"]
    b = i32(lead) + set_old_middle(s) + f64(r) + f64(cx) + f64(cy) + f64(cz) + dims_zyx(s)
    return b + i32(s["currentDipole"]) + i32(len(dipoles)) + b"".join(dipole_20011118(d) for d in dipoles)


def export_text():
    lines = ["The following data were exported from Tessavar for Microsoft Excel\n",
             "ID\t Latency\t Xp  Yp  Zp\t\tXo  Yo  Zo\t\tFitError  Moment  Lable \n",
             "%d  %.2f   %.2f %.2f %.2f   %.2f %.2f %.2f   %.2f  %.2f  %s \n"
             % (7, 12.5, 1, 2, 3, 0, 0, 1, 0.2, 15, "Non")]
    return "".join(lines).encode("utf-16-le")


def mne_dipoles():
    """Dipoles written and read back by MNE: positions in m, moments in Am, gof in percent."""
    rng = np.random.default_rng(14)
    n = 6
    times = np.arange(n) * 0.004 + 0.050
    pos = rng.uniform(-0.07, 0.07, size=(n, 3))
    ori = rng.normal(size=(n, 3))
    ori /= np.linalg.norm(ori, axis=1, keepdims=True)
    amp = rng.uniform(5e-9, 60e-9, size=n)
    gof = rng.uniform(60, 99, size=n)
    dip = mne.Dipole(times, pos, amp, ori, gof)
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "made.dip")
        dip.save(path, overwrite=True)
        return mne.read_dipole(path, verbose=False)


def ctf_text(dip, moving):
    cm = dip.pos * 100.0
    nam = dip.amplitude * 1e9
    out = ["// CTF DipoleFit result", "File_Info", "{", "VERSION:   3", "PATIENT:   sim", "}",
           "Model", "{", "MODEL_TYPE: MEG_ONLY", "MRI_FILE:   sim.mri", "}",
           "MEG_Sphere", "{", "ORIGIN_X:  0.5", "ORIGIN_Y:  -0.25", "ORIGIN_Z:  4.0", "RADIUS:    8.5", "}"]
    if not moving:
        out += ["Dipoles", "{", "//  Px(cm) Py(cm) Pz(cm)  Ox Oy Oz  Q(nAm)"]
        for i in range(len(dip.times)):
            p, o = cm[i], dip.ori[i]
            out.append("%d : %.6f %.6f %.6f   %.6f %.6f %.6f   %.6f  D%d"
                       % (i + 1, p[0], p[1], p[2], o[0], o[1], o[2], nam[i], i + 1))
        out.append("}")
    else:
        out += ["Fit_Results", "{", "// id id2 t(s) Px(cm) Py(cm) Pz(cm) Ox Oy Oz Q(nAm) err"]
        for i in range(len(dip.times)):
            p, o = cm[i], dip.ori[i]
            out.append("%d: %d %d %.6f  %.6f %.6f %.6f   %.6f %.6f %.6f   %.6f  %.6f M%d"
                       % (i + 1, i + 10, i + 20, dip.times[i], p[0], p[1], p[2], o[0], o[1], o[2], nam[i],
                          100.0 - dip.gof[i], i + 1))
        out.append("}")
    out += ["Dipole_Flags", "{"] + ["%d: %d %d 0 0 0" % (i + 1, i % 8, 0) for i in range(len(dip.times))] + ["}"]
    out += ["Dipole_FitInfo", "{"]
    out += ["%d: %d %d %.6f 0 %.3f 0 0 0 x" % (i + 1, i + 30, i + 40, dip.times[i], 100.0 - dip.gof[i])
            for i in range(len(dip.times))] + ["}"]
    return "\r\n".join(out) + "\r\n"


def msi_text(dip):
    cm = dip.pos * 100.0
    nam = dip.amplitude * 1e9
    out = ["Disk Media: sim", "MRI/CT Patient: sim patient", "Dipole File: sim.dip", "Date of File: today", "",
           "Code  Shape  Circle Square Triangle Dot", "1 2 3 4 5 6 7 8 9 10 11 12 13 Circle a b 1 legend",
           "Latency  Xp Yp Zp Xo Yo Zo Q a b g c d e f g h label"]
    for i in range(len(dip.times)):
        p, o = cm[i], dip.ori[i]
        out.append("%.3f %.6f %.6f %.6f %.6f %.6f %.6f %.6f %.3f 0 %.6f %.3f 1 a b c 2 S%d"
                   % (dip.times[i] * 1000.0, p[0], p[1], p[2], o[0], o[1], o[2], nam[i], 1.5 + i, dip.gof[i] / 100.0,
                      2.5 + i, i + 1))
    return "\n".join(out) + "\n"


def expected(dip):
    """What an import gives: mm in the system's axes (CTF y, z, x), unit orientations, ms."""
    rows = []
    for i in range(len(dip.times)):
        p = dip.pos[i] * 1000.0
        o = dip.ori[i] / np.linalg.norm(dip.ori[i])
        rows.append(dict(position=[p[1], p[2], p[0]], orientation=[o[1], o[2], o[0]],
                         latency=dip.times[i] * 1000.0, moment=dip.amplitude[i] * 1e9,
                         fitError=100.0 - dip.gof[i]))
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)

    def write(name, data):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)

    write("dipole_20061206.bin", dipole_tagged(D, 20061206))
    write("dipole_20050629.bin", dipole_tagged(D, 20050629))
    write("dipole_20011118.bin", dipole_20011118(D))
    write("dipole_20010101.bin", dipole_20010101(D))
    b = second_dipole()
    write("set_20050629.bin", set_20050629(S, [D, None, b]))
    head, tail = set_20011118_parts(S, [D, b])
    write("set_20011118_head.bin", head)
    write("set_20011118_tail.bin", tail)
    write("set_20010901.bin", set_20010901(S, [D, b]))
    write("set_20010101.bin", set_20010101(S, [D, b]))
    write("export_one.txt", export_text())

    dip = mne_dipoles()
    write("fixed.dip", ctf_text(dip, False).encode("ascii"))
    write("moving.dip", ctf_text(dip, True).encode("ascii"))
    write("table.txt", msi_text(dip).encode("ascii"))
    with open(os.path.join(OUT, "dipoles.json"), "w") as f:
        json.dump(dict(dipoles=expected(dip), gof=[g / 100.0 for g in dip.gof]), f, indent=1)


if __name__ == "__main__":
    main()
