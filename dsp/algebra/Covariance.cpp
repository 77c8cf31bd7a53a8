// Covariance methods, their selectors and the helpers of the complete class.
#include "dsp/algebra/Covariance.h"

#include "dsp/algebra/CrossProducts.h"
#include "dsp/algebra/DlgCovarianceSettings.h"
#include "outside/matrix/Matrix2D.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

using crossproducts::Layout;

// Covariance of the samples selected by use (all when null): means over them when asked,
// sums over them, divided by count.
int covarianceOf(double** data, Layout layout, int64_t S, int64_t T, bool removeMean, const unsigned char* use,
                 int64_t count, double** out) {
  // The vector stays empty when the means are kept. A null pointer then goes down instead of it,
  // and the result is the raw second moment, sum x y / count.
  std::vector<double> means;
  if (removeMean) {
    means.resize(static_cast<size_t>(S));
    // The divisor is the number of selected samples, not T, so the means belong to the same
    // samples as the sums below.
    crossproducts::channelMeans(data, layout, S, T, use, static_cast<double>(count), means.data());
  }
  // centredSums writes out only after the last block has succeeded, so a 0 from here leaves the
  // caller's matrix as it was.
  if (!crossproducts::centredSums(data, layout, S, T, removeMean ? means.data() : nullptr, use, out)) return 0;
  // Both triangles are divided by the same number, which keeps the exact symmetry that centredSums
  // delivers.
  for (int64_t i = 0; i < S; ++i) {
    for (int64_t j = 0; j < S; ++j) out[i][j] /= static_cast<double>(count);
  }
  return 1;
}

