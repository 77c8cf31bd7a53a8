// The SVD result record.
#include "dsp/algebra/DataSvd.h"

#include "afx/MessageBox.h"
#include "outside/matrix/AryVctMtxBasic.h"
#include "outside/matrix/Matrix2D.h"

#include <algorithm>
#include <cstring>
#include <new>

// A constructor cannot return initData's 0, so after refused sizes or a lack of memory the record
// is simply empty, with m_U null.
CDataSvdqv::CDataSvdqv(int64_t sensors, int64_t sources, int64_t components) { initData(sensors, sources, components); }

// The member initialisers have already set the pointers to null, so the assignment can free and
// reallocate as for an existing record.
CDataSvdqv::CDataSvdqv(const CDataSvdqv& other) { *this = other; }

CDataSvdqv::~CDataSvdqv() { cleanData(); }

int CDataSvdqv::cleanData() {
  // The matrices are freed with the sizes they were made with, so m_m and m_n may be zeroed only
  // afterwards.
  CAryVctMtxBasic::freeMatrix2D(&m_U, m_m, m_n);
  CAryVctMtxBasic::freeMatrix2D(&m_V, m_n, m_n);
  delete[] m_S;
  delete[] m_moments;
  m_S = nullptr;
  m_moments = nullptr;
  m_m = 0;
  m_n = 0;
  return 1;
}

int CDataSvdqv::initDataMN(int64_t m, int64_t n) {
  // The old contents go first, even when the new sizes are then refused.
  cleanData();
  if (m <= 0 || n <= 0) return 0;
  if (m < n) {
    AfxMessageBox("Rows must be >= than columns", MB_OK);
    return 0;
  }
  m_U = CAryVctMtxBasic::newMatrix2D(m, n, true);
  m_V = CAryVctMtxBasic::newMatrix2D(n, n, true);
  m_S = new (std::nothrow) double[static_cast<size_t>(n)]();
  m_moments = new (std::nothrow) double[static_cast<size_t>(n)]();
  // The sizes are stored before the null check so that cleanData can free a partly successful
  // allocation with the right dimensions.
  m_m = m;
  m_n = n;
  if (m_U == nullptr || m_V == nullptr || m_S == nullptr || m_moments == nullptr) {
    cleanData();
    return 0;
  }
  // The derived layout always multiplies back to n: 6 columns become 2 sources of 3 components, 5
  // become 5 of 1, and 4 become 2 of 2.
  if (n % 3 == 0) {
    m_nComponents = 3;
    m_nSources = n / 3;
  } else if (n % 2 == 1) {
    m_nComponents = 1;
    m_nSources = n;
  } else {
    m_nComponents = 2;
    m_nSources = n / 2;
  }
  m_nSensors = m;
  m_initMode = 1;
  m_decomposed = 0;
  return 1;
}

int CDataSvdqv::initData(int64_t sensors, int64_t sources, int64_t components) {
  cleanData();
  if (sensors <= 0 || sources <= 0 || components <= 0 || components > 3) return 0;
  // The division comes first, so that sources x components cannot overflow in the second test.
  // With 10 sensors and 3 components at most 3 sources pass.
  if (sources > sensors / components || sensors < sources * components) return 0;
  if (!initDataMN(sensors, sources * components)) {
    cleanData();
    return 0;
  }
  // Replaces the layout that initDataMN derived from the column count alone. For 3 sources of 2
  // components it would have taken 6 columns as 2 sources of 3.
  m_nSensors = sensors;
  m_nSources = sources;
  m_nComponents = components;
  m_initMode = 2;
  m_decomposed = 0;
  return 1;
}

int CDataSvdqv::checkInitDataMN(int64_t m, int64_t n) {
  // Matching buffers are kept with their old values, layout and flags. Only a reallocation gives
  // zeros.
  if (isSameSize(m, n)) return 1;
  return initDataMN(m, n);
}

int CDataSvdqv::checkInitDataMtx(const CMMatrix2Dqv* M) {
  if (M == nullptr || M->m_nRows <= 0 || M->m_nCols <= 0) return 0;
  if (!isSameSize(M->m_nRows, M->m_nCols) && !initDataMN(M->m_nRows, M->m_nCols)) return 0;
  double** data = M->getDataPP();
  if (data == nullptr) return 0;
  // Only U receives data. If the size already matched, V, S, the moments and m_decomposed still
  // describe the earlier contents.
  for (int64_t i = 0; i < m_m; ++i) std::memcpy(m_U[i], data[i], static_cast<size_t>(m_n) * sizeof(double));
  return 1;
}

