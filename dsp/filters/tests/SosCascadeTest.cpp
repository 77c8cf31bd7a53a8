#include "dsp/filters/SosCascade.h"

#include "dsp/filters/tests/FilterResponse.h"
#include "dsp/filters/tests/ZeroPhaseGoldens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace {

using goldens::GoldenCase;
using goldens::GoldenStage;

sos::Cascade design(const GoldenStage& g, double fs);

std::vector<double> zeroPhase(const sos::Cascade& c, std::vector<double> x) {
  std::vector<double> tmp(x.size());
  sos::zeroPhase(c, x.data(), x.data(), tmp.data(), static_cast<INT64>(x.size()));
  return x;
}

sos::Cascade design(const GoldenStage& g, double fs) { return sos::butterworth(g.kind, g.order, g.low, g.high, fs); }

// The record filtered through every stage of the case with the cascade's own designs.
std::vector<double> filtered(const GoldenCase& c) {
  std::vector<double> x = goldens::record(c.fs, c.seconds);
  for (int s = 0; s < c.stageCount; ++s) x = zeroPhase(design(c.stages[s], c.fs), x);
  return x;
}

TEST(SosCascadeGoldens, RecordIsTheScriptsRecord) {
  for (size_t i = 0; i < goldens::kGoldenRecordCheckCount; ++i) {
    const goldens::GoldenRecordCheck& c = goldens::kGoldenRecordChecks[i];
    const std::vector<double>& x = goldens::record(c.fs, c.seconds);
    ASSERT_GT(x.size(), static_cast<size_t>(c.index));
    EXPECT_NEAR(x[c.index], c.value, 1e-12 * std::fabs(c.value)) << c.fs << " Hz, sample " << c.index;
  }
}

void expectSections(const sos::Cascade& got, const goldens::GoldenSection* want, int count) {
  ASSERT_EQ(static_cast<int>(got.size()), count);
  for (int k = 0; k < count; ++k) {
    const goldens::GoldenSection& w = want[k];
    const sos::Section& h = got[k];
    const double scale = std::max({std::fabs(w.b0), std::fabs(w.b1), std::fabs(w.b2), 1.0});
    EXPECT_NEAR(h.b0, w.b0, 1e-10 * scale) << k;
    EXPECT_NEAR(h.b1, w.b1, 1e-10 * scale) << k;
    EXPECT_NEAR(h.b2, w.b2, 1e-10 * scale) << k;
    EXPECT_NEAR(h.a1, w.a1, 1e-10) << k;
    EXPECT_NEAR(h.a2, w.a2, 1e-10) << k;
    // Every pole inside the unit circle.
    EXPECT_LT(std::fabs(h.a2), 1.0) << k;
  }
}

TEST(SosCascadeGoldens, SectionsAreSciPysButterworthSections) {
  for (size_t i = 0; i < goldens::kGoldenCaseCount; ++i) {
    const GoldenCase& c = goldens::kGoldenCases[i];
    for (int s = 0; s < c.stageCount; ++s) {
      SCOPED_TRACE(testing::Message() << c.name << ", stage " << s);
      expectSections(design(c.stages[s], c.fs), c.stages[s].sections, c.stages[s].sectionCount);
    }
  }
  // Every kind and order of the slots: odd orders, real poles, wide and narrow bands. Pole
  // pairs equally close to the unit circle (a band symmetric about a quarter of the rate) may
  // come in either order, so the denominators are compared as a set, the whole by its response.
  for (size_t i = 0; i < goldens::kGoldenDesignCount; ++i) {
    const goldens::GoldenDesign& g = goldens::kGoldenDesigns[i];
    SCOPED_TRACE(testing::Message() << "kind " << g.kind << " order " << g.order << ", " << g.low << " ... " << g.high);
    const sos::Cascade got = sos::butterworth(g.kind, g.order, g.low, g.high, 1000);
    ASSERT_EQ(static_cast<int>(got.size()), g.sectionCount);
    std::vector<bool> used(got.size(), false);
    for (int k = 0; k < g.sectionCount; ++k) {
      bool found = false;
      for (size_t j = 0; j < got.size() && !found; ++j) {
        if (used[j] || std::fabs(got[j].a1 - g.sections[k].a1) > 1e-10 || std::fabs(got[j].a2 - g.sections[k].a2) > 1e-10)
          continue;
        used[j] = found = true;
      }
      EXPECT_TRUE(found) << "denominator of section " << k;
    }
    for (double f = 0; f <= 500; f += 2.5) {
      const std::complex<double> z1 = std::polar(1.0, -2 * M_PI * f / 1000), z2 = z1 * z1;
      std::complex<double> h = 1.0, w = 1.0;
      for (const sos::Section& c : got) h *= (c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 + c.a1 * z1 + c.a2 * z2);
      for (int k = 0; k < g.sectionCount; ++k) {
        const goldens::GoldenSection& c = g.sections[k];
        w *= (c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 + c.a1 * z1 + c.a2 * z2);
      }
      EXPECT_LT(std::abs(h - w), 1e-10 * std::max(1.0, std::abs(w))) << f << " Hz";
    }
  }
}

