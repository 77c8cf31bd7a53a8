// The cross-channel spectrum renderer: window means against NumPy, colours, the surface's
// vertices and normals, the selection moves and the failures that leave things untouched.
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmCxC3DRnd.h"

#include "render3d/d3d_11/MDXdefine.h"
#include "render3d/d3d_11/MMaterial.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/OneSpctmCxC3DVtx.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/tests/CxcFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

#include "render3d/meg_spectrum_show_3d_cc_d3d/tests/data/CxcWindowMeans.inc"

using cxc3dtest::CxcData;

// Red sits in the low byte, green in the next and blue in the third; the top byte is ignored and
// alpha is fixed at 1. The entry 0x00FF8000 gives red 0, green 128/255 and blue 1.
DirectX::XMFLOAT4 colourOf(DWORD e) {
  return {float(e & 0xFF) / 255.0f, float((e >> 8) & 0xFF) / 255.0f, float((e >> 16) & 0xFF) / 255.0f, 1.0f};
}

void expectColour(const DirectX::XMFLOAT4& got, DWORD entry) {
  const DirectX::XMFLOAT4 want = colourOf(entry);
  EXPECT_FLOAT_EQ(got.x, want.x);
  EXPECT_FLOAT_EQ(got.y, want.y);
  EXPECT_FLOAT_EQ(got.z, want.z);
  EXPECT_FLOAT_EQ(got.w, 1.0f);
}

// The dataset is declared before the renderer, so it is built first and destroyed last, and the
// renderer's list pointer does not outlive it. The constructor uses EXPECT because the ASSERT
// macros return from the function, which a constructor does not allow.
struct Bound {
  Bound() : d(2, 3, kGoldenT, kGoldenF, cxc3dtest::goldenRule) {
    EXPECT_EQ(r.setDrawMEGData(&d.list), 1);
    r.m_nScaleSize = 256;
    r.m_dColorLow = kGoldenLow;
    r.m_dColorHigh = kGoldenHigh;
  }
  CxcData d;
  CMEGSpctmCxC3DRndqv r;
};

TEST(CxcWindowMean, MatchesNumPyForWindowsInsideAndAcrossTheEdge) {
  Bound b;
  CSpctmChnChnDataqv* pair = b.d.cc->getSnsActCC(1, 2);
  ASSERT_NE(pair, nullptr);
  const ContourRamps tables = b.r.ramps();
  // The golden colour indexes hold for tables of 256 entries only, so another length has to stop
  // the test before they are used as subscripts.
  ASSERT_EQ(tables.length, 256);
  for (const GoldenWindow& g : kGoldenWindows) {
    SCOPED_TRACE(testing::Message() << g.t0 << "," << g.f0 << " .. " << g.t1 << "," << g.f1);
    // Polarity 1 averages signed values and polarity 0 averages magnitudes, so the expected mean
    // changes with it and the field has to be set before the calls below.
    for (int polarity : {1, 0}) {
      b.r.m_nPolarity = polarity;
      const double want = polarity ? g.signedMean : g.magnitudeMean;
      ASSERT_EQ(b.r.autoFitStdViewRng4CrntShowStd(pair, 0, g.t0, g.f0, g.t1, g.f1), 1);
      EXPECT_NEAR(b.r.m_dAutoFitLow, want, 1e-12);

      // The threshold test on either side of the mean's magnitude.
      double mean = 99;
      // The call compares the mean's magnitude with the threshold, answering 2 above it and 1
      // below, while the mean it hands back keeps its sign. The 1e-9 step is far wider than the
      // 1e-12 tolerance on the mean, so rounding cannot change the answer. The preset 99 shows
      // that the argument is really written.
      b.r.m_dFibThreshold = std::fabs(want) - 1e-9;
      EXPECT_EQ(b.r.drawSpctmFibConnectAboveMaxAbs(g.t0, g.f0, g.t1, g.f1, pair, 0, 0, mean), 2);
      EXPECT_NEAR(mean, want, 1e-12);
      b.r.m_dFibThreshold = std::fabs(want) + 1e-9;
      EXPECT_EQ(b.r.drawSpctmFibConnectAboveMaxAbs(g.t0, g.f0, g.t1, g.f1, pair, 0, 0, mean), 1);

      // The window colour: one table of magnitudes, or the table of the mean's sign.
      CMMaterialqv material;
      DirectX::XMFLOAT4 rgba{};
      ASSERT_EQ(b.r.drawSpctmContourmapStd(g.t0, g.f0, g.t1, g.f1, pair, 0, 0, &material, &rgba), 1);
      // With polarity on, only a mean above zero uses the positive table; zero goes to the
      // negative one.
      const DWORD entry = polarity ? (g.signedMean > 0 ? tables.positive : tables.negative)[g.signedIndex]
                                   : tables.single[g.magnitudeIndex];
      expectColour(rgba, entry);
    }
  }
}

