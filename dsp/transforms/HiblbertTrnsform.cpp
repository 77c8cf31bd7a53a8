// Hilbert transforms by FFT and by FIR filter.
#include "dsp/transforms/HiblbertTrnsform.h"

#include "afx/MessageBox.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Computes Hilbert transforms in the frequency domain or with an odd FIR filter whose output is
// turned into amplitude and frequency. CHiblbertTrnsform picks the method from m_mode, and the
// meaning of the two outputs changes with it. The FFT methods share work arrays that are rebuilt
// when the length changes; the filter method needs checkInitHilb to have succeeded first and uses
// arrays indexed from 1.
constexpr double kPi = 3.14159265358979323846;

// Returns null both for a length below 1 and for exhausted memory, so callers need one test; the
// elements are uninitialised.
double* allocDoubles(INT64 n) {
  if (n < 1) return nullptr;
  return new (std::nothrow) double[static_cast<size_t>(n)];
}

void release(double*& p) {
  delete[] p;
  p = nullptr;
}

}  // namespace

CHilbertx::CHilbertx() : m_nWork(0), m_workRe(nullptr), m_workIm(nullptr) {}

CHilbertx::~CHilbertx() { _cleanBuf(); }

// The work arrays are scratch space and stay with their owner; sharing the pointers would free
// them twice.
CHilbertx::CHilbertx(const CHilbertx& other) : m_nWork(0), m_workRe(nullptr), m_workIm(nullptr), m_ft(other.m_ft) {}

CHilbertx& CHilbertx::operator=(const CHilbertx& other) {
  if (this != &other) m_ft = other.m_ft;
  return *this;
}

// Arrays of the same length are reused with their old contents. If either allocation fails both
// are released, so m_nWork never describes half a pair.
int CHilbertx::_checkInitBuf(INT64 n) {
  if (n == m_nWork && m_workRe && m_workIm) return 1;
  _cleanBuf();
  m_workRe = allocDoubles(n);
  m_workIm = allocDoubles(n);
  if (!m_workRe || !m_workIm) {
    _cleanBuf();
    return 0;
  }
  m_nWork = n;
  return 1;
}

int CHilbertx::_cleanBuf() {
  release(m_workRe);
  release(m_workIm);
  m_nWork = 0;
  return 1;
}

int CHilbertx::transform(double* x, INT64 n, double* out1, double* out2) {
  const INT64 half = n / 2;
  if (half < 1 || !_checkInitBuf(n)) return 0;
  if (!m_ft.doFft(x, nullptr, n, 1, m_workRe, m_workIm)) return 0;
  double* re = m_workRe;
  double* im = m_workIm;
  // For even n these are the zero and Nyquist bins, which have no sign of frequency and so
  // contribute nothing.
  re[0] = im[0] = re[half] = im[half] = 0;
  // -i sgn(k) X[k]: H[x] is the real part of the inverse, the sign of the analytic signal's
  // imaginary part (the exchanged inverse gave -H here and +H in transform2).
  for (INT64 k = 1; k < half; ++k) {
    // The old real part is saved because the swap overwrites it. For n = 8 and one cosine cycle,
    // bin 1 goes from (4, 0) to (0, -4) and bin 7 to (0, 4), the spectrum of a sine.
    const double r = re[k];
    re[k] = im[k];
    im[k] = -r;
  }
  for (INT64 k = half + 1; k < n; ++k) {
    const double r = re[k];
    re[k] = -im[k];
    im[k] = r;
  }
  return m_ft.doFft(re, im, n, -1, out1, out2) ? 1 : 0;
}

