// The Infomax and FastICA engines against MNE-Python and scikit-learn on the same mixtures, the
// r250 generator against its restatement, and refusal of dependent channels.
#include "analysis/ica_process_bin/IcaInfomax.h"
#include "analysis/ica_process_bin/IcaFastIca.h"
#include "analysis/ica_process_bin/IcaLinalg.h"
#include "analysis/ica_process_bin/tests/IcaFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <ctime>
#include <string>

namespace {

#include "analysis/ica_process_bin/tests/data/IcaGoldens.inc"

// Checks the two ICA engines and their linear algebra on synthetic mixtures whose true mixing
// matrix is known. Most separation tests build a mixture, run an engine and judge its unmixing by
// the Amari index and by correlation with reference results, since component order, sign and scale
// are arbitrary. Other tests pin down the generator, the seeding, summation order, refusals,
// stopping and the printed trace. runIca is handed a malloc block that the tests do not free,
// whereas FastICA's run works on a vector that the test keeps.
double* mallocCopy(const std::vector<double>& v) {
  auto* p = static_cast<double*>(std::malloc(v.size() * sizeof(double)));
  std::memcpy(p, v.data(), v.size() * sizeof(double));
  return p;
}

std::string g3(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", v);
  return text;
}

// g must hold at least n * n values, row by row.
std::vector<double> golden(const double* g, int n) { return std::vector<double>(g, g + n * n); }

// Multiplies the found unmixing by the true mixing. If each component picks out one source, the
// product is a scaled permutation and the index is 0, whatever the order, sign and scale.
double amariOf(const std::vector<double>& unmixing, const icafixture::Mixture& m) {
  icalinalg::Matrix p(static_cast<size_t>(m.n) * m.n);
  icalinalg::multiply(m.n, m.n, m.n, unmixing.data(), m.mixing.data(), p.data());
  return icalinalg::amariIndex(m.n, p);
}

TEST(IcaR250, DrawsEqualTheRestatement) {
  struct Case {
    uint32_t seed;
    // Eight values per seed: entries 0 to 3 are the first four draws, 4 to 7 are draws 996 to 999.
    const unsigned* expected;
  } cases[] = {{1, kR250Seed1}, {12345, kR250Seed12345}, {4294967295u, kR250Seed4294967295}};
  for (const Case& c : cases) {
    icalinalg::R250 gen(c.seed);
    std::vector<uint32_t> draws;
    // A thousand draws go through the 250-word register four times, so the late draws depend on
    // the feedback and not just on the seeding.
    for (int i = 0; i < 1000; ++i) draws.push_back(gen.next());
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(draws[i], c.expected[i]) << "seed " << c.seed << " draw " << i;
      EXPECT_EQ(draws[996 + i], c.expected[4 + i]) << "seed " << c.seed << " draw " << 996 + i;
    }
  }
}

