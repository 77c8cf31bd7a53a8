// The second-order separation against a NumPy restatement on AR(2) mixtures, W A = I, Y = W X,
// and the row-matrix container.
#include "analysis/ica_process/IcaBss.h"

#include "analysis/ica_process_bin/IcaLinalg.h"
#include "analysis/ica_process_bin/tests/IcaFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>

namespace {

#include "analysis/ica_process/tests/data/SobiGoldens.inc"

struct Rows {
  CIcaRowMatrix m;
  explicit Rows(const icafixture::Mixture& mix) {
    m.allocate(mix.n, static_cast<int>(mix.samples));
    for (int i = 0; i < mix.n; ++i)
      for (int64_t t = 0; t < mix.samples; ++t) m.rows[i][t] = mix.channels[i * mix.samples + t];
  }
};

TEST(IcaBss, EqualsTheRestatementAndInvertsItsUnmixing) {
  const auto mix = icafixture::ar2(1904, 8, 20000);
  Rows x(mix);
  CIcaBss bss;
  std::vector<CString> posted;
  bss.post = [&](const CString& s) { posted.push_back(s); };
  ASSERT_EQ(bss.separate(40, 8, 20000, x.m.rows), 1);
  EXPECT_EQ(bss.sweeps(), kSobiSweeps);
  EXPECT_GT(bss.sweeps(), 1);
  double wMax = 0, aMax = 0;
  for (int e = 0; e < 64; ++e) {
    wMax = std::max(wMax, std::fabs(kSobiUnmixing[e]));
    aMax = std::max(aMax, std::fabs(kSobiMixing[e]));
  }
  // The converged rotation is fixed by the data to about 1e-9 (rounding in the lag sums moves
  // it that far), so the two sides agree to that, not to the last digit.
  double wDev = 0, aDev = 0;
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) {
      wDev = std::max(wDev, std::fabs(bss.unmixing()[i][j] - kSobiUnmixing[i * 8 + j]) / wMax);
      aDev = std::max(aDev, std::fabs(bss.mixing()[i][j] - kSobiMixing[i * 8 + j]) / aMax);
    }
  EXPECT_LT(wDev, 1e-8);
  EXPECT_LT(aDev, 1e-8);
  RecordProperty("unmixing_deviation", std::to_string(wDev * 1e10) + "e-10");
  RecordProperty("mixing_deviation", std::to_string(aDev * 1e10) + "e-10");
  RecordProperty("amari", std::to_string(icalinalg::amariIndex(8, [&] { icalinalg::Matrix w(64), p(64); for (int i = 0; i < 8; ++i) for (int j = 0; j < 8; ++j) w[i * 8 + j] = bss.unmixing()[i][j]; icalinalg::multiply(8, 8, 8, w.data(), mix.mixing.data(), p.data()); return p; }())));
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) {
      double wa = 0;
      for (int k = 0; k < 8; ++k) wa += bss.unmixing()[i][k] * bss.mixing()[k][j];
      EXPECT_NEAR(wa, i == j ? 1.0 : 0.0, 1e-10);
    }
  // Y = W X for the mean-free rows that the run left in X.
  for (int i = 0; i < 8; ++i)
    for (int64_t t = 0; t < 20000; t += 1999) {
      double y = 0;
      for (int k = 0; k < 8; ++k) y += bss.unmixing()[i][k] * x.m.rows[k][t];
      EXPECT_NEAR(bss.sources()[i][t], y, 1e-10);
    }
  icalinalg::Matrix w(64), p(64);
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) w[i * 8 + j] = bss.unmixing()[i][j];
  icalinalg::multiply(8, 8, 8, w.data(), mix.mixing.data(), p.data());
  EXPECT_LT(icalinalg::amariIndex(8, p), 0.015);
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted.front(), CString("Preparing BSS Sphering..."));
  EXPECT_EQ(posted.back(), CString("Cleaning ICA data..."));
}