// Builds the analytic signal: out1 receives the input again and out2 its Hilbert transform. For n
// = 8 bins 1 to 3 are doubled, bins 0 and 4 kept and bins 5 to 7 cleared.
int CHilbertx::transform2(double* x, INT64 n, double* out1, double* out2) {
  if (n < 1 || !_checkInitBuf(n)) return 0;
  const INT64 half = n / 2;
  if (!m_ft.doFft(x, nullptr, n, 1, m_workRe, m_workIm)) return 0;
  double* re = m_workRe;
  double* im = m_workIm;
  if (n >= 4) {
    for (INT64 k = 1; k < half; ++k) {
      re[k] *= 2;
      im[k] *= 2;
    }
  }
  // From n = 3 on, an odd length has no Nyquist bin, so bin half is an ordinary positive
  // frequency; for n = 5 that is bin 2.
  if (n % 2 == 1) {
    re[half] *= 2;
    im[half] *= 2;
  }
  for (INT64 k = half + 1; k < n; ++k) re[k] = im[k] = 0;
  return m_ft.doFft(re, im, n, -1, out1, out2) ? 1 : 0;
}

CHilbertDornek::CHilbertDornek() : m_nFilt(0), m_filt(nullptr), m_nBuf(0), m_xh(nullptr), m_phase(nullptr) {}

CHilbertDornek::~CHilbertDornek() {
  cleanHilb();
  cleanBuf();
}

// Delegating to the default constructor sets the pointers to null before the assignment releases
// them.
CHilbertDornek::CHilbertDornek(const CHilbertDornek& other) : CHilbertDornek() { *this = other; }

CHilbertDornek& CHilbertDornek::operator=(const CHilbertDornek& other) {
  if (this == &other) return *this;
  cleanHilb();
  cleanBuf();
  if (other.m_nFilt > 0 && other.m_filt) {
    m_filt = allocDoubles(other.m_nFilt + 1);
    if (m_filt) {
      std::memcpy(m_filt, other.m_filt, static_cast<size_t>(other.m_nFilt + 1) * sizeof(double));
      m_nFilt = other.m_nFilt;
    }
  }
  return *this;
}

// The taps are 1 / (pi * distance from the centre), stored from index 1. An even length puts the
// centre between two taps, so no distance is 0: for length 4 the distances are -1.5, -0.5, 0.5 and
// 1.5. A refused length also drops a filter of another length, and the upper limit exists because
// convol takes int.
int CHilbertDornek::checkInitHilb(INT64 length) {
  if (length != m_nFilt) cleanHilb();
  if (length < 1 || length % 2 != 0 || length > INT_MAX) return 0;
  if (m_filt) return 1;
  m_filt = allocDoubles(length + 1);
  if (!m_filt) return 0;
  m_filt[0] = 0;
  const double centre = static_cast<double>(length) / 2 + 0.5;
  for (INT64 i = 1; i <= length; ++i) m_filt[i] = 1 / ((static_cast<double>(i) - centre) * kPi);
  m_nFilt = length;
  return 1;
}

int CHilbertDornek::cleanHilb() {
  release(m_filt);
  m_nFilt = 0;
  return 1;
}

int CHilbertDornek::checkInitBuf(INT64 n) {
  if (n < 0) return 0;
  if (n != m_nBuf) cleanBuf();
  if (!m_xh) m_xh = allocDoubles(n + 1);
  if (!m_phase) m_phase = allocDoubles(n + 1);
  if (!m_xh || !m_phase) {
    cleanBuf();
    return 0;
  }
  m_nBuf = n;
  std::memset(m_xh, 0, static_cast<size_t>(n + 1) * sizeof(double));
  std::memset(m_phase, 0, static_cast<size_t>(n + 1) * sizeof(double));
  return 1;
}

int CHilbertDornek::cleanBuf() {
  release(m_xh);
  release(m_phase);
  m_nBuf = 0;
  return 1;
}

int CHilbertDornek::convol(double* source, double* target, int n, double* filt, int nFilt) {
  const int h = nFilt / 2;
  for (int i = 1; i <= n - nFilt + 1; ++i) {
    double s = 0;
    for (int j = 1; j <= nFilt; ++j) s += source[i + j - 1] * filt[nFilt + 1 - j];
    target[i] = s;
  }
  // The even filter centres each sum between two samples, so neighbouring sums are averaged to
  // land on one. With n = 10 and nFilt = 4, sums 1 and 2 are centred at 2.5 and 3.5 and their mean
  // belongs to sample 3.
  for (int i = 1; i <= n - nFilt; ++i) target[i] = (target[i] + target[i + 1]) / 2;
  // Running downwards moves each value before its place is overwritten.
  for (int i = n - nFilt; i >= 1; --i) target[i + h] = target[i];
  for (int i = 1; i <= h && i <= n; ++i) {
    target[i] = 0;
    target[n + 1 - i] = 0;
  }
  return 1;
}

