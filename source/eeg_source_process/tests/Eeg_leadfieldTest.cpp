// The EEG sphere lead field against MNE-Python's multi-shell coefficients and sphere-model
// forward, against a NumPy statement of the exact shell series, and its closed form against
// its series.
#include "source/eeg_source_process/Eeg_leadfield.h"

#include "source/eeg_source_process/EegShellSeries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace golden {
#include "source/eeg_source_process/tests/data/EegSphereLeadfieldGoldens.inc"
}

namespace {

// An n x 3 table addressed from 1, as the lead field reads and writes it.
struct Table {
  // ptr[0] stays null, and row i points one double before its first value so that columns run from
  // 1 to 3. For row 2, ptr[2] is data + 2, so ptr[2][1] is data[3]. Column 0 does not belong to
  // the row and must not be used.
  explicit Table(int rows, double fill = 0.0) : data(3 * rows, fill), ptr(rows + 1, nullptr) {
    for (int i = 1; i <= rows; ++i) ptr[i] = data.data() + 3 * (i - 1) - 1;
  }
  // The delegated constructor has already aimed the row pointers at data, so the values are copied
  // in place. Anything that reallocated data here would leave those pointers dangling.
  Table(const double* values, int rows) : Table(rows) {
    std::copy(values, values + 3 * rows, data.begin());
  }
  double* const* rows() { return ptr.data(); }
  // Both views reach the same storage: at(1, 2) is data[5], which is also rows()[2][3].
  double at(int i, int k) const { return data[3 * i + k]; }  // from 0
  std::vector<double> data;
  // These point into this object's own data. A copied Table would still have its rows in the
  // source's storage, so tables are built in place and handed on through rows().
  std::vector<double*> ptr;
};

// A position addressed from 1, with v[0] only padding. The lead field takes it writable and can
// move it, so the tests build a new one for each call or copy it beforehand.
struct Vec3 {
  Vec3(double x, double y, double z) : v{0.0, x, y, z} {}
  explicit Vec3(const double* p) : Vec3(p[0], p[1], p[2]) {}
  double v[4];
};

// Radii and conductivities addressed from 1.
struct Shells {
  explicit Shells(int model) {
    for (int k = 0; k < 4; ++k) {
      // Each model takes four consecutive golden values, so model 1 with k = 0 reads entry 4 into
      // r[1]. Index 0 of both arrays keeps its zero.
      r[k + 1] = golden::kModelRadii[4 * model + k];
      s[k + 1] = golden::kModelConductivities[4 * model + k];
    }
  }
  // Four coincident shells of one conductivity, which describe a homogeneous sphere through the
  // four-shell interface.
  Shells(double radius, double sigma) {
    for (int k = 1; k <= 4; ++k) {
      r[k] = radius;
      s[k] = sigma;
    }
  }
  double r[5] = {};
  double s[5] = {};
};

// Returns a new table on each call, since rows() gives write access to the values.
Table goldenElectrodes() { return Table(golden::kElectrodePositions, golden::kElectrodes); }

// The largest deviation of one dipole direction's potentials over all electrodes, relative to
// the largest reference potential of that direction.
double worstColumnDeviation(const Table& ours, const double* reference, int electrodes) {
  double worst = 0.0;
  for (int k = 0; k < 3; ++k) {
    // The scale is taken per direction, so a weakly radiating direction is not judged against a
    // strong one. A largest reference of 2 and a largest difference of 0.001 give 5e-4. The
    // reference column needs at least one non-zero entry, because top is the divisor.
    double top = 0.0, diff = 0.0;
    for (int i = 0; i < electrodes; ++i) {
      top = std::max(top, std::fabs(reference[3 * i + k]));
      diff = std::max(diff, std::fabs(ours.at(i, k) - reference[3 * i + k]));
    }
    worst = std::max(worst, diff / top);
  }
  return worst;
}

}  // namespace