TEST(SosCascadeGoldens, ZeroPhaseMatchesSciPysSosfiltfilt) {
  for (size_t i = 0; i < goldens::kGoldenCaseCount; ++i) {
    const GoldenCase& c = goldens::kGoldenCases[i];
    SCOPED_TRACE(c.name);
    const std::vector<double> y = filtered(c);
    const int n = static_cast<int>(y.size());
    ASSERT_EQ(c.sampleCount, (n + c.step - 1) / c.step);
    double sum = 0, squares = 0, peak = 0;
    for (int k = 0; k < n; ++k) {
      ASSERT_TRUE(std::isfinite(y[k])) << k;
      peak = std::max(peak, std::fabs(y[k]));
    }
    for (int k = c.margin; k < n - c.margin; ++k) {
      sum += y[k];
      squares += y[k] * y[k];
    }
    const double count = n - 2 * c.margin;
    const double rms = std::sqrt(squares / count);
    EXPECT_NEAR(rms, c.rms, 1e-6 * c.rms);
    EXPECT_NEAR(sum / count, c.mean, 1e-9 * std::max(c.rms, std::fabs(c.mean)));
    EXPECT_LT(peak, 100.0);  // the record's own peak is below 60
    double centre = 0, everywhere = 0;
    for (int j = 0; j < c.sampleCount; ++j) {
      const int k = j * c.step;
      const double d = std::fabs(y[k] - c.samples[j]);
      everywhere = std::max(everywhere, d);
      if (k >= c.margin && k < n - c.margin) centre = std::max(centre, d);
    }
    EXPECT_LT(centre, 1e-9 * c.rms);
    EXPECT_LT(everywhere, 1e-8 * c.rms);
  }
}

TEST(SosCascadeGoldens, RecordsShorterThanThePaddingReflectWhatTheyHave) {
  const std::vector<double>& x = goldens::record(1000, 60);
  for (size_t i = 0; i < goldens::kGoldenShortCaseCount; ++i) {
    const goldens::GoldenShortCase& c = goldens::kGoldenShortCases[i];
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << c.n << " samples");
    const sos::Cascade s = sos::butterworth(c.kind, c.order, c.low, c.high, 1000);
    EXPECT_EQ(std::min<INT64>(sos::padLength(s), c.n - 1), c.pad);
    const std::vector<double> y = zeroPhase(s, std::vector<double>(x.begin(), x.begin() + c.n));
    for (int k = 0; k < c.n; ++k) EXPECT_NEAR(y[k], c.output[k], 1e-9 * std::max(1.0, std::fabs(c.output[k]))) << k;
  }
}

TEST(SosCascade, PaddingLengths) {
  struct Case {
    int kind, order;
    size_t sections;
    INT64 pad;
  } cases[] = {
      {0, 4, 2, 15}, {0, 5, 3, 18},  // a first-order section has one tap fewer
      {1, 1, 1, 6},  {2, 4, 4, 27}, {3, 2, 2, 15},
  };
  for (const Case& c : cases) {
    const sos::Cascade s = sos::butterworth(c.kind, c.order, 10, 40, 1000);
    EXPECT_EQ(s.size(), c.sections) << c.kind << " " << c.order;
    EXPECT_EQ(sos::padLength(s), c.pad) << c.kind << " " << c.order;
  }
}

