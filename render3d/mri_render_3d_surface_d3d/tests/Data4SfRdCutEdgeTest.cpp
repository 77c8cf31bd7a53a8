// The cut-edge data set: defaults, its material, and the "DATA4SRFCRNDCUTEDGE" archive.
#include "render3d/mri_render_3d_surface_d3d/Data4SfRdCutEdge.h"

#include "afx/Archive.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "render3d/mri_render_3d_surface_d3d/tests/SurfaceBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Compares red, green, blue and alpha with x, y, z and w. The checks do not stop at the first
// mismatch, so one run reports every wrong channel.
void expectColour(const DirectX::XMFLOAT4& c, float r, float g, float b, float a) {
  EXPECT_FLOAT_EQ(c.x, r);
  EXPECT_FLOAT_EQ(c.y, g);
  EXPECT_FLOAT_EQ(c.z, b);
  EXPECT_FLOAT_EQ(c.w, a);
}

TEST(CData4SfRdCutEdge, DefaultsAndTheAmbientMaterialFromItsOwnColour) {
  CData4SfRdCutEdgeqv d;
  EXPECT_EQ(d.m_nVtxColorRole, 13);
  EXPECT_EQ(d.m_mvbMri.m_nVtxType, 1);
  EXPECT_EQ(d.m_mvbMsi.m_nVtxType, 1);
  // The vertex colour stands for all four material colours.
  const CB4COLORSRC_OUTMERGE& src = d.m_outMerg.m_colorSrc;
  EXPECT_EQ(src.nUseColorVtx, 1);
  EXPECT_EQ(src.nColorSrcDiffuse, 1);
  EXPECT_EQ(src.nColorSrcSpecular, 1);
  EXPECT_EQ(src.nColorSrcAmbient, 1);
  EXPECT_EQ(src.nColorSrcEmissive, 1);
  // Black with the diffuse-ambient-specular preset.
  expectColour(d.m_material.m_mat.Diffuse, 0, 0, 0, 1);
  expectColour(d.m_material.m_mat.Ambient, 0, 0, 0, 1);
  // The preset's power of 20 differs from the 40 that a successful call sets, which lets the next
  // two checks tell an untouched material from a rewritten one.
  EXPECT_FLOAT_EQ(d.m_material.m_mat.SpecularPower, 20);

  EXPECT_EQ(d.setAnaDataColor2RndCutEdg(nullptr), 0);
  EXPECT_FLOAT_EQ(d.m_material.m_mat.SpecularPower, 20);  // unchanged without a volume

  CAnaDataqv v;
  v.colorBasic = RGB(255, 255, 255);  // not read
  // Alpha 0.5 is chosen to differ from the expected ambient alpha of 1: the material takes the
  // three colour channels but stays opaque. Had the volume's white been used, ambient would read
  // 1, 1, 1.
  d.m_color = {{{0.25f, 0.5f, 0.75f, 0.5f}}};
  ASSERT_EQ(d.setAnaDataColor2RndCutEdg(&v), 1);
  EXPECT_EQ(d.m_pAnaData, &v);
  expectColour(d.m_material.m_mat.Ambient, 0.25f, 0.5f, 0.75f, 1);
  expectColour(d.m_material.m_mat.Diffuse, 0.8f, 0.8f, 0.8f, 1);
  EXPECT_FLOAT_EQ(d.m_material.m_mat.SpecularPower, 40);
  EXPECT_EQ(d.setAnaDataColor2RndCutEdg(nullptr), 1);  // the bound volume suffices
}

// Runs serialize on a loading archive over the given bytes and returns its result. Callers pass
// left to check that the record was consumed to its end.
int load(CData4SfRdCutEdgeqv& d, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return d.serialize(ar); }, left);
}

// The role 4 and power 3 differ from the defaults 13 and 20, so a failed load that resets the set
// is noticed as well as one that half fills it.
CData4SfRdCutEdgeqv edited() {
  CData4SfRdCutEdgeqv d;
  d.m_nVtxColorRole = 4;
  d.m_color = {{{0.1f, 0.2f, 0.3f, 0.4f}}};
  d.m_material.m_strName = "Kept";
  d.m_material.m_mat.SpecularPower = 3;
  return d;
}