// A window without cells can still be coloured: it takes index 0, and with polarity on that is
// entry 0 of the negative table. The fit and the threshold test refuse the same window instead.
TEST(CxcWindowMean, WindowOutsideTheSpectrumTakesTheFirstEntries) {
  Bound b;
  CSpctmChnChnDataqv* pair = b.d.cc->getSnsActCC(0, 0);
  const ContourRamps tables = b.r.ramps();
  DirectX::XMFLOAT4 rgba{};
  b.r.m_nPolarity = 0;
  ASSERT_EQ(b.r.drawSpctmContourmapStd(20, 20, 30, 30, pair, 0, 0, nullptr, &rgba), 1);
  expectColour(rgba, tables.single[0]);
  b.r.m_nPolarity = 1;
  ASSERT_EQ(b.r.drawSpctmContourmapStd(20, 20, 30, 30, pair, 0, 0, nullptr, &rgba), 1);
  expectColour(rgba, tables.negative[0]);
  // No cell to average: nothing to fit, no threshold answer.
  double mean = 0;
  // The 7 is a marker: a refused fit must leave the earlier limit in place.
  b.r.m_dAutoFitLow = 7;
  EXPECT_EQ(b.r.autoFitStdViewRng4CrntShowStd(pair, 0, 20, 20, 30, 30), 0);
  EXPECT_EQ(b.r.m_dAutoFitLow, 7);
  EXPECT_EQ(b.r.drawSpctmFibConnectAboveMaxAbs(20, 20, 30, 30, pair, 0, 0, mean), 0);
  // No pair, or a part that does not exist, sets nothing.
  rgba = {5, 5, 5, 5};
  // The value 5 lies outside the 0 to 1 colour range, so any colour written by a refused call
  // would show.
  EXPECT_EQ(b.r.drawSpctmContourmapStd(0, 0, 3, 3, nullptr, 0, 0, nullptr, &rgba), 0);
  EXPECT_EQ(b.r.drawSpctmContourmapStd(0, 0, 3, 3, pair, 0, 7, nullptr, &rgba), 0);
  EXPECT_EQ(rgba.x, 5);
}

TEST(CxcRenderer, BasicNormalsPointUp) {
  CMEGSpctmCxC3DRndqv r;
  D3DVTX_PNCd v[2] = {};
  EXPECT_EQ(r.normalCmpBsc(v, 0, 1), 1);
  for (const D3DVTX_PNCd& x : v) {
    EXPECT_EQ(x.normal.x, 0);
    EXPECT_EQ(x.normal.y, 1);
    EXPECT_EQ(x.normal.z, 0);
    EXPECT_EQ(x.normal.w, 1);
  }
}

// The signed tables are shorter than the single one at the larger sizes: scale 1024 gives 1024
// single entries but 768 for each sign. Size 765 is the renderer's initial value and selects the
// same lengths as 1024.
TEST(CxcRenderer, ScaleSizesSelectTheirTables) {
  struct Case {
    int scale, single, pair;
  } cases[] = {{256, 256, 256}, {512, 512, 256}, {768, 768, 256}, {765, 1024, 768}, {1024, 1024, 768}};
  CMEGSpctmCxC3DRndqv r;
  EXPECT_EQ(r.m_nScaleSize, 765);
  for (const Case& c : cases) {
    r.m_nScaleSize = c.scale;
    EXPECT_EQ(r.ramps().length, c.single) << c.scale;
    EXPECT_EQ(r.ramps().pairLength, c.pair) << c.scale;
  }
}