TEST(SosCascade, LevelIsKeptAtEveryLength) {
  // A constant record stays at its level through a low pass and a band stop and goes to 0
  // through a high pass and a band pass, whether or not it is longer than the padding.
  struct Case {
    int kind;
    double gain;
  } cases[] = {{0, 1}, {1, 0}, {2, 0}, {3, 1}};
  for (const Case& c : cases) {
    const sos::Cascade s = sos::butterworth(c.kind, 4, 0.5, 40, 1000);
    for (int n : {1, 2, 7, 26, 27, 28, 500, 5000}) {
      const std::vector<double> y = zeroPhase(s, std::vector<double>(n, -55.0));
      for (int k = 0; k < n; ++k) ASSERT_NEAR(y[k], -55.0 * c.gain, 1e-10 * 55) << c.kind << ", " << n << " samples, " << k;
    }
    // The starting states are those of a long constant input: running on leaves them.
    std::vector<double> z(2 * s.size()), ones(40, 1.0);
    sos::steadyStates(s, z.data());
    const std::vector<double> before = z;
    sos::run(s, ones.data(), 40, z.data());
    for (double v : ones) ASSERT_NEAR(v, c.gain, 1e-9);
    for (size_t k = 0; k < z.size(); ++k) EXPECT_NEAR(z[k], before[k], 1e-9 * std::max(1.0, std::fabs(before[k]))) << k;
  }
}

TEST(SosCascade, LimitsOfTheDesigns) {
  const double fs = 1000;
  std::vector<double> x(3000);
  for (size_t i = 0; i < x.size(); ++i) x[i] = 3 + std::sin(0.01 * i) + std::sin(2.9 * i) + 0.01 * (i % 7);
  // A low pass at or above half the rate is the identity.
  for (double f : {500.0, 500.05, 800.0}) {
    const sos::Cascade s = sos::butterworth(0, 4, 0, f, fs);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(zeroPhase(s, x), x) << f;
  }
  // A band pass reaching half the rate is the high pass at its lower edge, a band stop
  // reaching it the low pass at its lower edge.
  auto same = [](const sos::Cascade& a, const sos::Cascade& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
      if (a[k].b0 != b[k].b0 || a[k].b1 != b[k].b1 || a[k].b2 != b[k].b2 || a[k].a1 != b[k].a1 || a[k].a2 != b[k].a2)
        return false;
    return true;
  };
  EXPECT_TRUE(same(sos::butterworth(2, 3, 20, 500, fs), sos::butterworth(1, 3, 20, 0, fs)));
  EXPECT_TRUE(same(sos::butterworth(3, 3, 20, 600, fs), sos::butterworth(0, 3, 0, 20, fs)));
  // Settings no design can take.
  EXPECT_TRUE(sos::butterworth(0, 0, 0, 40, fs).empty());
  EXPECT_TRUE(sos::butterworth(4, 2, 10, 40, fs).empty());
  EXPECT_TRUE(sos::butterworth(0, 2, 0, 40, 0).empty());
  EXPECT_TRUE(sos::butterworth(0, 2, 0, 0, fs).empty());
  EXPECT_TRUE(sos::butterworth(1, 2, -1, 0, fs).empty());
  EXPECT_TRUE(sos::butterworth(2, 2, 40, 40, fs).empty());
  EXPECT_TRUE(sos::butterworth(3, 2, 0, 40, fs).empty());
  // An empty cascade or record changes nothing.
  std::vector<double> y = x;
  sos::zeroPhase({}, y.data(), y.data(), x.data(), static_cast<INT64>(y.size()));
  EXPECT_EQ(y, x);
  sos::zeroPhase(sos::butterworth(0, 2, 0, 40, fs), y.data(), y.data(), nullptr, 0);
  EXPECT_EQ(y, x);
}

}  // namespace
