// The MRI/MSI data set: defaults, colours and materials from the volume, the default merge
// colour, and the "DATA4SRFCRNDMRIMSI" archive in both versions.
#include "render3d/mri_render_3d_surface_d3d/Data4SfRdMriMsi.h"

#include "afx/Archive.h"
#include "render3d/d3d_grid_polygon/KSR.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "render3d/mri_render_3d_surface_d3d/tests/SurfaceBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using surfacebytes::Rgba;

constexpr float kLit = 125.0f / 255.0f;

void expectColour(const DirectX::XMVECTORF32& c, const Rgba& want) {
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(c.f[i], want[i]) << "channel " << i;
}
void expectColour(const DirectX::XMFLOAT4& c, const Rgba& want) { expectColour({{{c.x, c.y, c.z, c.w}}}, want); }

Rgba rgbaOf(const DirectX::XMVECTORF32& c) { return {c.f[0], c.f[1], c.f[2], c.f[3]}; }

TEST(CData4SfRdMriMsi, DefaultsGiveGreyAndFourMarkColoursWithAmbientMaterials) {
  CData4SfRdMriMsiqv d;
  EXPECT_EQ(d.m_nVtxColorRole, 10);
  EXPECT_EQ(d.m_mvb.m_nVtxType, 1);
  EXPECT_EQ(d.m_outMergMri.m_colorSrc.nUseColorVtx, 0);  // vertex colours off
  const Rgba want[5] = {{kLit, kLit, kLit, 1}, {kLit, 0, 0, 1}, {0, 0, kLit, 1}, {0, kLit, 0, 1}, {kLit, kLit, 0, 1}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    expectColour(d.m_colors[i], want[i]);
    expectColour(d.m_materials[i].m_mat.Ambient, want[i]);
    expectColour(d.m_materials[i].m_mat.Diffuse, {0.8f, 0.8f, 0.8f, 1});
    expectColour(d.m_materials[i].m_mat.Specular, {0, 0, 0, 1});
    expectColour(d.m_materials[i].m_mat.Emissive, {0, 0, 0, 1});
    EXPECT_FLOAT_EQ(d.m_materials[i].m_mat.SpecularPower, 40);
  }
}

TEST(CData4SfRdMriMsi, TakesTheVolumesColoursOrChangesNothingWithoutVolume) {
  CData4SfRdMriMsiqv d;
  EXPECT_EQ(d.setAnaDataColor2RndMriMsi(nullptr), 0);
  expectColour(d.m_colors[0], {kLit, kLit, kLit, 1});

  CAnaDataqv v;
  v.colorBasic = RGB(255, 0, 51);
  v.colorMark1 = RGB(0, 255, 0);
  v.colorMark2 = RGB(0, 0, 255);
  v.colorMark3 = RGB(102, 0, 0);
  v.colorMark4 = 0xFF000000u | RGB(1, 2, 3);  // the top byte is not a channel
  ASSERT_EQ(d.setAnaDataColor2RndMriMsi(&v), 1);
  EXPECT_EQ(d.m_pAnaData, &v);
  const Rgba want[5] = {{1, 0, 0.2f, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0.4f, 0, 0, 1}, {1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 1}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    expectColour(d.m_colors[i], want[i]);
    expectColour(d.m_materials[i].m_mat.Ambient, want[i]);
  }
  // Without a volume the bound one is read again.
  v.colorMark2 = RGB(255, 255, 255);
  ASSERT_EQ(d.setAnaDataColor2RndMriMsi(nullptr), 1);
  expectColour(d.m_colors[2], {1, 1, 1, 1});
}

TEST(CData4SfRdMriMsi, MarkCodes103To106ChooseTheMarkMaterial) {
  CData4SfRdMriMsiqv d;
  for (int code = 95; code <= 115; ++code) {
    d.m_nMarkComponents = code;
    const int want = code >= 103 && code <= 106 ? code - 102 : 0;
    EXPECT_EQ(d.getMaterial4MRI(), &d.m_materials[want]) << code;
  }
  d.m_nMarkComponents = 104;
  expectColour(d.getMaterial4MRI()->m_mat.Ambient, {0, 0, kLit, 1});  // mark 2 is blue
}

