// The fits the waveform display and the result viewers share: rows that keep a text line, the
// fewest columns that hold the rows, the gain and row band of series drawn from a baseline, the
// text line of a band, the value texts with their units, and the gains of the units within a
// kind.
#include "display/wave2d/WaveFit.h"

#include "display/wave2d/MEGDraw9File.h"
#include "display/wave2d/tests/DrawFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Rows for 4 to 300 rows in areas from a strip to a screen: never less than a line apart,
// within the area, and all rows placed when the area holds them.
TEST(WaveFit, RowsAreAtLeastATextLineApartAndFillWhatHoldsThem) {
  const int line = 14;
  for (const INT64 avail : {60, 250, 415, 860})
    for (const int rows : {4, 12, 48, 144, 181, 300})
      for (const int columns : {1, 3, 7}) {
        SCOPED_TRACE(testing::Message() << rows << " rows, " << columns << " columns, " << avail << " px");
        const wave2d::ColumnRows r = wave2d::layoutRows(avail, rows, columns, line);
        EXPECT_GE(r.perColumn, 1);
        EXPECT_LE(static_cast<INT64>(r.height) * (r.perColumn + 1), avail);
        if (avail >= 2 * line) EXPECT_GE(r.height, line);
        const bool holds = avail / ((rows + columns - 1) / columns + 1) >= line;
        if (holds) EXPECT_GE(r.perColumn * columns, rows);
        // Where they do not fit, each column takes as many rows of a line as there is room for.
        else EXPECT_EQ(r.perColumn, std::max<INT64>(avail / line - 1, 1));
      }
}

TEST(WaveFit, TheFewestColumnsThatHoldTheRowsWhileWavesKeepTheirWidth) {
  struct Case {
    INT64 width, avail;
    int rows;
    int columns;
  } cases[] = {
      {900, 415, 12, 1},   // room for all in one column
      {900, 415, 48, 2},   // 24 rows a column fit, 48 do not
      {900, 415, 144, 4},  // more would leave waves narrower than 80 pixels
      {900, 415, 300, 4},  // the most columns whose waves keep their width, though not all fit
      {1500, 860, 144, 3},
      {150, 415, 300, 1},  // no room for a second column
      {3000, 100, 300, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wave2d::fittingColumns(c.width, c.avail, c.rows, 14, 110), c.columns)
        << c.rows << " rows in " << c.width << " x " << c.avail;
}

// The gain makes the typical series (the median of the ranges from 0) span the pixels, one
// series ten times larger not changing it; positive series lie above the baseline, series about
// 0 about it, flat or empty ones take no part.
TEST(WaveFit, RowsAreFittedToTheTypicalSeriesAndItsSideOfTheBaseline) {
  const int n = 1000;
  std::vector<std::vector<double>> positive(5), centred(5);
  for (int s = 0; s < 5; ++s) {
    const double a = s == 4 ? 10.0 : 1.0;
    for (int k = 0; k < n; ++k) {
      positive[s].push_back(a * (k % 100) / 99.0);  // 0 .. a
      centred[s].push_back(a * std::sin(2 * M_PI * k / 50.0));
    }
  }
  const auto series = [](std::vector<std::vector<double>>& v) {
    std::vector<std::pair<const double*, INT64>> out;
    for (auto& s : v) out.emplace_back(s.data(), static_cast<INT64>(s.size()));
    return out;
  };
  const wave2d::RowFit up = wave2d::fitRows(series(positive), 10.0);
  // The 98th percentile of 0 .. 1 in steps of 1/99: 97/99.
  EXPECT_NEAR(up.gain, 10.0 / (97.0 / 99.0), 1e-9);
  EXPECT_EQ(up.above, 1.0);
  const wave2d::RowFit about = wave2d::fitRows(series(centred), 10.0);
  EXPECT_NEAR(about.gain, 10.0 / 2.0, 0.2);
  EXPECT_NEAR(about.above, 0.5, 0.01);
  std::vector<double> flat(n, 3.0);
  const wave2d::RowFit none = wave2d::fitRows({{flat.data(), n}, {nullptr, n}, {flat.data(), 0}}, 10.0);
  EXPECT_EQ(none.gain, 0.0);
  EXPECT_EQ(wave2d::fitRows(series(positive), 0.0).gain, 0.0);
  // With the whole range a spectrum's single peak counts: one bin of 5 above a floor of 1 to
  // 1.09, which is all the percentiles see.
  std::vector<std::vector<double>> peaked(5);
  for (auto& s : peaked) {
    for (int k = 0; k < n; ++k) s.push_back(1.0 + 0.01 * (k % 10));
    s[41] = 5.0;
  }
  EXPECT_NEAR(wave2d::fitRows(series(peaked), 10.0).gain, 10.0 / 1.09, 1e-9);
  const wave2d::RowFit peak = wave2d::fitRows(series(peaked), 10.0, true);
  EXPECT_NEAR(peak.gain, 2.0, 1e-9);
  EXPECT_EQ(peak.above, 1.0);
}

// Bands of rows one row apart leave exactly one clear line between them, lie above the baseline
// for positive values, about it for centred ones; a text line stands in the middle of its band.
TEST(WaveFit, RowBandsLeaveAClearLineAndHoldTheirText) {
  for (const int height : {12, 14, 15, 40})
    for (const double above : {1.0, 0.5, 0.0}) {
      SCOPED_TRACE(testing::Message() << height << " px, " << above << " above");
      INT64 top0 = 0, bottom0 = 0, top1 = 0, bottom1 = 0;
      wave2d::rowBand(100, height, above, top0, bottom0);
      wave2d::rowBand(100 + height, height, above, top1, bottom1);
      EXPECT_EQ(top1 - bottom0, 2);
      EXPECT_EQ(bottom0 - top0 + 1, height - 1);
      if (above == 1.0) EXPECT_EQ(bottom0, 100);
      if (above == 0.0) EXPECT_EQ(top0, 100);
      if (above == 0.5) EXPECT_LE(std::abs((top0 + bottom0) / 2 - 100), 1);
    }
  EXPECT_EQ(wave2d::bandTextTop(10, 49, 14), 23);
  // A band a pixel short of the line: the line's empty top above the band.
  EXPECT_EQ(wave2d::bandTextTop(10, 22, 14), 9);
}

TEST(WaveFit, ValueTextsNameTheirUnit) {
  struct Case {
    double value;
    const char* unit;
    const char* text;
  } cases[] = {
      {-999.4, "fT", "-999fT"}, {1500, "fT", "1.50pT"}, {12.4, "uV", "12uV"}, {-2500, "uV", "-2.50mV"},
      {3.14159, "V", "3.14V"},  {-0.0123456, "", "-0.0123"}, {4567, "", "4.57e+03"},
  };
  for (const Case& c : cases) EXPECT_EQ(wave2d::valueText(c.value, CString(c.unit)), CString(c.text)) << c.text;
}

}  // namespace

