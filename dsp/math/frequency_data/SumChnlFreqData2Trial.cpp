// Per-frequency statistics over the channels of a trial: array sizing, cleaning and copies.
#include "dsp/math/frequency_data/SumChnlFreqData2Trial.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>

namespace {

// Up to this count n * sizeof(double) stays within PTRDIFF_MAX, so the byte sizes passed to memset
// and memcpy cannot wrap.
constexpr INT64 kMaxPoints = static_cast<INT64>(PTRDIFF_MAX / sizeof(double));

double* allocateZeros(INT64 n) {
  if (n <= 0 || n > kMaxPoints) return nullptr;
  double* p = new (std::nothrow) double[static_cast<size_t>(n)];
  if (p) std::memset(p, 0, static_cast<size_t>(n) * sizeof(double));
  return p;
}

double* duplicate(const double* src, INT64 n) {
  if (!src || n <= 0 || n > kMaxPoints) return nullptr;
  double* p = new (std::nothrow) double[static_cast<size_t>(n)];
  if (p) std::memcpy(p, src, static_cast<size_t>(n) * sizeof(double));
  return p;
}

}  // namespace

CSumChnlFreqData2Trial::CSumChnlFreqData2Trial(const CSumChnlFreqData2Trial& other) { copyFrom(other); }

CSumChnlFreqData2Trial& CSumChnlFreqData2Trial::operator=(const CSumChnlFreqData2Trial& other) {
  // Without this check clean() would release the arrays that copyFrom is about to read.
  if (this == &other) return *this;
  // copyFrom overwrites the pointers without releasing them, so the old arrays have to go first.
  clean();
  copyFrom(other);
  return *this;
}

CSumChnlFreqData2Trial::~CSumChnlFreqData2Trial() { clean(); }

void CSumChnlFreqData2Trial::copyFrom(const CSumChnlFreqData2Trial& other) {
  // The count is set first because the duplicate calls below use it as their length. An array that
  // is null in the source stays null here, and a later checkInit with the same count adds it as
  // zeros.
  m_nFreq = other.m_nFreq;
  m_minF = duplicate(other.m_minF, m_nFreq);
  m_meanF = duplicate(other.m_meanF, m_nFreq);
  m_maxF = duplicate(other.m_maxF, m_nFreq);
  m_posF = duplicate(other.m_posF, m_nFreq);
  m_negF = duplicate(other.m_negF, m_nFreq);
  m_rmsF = duplicate(other.m_rmsF, m_nFreq);
  m_valid = other.m_valid;
  m_nChnl = other.m_nChnl;
  m_maxAll = other.m_maxAll;
  m_meanAll = other.m_meanAll;
  m_minAll = other.m_minAll;
  m_posAll = other.m_posAll;
  m_negAll = other.m_negAll;
  m_rmsAll = other.m_rmsAll;
  m_reserved1 = other.m_reserved1;
  m_reserved2 = other.m_reserved2;
  m_reserved3 = other.m_reserved3;
  m_reserved4 = other.m_reserved4;
  m_reserved5 = other.m_reserved5;
  m_reserved6 = other.m_reserved6;
}

int CSumChnlFreqData2Trial::checkInit(INT64 n) {
  // An unchanged count skips the cleaning, so existing arrays keep their values and the statistics
  // stay as they are.
  if (n != m_nFreq) clean();
  if (n <= 0) return 0;
  m_nFreq = n;
  for (double** p : {&m_minF, &m_meanF, &m_maxF, &m_posF, &m_negF, &m_rmsF}) {
    if (*p) continue;
    *p = allocateZeros(n);
    if (!*p) {
      // Arrays allocated earlier in this loop are released too, and m_nFreq returns to 0, so a
      // failure leaves no partly sized record.
      clean();
      return 0;
    }
  }
  return 1;
}

int CSumChnlFreqData2Trial::clean() {
  for (double** p : {&m_minF, &m_meanF, &m_maxF, &m_posF, &m_negF, &m_rmsF}) {
    // Null pointers are fine for delete[], and each one is nulled afterwards, so clean() can run
    // again, as it does when the destructor follows an explicit call.
    delete[] *p;
    *p = nullptr;
  }
  m_nFreq = 0;
  m_valid = 0;
  m_nChnl = 0;
  m_maxAll = m_meanAll = m_minAll = m_posAll = m_negAll = m_rmsAll = 0;
  m_reserved4 = m_reserved5 = m_reserved6 = 0;
  return 1;
}
