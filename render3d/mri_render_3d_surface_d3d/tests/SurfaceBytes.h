// The surface-render records built by hand, value by value, from their layouts: the cut-edge
// and MRI/MSI data sets (both versions) and the renderer's settings record.
#pragma once

#include "render3d/d3d_11/MMaterial.h"
#include "render3d/d3d_11/tests/MaterialBytes.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace surfacebytes {

using Rgba = std::array<float, 4>;

inline testsupport::Bytes& rgba(testsupport::Bytes& b, const Rgba& c) {
  for (float v : c) materialbytes::f32(b, v);
  return b;
}

// The archived fields of a material, as its record holds them.
inline materialbytes::Fields fieldsOf(const CMMaterialqv& m) {
  return {m.m_mat.SpecularPower, m.m_mapColor, m.m_nSpecular, m.m_nReserved, m.m_nTissueType, m.m_strName};
}

struct CutEdge {
  int32_t role = 13;
  Rgba colour{0, 0, 0, 1};
  materialbytes::Fields material = materialbytes::sample();
};

inline testsupport::Bytes cutEdge(const CutEdge& c, const char* tag = "DATA4SRFCRNDCUTEDGE",
                                  int32_t version = 20130327) {
  testsupport::Bytes b;
  b.str(tag).i32(version).i32(c.role);
  rgba(b, c.colour);
  return b.append(materialbytes::record(c.material));
}

struct MriMsi {
  int32_t role = 10;
  std::array<Rgba, 5> colours{};
  std::array<uint32_t, 5> words{};  // the packed colours of the older version
  std::array<materialbytes::Fields, 6> materials{materialbytes::sample(), materialbytes::other(),
                                                 materialbytes::sample(), materialbytes::other(),
                                                 materialbytes::sample(), materialbytes::other()};
};

inline testsupport::Bytes mriMsi(const MriMsi& m, int32_t version = 20211208, const char* tag = "DATA4SRFCRNDMRIMSI") {
  testsupport::Bytes b;
  b.str(tag).i32(version).i32(m.role);
  if (version == 20130327) {
    for (uint32_t w : m.words) b.u32(w);
  } else {
    for (const Rgba& c : m.colours) rgba(b, c);
  }
  for (const materialbytes::Fields& f : m.materials) b.append(materialbytes::record(f));
  return b;
}

struct Settings {
  int32_t smooth = 1, degree = 4, showMriMsi = 0, showCutEdge = 1, viewFat = 1, mergeSrc = 1, mergeMode = 3;
  double mriRatio = 0.3, srcRatio = 0.7;
  int32_t count = 77, step = 5, localAvrg = 2, cutEdgeColor = 9;
};

// The settings part of the record, tag and version included; the data sets follow it.
inline testsupport::Bytes settings(const Settings& s, const char* tag = "SRFCRNDSETTINGS", int32_t version = 20130327) {
  testsupport::Bytes b;
  b.str(tag).i32(version);
  b.i32(s.smooth).i32(s.degree).i32(s.showMriMsi).i32(s.showCutEdge).i32(s.viewFat).i32(s.mergeSrc).i32(s.mergeMode);
  b.f64(s.mriRatio).f64(s.srcRatio);
  return b.i32(s.count).i32(s.step).i32(s.localAvrg).i32(s.cutEdgeColor);
}

// The one message a refused load showed, or none when `message` is null.
inline void expectMessage(const testsupport::MessageBoxRecorder& messages, const char* message) {
  if (!message) {
    EXPECT_EQ(messages.count(), 0u);
    return;
  }
  ASSERT_EQ(messages.count(), 1u);
  EXPECT_EQ(messages.last(), CString(message));
}

}  // namespace surfacebytes
