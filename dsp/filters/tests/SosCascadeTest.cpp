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

std::complex<double> response(const sos::Cascade& c, double f, double fs) {
  const std::complex<double> z1 = std::polar(1.0, -2 * M_PI * f / fs), z2 = z1 * z1;
  std::complex<double> h = 1.0;
  for (const sos::Section& s : c) h *= (s.b0 + s.b1 * z1 + s.b2 * z2) / (1.0 + s.a1 * z1 + s.a2 * z2);
  return h;
}

sos::Cascade design(const GoldenStage& g, double fs) { return sos::butterworth(g.kind, g.order, g.low, g.high, fs); }

// The record filtered through every stage of the case with the cascade's own designs.
std::vector<double> filtered(const GoldenCase& c) {
  std::vector<double> x = goldens::record(c.fs, c.seconds), tmp(x.size());
  for (int s = 0; s < c.stageCount; ++s)
    sos::zeroPhase(design(c.stages[s], c.fs), x.data(), x.data(), tmp.data(), static_cast<INT64>(x.size()));
  return x;
}

TEST(SosCascadeGoldens, RecordIsTheScriptsRecord) {
  for (size_t i = 0; i < goldens::kGoldenRecordCheckCount; ++i) {
    const goldens::GoldenRecordCheck& c = goldens::kGoldenRecordChecks[i];
    const std::vector<double> x = goldens::record(c.fs, c.seconds);
    ASSERT_GT(x.size(), static_cast<size_t>(c.index));
    EXPECT_NEAR(x[c.index], c.value, 1e-12 * std::fabs(c.value)) << c.fs << " Hz, sample " << c.index;
  }
}

TEST(SosCascadeGoldens, SectionsAreSciPysButterworthSections) {
  for (size_t i = 0; i < goldens::kGoldenCaseCount; ++i) {
    const GoldenCase& c = goldens::kGoldenCases[i];
    for (int s = 0; s < c.stageCount; ++s) {
      const GoldenStage& g = c.stages[s];
      SCOPED_TRACE(testing::Message() << c.name << ", stage " << s);
      const sos::Cascade got = design(g, c.fs);
      ASSERT_EQ(static_cast<int>(got.size()), g.sectionCount);
      for (int k = 0; k < g.sectionCount; ++k) {
        const goldens::GoldenSection& w = g.sections[k];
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
    RecordProperty(c.name, std::to_string(everywhere / c.rms));
    printf("%-70s centre %.3g  everywhere %.3g (of rms)\n", c.name, centre / c.rms, everywhere / c.rms);
  }
}

}  // namespace
