// The Fourier front and its own DFT and FFT.
#include "dsp/transforms/MeFourierTrnsfm.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <new>

namespace {

bool fit(std::vector<double>& v, INT64 count) {
  if (static_cast<INT64>(v.size()) == count) return true;
  try {
    v.resize(static_cast<size_t>(count));
    return true;
  } catch (const std::exception&) {
    v = std::vector<double>();
    return false;
  }
}

bool isPowerOfTwo(INT64 n) { return n >= 2 && (n & (n - 1)) == 0; }

}  // namespace

CMeFourierTrnsfm::CMeFourierTrnsfm() : m_ftMethod(0), m_ftEngine(0), m_fftVariant(0), m_dftVariant(0) {}

CMeFourierTrnsfm::~CMeFourierTrnsfm() {
  m_dft.cleanBuff();
  m_fft.cleanBuff();
}

CMeFourierTrnsfm::CMeFourierTrnsfm(const CMeFourierTrnsfm& other)
    : m_ftMethod(other.m_ftMethod),
      m_ftEngine(other.m_ftEngine),
      m_fftVariant(other.m_fftVariant),
      m_dftVariant(other.m_dftVariant),
      m_ftName(other.m_ftName) {}

CMeFourierTrnsfm& CMeFourierTrnsfm::operator=(const CMeFourierTrnsfm& other) {
  if (this == &other) return *this;
  m_ftMethod = other.m_ftMethod;
  m_ftEngine = other.m_ftEngine;
  m_fftVariant = other.m_fftVariant;
  m_dftVariant = other.m_dftVariant;
  m_ftName = other.m_ftName;
  return *this;
}

bool CMeFourierTrnsfm::ownComplex(const double* realIn, const double* imagIn, INT64 n, bool forward, double scale,
                                  double* realOut, double* imagOut) {
  if (!m_plan.init(n) || !fit(m_work, 2 * n)) {
    m_plan.clear();
    AfxMessageBox("FFT Memory Allocation Error");
    return false;
  }
  for (INT64 j = 0; j < n; ++j) {
    m_work[2 * j] = realIn[j];
    m_work[2 * j + 1] = imagIn ? imagIn[j] : 0.0;
  }
  if (forward)
    m_plan.forward(m_work.data());
  else
    m_plan.backward(m_work.data());
  for (INT64 k = 0; k < n; ++k) {
    realOut[k] = m_work[2 * k] * scale;
    if (imagOut) imagOut[k] = m_work[2 * k + 1] * scale;
  }
  return true;
}

bool CMeFourierTrnsfm::ownReal(const double* data, INT64 n, double* re, double* im) {
  if (!m_realPlan.init(n) || !fit(m_bins, 2 * (n / 2 + 1))) {
    m_realPlan.clear();
    AfxMessageBox("FFT Memory Allocation Error");
    return false;
  }
  m_realPlan.forward(data, m_bins.data());
  for (INT64 k = 0; k <= n / 2; ++k) {
    re[k] = m_bins[2 * k];
    im[k] = m_bins[2 * k + 1];
  }
  for (INT64 k = n / 2 + 1; k < n; ++k) {
    re[k] = re[n - k];
    im[k] = -im[n - k];
  }
  return true;
}

int CMeFourierTrnsfm02Dft::doDftB(const double* realIn, const double* imagIn, double* realOut, double* imagOut,
                                  int n) {
  if (n < 1) return 1;
  return ownComplex(realIn, imagIn, n, true, 1.0, realOut, imagOut) ? 1 : 0;
}

// Exact angles for every length: the five-decimal table holds 64 angles, so any other length
// would read wrong angles or past its end.
int CMeFourierTrnsfm02Dft::doDftK(double* data, double* re, double* im, INT64 n) { return dftFwdR2RI(data, re, im, n); }

int CMeFourierTrnsfm02Dft::dftFwdR2RI(double* data, double* re, double* im, INT64 n) {
  if (n < 1) return 1;
  return ownReal(data, n, re, im) ? 1 : 0;
}