TEST(IcaInfomax, SeparatesLaplaceSourcesAsMneDoes) {
  const auto m = icafixture::laplace(1901, 16, 30000);
  CIcaInfomax engine;
  ASSERT_EQ(engine.runIca(mallocCopy(icafixture::sampleMajor(m)), m.n, static_cast<int>(m.samples)), 1);
  ASSERT_EQ(engine.getComponents(), 16);
  EXPECT_LT(amariOf(engine.unmixing(), m), 0.02);
  // The reference has to meet the same bound on this mixture; otherwise agreeing with it would say
  // little about the separation.
  EXPECT_LT(amariOf(golden(kInfomaxLaplace, 16), m), 0.02);
  const auto ours = icafixture::apply(engine.unmixing(), 16, m);
  const auto mne = icafixture::apply(golden(kInfomaxLaplace, 16), 16, m);
  EXPECT_GE(icafixture::worstMatch(ours, mne, 16, m.samples), 0.999);
  // Matched unmixing rows, each scaled to unit length with the sign of its activation's match.
  double rowDeviation = 0;
  // For each reference component, the engine's component with the largest absolute correlation is
  // taken. bestR keeps its sign, which the row comparison needs.
  for (int r = 0; r < 16; ++r) {
    int best = 0;
    double bestR = 0;
    for (int c = 0; c < 16; ++c) {
      const double v = icafixture::pearson(mne.data() + r * m.samples, ours.data() + c * m.samples, m.samples);
      if (std::fabs(v) > std::fabs(bestR)) {
        bestR = v;
        best = c;
      }
    }
    // Dividing by the row lengths removes the scale. A reference row (3, 4) and a matched row (-6,
    // -8) with negative bestR both become (0.6, 0.8), so their deviation is 0.
    double nm = 0, no = 0;
    for (int j = 0; j < 16; ++j) {
      nm += kInfomaxLaplace[r * 16 + j] * kInfomaxLaplace[r * 16 + j];
      no += engine.unmixing()[best * 16 + j] * engine.unmixing()[best * 16 + j];
    }
    for (int j = 0; j < 16; ++j)
      rowDeviation = std::max(rowDeviation, std::fabs(kInfomaxLaplace[r * 16 + j] / std::sqrt(nm) -
                                                      (bestR < 0 ? -1 : 1) * engine.unmixing()[best * 16 + j] / std::sqrt(no)));
  }
  EXPECT_LT(rowDeviation, 1e-2);
  RecordProperty("unmixing_row_deviation", g3(rowDeviation));
  RecordProperty("amari_ours", g3(amariOf(engine.unmixing(), m)));
  RecordProperty("amari_mne", g3(amariOf(golden(kInfomaxLaplace, 16), m)));
  RecordProperty("worst_r", g3(icafixture::worstMatch(ours, mne, 16, m.samples)));

  // The activations are U applied to the mean-free channels, U A = I, and the components come
  // in decreasing back-projected variance.
  for (int c = 0; c < 16; c += 5)
    EXPECT_NEAR(icafixture::pearson(engine.activations().data() + c * m.samples, ours.data() + c * m.samples, m.samples),
                1.0, 1e-12);
  icalinalg::Matrix p(256);
  icalinalg::multiply(16, 16, 16, engine.unmixing().data(), engine.mixing().data(), p.data());
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 16; ++j) EXPECT_NEAR(p[i * 16 + j], i == j ? 1.0 : 0.0, 1e-10);
  // Infinity lets the first component pass whatever its size.
  double previous = INFINITY;
  for (int c = 0; c < 16; ++c) {
    double a2 = 0, s2 = 0;
    // The product of the mixing column's and the activation row's sums of squares is the
    // component's back-projected power summed over channels and samples. The factor 1 + 1e-12
    // below allows for rounding between nearly equal components.
    for (int j = 0; j < 16; ++j) a2 += engine.mixing()[j * 16 + c] * engine.mixing()[j * 16 + c];
    for (int64_t t = 0; t < m.samples; ++t) s2 += std::pow(engine.activations()[c * m.samples + t], 2);
    EXPECT_LE(a2 * s2, previous * (1 + 1e-12)) << "component " << c;
    previous = a2 * s2;
  }
}

TEST(IcaInfomax, EveryTrainingIsSeededWithTheCalendarTime) {
  const auto m = icafixture::laplace(5, 4, 3000);
  CIcaInfomax engine;
  engine.progressOut = nullptr;
  // The engine's clock is the calendar time in seconds.
  EXPECT_LE(std::llabs(static_cast<long long>(engine.calendarSeconds() - std::time(nullptr))), 1);
  std::time_t now = 1700000000;
  // The lambda holds now by reference, so incrementing now further down moves the engine's clock.
  engine.calendarSeconds = [&now] { return now; };
  // The result is returned by value, because the next run on the same engine replaces its
  // unmixing.
  auto run = [&] {
    EXPECT_EQ(engine.runIca(mallocCopy(icafixture::sampleMajor(m)), m.n, static_cast<int>(m.samples)), 1);
    return engine.unmixing();
  };
  // Two trainings within one second start from the same seed, the engine's generator seeded
  // afresh for each...
  const std::vector<double> first = run();
  const std::vector<double> second = run();
  EXPECT_EQ(first, second);
  // ... and a training in a later second from another seed.
  ++now;
  const std::vector<double> later = run();
  EXPECT_NE(later, first);
  // Another seed changes the numbers but must still separate the sources.
  EXPECT_LT(amariOf(later, m), 0.05);
}