// Only entries h + 1 to n - h of the outputs are written; h entries at each end keep the caller's
// values. The arrays are indexed from 1, so x must reach index n.
int CHilbertDornek::HT(INT64 n, double* x, double* amplitude, double* frequency) {
  const INT64 L = m_nFilt;
  if (L == 0 || !m_filt || n < L || n > INT_MAX || !checkInitBuf(n)) return 0;
  const INT64 h = L / 2;
  convol(x, m_xh, static_cast<int>(n), m_filt, static_cast<int>(L));
  for (INT64 i = h + 1; i <= n - h; ++i) {
    amplitude[i] = std::hypot(x[i], m_xh[i]);
    m_phase[i] = std::atan2(m_xh[i], x[i]);
  }
  // Phase steps wrapped into (-pi, pi], in cycles per sample; the first sample has no
  // predecessor inside the filtered range and takes the step after it.
  for (INT64 i = h + 2; i <= n - h; ++i) {
    // A step from 3.0 to -3.0 gives -6.0, which wraps to about 0.283 and yields 0.045 cycles per
    // sample.
    double d = m_phase[i] - m_phase[i - 1];
    if (d > kPi) d -= 2 * kPi;
    if (d <= -kPi) d += 2 * kPi;
    frequency[i] = d / (2 * kPi);
  }
  if (h + 1 <= n - h) frequency[h + 1] = h + 2 <= n - h ? frequency[h + 2] : 0.0;
  return 1;
}

CHiblbertTrnsform::CHiblbertTrnsform() : m_mode(0), m_nWin(0), m_winBuf(nullptr) {}

CHiblbertTrnsform::~CHiblbertTrnsform() {
  release(m_winBuf);
  m_nWin = 0;
}

CHiblbertTrnsform::CHiblbertTrnsform(const CHiblbertTrnsform& other)
    : CHilbertx(other), m_dornek(other.m_dornek), m_mode(other.m_mode), m_nWin(0), m_winBuf(nullptr),
      m_htName(other.m_htName) {}

CHiblbertTrnsform& CHiblbertTrnsform::operator=(const CHiblbertTrnsform& other) {
  if (this == &other) return *this;
  CHilbertx::operator=(other);
  m_dornek = other.m_dornek;
  m_mode = other.m_mode;
  m_htName = other.m_htName;
  return *this;
}

// Mode 0 puts the Hilbert transform in out1, mode 1 puts it in out2, and mode 2 returns amplitude
// and frequency in arrays indexed from 1.
int CHiblbertTrnsform::transform(double* x, INT64 n, double* out1, double* out2) {
  switch (m_mode) {
    case 0: return CHilbertx::transform(x, n, out1, out2);
    case 1: return transform2(x, n, out1, out2);
    case 2: return m_dornek.HT(n, x, out1, out2);
    default: return 0;
  }
}

int CHiblbertTrnsform::checkInitWorkBuf(INT64 n) {
  // A power of two shares no bit with its predecessor: 8 & 7 is 0, while 6 & 5 is 4. A refused
  // size leaves the present buffer in place.
  if (n < 2 || (n & (n - 1)) != 0) {
    AfxMessageBox("Window Size must be power of 2?!");
    return 0;
  }
  if (n != m_nWin) {
    release(m_winBuf);
    m_nWin = 0;
  }
  if (!m_winBuf) m_winBuf = allocDoubles(n);
  if (!m_winBuf) return 0;
  m_nWin = n;
  return 1;
}

// Mode 2 returns 0 until a filter has been set here or copied from another object.
int CHiblbertTrnsformqv::setFilter4Hilbert(INT64 length) { return m_dornek.checkInitHilb(length); }