TEST(IcaBss, SweepsUntilTheRotationsVanish) {
  // One sweep leaves the lag matrices far from diagonal; the converged result separates better.
  const auto mix = icafixture::ar2(1904, 8, 20000);
  auto amari = [&](int sweeps) {
    Rows x(mix);
    CIcaBss bss;
    bss.maxSweeps = sweeps;
    EXPECT_EQ(bss.separate(40, 8, 20000, x.m.rows), 1);
    icalinalg::Matrix w(64), p(64);
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j) w[i * 8 + j] = bss.unmixing()[i][j];
    icalinalg::multiply(8, 8, 8, w.data(), mix.mixing.data(), p.data());
    return icalinalg::amariIndex(8, p);
  };
  EXPECT_LT(amari(100), 0.5 * amari(1));
}

// The run says each of its steps once, and Stop ends it during the rotation with no result.
TEST(IcaBss, SaysItsStepsAndStopsDuringTheRotation) {
  const auto mix = icafixture::ar2(1904, 8, 20000);
  Rows x(mix);
  CIcaBss bss;
  std::vector<std::string> said;
  bss.post = [&](const CString& s) { said.push_back(s.toUtf8()); };
  ASSERT_EQ(bss.separate(40, 8, 20000, x.m.rows), 1);
  EXPECT_EQ(said, (std::vector<std::string>{"Preparing BSS Sphering...", "nSphering...",
                                            "Obtaining Correlation Matrices...", "Rotating...",
                                            "Cleaning ICA data..."}));

  Rows again(mix);
  std::atomic<int> stop{0};
  CIcaBss stopped;
  stopped.stop = &stop;
  stopped.post = [&](const CString& s) {
    if (s == CString("Rotating...")) stop = 1;
  };
  EXPECT_EQ(stopped.separate(40, 8, 20000, again.m.rows), 0);
  EXPECT_EQ(stopped.unmixing(), nullptr);
}

TEST(IcaBss, RefusesDependentOrTooShortInput) {
  auto mix = icafixture::ar2(3, 4, 400);
  for (int64_t t = 0; t < mix.samples; ++t) mix.channels[2 * mix.samples + t] = 2.0 * mix.channels[t];
  Rows x(mix);
  CIcaBss bss;
  EXPECT_EQ(bss.separate(40, 4, 400, x.m.rows), 0);
  EXPECT_TRUE(bss.rankDeficient());
  EXPECT_EQ(bss.unmixing(), nullptr);
  EXPECT_EQ(bss.getComponents(), 0);
  // Samples not above the channels, and lags beyond the samples (capped at N - 1).
  Rows few(icafixture::ar2(4, 4, 4));
  EXPECT_EQ(bss.separate(40, 4, 4, few.m.rows), 0);
  Rows shortRows(icafixture::ar2(4, 3, 12));
  EXPECT_EQ(bss.separate(40, 3, 12, shortRows.m.rows), 1);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_TRUE(std::isfinite(bss.mixing()[i][j]));
}

TEST(IcaRowMatrix, AllocatesKeepsAndReleases) {
  CIcaRowMatrix m;
  EXPECT_EQ(m.allocate(0, 5), nullptr);
  EXPECT_EQ(m.allocate(3, -1), nullptr);
  double** rows = m.allocate(3, 5);
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(m.rows[3], nullptr);
  EXPECT_EQ(m.channelIndex[2], 0);
  rows[1][4] = 2.5;
  EXPECT_EQ(m.allocate(3, 5), rows);
  EXPECT_EQ(m.rows[1][4], 2.5);
  ASSERT_NE(m.allocate(2, 5), nullptr);
  EXPECT_EQ(m.rowCount, 2);
  // Other sizes release the rows held before the count is looked at; rows of length 0 are rows.
  EXPECT_EQ(m.allocate(0, 5), nullptr);
  EXPECT_EQ(m.rows, nullptr);
  EXPECT_EQ(m.rowCount, 0);
  ASSERT_NE(m.allocate(2, 0), nullptr);
  EXPECT_EQ(m.rowLength, 0);
  m.release();
  EXPECT_EQ(m.rows, nullptr);
  EXPECT_EQ(m.rowLength, 0);
}

}  // namespace