// Each role averages the colours it names, all four channels alike. The colours are 1, 2, 4 and
// 8 times (1, 10, 100, 1000), so every role gives a different mean.
TEST(CData4SfRdMriMsi, TheDefaultColourAveragesTheRolesColours) {
  CData4SfRdMriMsiqv d;
  d.m_nMarkComponents = 105;  // the mark 3 material
  MeMaterial4CB& m = d.m_materials[3].m_mat;
  auto scaled = [](float k) { return DirectX::XMFLOAT4{k, 10 * k, 100 * k, 1000 * k}; };
  m.Diffuse = scaled(1);
  m.Specular = scaled(2);
  m.Ambient = scaled(4);
  m.Emissive = scaled(8);
  const float D = 1, S = 2, A = 4, E = 8;
  const float means[15] = {D,           S,           A,           E,           (D + A) / 2,
                           (D + S) / 2, (D + E) / 2, (S + A) / 2, (S + E) / 2, (A + E) / 2,
                           (S + D + A) / 3, (S + D + E) / 3, (S + A + E) / 3, (D + A + E) / 3,
                           (S + D + A + E) / 4};
  for (int role = 0; role < 15; ++role) {
    SCOPED_TRACE(role);
    d.m_nVtxColorRole = role;
    const float k = means[role];
    expectColour(d.getDefaultColor4MRI_MSI(), {k, 10 * k, 100 * k, 1000 * k});
  }
  // Any other role gives the basic colour, whatever the mark code.
  d.m_colors[0] = {{{0.1f, 0.2f, 0.3f, 0.4f}}};
  for (int role : {-1, 15, 1000}) {
    d.m_nVtxColorRole = role;
    expectColour(d.getDefaultColor4MRI_MSI(), {0.1f, 0.2f, 0.3f, 0.4f});
  }
}

// All four colours equal: the result is that colour, alpha 1 included, not 4/3 of it.
TEST(CData4SfRdMriMsi, RoleFourteenOfEqualColoursIsThatColour) {
  CData4SfRdMriMsiqv d;
  MeMaterial4CB& m = d.m_materials[0].m_mat;
  m.Diffuse = m.Specular = m.Ambient = m.Emissive = {0.3f, 0.3f, 0.3f, 1};
  d.m_nVtxColorRole = 14;
  expectColour(d.getDefaultColor4MRI_MSI(), {0.3f, 0.3f, 0.3f, 1});
}

TEST(CData4SfRdMriMsi, CheckMark4ColorChangesNothing) {
  CData4SfRdMriMsiqv d;
  const WORD voxels[1] = {0x1234};
  M3DSRP point{};
  point.value = 7;
  EXPECT_EQ(d.checkMark4Color(0, voxels, &point), 0);
  EXPECT_EQ(point.value, 7);
}

int load(CData4SfRdMriMsiqv& d, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return d.serialize(ar); }, left);
}

// A set that differs from the defaults in every archived field.
CData4SfRdMriMsiqv edited() {
  CData4SfRdMriMsiqv d;
  d.m_nVtxColorRole = 7;
  for (int i = 0; i < 5; ++i) d.m_colors[i] = {{{0.125f * i, 0.5f, 1.0f - 0.125f * i, 0.75f}}};
  for (int i = 0; i < 5; ++i) {
    d.m_materials[i].m_mat.SpecularPower = 10.0f + i;
    d.m_materials[i].m_strName = CString("Mark") + CString(std::to_string(i).c_str());
  }
  d.m_materialExtra.m_strName = "Extra";
  return d;
}

TEST(CData4SfRdMriMsiFile, StoresTheFloatLayoutAndReadsItBack) {
  CData4SfRdMriMsiqv d = edited();
  int result = 0;
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return d.serialize(ar); }, &result);
  EXPECT_EQ(result, 1);
  surfacebytes::MriMsi want;
  want.role = 7;
  for (int i = 0; i < 5; ++i) want.colours[i] = rgbaOf(d.m_colors[i]);
  for (int i = 0; i < 5; ++i) want.materials[i] = surfacebytes::fieldsOf(d.m_materials[i]);
  want.materials[5] = surfacebytes::fieldsOf(d.m_materialExtra);
  EXPECT_EQ(bytes, surfacebytes::mriMsi(want).b);

  testsupport::MessageBoxRecorder messages;
  CData4SfRdMriMsiqv r;
  ULONGLONG left = 1;
  ASSERT_EQ(load(r, bytes, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(r.m_nVtxColorRole, 7);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    expectColour(r.m_colors[i], rgbaOf(d.m_colors[i]));
    EXPECT_FLOAT_EQ(r.m_materials[i].m_mat.SpecularPower, 10.0f + i);
    EXPECT_EQ(r.m_materials[i].m_strName, d.m_materials[i].m_strName);
  }
  EXPECT_EQ(r.m_materialExtra.m_strName, CString("Extra"));
  EXPECT_EQ(messages.count(), 0u);
}

// A fresh set comes back as it was: role, colours and the six materials, their colours
// included (the material record holds none, so a load must not put a tissue's colours there).
TEST(CData4SfRdMriMsiFile, AFreshSetRoundTripsUnchanged) {
  CData4SfRdMriMsiqv d, r;
  r.m_nVtxColorRole = 3;
  r.m_colors[1] = {{{1, 1, 1, 1}}};
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return d.serialize(ar); });
  ASSERT_EQ(load(r, bytes), 1);
  EXPECT_EQ(r.m_nVtxColorRole, 10);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    expectColour(r.m_colors[i], rgbaOf(d.m_colors[i]));
    EXPECT_EQ(std::memcmp(&r.m_materials[i].m_mat, &d.m_materials[i].m_mat, sizeof(MeMaterial4CB)), 0);
  }
  EXPECT_EQ(std::memcmp(&r.m_materialExtra.m_mat, &d.m_materialExtra.m_mat, sizeof(MeMaterial4CB)), 0);
}

