// The spectrum renderer: selection moves and autofit, the spectrogram height field (geometry,
// statistics, colours, normals) and the contour-map colour of one channel.
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctm3DRnd.h"

#include "render3d/d3d_11/MDXdefine.h"
#include "render3d/d3d_11/MMaterial.h"
#include "render3d/meg_spectrum_show_3d_d3d/OneSpctm3DVtx.h"
#include "render3d/meg_spectrum_show_3d_d3d/tests/SpectrumFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <cstring>
#include <string>

namespace {

using spctmtest::SpectrumData;

const D3DVTX_PNCd* verts(const CMVBqv& b) { return static_cast<const D3DVTX_PNCd*>(b.m_pBuf); }

// The expected vertex colour of a table entry: its first three bytes over 255, alpha 1.
void expectEntry(const DirectX::XMFLOAT4& c, DWORD entry, const char* what) {
  EXPECT_EQ(c.x, float(entry & 0xFF) / 255.0f) << what;
  EXPECT_EQ(c.y, float((entry >> 8) & 0xFF) / 255.0f) << what;
  EXPECT_EQ(c.z, float((entry >> 16) & 0xFF) / 255.0f) << what;
  EXPECT_EQ(c.w, 1.0f) << what;
}

struct Bound {
  explicit Bound(SpectrumData& d) { EXPECT_EQ(r.setDrawMEGData(&d.list), 1); }
  CMEGSpctm3DRndqv r;
};

TEST(MEGSpctm3DRnd, InitialStateAndTables) {
  CMEGSpctm3DRndqv r;
  EXPECT_EQ(r.m_nScaleSize, 765);
  EXPECT_EQ(r.m_nLevel, 1);
  EXPECT_EQ(r.m_nStdDraw, 1);
  EXPECT_EQ(r.m_nPolarity, 1);
  EXPECT_EQ(r.m_dFreqScale, 0.1);
  EXPECT_EQ(r.updateMEGData(), 0);
  // 765 selects the 1024-entry table and the pair of 768-entry ramps.
  EXPECT_EQ(r.ramps().length, 1024);
  EXPECT_EQ(r.ramps().pairLength, 768);
  r.m_nScaleSize = 512;
  EXPECT_EQ(r.ramps().length, 512);
  EXPECT_EQ(r.ramps().pairLength, 256);
}

TEST(MEGSpctm3DRnd, BasicNormalsPointUp) {
  CMEGSpctm3DRndqv r;
  D3DVTX_PNCd v[3] = {};
  v[1].normal = {7, 7, 7, 7};
  EXPECT_EQ(r.normalCmpBsc(v, 0, 2), 1);
  for (int k : {0, 2}) {
    EXPECT_EQ(v[k].normal.x, 0);
    EXPECT_EQ(v[k].normal.y, 1);
    EXPECT_EQ(v[k].normal.z, 0);
    EXPECT_EQ(v[k].normal.w, 1);
  }
  EXPECT_EQ(v[1].normal.x, 7);  // only the two named vertices
}

TEST(MEGSpctm3DRnd, AnimationWrapsTimeThenFrequency) {
  SpectrumData d(25, 3, [](INT64, INT64) { return 0.0; });
  Bound b(d);
  CMEGSpctm3DRndqv& r = b.r;
  const int64_t expected[][2] = {{10, 0}, {20, 0}, {0, 1}, {10, 1}, {20, 1}, {0, 2}, {10, 2}, {20, 2}, {0, 0}};
  for (const auto& e : expected) {
    ASSERT_EQ(r.animateSpctm(10, 1, 0), 1);
    EXPECT_EQ(r.m_nSelectTime, e[0]);
    EXPECT_EQ(r.m_nSelectFreq, e[1]);
  }
  EXPECT_EQ(r.animateSpctm(0, 1, 0), 0);
  EXPECT_EQ(r.animateSpctm(10, 1, 1), 0);  // no control spectrum
  EXPECT_EQ(r.m_nSelectTime, 0);
}

TEST(MEGSpctm3DRnd, DragsAreClampedIntoTheSpectrum) {
  SpectrumData d(25, 3, [](INT64, INT64) { return 0.0; });
  Bound b(d);
  CMEGSpctm3DRndqv& r = b.r;
  r.m_nSelectTime = 5;
  EXPECT_EQ(r.mouseMoveSpctm(-9, 0, 0), 1);
  EXPECT_EQ(r.m_nSelectTime, 0);
  EXPECT_EQ(r.mouseMoveSpctm(100, 7, 0), 1);
  EXPECT_EQ(r.m_nSelectTime, 24);
  EXPECT_EQ(r.m_nSelectFreq, 2);
  EXPECT_EQ(r.mouseMoveSpctm(0, 0, 0), 0);
  EXPECT_EQ(r.mouseMoveSpctm(-1, 0, 2), 0);
  EXPECT_EQ(r.m_nSelectTime, 24);
}

TEST(MEGSpctm3DRnd, AutofitOverTheWindowInsideTheSpectrum) {
  // v = t - f on 4 x 3: the window t 2..5, f 0..1 holds 2, 1, 3, 2 (t 4, 5 outside).
  SpectrumData d(4, 3, [](INT64 t, INT64 f) { return double(t - f) * (t == 3 && f == 0 ? -1 : 1); });
  Bound b(d);
  CMEGSpctm3DRndqv& r = b.r;
  ASSERT_EQ(r.autoFitStdViewRng4CrntShowStd(d.chnl, 0, 2, 0, 5, 1), 1);
  EXPECT_DOUBLE_EQ(r.m_dAutoFitLow, (2 + 1 - 3 + 2) / 4.0);
  r.m_nPolarity = 0;
  ASSERT_EQ(r.autoFitStdViewRng4CrntShowStd(d.chnl, 0, 2, 0, 5, 1), 1);
  EXPECT_DOUBLE_EQ(r.m_dAutoFitLow, (2 + 1 + 3 + 2) / 4.0);
  ASSERT_EQ(r.autoFitStdViewRng4CrntShowPro(d.chnl, 0, 2, 0, 5, 1), 1);
  EXPECT_EQ(r.m_dColorLow, 1.0);
  EXPECT_EQ(r.m_dAutoFitLow, 1.0);
  EXPECT_EQ(r.m_dAutoFitHigh, 3.0);
  EXPECT_EQ(r.m_dColorHigh, 2.0);
  // Outside the spectrum, reversed, without a channel or a plane: nothing changes.
  EXPECT_EQ(r.autoFitStdViewRng4CrntShowStd(d.chnl, 0, 10, 0, 20, 2), 0);
  EXPECT_EQ(r.autoFitStdViewRng4CrntShowPro(d.chnl, 0, 3, 0, 2, 2), 0);
  EXPECT_EQ(r.autoFitStdViewRng4CrntShowPro(nullptr, 0, 0, 0, 2, 2), 0);
  EXPECT_EQ(r.autoFitStdViewRng4CrntShowStd(d.chnl, 3, 0, 0, 2, 2), 0);
  EXPECT_EQ(r.m_dAutoFitLow, 1.0);
  EXPECT_EQ(r.m_dColorHigh, 2.0);
}

TEST(MEGSpctm3DRnd, MousePointMapsThroughTheLinkedSelection) {
  SpectrumData d(4, 3, [](INT64, INT64) { return 0.0; });
  Bound b(d);
  CMEGSpctm3DRndqv& r = b.r;
  r.m_nSelectTime = 7;
  r.m_nSelectFreq = 3;
  r.linkContourmap2OneShow();
  r.m_nMouseX = 100;
  r.m_nMouseY = 50;
  r.m_dHeightScale = 2.0;
  int64_t t = 0, f = 0;
  ASSERT_EQ(r.getSpctmOneSelect4MousePt(CPoint(111, 41), t, f, 0, 0), 1);
  EXPECT_EQ(t, 12);  // trunc(11 / 2 + 7)
  EXPECT_EQ(f, 7);   // trunc(9 / 2 + 3)
  // A zero height scale names the linked selection instead of dividing by zero.
  r.m_dHeightScale = 0.0;
  ASSERT_EQ(r.getSpctmOneSelect4MousePt(CPoint(111, 41), t, f, 0, 0), 1);
  EXPECT_EQ(t, 7);
  EXPECT_EQ(f, 3);
}

// Positions of every drawn vertex against the grid formulas; the border rows and columns the
// absolute-value drawing leaves out, and the strips it leaves empty.
TEST(MEGSpctm3DRnd, SpectrogramGeometry) {
  auto value = [](INT64 t, INT64 f) { return 0.5 * double(t) - 0.25 * double(f * f); };
  struct Case {
    int polarity;
    INT64 T, F;
  } cases[] = {{0, 3, 3}, {1, 3, 3}, {0, 7, 5}, {1, 7, 5}};
  for (const Case& c : cases) {
    SpectrumData d(c.T, c.F, value);
    Bound b(d);
    CMEGSpctm3DRndqv& r = b.r;
    r.m_nPolarity = c.polarity;
    r.m_dTimeScale = 2.0;
    r.m_dFreqScale = 0.5;
    r.m_dHeightScale = 3.0;
    COneSpctm3DVtx vtx;
    ASSERT_EQ(r.showSpctmOneChl(&vtx, CRect(), 0, 0), 1);
    ASSERT_EQ(vtx.m_stripCount, c.F - 1);
    const INT64 first = c.polarity ? 0 : 1, shift = first ? 1 : 0;
    int64_t total = 0, filled = 0;
    for (INT64 f = 0; f < c.F - 1; ++f) {
      const CMVBqv& s = vtx.m_pStrips[f];
      const INT64 pairs = f < first ? 0 : c.T - 1 - first;
      ASSERT_EQ(s.m_nVtxUsed, 2 * pairs) << "strip " << f << " polarity " << c.polarity;
      if (pairs) total += 2 * pairs + (filled++ ? 2 : 0);
      for (INT64 k = 0; k < pairs; ++k)
        for (int up = 0; up < 2; ++up) {
          const INT64 t = first + k, ff = f + up;
          const DirectX::XMFLOAT4& p = verts(s)[2 * k + up].position;
          EXPECT_FLOAT_EQ(p.x, float(t - c.T / 2 - shift) * 2.0f);
          EXPECT_FLOAT_EQ(p.y, float(value(t, ff)) * 3.0f);
          EXPECT_FLOAT_EQ(p.z, float(ff - shift - c.F / 2) * 0.5f);
          EXPECT_EQ(p.w, 1.0f);
        }
    }
    EXPECT_EQ(vtx.m_combined.m_nVtxUsed, filled > 1 ? total : 0);
  }
}

// Statistic 0 draws the channel's spectrum, 1 to 6 the summed planes (mean, min, max, positive
// mean, negative mean, RMS: 11, 10, 12, 13, 14, 15 in the fixture), anything else nothing.
TEST(MEGSpctm3DRnd, StatisticsSelectTheirArrays) {
  SpectrumData d(4, 4, [](INT64, INT64) { return 2.5; });
  Bound b(d);
  CMEGSpctm3DRndqv& r = b.r;
  const double heights[] = {2.5, 11, 10, 12, 13, 14, 15};
  for (int s = 0; s < 7; ++s) {
    r.m_nStatistic = s;
    COneSpctm3DVtx vtx;
    ASSERT_EQ(r.drawOneSpctmColumnStd(&vtx, CRect(), 0, 0), 1) << s;
    EXPECT_EQ(verts(vtx.m_pStrips[0])[0].position.y, float(heights[s])) << s;
  }
  r.m_nStatistic = 7;
  COneSpctm3DVtx vtx;
  EXPECT_EQ(r.drawOneSpctmColumnStd(&vtx, CRect(), 0, 0), 0);
  EXPECT_EQ(vtx.m_pStrips, nullptr);
  EXPECT_EQ(r.showSpctmOneChl(&vtx, CRect(), 0, 0), 1);  // reports 1 whatever happened
}

TEST(MEGSpctm3DRnd, GroupStatisticsWithoutAChannelSpectrum) {
  SpectrumData d(4, 4, [](INT64, INT64) { return 0.0; }, false);
  Bound b(d);
  CMEGSpctm3DRndqv& r = b.r;
  r.m_nStatistic = 1;
  COneSpctm3DVtx vtx;
  EXPECT_EQ(r.drawOneSpctmColumn2PolarityValue(&vtx, CRect(), 0, 0), 1);
  EXPECT_EQ(vtx.m_pStrips[0].m_nVtxUsed, 6);
  COneSpctm3DVtx other;
  EXPECT_EQ(r.drawOneSpctmColumn01AbsoluteValue(&other, CRect(), 0, 0), 0);
  EXPECT_EQ(other.m_pStrips, nullptr);
  r.m_nStatistic = 0;
  EXPECT_EQ(r.drawOneSpctmColumn2PolarityValue(&other, CRect(), 0, 0), 0);
  CMEGSpctm3DRndqv unbound;
  EXPECT_EQ(unbound.drawOneSpctmColumn2PolarityValue(&other, CRect(), 0, 0), 0);
}

// A channel spectrum shorter than the trial's grid is read on its own grid, never past its end.
TEST(MEGSpctm3DRnd, ChannelGridSizesTheSurface) {
  SpectrumData d(40, 6, [](INT64, INT64) { return 1.0; }, false);
  d.setChannel(4, 5, [](INT64 t, INT64 f) { return double(t * 5 + f); });
  Bound b(d);
  for (int polarity : {0, 1}) {
    b.r.m_nPolarity = polarity;
    COneSpctm3DVtx vtx;
    ASSERT_EQ(b.r.drawOneSpctmColumnStd(&vtx, CRect(), 0, 0), 1);
    EXPECT_EQ(vtx.m_timePt, 4);
    EXPECT_EQ(vtx.m_stripCount, 4);
    const CMVBqv& last = vtx.m_pStrips[3];
    ASSERT_GT(last.m_nVtxUsed, 0);
    EXPECT_EQ(verts(last)[last.m_nVtxUsed - 1].position.y, float(2 * 5 + 4));  // v(T - 2, F - 1)
  }
}

// Vertex colours are table entries, exactly: the limits of the colour range, both polarity
// tables, and the scale sizes that pick the tables.
TEST(MEGSpctm3DRnd, VertexColoursAreTableEntries) {
  struct Case {
    int scale, polarity;
    double value;
    int table;  // 0 magnitude, 1 negative, 2 positive
    int index;
  } cases[] = {
      {765, 0, 0.0, 0, 0},      {765, 0, 1.0, 0, 1023}, {765, 0, -0.5, 0, 512},  {256, 0, 0.25, 0, 64},
      {768, 0, 2.0, 0, 767},    {765, 1, -0.5, 1, 384}, {1024, 1, 0.5, 2, 384}, {256, 1, -1.0, 1, 255},
      {512, 1, 0.0, 2, 0},      {768, 1, 0.999, 2, 255}, {765, 0, NAN, 0, 0},
  };
  for (const Case& c : cases) {
    SpectrumData d(4, 4, [&](INT64, INT64) { return c.value; });
    Bound b(d);
    CMEGSpctm3DRndqv& r = b.r;
    r.m_nScaleSize = c.scale;
    r.m_nPolarity = c.polarity;
    COneSpctm3DVtx vtx;
    ASSERT_EQ(r.drawOneSpctmColumnStd(&vtx, CRect(), 0, 0), 1);
    const ContourRamps t = r.ramps();
    const DWORD* table = c.table == 0 ? t.single : c.table == 1 ? t.negative : t.positive;
    const std::string what = std::to_string(c.scale) + " " + std::to_string(c.value);
    expectEntry(verts(vtx.m_pStrips[1])[1].color, table[c.index], what.c_str());
  }
  CMEGSpctm3DRndqv r;
  r.m_nScaleSize = 1024;
  EXPECT_EQ(r.ramps().negative, r.m_colorMap.cold768);
}

// The normals are those of the height field y = H v(x / Ts, z / Fs), also with Ts != Fs, for
// every vertex: the standard pair normals, and at the professional level the grid normals
// from the four neighbours (polarity) and from the triangles (absolute value).
TEST(MEGSpctm3DRnd, NormalsOfATiltedPlane) {
  const double a = 0.3, bslope = -0.2;
  SpectrumData d(6, 5, [&](INT64 t, INT64 f) { return a * double(t) + bslope * double(f); });
  Bound b(d);
  CMEGSpctm3DRndqv& r = b.r;
  r.m_dTimeScale = 1.0;
  r.m_dFreqScale = 0.1;
  r.m_dHeightScale = 1.5;
  const double nx = -1.5 * a / 1.0, nz = -1.5 * bslope / 0.1, len = std::sqrt(nx * nx + 1 + nz * nz);
  for (int level : {1, 2})
    for (int polarity : {0, 1}) {
      r.m_nLevel = level;
      r.m_nPolarity = polarity;
      COneSpctm3DVtx vtx;
      ASSERT_EQ(r.drawOneSpctmColumnStd(&vtx, CRect(), 0, 0), 1);
      for (int64_t f = 0; f < vtx.m_stripCount; ++f)
        for (int64_t k = 0; k < vtx.m_pStrips[f].m_nVtxUsed; ++k) {
          const DirectX::XMFLOAT4& n = verts(vtx.m_pStrips[f])[k].normal;
          EXPECT_NEAR(n.x, nx / len, 1e-5) << level << polarity << " " << f << "," << k;
          EXPECT_NEAR(n.y, 1 / len, 1e-5) << level << polarity << " " << f << "," << k;
          EXPECT_NEAR(n.z, nz / len, 1e-5) << level << polarity << " " << f << "," << k;
        }
    }
  r.m_nLevel = 0;
  COneSpctm3DVtx vtx;
  ASSERT_EQ(r.drawOneSpctmColumnStd(&vtx, CRect(), 0, 0), 1);
  EXPECT_EQ(verts(vtx.m_pStrips[2])[3].normal.y, 1.0f);
  EXPECT_EQ(verts(vtx.m_pStrips[2])[3].normal.x, 0.0f);
}

// A bump in the middle of a flat grid: the professional grid normals agree at the point held by
// two strips (both copies equal) and lean away from the bump.
TEST(MEGSpctm3DRnd, ProfessionalNormalsAreWrittenToBothCopies) {
  SpectrumData d(7, 7, [](INT64 t, INT64 f) { return t == 3 && f == 3 ? 1.0 : 0.0; });
  Bound b(d);
  CMEGSpctm3DRndqv& r = b.r;
  r.m_nLevel = 2;
  for (int polarity : {0, 1}) {
    r.m_nPolarity = polarity;
    COneSpctm3DVtx vtx;
    ASSERT_EQ(r.drawOneSpctmColumnStd(&vtx, CRect(), 0, 0), 1);
    // Grid point (t 2, f 3), left of the bump: lower vertex of strip 3, upper of strip 2.
    const int64_t k = polarity ? 2 : 1;
    const DirectX::XMFLOAT4 lower = verts(vtx.m_pStrips[3])[2 * k].normal;
    const DirectX::XMFLOAT4 upper = verts(vtx.m_pStrips[2])[2 * k + 1].normal;
    EXPECT_EQ(std::memcmp(&lower, &upper, sizeof lower), 0) << polarity;
    EXPECT_LT(lower.x, -0.1f) << polarity;
    // The four-neighbour normal is symmetric in frequency; the triangles are split one way.
    if (polarity) EXPECT_NEAR(lower.z, 0.0f, 1e-6);
    EXPECT_NEAR(lower.x * lower.x + lower.y * lower.y + lower.z * lower.z, 1.0f, 1e-5);
  }
}

// The contour-map colour of a channel over a time-frequency window.
TEST(MEGSpctm3DRnd, ContourMapColourOfAWindow) {
  // v = 0.25 t - 0.5 on 5 x 4 (t 0..4: -0.5, -0.25, 0, 0.25, 0.5).
  SpectrumData d(5, 4, [](INT64 t, INT64) { return 0.25 * double(t) - 0.5; });
  Bound b(d);
  CMEGSpctm3DRndqv& r = b.r;
  const ContourRamps t = r.ramps();
  struct Case {
    int polarity;
    int64_t t0, f0, t1, f1;
    const DWORD* table;
    int index;
  } cases[] = {
      {1, 4, 2, 4, 2, t.positive, 384},    // one point, 0.5
      {1, 0, 0, 4, 3, t.negative, 0},      // mean exactly 0
      {1, 0, 0, 1, 3, t.negative, 288},    // mean -0.375
      {1, 50, 0, 60, 3, t.negative, 0},    // outside the spectrum
      {1, 3, 0, 1, 3, t.negative, 0},      // reversed window
      {0, 0, 0, 4, 3, t.single, 307},      // mean |v| 0.3
      {0, -10, -10, 0, 0, t.single, 512},  // only (0, 0) inside
      {0, 50, 0, 60, 3, t.single, 0},
  };
  for (const Case& c : cases) {
    r.m_nPolarity = c.polarity;
    float colour[4] = {};
    EXPECT_EQ(r.drawSpctmContourmapStd(c.t0, c.f0, c.t1, c.f1, d.chnl, 0, 0, nullptr, colour), 1);
    expectEntry({colour[0], colour[1], colour[2], colour[3]}, c.table[c.index], "window");
  }
  // The material takes the entry as the engine's colour-reference conversion makes it.
  CMMaterialqv material, expected;
  r.m_nPolarity = 1;
  EXPECT_EQ(r.showSpctmContourMap(4, 2, 4, 2, d.chnl, 0, 0, &material, nullptr), 0);
  expected.initMaterialColorDAS(COLORREF(t.positive[384]));
  EXPECT_EQ(std::memcmp(&material.m_mat, &expected.m_mat, sizeof material.m_mat), 0);
  // Neither material nor colour: nothing visible, still 1; no data plane: 0.
  EXPECT_EQ(r.drawSpctmContourmapStd(0, 0, 1, 1, d.chnl, 0, 0, nullptr, nullptr), 1);
  EXPECT_EQ(r.drawSpctmContourmapStd(0, 0, 1, 1, d.chnl, 0, 3, nullptr, nullptr), 0);
  EXPECT_EQ(r.drawSpctmContourmapStd(0, 0, 1, 1, nullptr, 0, 0, nullptr, nullptr), 0);
}

TEST(MEGSpctm3DRnd, ContourMapWithoutDataSaysSo) {
  testsupport::MessageBoxRecorder messages;
  CMEGSpctm3DRndqv r;
  float colour[4] = {9, 9, 9, 9};
  EXPECT_EQ(r.drawSpctmContourmapStd(0, 0, 1, 1, nullptr, 0, 0, nullptr, colour), 0);
  EXPECT_EQ(r.drawSpctmContourmapPro(0, 0, 1, 1, nullptr, 0, 0, nullptr, colour), 0);
  ASSERT_EQ(messages.count(), 2u);
  EXPECT_EQ(messages.last(), CString("No MEG data? \n"));
  EXPECT_EQ(colour[0], 9.0f);
}

// The professional colourings: the window view's mean index, black without values, and the
// peak view's choice between the negative and positive peaks.
TEST(MEGSpctm3DRnd, ProfessionalContourMapColours) {
  SpectrumData d(5, 1, [](INT64 t, INT64) { return std::array<double, 5>{-3, -0.5, 0, 0.5, 4}[size_t(t)]; });
  Bound b(d);
  CMEGSpctm3DRndqv& r = b.r;
  const ContourRamps t = r.ramps();
  float c[4];
  // Window view over -1..1 with 1024 entries: indexes 0, 256, 512, 768, 1023.
  ASSERT_EQ(r.drawSpctmContourmapWinView(1, 0, 3, 0, d.chnl, 0, 0, nullptr, c), 1);
  expectEntry({c[0], c[1], c[2], c[3]}, t.single[512], "window mean");
  ASSERT_EQ(r.drawSpctmContourmapWinView(0, 0, 0, 0, d.chnl, 0, 0, nullptr, c), 1);
  expectEntry({c[0], c[1], c[2], c[3]}, t.single[0], "below the minimum");
  r.m_nViewType = 1;
  ASSERT_EQ(r.drawSpctmContourmapWinView(4, 0, 4, 0, d.chnl, 0, 0, nullptr, c), 1);
  expectEntry({c[0], c[1], c[2], c[3]}, t.single[511], "view type 1 outside the range");
  EXPECT_EQ(r.drawSpctmContourmapWinView(9, 0, 9, 0, d.chnl, 0, 0, nullptr, c), 0);
  EXPECT_EQ(c[0] + c[1] + c[2], 0.0f);
  EXPECT_EQ(c[3], 1.0f);
  // Peak view, 768 per side, d1 = |-2 - -1| = 1, d2 = |2 - 1| = 1.
  r.m_nViewType = 2;
  ASSERT_EQ(r.drawSpctmContourmapPeakView(4, 0, 4, 0, d.chnl, 0, 0, nullptr, c), 1);
  expectEntry({c[0], c[1], c[2], c[3]}, t.positive[767], "positive peak");
  ASSERT_EQ(r.drawSpctmContourmapPeakView(0, 0, 3, 0, d.chnl, 0, 0, nullptr, c), 1);
  expectEntry({c[0], c[1], c[2], c[3]}, t.negative[191], "negative peak: mean of 767, 0, 0, 0");
  ASSERT_EQ(r.drawSpctmContourmapPeakView(1, 0, 3, 0, d.chnl, 0, 0, nullptr, c), 1);
  expectEntry({c[0], c[1], c[2], c[3]}, t.negative[0], "no peak");
}

}  // namespace