TEST(EegShellSeries, OrderFactorsAreMnesMultiShellCoefficients) {
  for (int m = 0; m < golden::kModels; ++m) {
    const Shells shells(m);
    // The object steps through the orders: each next() gives the factor of the following n,
    // beginning at 1. The loop must therefore call it exactly once per order, and a second sweep
    // needs a new object.
    eegshell::ShellFactors factors(shells.r, shells.s);
    double worst = 0.0;
    for (int n = 1; n <= golden::kOrders; ++n) {
      const double mne = golden::kMneCoefficients[m * golden::kOrders + n - 1];
      // The factor carries the 2n+1 that MNE's coefficient leaves out, hence the division. The
      // deviation is relative to each coefficient, which is taken to be positive.
      worst = std::max(worst, std::fabs(double(factors.next()) / (2 * n + 1) - mne) / mne);
    }
    EXPECT_LE(worst, 3e-15) << "model " << m;
    std::printf("model %d: order factors against MNE's coefficients %.3g\n", m, worst);
  }
  // Alike shells: the homogeneous sphere's 2n+1.
  const Shells alike(0.085, 0.33);
  eegshell::ShellFactors factors(alike.r, alike.s);
  for (int n = 1; n <= golden::kOrders; ++n) EXPECT_DOUBLE_EQ(double(factors.next()), 2 * n + 1) << n;
}

TEST(EegLeadfield, FourShellsAgreeWithTheExactSeriesAtEveryEccentricity) {
  const double* references[] = {golden::kSeriesLeadfield0, golden::kSeriesLeadfield1};
  Table electrodes = goldenElectrodes();
  const CEeg_leadfieldqv& leadfield = processEegLeadfield();
  for (int m = 0; m < 2; ++m) {
    const Shells shells(m);
    for (int s = 0; s < golden::kSources; ++s) {
      // Sources are stored as consecutive triples, and the matching reference block begins 3 *
      // kElectrodes * s values into the model's array.
      Vec3 r0(golden::kSourcePositions + 3 * s);
      Table out(golden::kElectrodes);
      ASSERT_EQ(leadfield.fourShellLeadField(r0.v, shells.r, shells.s, electrodes.rows(),
                                             out.rows(), golden::kElectrodes),
                1);
      const double worst = worstColumnDeviation(
          out, references[m] + 3 * golden::kElectrodes * s, golden::kElectrodes);
      EXPECT_LE(worst, 1e-6) << "model " << m << " source " << s;
      std::printf("model %d source %d: against the exact series %.3g\n", m, s, worst);
    }
  }
}

TEST(EegLeadfield, ThirtyTwoTermsMissTheEccentricLowContrastSource) {
  // The eccentric source (0.9 of the brain radius) of the low-contrast model: a series cut at
  // 32 orders is far off, which the default settings are not.
  CEeg_leadfieldqv shortSeries;
  // Set on a local object, so the process-wide one used by the other tests keeps its 200 orders.
  shortSeries.m_maxTerms = 32;
  const Shells shells(1);
  Table electrodes = goldenElectrodes();
  const int s = 3;
  Vec3 r0(golden::kSourcePositions + 3 * s);
  Table out(golden::kElectrodes);
  shortSeries.fourShellLeadField(r0.v, shells.r, shells.s, electrodes.rows(), out.rows(),
                                 golden::kElectrodes);
  const double worst = worstColumnDeviation(
      out, golden::kSeriesLeadfield1 + 3 * golden::kElectrodes * s, golden::kElectrodes);
  // A lower bound on purpose: the error has to be over a hundred times the 1e-6 that the default
  // settings meet for this same source.
  EXPECT_GT(worst, 1e-4);
  std::printf("32 orders at eccentricity 0.9: %.3g off the exact series\n", worst);
}

TEST(EegLeadfield, FourShellsAgreeWithMnesSphereModel) {
  Table electrodes = goldenElectrodes();
  const Shells shells(0);
  for (int s = 0; s < golden::kSources; ++s) {
    Vec3 r0(golden::kSourcePositions + 3 * s);
    Table out(golden::kElectrodes);
    processEegLeadfield().computeLeadField(r0.v, shells.r, shells.s, electrodes.rows(),
                                           out.rows(), 4, golden::kElectrodes);
    const double* mne = golden::kMneLeadfield + 3 * golden::kElectrodes * s;
    const double worst = worstColumnDeviation(out, mne, golden::kElectrodes);
    // Looser than the bound for the exact series, because MNE's sphere model stands in for the
    // shells with a few fitted dipoles and is itself an approximation.
    EXPECT_LE(worst, 5e-3) << "source " << s;
    // The bound above is relative to the column's largest value, so small entries could change
    // sign unnoticed. With a largest value of 1, 0.002 against -0.002 deviates by only 0.004 and
    // would pass.
    int flipped = 0;
    for (int i = 0; i < 3 * golden::kElectrodes; ++i)
      if (out.data[i] * mne[i] < 0.0) ++flipped;
    EXPECT_EQ(flipped, 0) << "source " << s;
    std::printf("source %d: against MNE's sphere model %.3g\n", s, worst);
  }
}

