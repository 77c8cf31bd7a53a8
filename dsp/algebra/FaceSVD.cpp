// The SVD facade: engines made on first use, one result convention and sorted output.
#include "dsp/algebra/FaceSVD.h"

#include "dsp/algebra/DataSvd.h"
#include "dsp/algebra/DlgSvdSettings.h"
#include "dsp/algebra/SVD01Array.h"
#include "dsp/algebra/SVD02Std.h"
#include "dsp/algebra/SVD07Varnock.h"
#include "dsp/algebra/SvdChecks.h"

#include <new>

// Routes each decomposition to the engine picked by m_nSvdType, which is created on first use and
// kept until cleanSvd. svd01A2SV works in the caller's A, svd01A2USV fills a separate U; both
// reduce the engines' different return codes to 1 or 0 and sort the factors afterwards. svdBksb02
// applies such factors to a right-hand side, using m_work as scratch, so one object cannot run two
// back-substitutions at once. Copies build engines of their own.
CFaceSVD::CFaceSVD(const CFaceSVD& other) : m_nSvdType(other.m_nSvdType), m_truncation(other.m_truncation) {}

CFaceSVD& CFaceSVD::operator=(const CFaceSVD& other) {
  m_nSvdType = other.m_nSvdType;
  m_truncation = other.m_truncation;
  return *this;
}

CFaceSVD::~CFaceSVD() { cleanSvd(); }

// Nulling the pointers lets the engine getters build fresh ones later and makes a second call a
// no-op.
int CFaceSVD::cleanSvd() {
  delete m_pArray;
  delete m_pStd;
  delete m_pDefault;
  delete m_pGolubReinsch;
  m_pArray = nullptr;
  m_pStd = nullptr;
  m_pDefault = nullptr;
  m_pGolubReinsch = nullptr;
  return 1;
}

// Lack of memory gives null here, which the decompositions turn into 0; the next call tries again.
CSVD01Array* CFaceSVD::arrayEngine() {
  if (m_pArray == nullptr) m_pArray = new (std::nothrow) CSVD01Array;
  return m_pArray;
}

CSVD02Std* CFaceSVD::stdEngine() {
  if (m_pStd == nullptr) m_pStd = new (std::nothrow) CSVD02Std;
  return m_pStd;
}

CSVD04SDqv* CFaceSVD::defaultEngine() {
  if (m_pDefault == nullptr) m_pDefault = new (std::nothrow) CSVD04SDqv;
  return m_pDefault;
}

CSVD07Varnock* CFaceSVD::golubReinschEngine() {
  if (m_pGolubReinsch == nullptr) m_pGolubReinsch = new (std::nothrow) CSVD07Varnock;
  return m_pGolubReinsch;
}

int CFaceSVD::svd01DataSvd(CDataSvdqv* data) {
  if (data == nullptr) return 0;
  return svd01A2SV(data->m_U, data->m_m, data->m_n, data->m_S, data->m_V);
}

int CFaceSVD::svd01A2SV(double** A, int64_t m, int64_t n, double* S, double** V) {
  bool done = false;
  switch (m_nSvdType) {
    case kTypeII: {
      CSVD01Array* engine = arrayEngine();
      done = engine != nullptr && engine->svdUSV(A, S, V, m, n) == CSVD01Array::kDone;
      break;
    }
    case kTypeIII: {
      CSVD02Std* engine = stdEngine();
      done = engine != nullptr && engine->svdUSV(A, S, V, m, n) == 1;
      break;
    }
    case kTypeIV: {
      CSVD07Varnock* engine = golubReinschEngine();
      done = engine != nullptr && engine->svdUSV(A, S, V, m, n) == 1;
      break;
    }
    default: {
      CSVD04SDqv* engine = defaultEngine();
      done = engine != nullptr && engine->svdUSV(A, S, V, m, n) == CSVD04SDqv::kDone;
      break;
    }
  }
  // 1 or 0 for every engine: the default engine's 100 passed on would count as a success for
  // callers that test for non-zero. Sorted, so that S[0] is the largest whatever the engine.
  if (!done) return 0;
  // A holds U by now, so its columns are the ones moved along with S and V.
  svdchecks::sortDescending(S, A, m, V, n);
  return 1;
}

int CFaceSVD::svd01A2USV(double** A, int64_t m, int64_t n, double** U, double* S, double** V) {
  bool done = false;
  switch (m_nSvdType) {
    case kTypeII: {
      CSVD01Array* engine = arrayEngine();
      done = engine != nullptr && engine->svdAUSV(A, U, S, V, m, n) == CSVD01Array::kDone;
      break;
    }
    case kTypeIII: {
      CSVD02Std* engine = stdEngine();
      done = engine != nullptr && engine->svdAUSV(A, U, S, V, m, n) == 1;
      break;
    }
    case kTypeIV: {
      CSVD07Varnock* engine = golubReinschEngine();
      done = engine != nullptr && engine->svd(m, n, m < n ? m : n, n, engine->m_eps, engine->m_tol, A, S, U, V) ==
                                      CSVD07Varnock::kDone;
      break;
    }
    default: {
      CSVD04SDqv* engine = defaultEngine();
      done = engine != nullptr && engine->svdAUSV(A, U, S, V, m, n) == CSVD04SDqv::kDone;
      break;
    }
  }
  if (!done) return 0;
  svdchecks::sortDescending(S, U, m, V, n);
  return 1;
}

int CFaceSVD::svdBksb01(CDataSvdqv* data, int64_t m, int64_t n, const double* b, double* x) {
  if (data == nullptr) return 0;
  if (x == nullptr) x = data->m_moments;
  // Smaller m and n use only the leading part of the factors; larger ones would read past them.
  if (m > data->m_m || n > data->m_n) return 0;
  return svdBksb02(data->m_U, data->m_S, data->m_V, m, n, b, x);
}

int CFaceSVD::svdBksb02(double* const* U, const double* S, double* const* V, int64_t m, int64_t n, const double* b,
                        double* x) {
  // Nothing to solve counts as success, before any pointer is looked at.
  if (n <= 0) return 1;
  if (m_work.checkInitData(n, true) == nullptr) return 0;
  if (U == nullptr || S == nullptr || V == nullptr || b == nullptr || x == nullptr) return 0;
  double* work = m_work.getData();
  // Only an exact zero is dropped, so callers must zero the small values first: an S of 1e-12
  // would still magnify its component by 1e12. With S = {4, 0} and U^T b = {8, 3}, work becomes
  // {2, 0}.
  for (int64_t j = 0; j < n; ++j) {
    double s = 0.0;
    if (S[j] != 0.0) {
      for (int64_t i = 0; i < m; ++i) s += U[i][j] * b[i];
      s /= S[j];
    }
    work[j] = s;
  }
  // b is no longer read from here on, so x may share its storage.
  for (int64_t j = 0; j < n; ++j) {
    double s = 0.0;
    for (int64_t k = 0; k < n; ++k) s += V[j][k] * work[k];
    x[j] = s;
  }
  return 1;
}

int CFaceSVDqv::setupSVD() {
  CDlgSvdSettings dialog(nullptr);
  // The dialog starts from copies of the settings and knows this object as its owner; nothing is
  // written back here after it closes.
  dialog.m_pOwner = this;
  dialog.m_nRadio = m_nSvdType;
  dialog.m_truncation = m_truncation;
  return dialog.DoModal() == IDOK ? 1 : 0;
}