TEST(IcaInfomax, StridedSumsAddTheHeadFirstThenGroupsOfSix) {
  // With stride 1 the first n mod 6 terms are added first, then each group of six on its own,
  // so the small terms of a group survive beside a large head; other strides add in order.
  const double x[] = {1e16, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, -1e16};
  // Near 1e16 doubles are 2 apart, so the head 1e16 + 1 rounds back to 1e16. The group adds five
  // ones to 5 before it meets -1e16 and gives -(1e16 - 4) after rounding, so the total is 4.
  // Adding strictly in order would lose every one and give 0.
  const double grouped = (1e16 + 1.0) + (((((1.0 + 1.0) + 1.0) + 1.0) + 1.0) + -1e16);
  EXPECT_EQ(infomax::sumStrided(8, x, 1), grouped);
  EXPECT_NE(grouped, 0.0);
  // Stride 3 reads x[0], x[3] and x[6].
  EXPECT_EQ(infomax::sumStrided(3, x, 3), 1e16 + 1.0 + 1.0);
  // With four terms all belong to the head, and no group of six follows.
  EXPECT_EQ(infomax::sumStrided(4, x + 1, 1), 4.0);
  EXPECT_EQ(infomax::sumStrided(0, x, 1), 0.0);
}

// Runs the extended rule on a mixture that includes sub-Gaussian sources and compares it with a
// reference of its own. Only the activations are correlated here, not the unmixing rows.
TEST(IcaInfomax, ExtendedRuleSeparatesSubGaussianSourcesAsMneDoes) {
  const auto m = icafixture::laplace(1902, 16, 30000, 4);
  CIcaInfomax engine;
  engine.extended = true;
  ASSERT_EQ(engine.runIca(mallocCopy(icafixture::sampleMajor(m)), m.n, static_cast<int>(m.samples)), 1);
  EXPECT_LT(amariOf(engine.unmixing(), m), 0.02);
  EXPECT_LT(amariOf(golden(kInfomaxExtended, 16), m), 0.02);
  RecordProperty("amari_ours", g3(amariOf(engine.unmixing(), m)));
  RecordProperty("amari_mne", g3(amariOf(golden(kInfomaxExtended, 16), m)));
  EXPECT_GE(icafixture::worstMatch(icafixture::apply(engine.unmixing(), 16, m),
                                   icafixture::apply(golden(kInfomaxExtended, 16), 16, m), 16, m.samples),
            0.999);
}

// Whitens the data by hand and gives fitWhitened a fixed start matrix. With the start fixed, order
// and sign are fixed too, so the entries are compared directly without matching components.
TEST(IcaFastIca, EqualsScikitLearnFromTheSameStart) {
  const auto m = icafixture::laplace(1901, 16, 30000);
  auto x = icafixture::sampleMajor(m);
  icalinalg::removeMeansSampleMajor(16, m.samples, x.data());
  icalinalg::Matrix s;
  ASSERT_EQ(icalinalg::symmetricSphere(16, icalinalg::covarianceSampleMajor(16, m.samples, x.data()), 1.0, s),
            icalinalg::Status::ok);
  std::vector<double> z(x.size());
  // Each row of x is one sample, so it is multiplied by S from the right; as S is symmetric, this
  // equals S applied to the sample as a column.
  icalinalg::multiply(static_cast<int>(m.samples), 16, 16, x.data(), s.data(), z.data());
  icafixture::SplitMix gen(1903);
  std::vector<double> w0(256), w;
  // The expected iteration count and matrix belong to this start, so the seed and the order of the
  // draws must stay as they are.
  for (double& v : w0) v = gen.uniform() * 2.0 - 1.0;
  CIcaFastIca engine;
  EXPECT_EQ(engine.fitWhitened(16, m.samples, z.data(), w0, w), kFastIcaIterations);
  EXPECT_TRUE(engine.converged());
  icalinalg::Matrix u(256);
  // w works on whitened data. Multiplying by the sphere gives the unmixing for the original
  // channels, which is what the reference holds.
  icalinalg::multiply(16, 16, 16, w.data(), s.data(), u.data());
  double deviation = 0;
  for (int e = 0; e < 256; ++e) {
    EXPECT_NEAR(u[e], kFastIcaUnmixing[e], 1e-9) << "entry " << e;
    deviation = std::max(deviation, std::fabs(u[e] - kFastIcaUnmixing[e]));
  }
  RecordProperty("unmixing_deviation", g3(deviation));

  // A whole run from the engine's own start separates the sources as well.
  auto run = icafixture::sampleMajor(m);
  // This run does its own centring and whitening and chooses its own start, so it is compared by
  // correlation and not entry by entry.
  ASSERT_EQ(engine.run(run.data(), 16, m.samples), 1);
  EXPECT_LT(amariOf(engine.unmixing(), m), 0.02);
  EXPECT_GE(icafixture::worstMatch(icafixture::apply(engine.unmixing(), 16, m),
                                   icafixture::apply(golden(kFastIcaUnmixing, 16), 16, m), 16, m.samples),
            0.999);
}

