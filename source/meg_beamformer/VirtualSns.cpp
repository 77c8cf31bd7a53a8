// Virtual-sensor values through beamformer weights.
#include "source/meg_beamformer/VirtualSns.h"

#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"
#include "source/solver_core/meg/MDataTimeInverse.h"

#include <cmath>
#include <new>

int CVirtualSns08Filter::initBeamformer(CMDTrialqv*) {
  // The matrices are emptied before the host is asked, so a refusal leaves them empty too.
  cleanWorkMatrix();
  return host != nullptr && host->checkdata4srcscan() ? 1 : 0;
}

double CVirtualSns08Filter::filterSensorData(const CMMatrix2Dqv* W, const double* b, int n, bool sensorsInRows) const {
  if (n <= 0 || W == nullptr || b == nullptr || W->getDataPP() == nullptr) return 0.0;
  if (sensorsInRows ? (W->m_nRows < n || W->m_nCols < 3) : (W->m_nRows < 3 || W->m_nCols < n)) return 0.0;
  auto w = [&](int o, int k) { return sensorsInRows ? (*W)[k][o] : (*W)[o][k]; };
  double scale[3] = {1.0, 1.0, 1.0};
  // Normalised in a copy: dividing W in place would filter every second sample of a run with the
  // weights as they were before (the second division undoes the first).
  if (vsNormalize) {
    // Weights 2 and -4 give top 16 and scale 1/16, so they act as 0.125 and -0.25: the divisor is
    // the largest square, not the largest magnitude.
    for (int o = 0; o < 3; ++o) {
      double top = 0.0;
      for (int k = 0; k < n; ++k) top = std::max(top, w(o, k) * w(o, k));
      // An orientation without weights stays 0 instead of becoming 0/0.
      scale[o] = top > 0.0 ? 1.0 / top : 0.0;
    }
  }
  const double d = vsMean ? 1.0 : static_cast<double>(n);
  double sum = 0.0;
  for (int k = 0; k < n; ++k)
    for (int o = 0; o < 3; ++o) {
      // The division by d comes before the squaring, so with vsSquare and n = 2 a product of 6
      // adds 9, not 18.
      const double v = b[k] * w(o, k) * scale[o] / d;
      sum += vsSquare ? v * v : v;
    }
  return sum;
}

double CVirtualSns08Filter::filterSensorData3S(const CMMatrix2Dqv* W, const double* b, int n) const {
  return filterSensorData(W, b, n, false);
}

double CVirtualSns08Filter::filterSensorDataS3(const CMMatrix2Dqv* W, const double* b, int n) const {
  return filterSensorData(W, b, n, true);
}

// r is the length of data row i, taken before that row of out is written. A row 3, 4 with
// lead-field value 2 at j = 0 gives r = 5 and out 5 * 2 + 1.5 = 11.5.
int CVirtualSns08Filter::filtData4LeadField(double** lf, double** data, double** out, int n, int rows, int column) {
  for (int i = 0; i < rows; ++i) {
    double r = 0.0;
    for (int j = 0; j < n; ++j) r += data[i][j] * data[i][j];
    r = std::sqrt(r);
    for (int j = 0; j < n; ++j) out[i][j] = r * lf[j][column] + data[i][j] * 0.5;
  }
  return 1;
}

int CVirtualSns09Src::initBeamformer4vc() {
  // Data already bound are kept and ownsTimeInverse stays as it is, so ownership is claimed just
  // for an object made here.
  if (timeInverse != nullptr) return 1;
  timeInverse = new (std::nothrow) CMDataTimeInverseqv;
  ownsTimeInverse = timeInverse != nullptr;
  return ownsTimeInverse ? 1 : 0;
}