// The older version packs each colour in a Windows word, red in the low byte.
TEST(CData4SfRdMriMsiFile, ReadsThePackedColoursOfTheOlderVersion) {
  surfacebytes::MriMsi m;
  m.role = 14;
  m.words = {0x00FF0000u, 0x000000FFu, 0xAB00FF00u, 0x00336699u, 0xFFFFFFFFu};
  CData4SfRdMriMsiqv d;
  ULONGLONG left = 1;
  ASSERT_EQ(load(d, surfacebytes::mriMsi(m, 20130327).b, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(d.m_nVtxColorRole, 14);
  expectColour(d.m_colors[0], {0, 0, 1, 1});  // third byte 255: pure blue
  expectColour(d.m_colors[1], {1, 0, 0, 1});
  expectColour(d.m_colors[2], {0, 1, 0, 1});  // the top byte ignored
  expectColour(d.m_colors[3], {0x99 / 255.0f, 0x66 / 255.0f, 0x33 / 255.0f, 1});
  expectColour(d.m_colors[4], {1, 1, 1, 1});
  EXPECT_EQ(d.m_materials[0].m_strName, CString("Cortex"));
  EXPECT_EQ(d.m_materials[1].m_strName, CString("Before"));
  EXPECT_EQ(d.m_materialExtra.m_strName, CString("Before"));
}

// Refused records leave the whole set as it was: a wrong tag (with its message), another version
// (silently), and a material record of another kind (the stream cannot be read on from there).
TEST(CData4SfRdMriMsiFile, RefusedRecordsKeepTheSet) {
  surfacebytes::MriMsi m;
  testsupport::Bytes other;
  other.str("DATA4SRFCRNDMRIMSI").i32(20211208).i32(1);
  for (int i = 0; i < 5; ++i) surfacebytes::rgba(other, {1, 1, 1, 1});
  for (int i = 0; i < 5; ++i) other.append(materialbytes::record(materialbytes::sample()));
  other.append(materialbytes::record(materialbytes::sample(), "GLMATERIALQV"));
  struct Case {
    const char* name;
    testsupport::Bytes bytes;
    const char* message;
  };
  const Case cases[] = {
      {"cut-edge tag", surfacebytes::mriMsi(m, 20211208, "DATA4SRFCRNDCUTEDGE"), "Data for surface render MRI File format error"},
      {"tag in lower case", surfacebytes::mriMsi(m, 20211208, "data4srfcrndmrimsi"), "Data for surface render MRI File format error"},
      {"version 20211209", surfacebytes::mriMsi(m, 20211209), nullptr},
      {"version 0", surfacebytes::mriMsi(m, 0), nullptr},
      {"last material of another kind", other, "Wrong pick file format or version "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder messages;
    CData4SfRdMriMsiqv d = edited();
    EXPECT_EQ(load(d, c.bytes.b), 0);
    surfacebytes::expectMessage(messages, c.message);
    EXPECT_EQ(d.m_nVtxColorRole, 7);
    expectColour(d.m_colors[4], {0.5f, 0.5f, 0.5f, 0.75f});
    EXPECT_EQ(d.m_materials[0].m_strName, CString("Mark0"));
    EXPECT_EQ(d.m_materialExtra.m_strName, CString("Extra"));
  }
}

// Every cut of either version throws the archive's exception and keeps the set.
TEST(CData4SfRdMriMsiFile, EveryTruncationThrowsAndKeepsTheSet) {
  surfacebytes::MriMsi m;
  m.words = {1, 2, 3, 4, 5};
  for (int version : {20211208, 20130327}) {
    const testsupport::Bytes whole = surfacebytes::mriMsi(m, version);
    for (size_t n = 0; n < whole.b.size(); ++n) {
      SCOPED_TRACE(testing::Message() << version << " cut at " << n);
      testsupport::MessageBoxRecorder messages;
      CData4SfRdMriMsiqv d = edited();
      EXPECT_THROW(load(d, whole.cut(n).b), CArchiveException);
      EXPECT_EQ(d.m_nVtxColorRole, 7);
      expectColour(d.m_colors[0], {0, 0.5f, 1, 0.75f});
      EXPECT_EQ(d.m_materials[4].m_strName, CString("Mark4"));
      EXPECT_EQ(d.m_materialExtra.m_strName, CString("Extra"));
    }
  }
}

}  // namespace