int CMeFourierTrnsfm02Dft::dftInvsRI2R(double* re, double* im, double* out, INT64 n) {
  if (n < 1) return 1;
  return ownComplex(re, im, n, false, 1.0 / static_cast<double>(n), out, nullptr) ? 1 : 0;
}

int CMeFourierTrnsfm02Dft::invsDftK(double* re, double* im, int nIn, double* out, int nOut) {
  if (nOut < 1 || nIn < 0) return 1;
  if (!m_realPlan.init(nOut) || !fit(m_bins, 2 * (nOut / 2 + 1) + nOut)) {
    m_realPlan.clear();
    AfxMessageBox("FFT Memory Allocation Error");
    return 0;
  }
  const int top = std::min(nIn, nOut / 2);
  double* bins = m_bins.data();
  double* x = bins + 2 * (nOut / 2 + 1);
  std::fill(bins, x, 0.0);
  for (int k = 0; k <= top; ++k) {
    bins[2 * k] = re[k];
    bins[2 * k + 1] = im[k];
  }
  m_realPlan.backward(bins, x);
  for (int i = 0; i < nOut; ++i) out[i] += x[i] / nOut;
  return 1;
}

int CMeFourierTrnsfm02Dft::doDft(double* realIn, double* imagIn, INT64 n, int direction, double* realOut,
                                 double* imagOut) {
  if (n < 1) return 1;
  if (direction == 1) {
    if (m_dftVariant == 0) return ownComplex(realIn, imagIn, n, true, 1.0, realOut, imagOut) ? 1 : 0;
    if (m_dftVariant == 1) return doDftK(realIn, realOut, imagOut, n);
    return 1;
  }
  return ownComplex(realIn, imagIn, n, false, 1.0 / static_cast<double>(n), realOut, imagOut) ? 1 : 0;
}

int CMeFourierTrnsfm03Fft::doFft(double* realIn, double* imagIn, INT64 n, int direction, double* realOut,
                                 double* imagOut) {
  if (m_fftVariant != 0) return 0;
  return doFftB(realIn, imagIn, realOut, imagOut, n, direction);
}

int CMeFourierTrnsfm03Fft::doFftB(double* realIn, double* imagIn, double* realOut, double* imagOut, INT64 n,
                                  int direction) {
  if (!isPowerOfTwo(n)) {
    AfxMessageBox(CString::Formatted(CString("Error in fft():  NumSamples=%u is not power of two\n"),
                                     static_cast<unsigned>(n)));
    return 0;
  }
  const struct {
    const void* p;
    const char* name;
  } checks[] = {{realIn, "realIn"}, {realOut, "realOut"}, {imagOut, "ImageOut"}};
  bool missing = false;
  for (const auto& c : checks) {
    if (c.p) continue;
    AfxMessageBox(CString::Formatted(CString("Error in fft_double():  %s == NULL\n"), CString(c.name)));
    missing = true;
  }
  if (missing) return 0;
  const bool forward = direction != -1;
  if (forward && !imagIn) return ownReal(realIn, n, realOut, imagOut) ? 1 : 0;
  return ownComplex(realIn, imagIn, n, forward, forward ? 1.0 : 1.0 / static_cast<double>(n), realOut, imagOut) ? 1
                                                                                                             : 0;
}

int CMeFourierTrnsfmqv::meFt(double* data, double* re, double* im, INT64 n) {
  if (isPowerOfTwo(n)) {
    if (m_ftMethod == 0) {
      if (m_ftEngine == 0) return m_fft.doFFT(data, n, tfForward, re, im);
      if (m_fftVariant == 0) return doFftB(data, nullptr, re, im, n, 1);
      return 0;
    }
    if (m_ftMethod != 1) return 0;
  }
  // Every other size goes through the DFT for this call only: switching m_ftMethod for good
  // would turn every later power-of-two record into an O(n^2) DFT.
  if (m_ftEngine == 0) return m_dft.doDFT(data, n, tfForward, re, im);
  if (m_dftVariant == 0) {
    if (n < 1) return 1;  // no samples, nothing to transform
    return ownReal(data, n, re, im) ? 1 : 0;
  }
  if (m_dftVariant == 1) return doDftK(data, re, im, n);
  return 1;
}