TEST(CxcRenderer, ColourIndexOfMagnitudesAndZeroRange) {
  CMEGSpctmCxC3DRndqv r;
  r.m_dColorLow = 1;
  r.m_dColorHigh = 3;
  // With limits 1 and 3 a magnitude of 2 lies halfway, giving 50 of 100. A magnitude of 0.5 falls
  // below the range and is held at 0, and 3.5 would land past the end and is held at 99.
  EXPECT_EQ(r.colourIndex(-0.5, 100), 0);
  EXPECT_EQ(r.colourIndex(-2.0, 100), 50);  // magnitudes: -2 indexes as 2
  EXPECT_EQ(r.colourIndex(2.0, 100), 50);
  EXPECT_EQ(r.colourIndex(-3.5, 100), 99);
  // NaN compares false with any limit, so clamping by comparison alone does not catch it; it must
  // still yield a valid subscript.
  EXPECT_EQ(r.colourIndex(std::nan(""), 100), 0);
  r.m_dColorLow = r.m_dColorHigh = 1;  // a zero range divides by 1e-7, not by zero
  EXPECT_EQ(r.colourIndex(0.5, 100), 0);
  EXPECT_EQ(r.colourIndex(1.5, 100), 99);
}

TEST(CxcRenderer, AnimationWrapsTimeIntoTheNextFrequencyRowAndBack) {
  // Four times and three frequencies make the last valid selection time 3, frequency 2.
  CxcData d(1, 1, 4, 3, cxc3dtest::goldenRule);
  CMEGSpctmCxC3DRndqv r;
  ASSERT_EQ(r.setDrawMEGData(&d.list), 1);
  r.m_nSelectTime = 2;
  r.m_nSelectFreq = 2;
  ASSERT_EQ(r.animateSpctm(1, 1, 0), 1);
  EXPECT_EQ(r.m_nSelectTime, 3);
  ASSERT_EQ(r.animateSpctm(1, 1, 0), 1);  // past the last time: time 0, frequency wraps too
  EXPECT_EQ(r.m_nSelectTime, 0);
  EXPECT_EQ(r.m_nSelectFreq, 0);
  // Four steps from time 0 run past the last time, so time returns to 0 and the frequency moves on
  // by its step of 2, from 0 to 2.
  ASSERT_EQ(r.animateSpctm(4, 2, 0), 1);
  EXPECT_EQ(r.m_nSelectTime, 0);
  EXPECT_EQ(r.m_nSelectFreq, 2);
  EXPECT_EQ(r.animateSpctm(0, 1, 0), 0);
  EXPECT_EQ(r.animateSpctm(1, 1, 1), 0);  // no control spectra

  EXPECT_EQ(r.mouseMoveSpctm(0, 0, 0), 0);
  // Mouse moves clamp where the animation wraps: from time 0 and frequency 2, the move by -5 and 9
  // stays at 0 and 2. A move of zero in both directions answers 0.
  ASSERT_EQ(r.mouseMoveSpctm(-5, 9, 0), 1);
  EXPECT_EQ(r.m_nSelectTime, 0);
  EXPECT_EQ(r.m_nSelectFreq, 2);
  ASSERT_EQ(r.mouseMoveSpctm(2, -1, 0), 1);
  EXPECT_EQ(r.m_nSelectTime, 2);
  EXPECT_EQ(r.m_nSelectFreq, 1);
}

TEST(CxcRenderer, WithoutTrialNothingIsDrawnAndTheUserIsTold) {
  CArrayMEDataSetqv empty;
  CMEGSpctmCxC3DRndqv r;
  EXPECT_EQ(r.setDrawMEGData(&empty), 0);
  EXPECT_EQ(r.getSpctmTrlCCData(0), nullptr);
  EXPECT_EQ(r.getSpctmCCDataFace(true), nullptr);
  COneSpctmCxC3DVtx vtx;
  EXPECT_EQ(r.drawOneSpctmColumnStd(&vtx, CRect(), 0, 0), 0);
  EXPECT_EQ(r.drawSpctmContourmapStd(0, 0, 1, 1, nullptr, 0, 0, nullptr, nullptr), 0);
  // The show call answers 1 even though the draw call for the same set answers 0, so its result
  // does not say whether a surface was drawn.
  EXPECT_EQ(r.showSpctmOneChl(&vtx, CRect(), 0, 0), 1);
}