// Shared route of methods 0 to 2. The size checks also keep the divisor T above zero. The catch
// serves the means vector, since centredSums handles its own allocation failures and reports them
// as 0.
int allSamples(double** data, Layout layout, int64_t S, int64_t T, bool removeMean, double** out) {
  if (!data || !out || S <= 0 || T <= 0) return 0;
  try {
    return covarianceOf(data, layout, S, T, removeMean, nullptr, T, out);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

// Means and sums over the active samples only: summing the whole window while dividing by the
// active count adds (T - a) m_k m_l, so zero padding would still change the covariance.
int activeSamplesOnly(double** data, Layout layout, int64_t S, int64_t T, bool removeMean, double** out) {
  if (!data || !out || S <= 0 || T <= 0) return 0;
  try {
    // One byte per sample, filled by activeSamples and then read by both the means and the sums,
    // so the two agree on which samples count.
    std::vector<unsigned char> use(static_cast<size_t>(T));
    const int64_t active = crossproducts::activeSamples(data, layout, S, T, use.data());
    // Without this return the means and sums would be divided by zero. The caller's out has not
    // been written at this point.
    if (active == 0) return 0;
    // Two sensors with the samples (1,2), (3,4), (0,0), (0,0) have active = 2 and means 2 and 3,
    // so their covariance is (1 + 1) / 2 = 1. Over all four samples the means would be 1 and 1.5
    // and the covariance 8 / 4 = 2.
    return covarianceOf(data, layout, S, T, removeMean, use.data(), active, out);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

// A new zero-filled S x S matrix for the sensor x time matrix M, or null.
std::unique_ptr<CMMatrix2Dqv> resultFor(const CMMatrix2Dqv* M) {
  // The data pointer and both sizes are checked here, so the callers can pass M's rows straight
  // on. The unique_ptr frees the matrix on every early return until a caller releases it.
  if (!M || !M->getDataPP() || M->m_nRows <= 0 || M->m_nCols <= 0) return nullptr;
  auto C = std::make_unique<CMMatrix2Dqv>();
  if (!C->checkInit(M->m_nRows, M->m_nRows, true)) return nullptr;
  return C;
}

}  // namespace

// n must be positive: n = 0 gives 0 / 0, which is not a number, and the two vector covariances
// built on this mean inherit that.
double Covariance01::calculateMeanValue(int64_t n, const double* x) {
  double sum = 0.0;
  for (int64_t i = 0; i < n; ++i) sum += x[i];
  return sum / static_cast<double>(n);
}

// With mean removal the data are read twice, first for the two means and then for the products, so
// x and y must each hold n values.
double Covariance01::calculateConVariance(int64_t n, const double* x, const double* y) {
  const double dn = static_cast<double>(n);
  double sum = 0.0;
  if (m_nRemoveMean) {
    const double mx = calculateMeanValue(n, x), my = calculateMeanValue(n, y);
    for (int64_t i = 0; i < n; ++i) sum += (y[i] - my) * (x[i] - mx);
  } else {
    for (int64_t i = 0; i < n; ++i) sum += x[i] * y[i];
  }
  return sum / dn;
}

// Dividing inside the loop keeps the running sum on the scale of the result. For x = 1, 3 and y =
// 2, 6 the means are 2 and 4, and the terms 2/2 + 2/2 give 2. Rounding can differ in the last
// digits from calculateConVariance, which divides once at the end.
double Covariance01::cmpCovx(const double* x, const double* y, int64_t n) {
  const double dn = static_cast<double>(n);
  double sum = 0.0;
  if (m_nRemoveMean) {
    const double mx = calculateMeanValue(n, x), my = calculateMeanValue(n, y);
    for (int64_t i = 0; i < n; ++i) sum += (y[i] - my) * (x[i] - mx) / dn;
  } else {
    for (int64_t i = 0; i < n; ++i) sum += x[i] * y[i] / dn;
  }
  return sum;
}

// The time x sensor forms take T before S, while allSamples takes S before T whatever the layout.
// Swapping the two would read past the rows.
int Covariance01::timeSnsrsData2SnsCovariance01(double** data, double** out, int64_t T, int64_t S) {
  return allSamples(data, Layout::TimeSensor, S, T, m_nRemoveMean != 0, out);
}

int Covariance01::snsTimData2SnsCovariance01(double** data, double** out, int64_t S, int64_t T) {
  return allSamples(data, Layout::SensorTime, S, T, m_nRemoveMean != 0, out);
}

CMMatrix2Dqv* Covariance01::snsrDataCov01_RN(const CMMatrix2Dqv* M) {
  std::unique_ptr<CMMatrix2Dqv> C = resultFor(M);
  // A failed computation returns null and the unique_ptr frees C. Only a filled matrix is released
  // to the caller.
  if (!C || !snsTimData2SnsCovariance01(M->getDataPP(), C->getDataPP(), M->m_nRows, M->m_nCols)) return nullptr;
  return C.release();
}

double Covariance03::average_mean(const double* x, int64_t n) { return calculateMeanValue(n, x); }

double Covariance03::covarianceSS(const double* x, const double* y, int64_t n) { return cmpCovx(x, y, n); }

// Runs the same computation as method 1, so methods 0, 1 and 2 give identical matrices for the
// same data and remove-mean switch.
int Covariance03::timeSnsrData2SnsCovariance03(double** data, double** out, int64_t T, int64_t S) {
  return allSamples(data, Layout::TimeSensor, S, T, m_nRemoveMean != 0, out);
}

int Covariance03::snsrTimeData2SnsCovariance03(double** data, double** out, int64_t S, int64_t T) {
  return allSamples(data, Layout::SensorTime, S, T, m_nRemoveMean != 0, out);
}

CMMatrix2Dqv* Covariance03::snsrDataCov03_RN(const CMMatrix2Dqv* M) {
  std::unique_ptr<CMMatrix2Dqv> C = resultFor(M);
  if (!C || !snsrTimeData2SnsCovariance03(M->getDataPP(), C->getDataPP(), M->m_nRows, M->m_nCols)) return nullptr;
  return C.release();
}

int Covariance05sam::timeSnsrData2SnsCovariance05sam(double** data, double** out, int64_t T, int64_t S) {
  return activeSamplesOnly(data, Layout::TimeSensor, S, T, m_nRemoveMean != 0, out);
}

int Covariance05sam::snsrTimeData2SnsCovariance05sam(double** data, double** out, int64_t S, int64_t T) {
  return activeSamplesOnly(data, Layout::SensorTime, S, T, m_nRemoveMean != 0, out);
}

CMMatrix2Dqv* Covariance05sam::snsrDataCov05sam_RN(const CMMatrix2Dqv* M) {
  std::unique_ptr<CMMatrix2Dqv> C = resultFor(M);
  if (!C) return nullptr;
  // A 0 is not passed on as null here, unlike in the other _RN forms. Null from this method
  // therefore means only that resultFor refused M or could not make the matrix.
  if (!snsrTimeData2SnsCovariance05sam(M->getDataPP(), C->getDataPP(), M->m_nRows, M->m_nCols)) {
    // No active sample (or no memory for the sums): the zero-filled matrix.
    for (int64_t i = 0; i < C->m_nRows; ++i) std::fill((*C)[i], (*C)[i] + C->m_nCols, 0.0);
  }
  return C.release();
}

int Covariance09::timeSnsrsData2SnsCovariance(double** data, double** out, int64_t T, int64_t S, int method) {
  // The stored method is read, not changed. A stored value outside 0..4, including -1, ends in the
  // default branch, and out is not touched.
  if (method == -1) method = m_nMethod;
  switch (method) {
    case 0:
    case 1: return timeSnsrsData2SnsCovariance01(data, out, T, S);
    case 2: return timeSnsrData2SnsCovariance03(data, out, T, S);
    case 3:
    case 4: return timeSnsrData2SnsCovariance05sam(data, out, T, S);
    default: return 0;
  }
}

int Covariance09::snsTimData2SnsCovariance(double** data, double** out, int64_t S, int64_t T, int method) {
  if (method == -1) method = m_nMethod;
  switch (method) {
    case 0:
    case 1: return snsTimData2SnsCovariance01(data, out, S, T);
    case 2: return snsrTimeData2SnsCovariance03(data, out, S, T);
    case 3:
    case 4: return snsrTimeData2SnsCovariance05sam(data, out, S, T);
    default: return 0;
  }
}

// Takes no method argument: the stored one decides, and the caller owns whatever matrix comes
// back.
CMMatrix2Dqv* Covariance09::snTmDataCov_RN(const CMMatrix2Dqv* M) {
  switch (m_nMethod) {
    case 0:
    case 1: return snsrDataCov01_RN(M);
    case 2: return snsrDataCov03_RN(M);
    case 3:
    case 4: return snsrDataCov05sam_RN(M);
    default: return nullptr;
  }
}

CMMatrix2Dqv* Covariance09::tmSnDataCov_RN(const CMMatrix2Dqv* M) {
  // The method is checked before the work on the matrix, so an unknown one costs no transposition.
  if (!M || m_nMethod < 0 || m_nMethod > 4) return nullptr;
  // M is const and time x sensor, so a local matrix is transposed and passed to the sensor x time
  // selector. The result is a separate matrix from resultFor and outlives this local.
  CMMatrix2Dqv sensorTime(M);
  if (!sensorTime.getDataPP() || !sensorTime.transpose()) return nullptr;
  return snTmDataCov_RN(&sensorTime);
}

int Covariance09::snsTimMtx2SnsCovMtx(const CMMatrix2Dqv* M, CMMatrix2Dqv* C, int method) {
  if (!M || !C || !M->getDataPP() || !C->getDataPP()) return 0;
  // The covariance code writes through bare row pointers and cannot see how large C is, so the
  // shape has to be compared here.
  if (C->m_nRows != M->m_nRows || C->m_nCols != M->m_nRows) return 0;
  return snsTimData2SnsCovariance(M->getDataPP(), C->getDataPP(), M->m_nRows, M->m_nCols, method);
}

int Covariance09::timSnsMtx2SnsCovMtx(const CMMatrix2Dqv* M, CMMatrix2Dqv* C, int method) {
  if (!M || !C || !M->getDataPP() || !C->getDataPP()) return 0;
  // Sensors are the columns in this orientation: an M of 1000 x 306 needs a C of 306 x 306.
  if (C->m_nRows != M->m_nCols || C->m_nCols != M->m_nCols) return 0;
  return timeSnsrsData2SnsCovariance(M->getDataPP(), C->getDataPP(), M->m_nRows, M->m_nCols, method);
}

int Covarianceqv::setupCovarianceCmpt() {
  CDlgCovarianceSettings dialog(nullptr);
  // The dialog works on this object through a plain pointer. DoModal returns only once the dialog
  // has closed, so the pointer does not outlast the call.
  dialog.m_pCovariance = this;
  dialog.m_nRadio = m_nMethod;
  dialog.m_bRemoveMean = 0;
  return dialog.DoModal() == IDOK ? 1 : 0;
}

int Covarianceqv::addSrcBcmp2Cov(const double* b, double** C, int64_t n) {
  if (!b || !C || n <= 0) return 0;
  for (int64_t i = 0; i < n; ++i) {
    // Adds to what C already holds, so the caller must initialise it before the first call. For b
    // = (1, 2) the four entries grow by 1, 2, 2 and 4, and a symmetric C stays symmetric.
    for (int64_t j = 0; j < n; ++j) C[i][j] += b[i] * b[j];
  }
  return 1;
}

int Covarianceqv::xtestCovariance() {
  double rows[5][3] = {{4.0, 2.0, 0.60}, {4.2, 2.1, 0.59}, {3.9, 2.0, 0.58}, {4.3, 2.1, 0.62}, {4.1, 2.2, 0.63}};
  double* timeSensor[5] = {rows[0], rows[1], rows[2], rows[3], rows[4]};
  double columns[3][5];
  double* sensorTime[3] = {columns[0], columns[1], columns[2]};
  for (int t = 0; t < 5; ++t) {
    // Transposes the same five time points, so both orientations work on equal values.
    for (int s = 0; s < 3; ++s) columns[s][t] = rows[t][s];
  }
  double result[3][3];
  double* out[3] = {result[0], result[1], result[2]};
  timeSnsrsData2SnsCovariance01(timeSensor, out, 5, 3);
  timeSnsrsData2SnsCovariance01(timeSensor, out, 5, 3);
  timeSnsrData2SnsCovariance03(timeSensor, out, 5, 3);
  timeSnsrData2SnsCovariance05sam(timeSensor, out, 5, 3);
  timeSnsrData2SnsCovariance05sam(timeSensor, out, 5, 3);
  snsTimData2SnsCovariance01(sensorTime, out, 3, 5);
  snsTimData2SnsCovariance01(sensorTime, out, 3, 5);
  snsrTimeData2SnsCovariance03(sensorTime, out, 3, 5);
  return 1;
}

int Covarianceqv::xtraceCompare2M(const CMMatrix2Dqv* A, const CMMatrix2Dqv* B) { return A && B ? 1 : 0; }
