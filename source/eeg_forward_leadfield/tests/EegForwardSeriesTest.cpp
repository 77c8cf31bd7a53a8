// The EEG potentials of both forward types against the exact multi-shell series (MNE's shell
// factors times the homogeneous Legendre series), for one to four shells and eccentricities up
// to 0.88, with the sources on the axes and on the electrode's ray.
#include "source/eeg_forward_leadfield/EegForwardqv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace golden {
#include "source/eeg_forward_leadfield/tests/data/EegForwardGoldens.inc"
}

namespace {

// The largest deviation over the pairs, relative to each pair's largest potential.
double worst(const CEegForwardqv& model, const double* data, int pairs) {
  double w = 0.0;
  for (int p = 0; p < pairs; ++p) {
    const double* row = data + 9 * p;
    double L[3];
    const int ok = model.forwardType == 1 ? model.leadfieldCtf(row, row + 3, L) : model.leadfieldMsa(row, row + 3, L);
    EXPECT_EQ(ok, 1) << "pair " << p;
    const double scale = std::max({std::fabs(row[6]), std::fabs(row[7]), std::fabs(row[8])});
    for (int k = 0; k < 3; ++k) w = std::max(w, std::fabs(L[k] - row[6 + k]) / scale);
  }
  return w;
}

void setShells(CEegForwardqv& m, const double* radii, const double* sigma, int shells, int first) {
  for (int k = 0; k < shells; ++k) {
    m.radii[first + k] = radii[k];
    m.conductivities[first + k] = sigma[k];
  }
}

}  // namespace

TEST(EegForwardSeries, BothTypesEqualTheExactSeries) {
  struct Case {
    const char* name;
    int type, shells;
    const double *radii, *sigma, *data;
    int pairs, count, first;
  } cases[] = {
      {"one shell, closed form", 0, 1, golden::kOneShellRadii, golden::kOneShellSigma, golden::kOneShellData,
       golden::kOneShellPairs, 1, 0},
      {"model defaults, type 1", 0, 4, golden::kModelDefaultsRadii, golden::kModelDefaultsSigma,
       golden::kModelDefaultsData, golden::kModelDefaultsPairs, 4, 0},
      {"model defaults, type 2", 1, 4, golden::kModelDefaultsRadii, golden::kModelDefaultsSigma,
       golden::kModelDefaultsData, golden::kModelDefaultsPairs, 4, 0},
      {"three shells, type 1", 0, 3, golden::kThreeShellsRadii, golden::kThreeShellsSigma, golden::kThreeShellsData,
       golden::kThreeShellsPairs, 3, 1},
      {"four shells, type 1", 0, 4, golden::kFourShellsRadii, golden::kFourShellsSigma, golden::kFourShellsData,
       golden::kFourShellsPairs, 4, 0},
      {"four shells, type 2", 1, 4, golden::kFourShellsRadii, golden::kFourShellsSigma, golden::kFourShellsData,
       golden::kFourShellsPairs, 4, 0},
  };
  for (const Case& c : cases) {
    CEegForwardqv model;
    model.forwardType = c.type;
    model.numSpheres = c.shells;
    setShells(model, c.radii, c.sigma, c.count, c.first);
    const double w = worst(model, c.data, c.pairs);
    EXPECT_LT(w, 1e-10) << c.name;
    std::printf("%s: largest deviation from the exact series %.3g of the pair's largest potential\n", c.name, w);
  }
}