TEST(IcaEngines, DependentChannelsAreRefusedWithoutNaN) {
  // An average reference, a copied channel and a flat channel make the covariance singular.
  struct Case {
    const char* name;
    void (*spoil)(icafixture::Mixture&);
  } cases[] = {
      {"average reference", [](icafixture::Mixture& m) {
         // After this the channels sum to zero at every sample, so each is minus the sum of the
         // others and the rank falls by one.
         for (int64_t t = 0; t < m.samples; ++t) {
           double mean = 0;
           for (int i = 0; i < m.n; ++i) mean += m.channels[i * m.samples + t];
           mean /= m.n;
           for (int i = 0; i < m.n; ++i) m.channels[i * m.samples + t] -= mean;
         }
       }},
      {"copied channel", [](icafixture::Mixture& m) {
         // Channels 0 and 3 become equal, which gives the covariance two equal rows.
         for (int64_t t = 0; t < m.samples; ++t) m.channels[3 * m.samples + t] = m.channels[t];
       }},
      {"flat channel", [](icafixture::Mixture& m) {
         // A constant channel is all zeros once its mean is removed, which leaves a zero row and
         // column in the covariance.
         for (int64_t t = 0; t < m.samples; ++t) m.channels[5 * m.samples + t] = 7.0;
       }},
  };
  for (const Case& c : cases) {
    // The mixture is built afresh for each case, so one kind of damage does not carry over to the
    // next.
    auto m = icafixture::laplace(77, 6, 3000);
    c.spoil(m);
    CIcaInfomax infomax;
    EXPECT_EQ(infomax.runIca(mallocCopy(icafixture::sampleMajor(m)), m.n, static_cast<int>(m.samples)), 0) << c.name;
    EXPECT_EQ(infomax.lastResult(), CIcaInfomax::rankDeficient) << c.name;
    // A refused run must leave empty results, not matrices filled with NaN.
    EXPECT_TRUE(infomax.unmixing().empty() && infomax.activations().empty()) << c.name;
    CIcaFastIca fast;
    auto x = icafixture::sampleMajor(m);
    EXPECT_EQ(fast.run(x.data(), m.n, m.samples), 0) << c.name;
    EXPECT_EQ(fast.lastResult(), CIcaFastIca::rankDeficient) << c.name;
  }
}

TEST(IcaInfomax, StopEndsTheTrainingWithoutResults) {
  const auto m = icafixture::laplace(5, 4, 3000);
  // The flag is already set when training starts, so the outcome does not depend on timing. The
  // engine keeps only a pointer to it, so the flag must outlive the run.
  std::atomic<int> stop{1};
  CIcaInfomax engine;
  engine.stop = &stop;
  EXPECT_EQ(engine.runIca(mallocCopy(icafixture::sampleMajor(m)), m.n, static_cast<int>(m.samples)), 0);
  EXPECT_EQ(engine.lastResult(), CIcaInfomax::stopped);
  EXPECT_TRUE(engine.unmixing().empty());
}

