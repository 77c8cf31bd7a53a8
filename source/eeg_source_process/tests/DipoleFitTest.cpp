#include "source/eeg_source_process/DipoleFit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "source/eeg_source_process/Eeg_leadfield.h"
#include "source/eeg_source_process/EegFitSupport.h"
#include "source/eeg_source_process/tests/EegFitGoldens.h"

namespace {

using Head = EegFitHead;

double distance(const double* a, const double* b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

// Noise-free samples of dipoles at positions (1-based, 3k) with moments rows (T x 3k).
Table1 simulate(Head& h, std::vector<double> positions, Table1& moments) {
  const int k = moments.cols / 3;
  Table1 data(moments.rows, h.n);
  Table1 lf(h.n, 3);
  for (int j = 0; j < k; ++j) {
    double p[4] = {0, positions[1 + 3 * j], positions[2 + 3 * j], positions[3 + 3 * j]};
    EXPECT_EQ(1, processEegLeadfield().computeLeadField(p, h.radii, h.sigmas, h.electrodes.m(),
                                                        lf.m(), 4, h.n));
    for (int t = 1; t <= moments.rows; ++t)
      for (int i = 1; i <= h.n; ++i)
        for (int a = 1; a <= 3; ++a) data.at(t, i) += lf.at(i, a) * moments.at(t, 3 * j + a);
  }
  return data;
}

}  // namespace

// The full fit on MNE's noise-free 64-electrode data: the grid start, Powell and the moments
// against mne.fit_dipole and the truth.
TEST(DipoleFit, MatchesMneOnNoiseFreeData) {
  Head h;
  Table1& data = h.g.at("fit_data");
  const int T = data.rows;
  Table1 positions(T, 3), moments(T, 3);
  CDipoleFitqv fit;
  CString message;
  const auto begin = std::chrono::steady_clock::now();
  ASSERT_EQ(1, fit.fitDipoles(positions.m(), moments.m(), h.radii, h.sigmas, h.electrodes.m(),
                              nullptr, data.m(), 4, h.n, T, 1, 1.0, &message))
      << message.toUtf8();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  RecordProperty("fit_seconds", std::to_string(seconds));
  const double* truth = h.g.at("fit_true_position").row(1) + 1;
  for (int t = 1; t <= T; ++t) {
    SCOPED_TRACE(t);
    const double* mne = h.g.at("mne_positions").row(t) + 1;
    EXPECT_LT(distance(positions.row(t) + 1, mne), 0.5e-3);
    EXPECT_LT(distance(positions.row(t) + 1, truth), 0.5e-3);
    for (int a = 1; a <= 3; ++a) EXPECT_EQ(positions.at(t, a), positions.at(1, a));
    // Moments against MNE's, relative to the moment's size (the two lead fields differ by
    // MNE's series approximation, about 1e-3).
    const double* q = h.g.at("mne_moments").row(t) + 1;
    const double size = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
    EXPECT_LT(distance(moments.row(t) + 1, q) / size, 2e-2);
    // Goodness of fit of our model on the average-referenced data, and against MNE's.
    std::vector<double> model(h.n + 1);
    ASSERT_EQ(1, fit.modelPotentials(positions.row(t), moments.row(t), h.radii, h.sigmas,
                                     h.electrodes.m(), model.data(), 4, h.n, 1));
    const std::vector<double> d = eegfit::referencedRow(data.row(t), h.n);
    double residual = 0.0, energy = 0.0;
    for (int i = 0; i < h.n; ++i) {
      residual += (d[i] - model[i + 1]) * (d[i] - model[i + 1]);
      energy += d[i] * d[i];
    }
    const double gof = 1.0 - residual / energy;
    EXPECT_GT(gof, 0.999);
    EXPECT_NEAR(gof, h.g.at("mne_gof").at(1, t), 2e-3);
  }
}

// Data of a dipole that sits on a grid point: the scan returns that point, whatever the start.
TEST(DipoleFit, StartScanFindsTheGridPointOfTheSource) {
  Head h;
  const double step = h.radii[1] / 20.0;
  const struct {
    int ix, iy, iz;
  } cases[] = {{3, 5, 14}, {-8, 2, 10}, {0, 0, 1}, {-4, -6, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ix << "," << c.iy << "," << c.iz);
    std::vector<double> truth = vector1({c.ix * step, c.iy * step, c.iz * step});
    Table1 q(1, 3);
    q.at(1, 1) = 10e-9, q.at(1, 2) = -20e-9, q.at(1, 3) = 5e-9;
    Table1 data = simulate(h, truth, q);
    std::vector<double> p = vector1({0.03, -0.03, 0.0});
    CDipoleFitqv fit;
    EXPECT_EQ(1, fit.scanStartPositions(p.data(), h.radii, h.sigmas, h.electrodes.m(), nullptr,
                                        data.row(1), 4, h.n, 1));
    EXPECT_LT(distance(p.data() + 1, truth.data() + 1), 1e-12);
  }
}

// The start check: a start that explains the data skips the scan, so a local Powell fit from a
// nearby start ends at the source; a threshold of 1 always scans.
TEST(DipoleFit, StartCheckAndReferenceRow) {
  Head h;
  std::vector<double> truth = vector1({0.015, -0.01, 0.045});
  Table1 q(3, 3);
  const double rows[3][3] = {{10e-9, 5e-9, -3e-9}, {20e-9, 10e-9, -6e-9}, {30e-9, 15e-9, -9e-9}};
  for (int t = 1; t <= 3; ++t)
    for (int a = 1; a <= 3; ++a) q.at(t, a) = rows[t - 1][a - 1];
  Table1 data = simulate(h, truth, q);
  const struct {
    double threshold;
    int T;
  } cases[] = {{0.0, 1}, {-1.0, 3}, {1.0, 3}, {0.5, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.threshold << " T=" << c.T);
    Table1 positions(c.T, 3), moments(c.T, 3);
    positions.at(1, 1) = 0.017, positions.at(1, 2) = -0.008, positions.at(1, 3) = 0.046;
    for (int a = 1; a <= 3; ++a) moments.at(1, a) = q.at(1, a);
    CDipoleFitqv fit;
    CString message;
    ASSERT_EQ(1, fit.fitDipoles(positions.m(), moments.m(), h.radii, h.sigmas, h.electrodes.m(),
                                nullptr, data.m(), 4, h.n, c.T, 1, c.threshold, &message))
        << message.toUtf8();
    for (int t = 1; t <= c.T; ++t) {
      EXPECT_LT(distance(positions.row(t) + 1, truth.data() + 1), 1e-5);
      EXPECT_LT(distance(moments.row(t) + 1, q.row(t) + 1), 1e-3 * 30e-9);
    }
  }
}

// Two dipoles: the scan places them one after the other, Powell refines both.
TEST(DipoleFit, FitsTwoDipoles) {
  Head h;
  std::vector<double> truth = vector1({0.03, 0.01, 0.04, -0.025, -0.01, 0.045});
  Table1 q(4, 6);
  const double rows[4][6] = {{10e-9, 0, 5e-9, 0, 8e-9, 0},
                             {4e-9, 0, 2e-9, 0, 12e-9, 0},
                             {12e-9, 0, 6e-9, 0, -4e-9, 0},
                             {-6e-9, 0, -3e-9, 0, 10e-9, 0}};
  for (int t = 1; t <= 4; ++t)
    for (int a = 1; a <= 6; ++a) q.at(t, a) = rows[t - 1][a - 1];
  Table1 data = simulate(h, truth, q);
  Table1 positions(4, 6), moments(4, 6);
  CDipoleFitqv fit;
  CString message;
  ASSERT_EQ(1, fit.fitDipoles(positions.m(), moments.m(), h.radii, h.sigmas, h.electrodes.m(),
                              nullptr, data.m(), 4, h.n, 4, 2, 1.0, &message))
      << message.toUtf8();
  // The order of the two fitted dipoles is not fixed: match them either way.
  const double* p = positions.row(4) + 1;
  const double* s = truth.data() + 1;
  const double straight = std::max(distance(p, s), distance(p + 3, s + 3));
  const double crossed = std::max(distance(p, s + 3), distance(p + 3, s));
  EXPECT_LT(std::min(straight, crossed), 1e-4);
}

// Singular values below 1e-6 of the largest are dropped: two dipoles at one place share the
// moment of one instead of producing huge opposite moments.
TEST(DipoleFit, DegenerateLeadFieldGivesTheMinimumNormMoments) {
  Head h;
  std::vector<double> one = vector1({0.01, 0.02, 0.05});
  Table1 q(1, 3);
  q.at(1, 1) = 8e-9, q.at(1, 2) = -4e-9, q.at(1, 3) = 6e-9;
  Table1 data = simulate(h, one, q);
  std::vector<double> both = vector1({0.01, 0.02, 0.05, 0.01, 0.02, 0.05});
  std::vector<double> m(7, 0.0);
  CDipoleFitqv fit;
  EXPECT_EQ(0, fit.fitMoments(both.data(), m.data(), h.radii, h.sigmas, h.electrodes.m(),
                              data.row(1), 4, h.n, 2));
  for (int a = 1; a <= 3; ++a) {
    EXPECT_NEAR(m[a], q.at(1, a) / 2, 1e-6 * 8e-9);
    EXPECT_NEAR(m[a + 3], q.at(1, a) / 2, 1e-6 * 8e-9);
  }
  EXPECT_LT(fit.fitResidual(both.data(), nullptr, h.radii, h.sigmas, h.electrodes.m(), nullptr,
                            data.row(1), 4, h.n, 2),
            1e-20 * fit.fitResidual(one.data(), vector1({0, 0, 0}).data(), h.radii, h.sigmas,
                                    h.electrodes.m(), nullptr, data.row(1), 4, h.n, 1));
}

// Residual and penalty: the common reference, weights and the penalty weight.
TEST(DipoleFit, ResidualWeightsAndPenalty) {
  Head h;
  std::vector<double> pos = vector1({0.01, 0.02, 0.05});
  Table1 q(2, 3);
  q.at(1, 1) = 8e-9, q.at(2, 2) = 5e-9;
  Table1 data = simulate(h, pos, q);
  // A common offset on every electrode does not change the residual: data and lead field share
  // the average reference.
  Table1 shifted = data;
  for (int i = 1; i <= h.n; ++i) shifted.at(1, i) += 3e-6;
  CDipoleFitqv fit;
  std::vector<double> off = vector1({0.0, 0.0, 0.03});
  const double plain = fit.fitResidual(off.data(), nullptr, h.radii, h.sigmas, h.electrodes.m(),
                                       nullptr, data.row(1), 4, h.n, 1);
  EXPECT_GT(plain, 0.0);
  EXPECT_NEAR(fit.fitResidual(off.data(), nullptr, h.radii, h.sigmas, h.electrodes.m(), nullptr,
                              shifted.row(1), 4, h.n, 1),
              plain, 1e-9 * plain);
  // Identity weights give the plain sum of squares, doubled weights twice that.
  Table1 W(h.n, h.n);
  for (int i = 1; i <= h.n; ++i) W.at(i, i) = 2.0;
  EXPECT_NEAR(fit.fitResidual(off.data(), nullptr, h.radii, h.sigmas, h.electrodes.m(), W.m(),
                              data.row(1), 4, h.n, 1),
              2.0 * plain, 1e-9 * plain);

  CDipoleFit::FitState state;
  state.k = 1, state.n = h.n, state.T = 2, state.shellModel = 4;
  state.radii = h.radii, state.conductivities = h.sigmas, state.electrodes = h.electrodes.m();
  state.data = data.m();
  EXPECT_EQ(0.0, fit.fitObjective(state, nullptr));
  double energy = 0.0;
  for (int t = 1; t <= 2; ++t)
    for (double v : eegfit::referencedRow(data.row(t), h.n)) energy += v * v;
  EXPECT_NEAR(state.penaltyWeight, energy, 1e-12 * energy);
  state.weights = W.m();
  fit.fitObjective(state, nullptr);
  EXPECT_EQ(state.penaltyWeight, double(h.n) * 2);
  // Two dipoles closer than 3 mm and a dipole near the innermost shell pay the penalties.
  state.weights = nullptr;
  state.k = 2;
  fit.fitObjective(state, nullptr);
  std::vector<double> close = vector1({0.01, 0.02, 0.05, 0.01, 0.02, 0.0505});
  std::vector<double> apart = vector1({0.01, 0.02, 0.05, -0.02, 0.0, 0.03});
  EXPECT_GT(fit.fitObjective(state, close.data()), state.penaltyWeight * std::exp(2.0));
  EXPECT_LT(fit.fitObjective(state, apart.data()), 1e-6 * state.penaltyWeight);
}

// Model potentials: outside the innermost sphere nothing is computed; inside they carry the
// average reference.
TEST(DipoleFit, ModelPotentials) {
  Head h;
  CDipoleFitqv fit;
  std::vector<double> out(h.n + 1, 7.0);
  std::vector<double> moment = vector1({1e-8, 0, 0});
  std::vector<double> outside = vector1({0.0, 0.0, h.radii[1] + 1e-4});
  EXPECT_EQ(0, fit.modelPotentials(outside.data(), moment.data(), h.radii, h.sigmas,
                                   h.electrodes.m(), out.data(), 4, h.n, 1));
  for (int i = 1; i <= h.n; ++i) ASSERT_EQ(out[i], 7.0);
  std::vector<double> inside = vector1({0.0, 0.01, 0.05});
  EXPECT_EQ(1, fit.modelPotentials(inside.data(), moment.data(), h.radii, h.sigmas,
                                   h.electrodes.m(), out.data(), 4, h.n, 1));
  double sum = 0.0, size = 0.0;
  for (int i = 1; i <= h.n; ++i) sum += out[i], size = std::max(size, std::abs(out[i]));
  EXPECT_GT(size, 0.0);
  EXPECT_LT(std::abs(sum), 1e-12 * size * h.n);
}

// A fit that cannot finish says so instead of handing back a position: the minimiser's cap,
// data that are not numbers, a shell model outside 1..4.
TEST(DipoleFit, FailureIsReportedWithAMessage) {
  Head h;
  {
    Table1& data = h.g.at("fit_data");
    Table1 positions(data.rows, 3, -1.0), moments(data.rows, 3, -1.0);
    positions.at(1, 1) = 0.0, positions.at(1, 2) = 0.0, positions.at(1, 3) = 0.03;
    CDipoleFitqv fit;
    CString message;
    EXPECT_EQ(0, fit.fitDipoles(positions.m(), moments.m(), h.radii, h.sigmas, h.electrodes.m(),
                                nullptr, data.m(), 4, h.n, data.rows, 1, 0.0, &message, 1));
    EXPECT_EQ(message.toUtf8(), "The minimisation did not converge in 1 iterations.");
    for (int t = 2; t <= data.rows; ++t)
      for (int a = 1; a <= 3; ++a) {
        EXPECT_EQ(positions.at(t, a), -1.0);
        EXPECT_EQ(moments.at(t, a), -1.0);
      }
  }
  Table1 data(1, h.n, 1e-6);
  data.at(1, 5) = std::numeric_limits<double>::quiet_NaN();
  Table1 positions(1, 3), moments(1, 3);
  positions.at(1, 3) = 0.04;
  CDipoleFitqv fit;
  CString message;
  EXPECT_EQ(0, fit.fitDipoles(positions.m(), moments.m(), h.radii, h.sigmas, h.electrodes.m(),
                              nullptr, data.m(), 4, h.n, 1, 1, 0.0, &message));
  EXPECT_FALSE(message.IsEmpty());
  message.Empty();
  Table1 good(1, h.n);
  EXPECT_EQ(0, fit.fitDipoles(positions.m(), moments.m(), h.radii, h.sigmas, h.electrodes.m(),
                              nullptr, good.m(), 5, h.n, 1, 1, 0.0, &message));
  EXPECT_FALSE(message.IsEmpty());
}
