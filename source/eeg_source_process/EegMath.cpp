// The numerical toolkit of the EEG source code: storage, the hypotenuse and the statistics.
#include "source/eeg_source_process/EegMath.h"

#include "afx/MessageBox.h"

#include <cmath>
#include <cstddef>

double* allocVector(int lo, int hi) {
  // One spare element in front, so that element lo is the second one of the block.
  double* block = new double[static_cast<size_t>(hi - lo + 2)];
  return block + 1 - lo;
}

double** allocMatrix(int rlo, int rhi, int clo, int chi) {
  const size_t rows = static_cast<size_t>(rhi - rlo + 1);
  const size_t cols = static_cast<size_t>(chi - clo + 1);
  double** table = new double*[rows + 1];
  table += 1 - rlo;
  double* block = new double[rows * cols + 1];
  table[rlo] = block + 1 - clo;
  for (int r = rlo + 1; r <= rhi; ++r) table[r] = table[r - 1] + cols;
  return table;
}

void freeVector(double* v, int lo, int /*hi*/) { delete[] (v + lo - 1); }

void freeMatrix(double** m, int rlo, int /*rhi*/, int clo) {
  delete[] (m[rlo] + clo - 1);
  delete[] (m + rlo - 1);
}

CEegVector::CEegVector(int lo, int hi) : m_v(allocVector(lo, hi)), m_lo(lo), m_hi(hi) {}
CEegVector::~CEegVector() { freeVector(m_v, m_lo, m_hi); }

CEegMatrix::CEegMatrix(int rlo, int rhi, int clo, int chi)
    : m_m(allocMatrix(rlo, rhi, clo, chi)), m_rlo(rlo), m_rhi(rhi), m_clo(clo) {}
CEegMatrix::~CEegMatrix() { freeMatrix(m_m, m_rlo, m_rhi, m_clo); }

double hypotenuse(double a, double b) {
  const double A = std::fabs(a);
  const double B = std::fabs(b);
  if (A > B) return A * std::sqrt(1.0 + (B / A) * (B / A));
  if (B == 0.0) return 0.0;
  return B * std::sqrt(1.0 + (A / B) * (A / B));
}

namespace {

// x^T W x over 1..n, or x^T x without a weight matrix.
double energy(const double* x, double** W, int n) {
  double sum = 0.0;
  for (int i = 1; i <= n; ++i) {
    if (!W) {
      sum += x[i] * x[i];
      continue;
    }
    double wx = 0.0;
    for (int k = 1; k <= n; ++k) wx += W[i][k] * x[k];
    sum += x[i] * wx;
  }
  return sum;
}

}  // namespace

double CEegMathqv::goodnessOfFit(const double* d, const double* m, double** W, int n) const {
  std::vector<double> r(static_cast<size_t>(n) + 1, 0.0);
  for (int i = 1; i <= n; ++i) r[static_cast<size_t>(i)] = d[i] - m[i];
  const double data = energy(d, W, n);
  // No data energy: nothing to explain, and 1 - 0/0 would be NaN.
  if (!(data > 0.0)) return 0.0;
  return 1.0 - energy(r.data(), W, n) / data;
}

int CEegMathqv::covarianceMatrix(double** data, double** cov, int n, int T) const {
  if (!data || T < 1) {
    AfxMessageBox(CString("Covariance data error!"), MB_OK);
    return 0;
  }
  // Two passes: the means first, then the products of the centred samples, so that a large
  // common offset does not cancel the small variations.
  const size_t N = static_cast<size_t>(n);
  const size_t S = static_cast<size_t>(T);
  std::vector<double> centred(N * S);  // channel-major: channel i holds samples 0..T-1
  for (int i = 1; i <= n; ++i) {
    double mean = 0.0;
    for (int t = 1; t <= T; ++t) mean += data[t][i];
    mean /= T;
    double* row = &centred[static_cast<size_t>(i - 1) * S];
    for (int t = 1; t <= T; ++t) row[t - 1] = data[t][i] - mean;
  }
  for (int i = 1; i <= n; ++i) {
    const double* xi = &centred[static_cast<size_t>(i - 1) * S];
    for (int k = 1; k <= i; ++k) {
      const double* xk = &centred[static_cast<size_t>(k - 1) * S];
      double sum = 0.0;
      for (size_t t = 0; t < S; ++t) sum += xi[t] * xk[t];
      cov[i][k] = cov[k][i] = sum / T;
    }
  }
  return 1;
}

int CEegMathqv::removeRowMeans(double** M, int c, int r) const {
  for (int i = 1; i <= r; ++i) {
    double mean = 0.0;
    for (int j = 1; j <= c; ++j) mean += M[i][j];
    mean /= c;
    for (int j = 1; j <= c; ++j) M[i][j] -= mean;
  }
  return 0;
}

int CEegMathqv::rereferenceRows(double** M, int k, int c, int r) const {
  if (k < 1 || k > c) return 0;
  for (int i = 1; i <= r; ++i) {
    const double reference = M[i][k];
    for (int j = 1; j <= c; ++j) M[i][j] -= reference;
  }
  return 1;
}