TEST(IcaInfomax, SmallestInputsTrain) {
  // Two channels with twelve samples: block 2, learning rate 0.015 / ln 2.
  const auto m = icafixture::laplace(9, 2, 12);
  CIcaInfomax engine;
  ASSERT_EQ(engine.runIca(mallocCopy(icafixture::sampleMajor(m)), 2, 12), 1);
  for (double v : engine.unmixing()) EXPECT_TRUE(std::isfinite(v));
  EXPECT_GE(engine.trainingSteps(), 3);
  // A single channel leaves nothing to separate and is refused. The block holds 24 values, more
  // than the 12 that this call describes.
  EXPECT_EQ(engine.runIca(mallocCopy(icafixture::sampleMajor(m)), 1, 12), 0);
}

// The covariance after sphering is S C S. The factor 2 enters twice, which gives 4 on the diagonal
// where plain whitening would give 1.
TEST(IcaInfomax, SphereStepsGiveTwiceWhitenedChannels) {
  // Sphered by S = 2 V D^-1/2 V^T, the mean-free channels have the covariance 4 I.
  const auto m = icafixture::laplace(3, 4, 2000);
  std::vector<double> x = icafixture::sampleMajor(m);
  infomax::removeChannelMeans(4, 2000, x.data());
  icalinalg::Matrix s;
  ASSERT_EQ(infomax::computeSphere(4, 2000, x.data(), s), icalinalg::Status::ok);
  std::vector<double> z(x.size());
  infomax::sphereData(4, 2000, x.data(), s, z.data());
  const icalinalg::Matrix c = icalinalg::covarianceSampleMajor(4, 2000, z.data());
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(c[i * 4 + j], i == j ? 4.0 : 0.0, 1e-10) << i << "," << j;
  icalinalg::Matrix w;
  // w starts empty, so setIdentity has to size it as well as fill it.
  infomax::setIdentity(3, w);
  EXPECT_EQ(w, (icalinalg::Matrix{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST(IcaInfomax, WritesItsSignAndSortPassesToTheStandardOutput) {
  // Component 1 (w row -1) is dominated by its negative values and is turned; component 2 is not.
  const std::vector<double> z = {3, 3, -1, -1, -1, -1, -1, -1};  // sample-major, two channels
  const icalinalg::Matrix w = {-1, 0, 0, 1}, s = {1, 0, 0, 1};
  icalinalg::Matrix unmix, mix;
  std::vector<double> acts;
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(icalinalg::finishDecomposition(2, 4, w, s, z.data(), unmix, mix, acts, out), icalinalg::Status::ok);
  // A stream that was just written has to be repositioned before it can be read.
  std::rewind(out);
  char text[256] = {};
  const size_t got = std::fread(text, 1, sizeof text - 1, out);
  std::fclose(out);
  EXPECT_EQ(std::string(text, got),
            "Inverting negative activations: -1 2 \n1 2 \nPermuting the activation wave forms ...\n");
  EXPECT_EQ(acts[0], 3.0) << "the turned component is positive";

  // A run writes the same passes to the standard output by default, one number per component.
  const auto m = icafixture::laplace(9, 3, 300);
  CIcaInfomax engine;
  testing::internal::CaptureStdout();
  ASSERT_EQ(engine.runIca(mallocCopy(icafixture::sampleMajor(m)), 3, 300), 1);
  const std::string printed = testing::internal::GetCapturedStdout();
  // Which components are turned depends on the training, so each minus sign is optional. The
  // numbers themselves and the line breaks are fixed.
  const std::string pattern = "Inverting negative activations: -?1 -?2 -?3 \n1 2 3 \nPermuting the activation wave forms \\.\\.\\.\n";
  EXPECT_TRUE(testing::internal::RE::FullMatch(printed, testing::internal::RE(pattern.c_str()))) << printed;
  // A null progressOut silences the trace, and the second run must print nothing at all.
  engine.progressOut = nullptr;
  testing::internal::CaptureStdout();
  ASSERT_EQ(engine.runIca(mallocCopy(icafixture::sampleMajor(m)), 3, 300), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