namespace {

// A trial of magnetometers (fT) and planar gradiometers (fT/cm) as a whole-head system records
// them, each kind with its own field size.
struct MagGrad {
  MagGrad(int mags, int grads)
      : a(1, mags + grads, 2000, [mags](int, int c, INT64 k) {
          const double s = std::sin(0.05 * static_cast<double>(k) + c);
          return c < mags ? 500.0 * s : 20.0 * s;
        }) {
    for (int c = mags; c < mags + grads; ++c) a.channel(c)->setUnit(0.0, CString("fT/cm"));
  }
  // The pixels the typical (2nd to 98th percentile) span of channel c takes.
  double pixels(int c) { return wave2d::robustSpread(*a.channel(c)) * a.data->getShowScaleChnl(c); }
  drawtest::SmallData a;
};

TEST(WaveFit, UnitsWithinAKindAreFittedApartAndNamedInTheScaleNote) {
  struct Case {
    const char* what;
    int mags, grads;
    std::vector<const char*> units;  // of the scale note's texts, main unit first
  };
  const Case cases[] = {
      {"magnetometers and gradiometers", 4, 8, {" fT", " fT/cm"}},
      {"gradiometers alone", 0, 6, {" fT/cm"}},
      {"magnetometers alone", 5, 0, {" fT"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    MagGrad m(k.mags, k.grads);
    ASSERT_EQ(wave2d::fitZoomKinds(m.a.data, 30.0), 1);
    EXPECT_TRUE(m.a.data->getShowUnitGainsFitted());
    // Every channel's typical span takes the pixels asked for, whichever its unit.
    for (int c = 0; c < k.mags + k.grads; ++c) EXPECT_NEAR(m.pixels(c), 30.0, 1.5) << c;
    // The kind's gain is in its main unit: the magnetometers' fT where there are any.
    const double typical = wave2d::robustSpread(*m.a.channel(0));
    EXPECT_NEAR(m.a.data->getShowZoomKind(CMEGData::zoomMEGSensor), 30.0 / typical, 0.05 * 30.0 / typical);
    CMEGDrawqv d;
    d.dataSets = &m.a.list;
    const std::vector<CString> texts = d.scaleNoteAmplitudeTexts();
    ASSERT_EQ(texts.size(), k.units.size());
    for (size_t i = 0; i < texts.size(); ++i) {
      const std::string text = texts[i].toUtf8(), unit = k.units[i];
      EXPECT_EQ(text.substr(text.size() - unit.size()), unit) << text;
    }
    // The values at the selection in each channel's own unit.
    if (k.grads > 0) EXPECT_EQ(m.a.data->getSelectDataValueUnit(k.mags, -1, -1, false).Right(5), CString("fT/cm"));
    // Fewer pixels for every kind keep the kinds apart: gradiometers do not go flat.
    ASSERT_EQ(m.a.data->zoomAllChnlShow(0.5), 1);
    for (int c = 0; c < k.mags + k.grads; ++c) EXPECT_NEAR(m.pixels(c), 15.0, 1.0) << c;
  }
}

// A dataset whose gains came with it (a document read back) has no unit factors: the first
// drawing fits them from the data and keeps the kind's gain the user had.
TEST(WaveFit, ADatasetReadBackFitsItsUnitsWhenFirstDrawnAndKeepsItsGain) {
  MagGrad m(3, 6);
  ASSERT_FALSE(m.a.data->getShowUnitGainsFitted());
  ASSERT_EQ(m.a.data->setShowZoomKind(CMEGData::zoomMEGSensor, 0.04), 1);
  // Before: one gain for both, the gradiometers 25 times smaller than the magnetometers.
  EXPECT_NEAR(m.pixels(0) / m.pixels(3), 25.0, 2.5);
  CMEGDrawqv d;
  drawtest::Canvas c(600, 300);
  ASSERT_EQ(d.drawTimeDmnMain(&c.dc, CRect(0, 0, 600, 300), &m.a.list), 1);
  EXPECT_TRUE(m.a.data->getShowUnitGainsFitted());
  EXPECT_DOUBLE_EQ(m.a.data->getShowZoomKind(CMEGData::zoomMEGSensor), 0.04);
  EXPECT_NEAR(m.pixels(0) / m.pixels(3), 1.0, 0.1);
  // Unit factors that are not positive finite numbers are refused, the fitted ones kept.
  EXPECT_EQ(m.a.data->setShowUnitGains({CUnitGain{CMEGData::zoomMEGSensor, CString("fT/cm"), 0.0}}), 0);
  EXPECT_EQ(m.a.data->setShowUnitGains({CUnitGain{CMEGData::zoomMEGSensor, CString("fT/cm"), std::nan("")}}), 0);
  EXPECT_NEAR(m.pixels(0) / m.pixels(3), 1.0, 0.1);
}

}  // namespace

namespace {

// MEG channels and a stimulus channel at 0 with short steps to its codes (1, and 4 for the
// largest): after a fit the largest step rises at most half the fitted span above the baseline,
// so that it stays in the half row above it; the MEG channels keep their fit.
TEST(WaveFit, AStimulusChannelsStepsStayInTheirHalfRow) {
  drawtest::SmallData a(1, 3, 4000, [](int, int c, INT64 k) {
    if (c < 2) return 400.0 * std::sin(0.05 * static_cast<double>(k) + c);
    if (k % 1000 >= 500 && k % 1000 < 510) return k >= 3000 ? 4.0 : 1.0;
    return 0.0;
  });
  a.channel(2)->setChannelType(602);
  ASSERT_EQ(wave2d::fitZoomKinds(a.data, 60.0), 2);
  const double step = 4.0 * a.data->getShowScaleChnl(2);
  EXPECT_LE(step, 30.0 + 1e-9);
  EXPECT_GE(step, 20.0);
  EXPECT_NEAR(wave2d::robustSpread(*a.channel(0)) * a.data->getShowScaleChnl(0), 60.0, 3.0);
}

}  // namespace