TEST(EegLeadfield, ClosedFormEqualsTheSeriesOfAlikeShells) {
  // Electrodes on the sphere, including the poles, which lie on the line through the centre
  // and the on-axis dipoles; dipoles on and just off the z axis (beyond the minimum dipole
  // radius, nearer ones take the axis frame), on both sides.
  const double radius = 0.085, sigma = 0.33;
  std::vector<double> points(golden::kElectrodePositions,
                             golden::kElectrodePositions + 3 * golden::kElectrodes);
  for (double z : {radius, -radius}) points.insert(points.end(), {0.0, 0.0, z});
  // Two more than the golden electrodes, for the added poles.
  const int n = static_cast<int>(points.size() / 3);
  Table electrodes(points.data(), n);
  // The farthest dipole, (0.02, -0.01, 0.05), is about 0.0548 from the centre, 0.64 of the radius.
  // 0.64 to the power 200 is near 1e-38, so cutting the series there cannot disturb the 1e-15
  // comparison. The fourth dipole is 5e-5 off the axis, five times the minimum dipole radius.
  const Vec3 dipoles[] = {{0.0, 0.0, 0.03},   {0.0, 0.0, -0.045},   {0.02, -0.01, 0.05},
                          {3e-5, -4e-5, 0.05}, {-0.03, 0.04, -0.01}, {0.035, 0.025, 0.03}};
  CEeg_leadfieldqv converged;
  converged.m_termTolerance = 0.0;  // every one of the 200 orders
  const Shells alike(radius, sigma);
  for (const Vec3& dipole : dipoles) {
    // Separate copies, so that a position moved by the first call cannot reach the second.
    Vec3 a = dipole, b = dipole;
    Table closed(n), series(n);
    ASSERT_EQ(converged.singleSphereLeadField(a.v, radius, sigma, electrodes.rows(),
                                              closed.rows(), n),
              1);
    ASSERT_EQ(converged.fourShellLeadField(b.v, alike.r, alike.s, electrodes.rows(),
                                           series.rows(), n),
              1);
    const double worst = worstColumnDeviation(closed, series.data.data(), n);
    EXPECT_LE(worst, 1e-15) << dipole.v[1] << " " << dipole.v[2] << " " << dipole.v[3];
    std::printf("dipole (%g, %g, %g): closed form against series %.3g\n", dipole.v[1],
                dipole.v[2], dipole.v[3], worst);
  }
}

TEST(EegLeadfield, DipoleOnTheAxisGivesNoTangentialPotentialAtThePole) {
  Table electrode(1), row(1);
  electrode.ptr[1][3] = 0.085;
  const Shells shells(0);
  for (double z : {0.04, -0.04}) {
    Vec3 r0(0.0, 0.0, z);
    processEegLeadfield().fourShellLeadField(r0.v, shells.r, shells.s, electrode.rows(),
                                             row.rows(), 1);
    // By symmetry a tangential dipole on the axis gives exactly zero at the pole. The row also
    // starts at zero, so it is the z check below that shows the call wrote something.
    EXPECT_EQ(row.at(0, 0), 0.0) << z;
    EXPECT_EQ(row.at(0, 1), 0.0) << z;
    EXPECT_GT(row.at(0, 2), 0.0) << z;  // a z dipole below or above raises the pole
  }
}

// A dipole nearer the z axis than the minimum dipole radius is taken as lying on it: its rows
// are those of the dipole on the axis at the same distance from the centre.
TEST(EegLeadfield, DipoleNearTheAxisTakesTheAxisFrame) {
  Table electrodes = goldenElectrodes();
  const Shells shells(0);
  for (double z : {0.04, -0.04}) {
    // Just under the minimum dipole radius of 1e-5.
    const double off = 9e-6;
    // hypot lengthens z by about 1e-9 to keep the distance from the centre, without which the
    // exact comparison below would fail. copysign puts the dipole back on its own side for z =
    // -0.04.
    Vec3 near(off, 0.0, z), onAxis(0.0, 0.0, std::copysign(std::hypot(off, z), z));
    Table a(golden::kElectrodes), b(golden::kElectrodes);
    ASSERT_EQ(processEegLeadfield().fourShellLeadField(near.v, shells.r, shells.s, electrodes.rows(), a.rows(),
                                                       golden::kElectrodes),
              1);
    ASSERT_EQ(processEegLeadfield().fourShellLeadField(onAxis.v, shells.r, shells.s, electrodes.rows(), b.rows(),
                                                       golden::kElectrodes),
              1);
    for (size_t i = 0; i < a.data.size(); ++i) EXPECT_EQ(a.data[i], b.data[i]) << z << " " << i;
  }
}