int CDataSvdqv::isSameSize(int64_t m, int64_t n) const {
  // An empty record never matches, not even for 0 x 0, because its pointers are null.
  return m_U != nullptr && m_V != nullptr && m_S != nullptr && m_moments != nullptr && m == m_m && n == m_n ? 1 : 0;
}

void CDataSvdqv::copyFields(const CDataSvdqv& source) {
  // Must run after initDataMN, which sets the layout, m_initMode and m_decomposed itself and would
  // overwrite the copied values.
  m_nComponents = source.m_nComponents;
  m_nSources = source.m_nSources;
  m_nSensors = source.m_nSensors;
  m_noise = source.m_noise;
  m_span = source.m_span;
  m_initMode = source.m_initMode;
  m_decomposed = source.m_decomposed;
  // From an empty source only the plain fields are taken. The size test keeps the copies below
  // within this record's buffers.
  if (source.m_U == nullptr || !isSameSize(source.m_m, source.m_n)) return;
  for (int64_t i = 0; i < m_m; ++i) std::memcpy(m_U[i], source.m_U[i], static_cast<size_t>(m_n) * sizeof(double));
  for (int64_t i = 0; i < m_n; ++i) std::memcpy(m_V[i], source.m_V[i], static_cast<size_t>(m_n) * sizeof(double));
  std::memcpy(m_S, source.m_S, static_cast<size_t>(m_n) * sizeof(double));
  std::memcpy(m_moments, source.m_moments, static_cast<size_t>(m_n) * sizeof(double));
}

int CDataSvdqv::checkCopy(const CDataSvdqv* source) {
  if (source == nullptr || source->m_U == nullptr || source->m_m <= 0 || source->m_n <= 0) return 0;
  if (source == this) return 1;
  if (!isSameSize(source->m_m, source->m_n) && !initDataMN(source->m_m, source->m_n)) return 0;
  copyFields(*source);
  return 1;
}

CDataSvdqv& CDataSvdqv::operator=(const CDataSvdqv& source) {
  if (this == &source) return *this;
  if (source.m_U != nullptr && source.m_m > 0 && source.m_n > 0) {
    // Unlike checkCopy, assignment reallocates even when the sizes agree. If that fails the target
    // is left empty and the source's fields are not copied.
    if (!initDataMN(source.m_m, source.m_n)) {
      AfxMessageBox("Memory error in SVD data!", MB_OK);
      return *this;
    }
  } else {
    cleanData();
  }
  copyFields(source);
  return *this;
}

int CDataSvdqv::findSpanNoise() {
  if (m_n <= 0 || m_S == nullptr) return 0;
  // Both extremes are searched for, so S need not be sorted: 8, 2, 4 gives noise 2 and span 4.
  double lo = m_S[0], hi = m_S[0];
  for (int64_t i = 1; i < m_n; ++i) {
    lo = std::min(lo, m_S[i]);
    hi = std::max(hi, m_S[i]);
  }
  if (lo == 0.0) return 0;
  m_noise = lo;
  m_span = hi / lo;
  return 1;
}

double CDataSvdqv::getMomentTotal() const {
  if (m_moments == nullptr) return 0.0;
  // The layout fields are public and can be set apart from the buffers, so the count is capped at
  // the length of the moment array.
  const int64_t count = std::min(m_n, m_nSources * m_nComponents);
  double total = 0.0;
  for (int64_t i = 0; i < count; ++i) total += m_moments[i] * m_moments[i];
  return total;
}

int CDataSvdqv::svdBacksubst(int64_t m, int64_t n, const double* b, double* x, double* work) const {
  if (n <= 0) return 1;
  if (b == nullptr || x == nullptr || work == nullptr || m_U == nullptr || m > m_m || n > m_n) return 0;
  for (int64_t j = 0; j < n; ++j) {
    double s = 0.0;
    // A zero singular value leaves work[j] at 0 instead of dividing by it. Only an exact zero is
    // dropped; a tiny value still amplifies its component.
    if (m_S[j] != 0.0) {
      for (int64_t i = 0; i < m; ++i) s += m_U[i][j] * b[i];
      s /= m_S[j];
    }
    work[j] = s;
  }
  for (int64_t j = 0; j < n; ++j) {
    double s = 0.0;
    // Each x[j] needs the whole of work, so the first loop must be complete before this one
    // starts, and work must not overlap x.
    for (int64_t k = 0; k < n; ++k) s += m_V[j][k] * work[k];
    x[j] = s;
  }
  return 1;
}