// Each strip interleaves two frequencies: vertex 2n is row n at the strip's own frequency and 2n +
// 1 is the same row at the next one. Neither index is checked, so callers stay within the strip
// count and the used vertices.
const D3DVTX_PNCd& vertex(COneSpctmCxC3DVtx& v, int64_t strip, int64_t k) {
  return static_cast<const D3DVTX_PNCd*>(v.m_pStrips[strip].m_pBuf)[k];
}

// v = 0.5 t - 0.25 f + 1 on a 6 x 5 grid: a plane, so every normal of the height field is
// known: (-H 0.5 / Ts, 1, H 0.25 / Fs) normalised.
double plane(INT64, INT64, INT64 t, INT64 f) { return 0.5 * double(t) - 0.25 * double(f) + 1.0; }

struct Surface {
  Surface() : d(1, 1, 6, 5, plane) {
    EXPECT_EQ(r.setDrawMEGData(&d.list), 1);
    r.m_nScaleSize = 256;
    r.m_dColorLow = 0;
    r.m_dColorHigh = 4;
    r.m_dTimeScale = 2.0;
    r.m_dFreqScale = 0.5;
    r.m_dHeightScale = 3.0;
  }
  // With the scales set above, x is -0.75 and z is 1.5, the length is about 1.953, and the unit
  // normal is about (-0.384, 0.512, 0.768).
  DirectX::XMFLOAT3 planeNormal() const {
    const double x = -3.0 * 0.5 / 2.0, z = 3.0 * 0.25 / 0.5, l = std::sqrt(x * x + 1 + z * z);
    return {float(x / l), float(1 / l), float(z / l)};
  }
  CxcData d;
  CMEGSpctmCxC3DRndqv r;
  COneSpctmCxC3DVtx vtx;
};

// Polarity 1 draws from index 0 and polarity 0 from index 1, on both axes. On the 6 by 5 grid the
// first fills four strips of 10 vertices; the second leaves strip 0 empty and fills the other
// three with 8.
TEST(CxcSurface, VerticesOfBothViewsLieOnTheirGrid) {
  struct Case {
    int polarity;
    int64_t first;  // the first time and frequency index drawn
  } cases[] = {{1, 0}, {0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.polarity);
    Surface s;
    s.r.m_nPolarity = c.polarity;
    s.r.m_nLevel = 0;
    ASSERT_EQ(s.r.showSpctmOneChl(&s.vtx, CRect(), 0, 0), 1);
    ASSERT_EQ(s.vtx.m_stripCount, 4);
    const ContourRamps tables = s.r.ramps();
    for (int64_t strip = 0; strip < 4; ++strip) {
      const bool drawn = strip >= c.first && strip <= 3;
      const int64_t rows = 5 - c.first;  // rows first .. T - 2
      ASSERT_EQ(s.vtx.m_pStrips[strip].m_nVtxUsed, drawn ? 2 * rows : 0) << strip;
      if (!drawn) continue;
      // Positions count from the first row and strip drawn, while heights are read at the absolute
      // indexes. With polarity 0, the first vertex of strip 1 lies at x = -6 and z = -1, but its
      // height is 3 times the plane's value at time 1, frequency 1, which is 3.75.
      const int64_t ns = strip - c.first;
      for (int64_t n = 0; n < rows; ++n) {
        const int64_t t = n + c.first;
        const D3DVTX_PNCd& a = vertex(s.vtx, strip, 2 * n);
        const D3DVTX_PNCd& b = vertex(s.vtx, strip, 2 * n + 1);
        EXPECT_FLOAT_EQ(a.position.x, float(n - 3) * 2.0f);
        EXPECT_FLOAT_EQ(b.position.x, a.position.x);
        EXPECT_FLOAT_EQ(a.position.z, float(ns - 2) * 0.5f);
        EXPECT_FLOAT_EQ(b.position.z, a.position.z + 0.5f);
        EXPECT_FLOAT_EQ(a.position.y, float(3.0 * plane(0, 0, t, strip)));
        EXPECT_FLOAT_EQ(b.position.y, float(3.0 * plane(0, 0, t, strip + 1)));
        EXPECT_EQ(a.normal.y, 1.0f);
        // The values at these even vertices are at least 0.25, so with polarity on the positive
        // table applies throughout.
        const double va = plane(0, 0, t, strip);
        const int i = s.r.colourIndex(va, c.polarity ? tables.pairLength : tables.length);
        expectColour(a.color, c.polarity ? tables.positive[i] : tables.single[i]);
      }
    }
  }
}