TEST(EegLeadfield, DipoleAtTheCentreMovesOntoTheAxis) {
  Table electrodes = goldenElectrodes();
  const Shells shells(0);
  // Model 1 takes the closed form and model 4 the series, and both have to move the dipole.
  for (int model : {1, 4}) {
    Vec3 r0(0.0, 0.0, 0.0);
    Table out(golden::kElectrodes);
    EXPECT_EQ(processEegLeadfield().computeLeadField(r0.v, shells.r, shells.s,
                                                     electrodes.rows(), out.rows(), model,
                                                     golden::kElectrodes),
              1);
    EXPECT_EQ(r0.v[1], 0.0);
    EXPECT_EQ(r0.v[2], 0.0);
    // The caller's position is itself changed, to the minimum dipole radius on the positive z
    // axis. This is why r0 is built anew for each model.
    EXPECT_EQ(r0.v[3], 1e-5) << model;
    for (double v : out.data) EXPECT_TRUE(std::isfinite(v)) << model;
  }
}

TEST(EegLeadfield, ShellModelsMapOntoFourShells) {
  Table electrodes = goldenElectrodes();
  const int n = golden::kElectrodes;
  // Only entries 1 to 3 describe shells, which is enough for models 1 to 3.
  const double r[] = {0.0, 0.071, 0.079, 0.085, 0.0};
  const double s[] = {0.0, 0.33, 0.004, 0.33, 0.0};
  struct Case {
    int model;
    double radii[5];
    double sigmas[5];
  };
  // The missing shells are filled by repeating the innermost one. Boundaries that coincide and
  // have the same conductivity on both sides do not alter the potential, so model 2 becomes r1,
  // r1, r1, r2.
  const Case cases[] = {
      {2, {0, r[1], r[1], r[1], r[2]}, {0, s[1], s[1], s[1], s[2]}},
      {3, {0, r[1], r[1], r[2], r[3]}, {0, s[1], s[1], s[2], s[3]}},
  };
  const CEeg_leadfieldqv& leadfield = processEegLeadfield();
  for (const Case& c : cases) {
    Vec3 a(0.02, -0.01, 0.05), b = a;
    Table few(n), four(n);
    ASSERT_EQ(leadfield.computeLeadField(a.v, r, s, electrodes.rows(), few.rows(), c.model, n), 1);
    ASSERT_EQ(leadfield.computeLeadField(b.v, c.radii, c.sigmas, electrodes.rows(), four.rows(),
                                         4, n),
              1);
    // Exact equality, not a tolerance: both calls have to run the same arithmetic on the same four
    // shells.
    EXPECT_EQ(few.data, four.data) << "model " << c.model;
  }
  // One shell is the closed form.
  Vec3 a(0.02, -0.01, 0.05), b = a;
  Table one(n), closed(n);
  ASSERT_EQ(leadfield.computeLeadField(a.v, r, s, electrodes.rows(), one.rows(), 1, n), 1);
  leadfield.singleSphereLeadField(b.v, r[1], s[1], electrodes.rows(), closed.rows(), n);
  EXPECT_EQ(one.data, closed.data);
  // Any other model writes nothing.
  for (int model : {0, 5, -1}) {
    Vec3 p(0.02, -0.01, 0.05);
    // The fill of 7 makes any write visible, even a write of zeros.
    Table untouched(n, 7.0);
    EXPECT_EQ(leadfield.computeLeadField(p.v, r, s, electrodes.rows(), untouched.rows(), model,
                                         n),
              0);
    EXPECT_EQ(untouched.data, std::vector<double>(3 * n, 7.0)) << model;
  }
}

// Other tests count on these defaults: the axis test on 9e-6 lying below the minimum radius, the
// centre test on the dipole landing at 1e-5. Tests needing other settings change an object of
// their own.
TEST(EegLeadfield, ProcessWideObjectHasTheDefaultSeriesSettings) {
  const CEeg_leadfieldqv& shared = processEegLeadfield();
  EXPECT_EQ(shared.m_termTolerance, 1e-12);
  EXPECT_EQ(shared.m_maxTerms, 200);
  EXPECT_EQ(shared.m_smallTermRun, 4);
  EXPECT_EQ(shared.m_minDipoleRadius, 1e-5);
}
