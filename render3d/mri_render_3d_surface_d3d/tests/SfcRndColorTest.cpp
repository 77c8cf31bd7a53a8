// The colour merge of MRI and source image: each merge mode on a vertex the source colours and
// on one it leaves alone, the record the merge leaves, and the copy into the merged buffer.
#include "render3d/mri_render_3d_surface_d3d/SfcRndqv.h"

#include "render3d/mri_render_3d_surface_d3d/tests/SurfaceVolume.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include <gtest/gtest.h>

namespace {

struct Rgba {
  float r, g, b, a;
};

// Each case merges two vertices, one inside the red image and one outside it. The renderer
// supplies mode and fractions, and the call writes them into the record, the reverse of
// mergeMriMegPNCC, which reads them from there.
TEST(SfcRndColor, MergeModesOnColouredAndUncolouredVertices) {
  CFaceVolumSourceImageqv red, dim;
  ASSERT_GT(red.addSam3Dqv(surftest::sourceImage(RGB(255, 0, 0)), false), 0);
  ASSERT_GT(dim.addSam3Dqv(surftest::sourceImage(RGB(1, 1, 1)), false), 0);
  // Three different values, so a channel that is swapped or skipped shows up in the comparison.
  const Rgba m{0.5f, 0.4f, 0.2f, 1.0f};
  struct Case {
    const char* name;
    int mode;
    double mri, src;
    Rgba merged;
  };
  // Worked on red: mode 1 gives 0.5 + 1 = 1.5, clamped to 1; mode 2 gives 0.25 + 1, clamped to 1,
  // with green 0.5 * 0.4 = 0.2; mode 3 gives 0.5 * 0.5 + 0.5 * 1 = 0.75.
  const Case cases[] = {
      {"0 the source alone", 0, 0.5, 0.5, {1, 0, 0, 1}},
      {"1 the sum, clamped", 1, 0.5, 0.5, {1, 0.4f, 0.2f, 1}},
      {"2 half the MRI and the source", 2, 0.5, 0.5, {1, 0.2f, 0.1f, 1}},
      {"3 halves", 3, 0.5, 0.5, {0.75f, 0.2f, 0.1f, 1}},
      {"3 the source's fraction only", 3, 0.0, 1.0, {1, 0, 0, 1}},
      {"4 no merge", 4, 0.5, 0.5, m},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSfcRndqv r;
    r.m_nMergeMode = c.mode;
    r.m_dMriRatio = c.mri;
    r.m_dSrcRatio = c.src;
    D3DVTX_PNCd mri[2] = {}, msi[2] = {};
    mri[0].position = {10, 10, 10, 1};   // inside the image
    mri[1].position = {400, 10, 10, 1};  // outside: no source colour
    for (auto& v : mri) v.color = {m.r, m.g, m.b, m.a};
    // No merge can yield 9, so an output vertex the call skipped is caught, also in mode 4 and for
    // the vertex without a source colour.
    for (auto& v : msi) v.color = {9, 9, 9, 9};
    ASSERT_EQ(r.mergeMriMegPNC(mri, &red, 2, msi, &r.m_dataMriMsi), 1);
    EXPECT_FLOAT_EQ(msi[0].color.x, c.merged.r);
    EXPECT_FLOAT_EQ(msi[0].color.y, c.merged.g);
    EXPECT_FLOAT_EQ(msi[0].color.z, c.merged.b);
    EXPECT_FLOAT_EQ(msi[0].color.w, c.merged.a);
    EXPECT_FLOAT_EQ(msi[1].color.x, m.r);
    EXPECT_FLOAT_EQ(msi[1].color.y, m.g);
    EXPECT_EQ(msi[0].position.x, 0.0f);  // only colours are written
    EXPECT_EQ(r.m_dataMriMsi.m_nMergeModeRec, c.mode);
    if (c.mode == 3) EXPECT_DOUBLE_EQ(r.m_dataMriMsi.m_dSrcWeightRec, c.src);

    // A source colour of (1, 1, 1) or darker is no colour: the vertex keeps the base colour.
    D3DVTX_PNCd in[1] = {};
    in[0].position = {10, 10, 10, 1};
    // The base colour comes in as an argument and the result goes into the vertex itself. Its
    // colour starts at 0, so a green of 0.4 can only stem from that argument. A null record is
    // accepted here.
    ASSERT_EQ(r.addSrc2MriMSIpnc(in, &dim, 1, DirectX::XMVECTORF32{{{m.r, m.g, m.b, m.a}}}, nullptr), 1);
    if (c.mode <= 3) EXPECT_FLOAT_EQ(in[0].color.y, m.g);
  }
}

TEST(SfcRndColor, TwoColourMergeTakesTheRecordedModeForEachSlot) {
  CFaceVolumSourceImageqv grey;
  ASSERT_GT(grey.addSam3Dqv(surftest::sourceImage(RGB(128, 128, 128)), false), 0);
  // About 0.50196, just over one half, so s + 0.5 and 2 * s both pass 1 and exercise the clamp.
  const float s = float(128 / 255.0);
  const Rgba d{0.5f, 0.4f, 0.2f, 1.0f}, p{0.2f, 0.9f, 0.0f, 1.0f};
  struct Case {
    const char* name;
    int mode;
    double mri, src;
    Rgba diffuse, specular;
  };
  const auto cl = [](float v) { return v < 0 ? 0.0f : v > 1 ? 1.0f : v; };
  // Mode 2 differs from the one-colour merge: diffuse red is 2 * 0.50196 - 0.5, about 0.504. In
  // mode 3 the fractions need not add up to 1: 0.25 * 0.5 + 1.0 * s is about 0.627.
  const Case cases[] = {
      {"0 the source in both slots", 0, 0.5, 0.5, {s, s, s, 1}, {s, s, s, 1}},
      {"1 the sum, clamped", 1, 0.5, 0.5, {cl(s + 0.5f), s + 0.4f, s + 0.2f, 1}, {s + 0.2f, 1, s, 1}},
      {"2 twice the source less the MRI", 2, 0.5, 0.5,
       {2 * s - 0.5f, 2 * s - 0.4f, 2 * s - 0.2f, 1}, {2 * s - 0.2f, cl(2 * s - 0.9f), cl(2 * s), 1}},
      {"3 the recorded fractions", 3, 0.25, 1.0, {0.125f + s, 0.1f + s, 0.05f + s, 1}, {0.05f + s, cl(0.225f + s), s, 1}},
      {"4 no merge", 4, 0.5, 0.5, d, p},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSfcRndqv r;
    r.m_nMergeMode = 0;  // the renderer's own mode is not the one used
    r.m_dataMriMsi.m_nMergeModeRec = c.mode;
    r.m_dataMriMsi.m_dMriWeightRec = c.mri;
    r.m_dataMriMsi.m_dSrcWeightRec = c.src;
    D3DVTX_PNCds mri[2] = {}, msi[2] = {};
    mri[0].position = {10, 10, 10, 1};
    mri[1].position = {400, 10, 10, 1};  // outside: no source colour
    for (auto& v : mri) {
      v.diffuse = {d.r, d.g, d.b, d.a};
      v.specular = {p.r, p.g, p.b, p.a};
    }
    ASSERT_EQ(r.mergeMriMegPNCC(mri, &grey, 2, msi, &r.m_dataMriMsi), 1);
    // A small tolerance, because the expected sums may round differently from the merge's own
    // float arithmetic.
    const auto expect = [](const DirectX::XMFLOAT4& got, const Rgba& want) {
      EXPECT_NEAR(got.x, want.r, 1e-6);
      EXPECT_NEAR(got.y, want.g, 1e-6);
      EXPECT_NEAR(got.z, want.b, 1e-6);
      EXPECT_NEAR(got.w, want.a, 1e-6);
    };
    expect(msi[0].diffuse, c.diffuse);
    expect(msi[0].specular, c.specular);
    expect(msi[1].diffuse, d);
    expect(msi[1].specular, p);
    EXPECT_EQ(msi[0].position.x, 0.0f);  // only colours are written
    EXPECT_EQ(r.m_dataMriMsi.m_nMergeModeRec, c.mode);  // nothing recorded
    EXPECT_EQ(r.m_dataMriMsi.m_nMerged, 0);
  }
  CSfcRndqv r;
  D3DVTX_PNCds one[1] = {};
  // The null record is the only thing wrong with this call: the source image is the one used
  // above.
  EXPECT_EQ(r.mergeMriMegPNCC(one, &grey, 1, one, nullptr), 0);  // no record to take the mode from
}

TEST(SfcRndColor, CopyNeedsBuffersOfTheSameCapacity) {
  CSfcRndqv r;
  CMVBqv mri, msi;
  ASSERT_EQ(mri.initBuf4triangVtx(6), 1);
  // The target has no buffer yet, so the copy is refused.
  EXPECT_EQ(r.copyMVBmri2msi(&mri, &msi), 0);
  ASSERT_EQ(msi.initBuf4triangVtx(3), 1);
  // Six vertices against three: unequal capacity is refused too.
  EXPECT_EQ(r.copyMVBmri2msi(&mri, &msi), 0);
  ASSERT_EQ(msi.initBuf4triangVtx(6), 1);
  // The last of the six vertices is marked, so a copy that stops short is noticed.
  static_cast<D3DVTX_PNCd*>(mri.m_pBuf)[5].position.y = 7.0f;
  // Set by hand, since no polygoniser has filled this buffer; the copy must carry the count over
  // along with the vertices.
  mri.m_nVtxUsed = 6;
  ASSERT_EQ(r.copyMVBmri2msi(&mri, &msi), 1);
  EXPECT_EQ(msi.m_nVtxUsed, 6);
  EXPECT_EQ(static_cast<D3DVTX_PNCd*>(msi.m_pBuf)[5].position.y, 7.0f);
}

}  // namespace