TEST(CData4SfRdCutEdgeFile, StoresTheByteLayoutAndReadsItBack) {
  CData4SfRdCutEdgeqv d = edited();
  int result = 0;
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return d.serialize(ar); }, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(bytes, surfacebytes::cutEdge({4, {0.1f, 0.2f, 0.3f, 0.4f}, surfacebytes::fieldsOf(d.m_material)}).b);

  // A hand-made record into a fresh set: role, colour and material fields; the material keeps
  // its colours, which the record does not hold.
  CData4SfRdCutEdgeqv r;
  // Must be taken before the load, since it is the reference for the colour comparison at the end.
  const MeMaterial4CB before = r.m_material.m_mat;
  // Starts at 1 so that the expected 0 can only come from the load.
  ULONGLONG left = 1;
  ASSERT_EQ(load(r, surfacebytes::cutEdge({9, {1, 0.5f, 0.25f, 0}, materialbytes::other()}).b, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(r.m_nVtxColorRole, 9);
  expectColour({r.m_color.f[0], r.m_color.f[1], r.m_color.f[2], r.m_color.f[3]}, 1, 0.5f, 0.25f, 0);
  EXPECT_EQ(r.m_material.m_strName, CString("Before"));
  EXPECT_FLOAT_EQ(r.m_material.m_mat.SpecularPower, 12.25f);
  // Compares 64 bytes from Emissive on, which relies on the four colours lying next to each other
  // in the structure with Emissive first.
  EXPECT_EQ(std::memcmp(&r.m_material.m_mat.Emissive, &before.Emissive, 4 * sizeof(DirectX::XMFLOAT4)), 0);
}

TEST(CData4SfRdCutEdgeFile, RefusedRecordsKeepTheSet) {
  struct Case {
    const char* name;
    testsupport::Bytes bytes;
    const char* message;
  };
  surfacebytes::CutEdge c;
  testsupport::Bytes foreign;
  // The outer tag and version are valid, so role 1 and the white colour are read before the
  // material is refused. Storing them early would change role 4 or alpha 0.4 below.
  foreign.str("DATA4SRFCRNDCUTEDGE").i32(20130327).i32(1);
  surfacebytes::rgba(foreign, {1, 1, 1, 1});
  foreign.append(materialbytes::record(materialbytes::sample(), "MMATERIALQV", 20130330));
  const Case cases[] = {
      {"MRI/MSI tag", surfacebytes::cutEdge(c, "DATA4SRFCRNDMRIMSI"), "Data for surface render  File format error"},
      {"version 20211208", surfacebytes::cutEdge(c, "DATA4SRFCRNDCUTEDGE", 20211208), nullptr},
      {"material of another version", foreign, "Wrong selection file format or version "},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new recorder for each case keeps one case's message from counting in the next.
    testsupport::MessageBoxRecorder messages;
    CData4SfRdCutEdgeqv d = edited();
    EXPECT_EQ(load(d, k.bytes.b), 0);
    surfacebytes::expectMessage(messages, k.message);
    EXPECT_EQ(d.m_nVtxColorRole, 4);
    EXPECT_FLOAT_EQ(d.m_color.f[3], 0.4f);
    EXPECT_EQ(d.m_material.m_strName, CString("Kept"));
  }
}

TEST(CData4SfRdCutEdgeFile, EveryTruncationThrowsAndKeepsTheSet) {
  const testsupport::Bytes whole = surfacebytes::cutEdge({2, {1, 1, 1, 1}, materialbytes::other()});
  // Covers each proper prefix, from no bytes at all to one byte short; the full length is left out
  // because it loads.
  for (size_t n = 0; n < whole.b.size(); ++n) {
    SCOPED_TRACE(n);
    CData4SfRdCutEdgeqv d = edited();
    // A cut record throws, while a refused one returns 0. In late cuts the role and colour have
    // already been read, so the set keeps its values only if they are assigned after the material
    // is complete.
    EXPECT_THROW(load(d, whole.cut(n).b), CArchiveException);
    EXPECT_EQ(d.m_nVtxColorRole, 4);
    EXPECT_FLOAT_EQ(d.m_color.f[0], 0.1f);
    EXPECT_EQ(d.m_material.m_strName, CString("Kept"));
    EXPECT_FLOAT_EQ(d.m_material.m_mat.SpecularPower, 3);
  }
}

}  // namespace
