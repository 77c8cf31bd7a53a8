// The "MMATERIALQV" record built by hand, value by value, from its layout: tag, version, the
// power, the mapping record (four factors, five ints), the specular switch, the int after it,
// the tissue type and the name.
#pragma once

#include "afx/String.h"
#include "render3d/d3d_11/MeMaterial4CB.h"
#include "testsupport/ArchiveBytes.h"

namespace materialbytes {

struct Fields {
  float power;
  MCOLOR2MATERIAL map;
  int specular, reserved, tissue;
  CString name;
};

// Values that differ from every default and from each other.
inline Fields sample() { return {77.5f, {0.25f, 0.5f, 0.75f, 1.5f, 1, 0, 1, 1, 7}, 0, 42, 5, CString("Cortex")}; }
inline Fields other() { return {12.25f, {3, 4, 5, 6, 0, 1, 0, 0, -2}, 1, -9, 11, CString("Before")}; }

inline testsupport::Bytes& f32(testsupport::Bytes& b, float v) { return b.raw(&v, 4); }

inline testsupport::Bytes record(const Fields& f, const char* tag = "MMATERIALQV", int version = 20130329) {
  testsupport::Bytes b;
  b.str(tag).i32(version);
  f32(b, f.power);
  f32(b, f.map.fDiffuse);
  f32(b, f.map.fAmbient);
  f32(b, f.map.fSpecular);
  f32(b, f.map.fEmissive);
  b.i32(f.map.bMap2Diffuse).i32(f.map.bMap2Ambient).i32(f.map.bMap2Specular).i32(f.map.bMap2Emissive);
  b.i32(f.map.nReserved).i32(f.specular).i32(f.reserved).i32(f.tissue);
  b.str(f.name.toUtf16());
  return b;
}

}  // namespace materialbytes