TEST(CxcSurface, NegativeValuesTakeTheNegativeTableOrTheirMagnitude) {
  CxcData d(1, 1, 4, 3, [](INT64, INT64, INT64, INT64) { return -2.0; });
  CMEGSpctmCxC3DRndqv r;
  ASSERT_EQ(r.setDrawMEGData(&d.list), 1);
  r.m_nScaleSize = 256;
  r.m_dColorHigh = 4;
  COneSpctmCxC3DVtx vtx;
  const ContourRamps tables = r.ramps();
  r.m_nPolarity = 1;
  ASSERT_EQ(r.drawOneSpctmColumnStd(&vtx, CRect(), 0, 0), 1);
  // A magnitude of 2 in a range of 0 to 4 is halfway up 256 entries, hence 128 in both tables. The
  // second view is read from strip 1 because its strip 0 is empty.
  expectColour(vertex(vtx, 0, 0).color, tables.negative[128]);
  r.m_nPolarity = 0;
  ASSERT_EQ(r.drawOneSpctmColumnStd(&vtx, CRect(), 0, 0), 1);
  expectColour(vertex(vtx, 1, 0).color, tables.single[128]);
}

TEST(CxcSurface, NormalsOfEveryLevelAreThoseOfTheHeightField) {
  // The standard level from the data, the professional one from the positions of the set.
  for (int polarity : {1, 0})
    for (int level : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "polarity " << polarity << " level " << level);
      Surface s;
      s.r.m_nPolarity = polarity;
      s.r.m_nLevel = level;
      ASSERT_EQ(s.r.drawOneSpctmColumnStd(&s.vtx, CRect(), 0, 0), 1);
      // Leaving out the first row and column shifts the surface but not its slopes, so one normal
      // serves both polarities, border vertices included.
      const DirectX::XMFLOAT3 want = s.planeNormal();
      int checked = 0;
      for (int64_t strip = 0; strip < s.vtx.m_stripCount; ++strip)
        for (int64_t k = 0; k < s.vtx.m_pStrips[strip].m_nVtxUsed; ++k, ++checked) {
          const DirectX::XMFLOAT4& n = vertex(s.vtx, strip, k).normal;
          EXPECT_NEAR(n.x, want.x, 1e-5);
          EXPECT_NEAR(n.y, want.y, 1e-5);
          EXPECT_NEAR(n.z, want.z, 1e-5);
        }
      // Without this count, a set with no used vertices would pass the loops unnoticed.
      EXPECT_GT(checked, 0);
    }
}

// Vertex 3 of strip 2 is row 1 at frequency 3. The summary values there are 0.5, -2 and 3,
// multiplied by the height scale of 3.
TEST(CxcSurface, StatisticsDrawTheSummaryAndAMissingPairLeavesTheSurface) {
  Surface s;
  s.r.m_nLevel = 0;
  struct Case {
    int statistic;
    float height;
  } cases[] = {{1, 0.5f * 3}, {2, -2.0f * 3}, {3, 3.0f * 3}};
  for (const Case& c : cases) {
    s.r.m_nStatistic = c.statistic;
    ASSERT_EQ(s.r.drawOneSpctmColumnStd(&s.vtx, CRect(), 0, 0), 1);
    EXPECT_FLOAT_EQ(vertex(s.vtx, 2, 3).position.y, c.height) << c.statistic;
  }
  // An unknown statistic is refused before the strips are altered, so the 10 vertices of the
  // previous draw remain.
  s.r.m_nStatistic = 4;
  EXPECT_EQ(s.r.drawOneSpctmColumnStd(&s.vtx, CRect(), 0, 0), 0);
  EXPECT_EQ(s.vtx.m_pStrips[2].m_nVtxUsed, 10);

  // Without a pair table the current pair is missing: the last surface stays as it was.
  s.r.m_nStatistic = 0;
  s.d.cc->_cleanSpctmCC();
  EXPECT_EQ(s.r.drawOneSpctmColumnStd(&s.vtx, CRect(), 0, 0), 0);
  EXPECT_EQ(s.vtx.m_pStrips[2].m_nVtxUsed, 10);
  // The height 9 is still that of statistic 3, the last one drawn: 3 times the scale of 3.
  EXPECT_FLOAT_EQ(vertex(s.vtx, 2, 3).position.y, 9.0f);
}

}  // namespace
