// Channel spectrum planes: storage, accumulation, backup, magnitude, phase and per-frequency
// statistics.
#include "dataset/spectrum/SpctmChnl.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Owns the working and backup planes of one channel as flat arrays, fills them from caller data,
// copies them to and from the backup, and derives magnitude, phase and per-frequency values. The
// public add methods only pack their pointers and a plane mask for addPlanes, which checks,
// allocates and copies. Indexing uses t * frequency count + f, so the counts of a plane set have
// to change together with its planes. R must be present before magnitude or phase can be computed,
// and a backup must exist before a reload.
constexpr INT64 kMaxPlaneElements = (INT64(1) << 61) - 1;

void freePlane(double*& p) {
  delete[] p;
  p = nullptr;
}

}  // namespace

CSpctmChnl::~CSpctmChnl() {
  _cleanSpctmData();
  _cleanBkSpctmData();
}

// The limit is divided by cols because rows * cols could itself overflow. With cols = 4 the
// quotient is 2^59 - 1, so 2^59 rows are refused before any multiplication.
INT64 CSpctmChnl::planeElements(INT64 rows, INT64 cols) {
  if (rows <= 0 || cols <= 0) return -1;
  if (rows > kMaxPlaneElements / cols) return -1;
  return rows * cols;
}

// Null stands for a refused size as well as a failed allocation. Without zero the elements are
// indeterminate, so the caller has to write them before reading.
double* CSpctmChnl::newPlane(INT64 rows, INT64 cols, bool zero) {
  const INT64 n = planeElements(rows, cols);
  if (n < 0) return nullptr;
  double* p = tryNewArray<double>(static_cast<size_t>(n));
  if (p && zero) std::fill_n(p, static_cast<size_t>(n), 0.0);
  return p;
}

// The -1 of planeElements becomes 0, so loops and casts to size_t never see a negative count.
INT64 CSpctmChnl::elements() const {
  const INT64 n = planeElements(m_timePt, m_freqPt);
  return n < 0 ? 0 : n;
}

int CSpctmChnl::_cleanSpctmData() {
  // The loop takes references, so freePlane nulls the members themselves. The range values are
  // left alone.
  for (double*& p : m_pSpctm) freePlane(p);
  m_timePt = 0;
  m_freqPt = 0;
  return 1;
}

int CSpctmChnl::_cleanBkSpctmData() {
  for (double*& p : m_pBkSpctm) freePlane(p);
  m_bkTimePt = 0;
  m_bkFreqPt = 0;
  return 1;
}

int CSpctmChnl::initSpctmSpace(INT64 timePt, INT64 freqPt, int zero, int withI, int withMA) {
  if (timePt <= 0 || freqPt <= 0) {
    _cleanSpctmData();
    return 0;
  }
  if (timePt != m_timePt || freqPt != m_freqPt) _cleanSpctmData();
  m_timePt = timePt;
  m_freqPt = freqPt;
  const size_t n = static_cast<size_t>(elements());
  // With zero off, a reused plane keeps its old values and a new one is left unset.
  auto prepare = [&](int kind) {
    if (!m_pSpctm[kind]) {
      m_pSpctm[kind] = newPlane(timePt, freqPt, zero != 0);
      return m_pSpctm[kind] != nullptr;
    }
    if (zero) std::fill_n(m_pSpctm[kind], n, 0.0);
    return true;
  };
  if (!prepare(0)) return 0;
  if (withI && !prepare(1)) return 0;
  if (withMA && (!prepare(2) || !prepare(3))) return 0;
  return 1;
}

int CSpctmChnl::addPlanes(const void* const in[4], bool rowInput, unsigned carried,
                          INT64 timePt, INT64 freqPt, int reset, int replace, int backup) {
  // Missing inputs are refused before anything changes.
  for (int k = 0; k < 4; ++k) {
    if (!(carried & (1u << k))) continue;
    if (!in[k]) return 0;
    if (rowInput && timePt > 0) {
      const double* const* rows = static_cast<const double* const*>(in[k]);
      for (INT64 t = 0; t < timePt; ++t) {
        if (!rows[t]) return 0;
      }
    }
  }
  // The backup goes too, so a later reload cannot bring back data of the former grid.
  if (reset || timePt != m_timePt || freqPt != m_freqPt) {
    _cleanSpctmData();
    _cleanBkSpctmData();
  }
  if (timePt < 1 || freqPt < 1 || planeElements(timePt, freqPt) < 0) {
    _cleanSpctmData();
    _cleanBkSpctmData();
    return 0;
  }
  for (int k = 0; k < 4; ++k) {
    // Planes not carried are freed rather than left stale: after an RIMA add, an R add keeps only
    // R.
    if (!(carried & (1u << k))) freePlane(m_pSpctm[k]);
  }
  // The counts are set before the planes are made, so that every plane present always has the
  // size the counts give; a failed allocation on a new grid leaves the object empty.
  const bool newGrid = timePt != m_timePt || freqPt != m_freqPt;
  m_timePt = timePt;
  m_freqPt = freqPt;
  for (int k = 0; k < 4; ++k) {
    if ((carried & (1u << k)) && !m_pSpctm[k]) {
      // Accumulating reads the old value, so a new plane starts at 0; replacing overwrites every
      // element and needs no fill.
      m_pSpctm[k] = newPlane(timePt, freqPt, replace == 0);
      if (!m_pSpctm[k]) {
        // A reset or changed grid has zeroed the counts, so newGrid is true in both cases. On an
        // unchanged grid the existing planes are kept.
        if (newGrid) _cleanSpctmData();
        return 0;
      }
    }
  }
  const size_t nf = static_cast<size_t>(freqPt);
  for (int k = 0; k < 4; ++k) {
    if (!(carried & (1u << k))) continue;
    double* dst = m_pSpctm[k];
    for (INT64 t = 0; t < timePt; ++t) {
      // Row input follows the pointer of row t; flat input steps nf doubles per time point, so
      // with 3 frequencies row 2 starts at element 6.
      const double* src =
          rowInput ? static_cast<const double* const*>(in[k])[t]
                   : static_cast<const double*>(in[k]) + static_cast<size_t>(t) * nf;
      double* row = dst + static_cast<size_t>(t) * nf;
      if (replace) {
        std::memcpy(row, src, nf * sizeof(double));
      } else {
        for (size_t f = 0; f < nf; ++f) row[f] += src[f];
      }
    }
  }
  // The working planes are already updated here, so a 0 from a failed backup does not mean that
  // nothing was added.
  if (backup && !storeData2Backupfile()) return 0;
  return 1;
}

int CSpctmChnl::addSpctmDataR(const double* const* r, INT64 timePt, INT64 freqPt, int reset,
                              int replace, int backup) {
  const void* in[4] = {r, nullptr, nullptr, nullptr};
  return addPlanes(in, true, 0x1, timePt, freqPt, reset, replace, backup);
}

int CSpctmChnl::addSpctmDataRI(const double* const* r, const double* const* i, INT64 timePt,
                               INT64 freqPt, int reset, int replace, int backup) {
  const void* in[4] = {r, i, nullptr, nullptr};
  return addPlanes(in, true, 0x3, timePt, freqPt, reset, replace, backup);
}

int CSpctmChnl::addSpctmDataRIM(const double* const* r, const double* const* i,
                                const double* const* m, INT64 timePt, INT64 freqPt, int reset,
                                int replace, int backup) {
  const void* in[4] = {r, i, m, nullptr};
  return addPlanes(in, true, 0x7, timePt, freqPt, reset, replace, backup);
}

int CSpctmChnl::addSpctmDataRIMA(const double* const* r, const double* const* i,
                                 const double* const* m, const double* const* a, INT64 timePt,
                                 INT64 freqPt, int reset, int replace, int backup) {
  const void* in[4] = {r, i, m, a};
  return addPlanes(in, true, 0xF, timePt, freqPt, reset, replace, backup);
}

int CSpctmChnl::addSpctmDataRIM1d(const double* r, const double* i, const double* m,
                                  INT64 timePt, INT64 freqPt, int reset, int replace,
                                  int backup) {
  const void* in[4] = {r, i, m, nullptr};
  return addPlanes(in, false, 0x7, timePt, freqPt, reset, replace, backup);
}

int CSpctmChnl::addSpctmDataRIMA1d(const double* r, const double* i, const double* m,
                                   const double* a, INT64 timePt, INT64 freqPt, int reset,
                                   int replace, int backup) {
  const void* in[4] = {r, i, m, a};
  return addPlanes(in, false, 0xF, timePt, freqPt, reset, replace, backup);
}

double* CSpctmChnl::getSpctmDataPtr(int kind, INT64* timePt, INT64* freqPt) const {
  if (timePt) *timePt = m_timePt;
  if (freqPt) *freqPt = m_freqPt;
  if (kind < 0 || kind > 3) return nullptr;
  return m_pSpctm[kind];
}

// Only planes present in the working set are copied. On an unchanged grid, the backup of an absent
// plane keeps its contents.
int CSpctmChnl::storeData2Backupfile() {
  if (m_timePt <= 0 || m_freqPt <= 0) {
    _cleanBkSpctmData();
    return 0;
  }
  if (m_bkTimePt != m_timePt || m_bkFreqPt != m_freqPt) _cleanBkSpctmData();
  m_bkTimePt = m_timePt;
  m_bkFreqPt = m_freqPt;
  const size_t n = static_cast<size_t>(elements());
  for (int k = 0; k < 4; ++k) {
    if (!m_pSpctm[k]) continue;
    if (!m_pBkSpctm[k]) m_pBkSpctm[k] = newPlane(m_bkTimePt, m_bkFreqPt, false);
    if (!m_pBkSpctm[k]) return 0;
    std::memcpy(m_pBkSpctm[k], m_pSpctm[k], n * sizeof(double));
  }
  return 1;
}

int CSpctmChnl::storeSpctmResult() {
  if (m_bkTimePt != m_timePt || m_bkFreqPt != m_freqPt) return storeData2Backupfile();
  const size_t n = static_cast<size_t>(elements());
  for (int k = 2; k < 4; ++k) {
    if (!m_pSpctm[k]) continue;
    if (!m_pBkSpctm[k]) m_pBkSpctm[k] = newPlane(m_bkTimePt, m_bkFreqPt, false);
    if (!m_pBkSpctm[k]) return 0;
    std::memcpy(m_pBkSpctm[k], m_pSpctm[k], n * sizeof(double));
  }
  return 1;
}

int CSpctmChnl::reloadRawSpctmDataRIX() {
  if (m_bkTimePt <= 0 || m_bkFreqPt <= 0 || !m_pBkSpctm[0]) {
    AfxMessageBox("No backup sepctral data?!");
    return 0;
  }
  // Cleaning zeroes the working counts, so it has to come before they are set.
  if (m_bkTimePt != m_timePt || m_bkFreqPt != m_freqPt) _cleanSpctmData();
  m_timePt = m_bkTimePt;
  m_freqPt = m_bkFreqPt;
  const size_t n = static_cast<size_t>(elements());
  for (int k = 0; k < 4; ++k) {
    if (!m_pBkSpctm[k]) continue;
    if (!m_pSpctm[k]) m_pSpctm[k] = newPlane(m_timePt, m_freqPt, false);
    if (!m_pSpctm[k]) return 0;
    std::memcpy(m_pSpctm[k], m_pBkSpctm[k], n * sizeof(double));
  }
  return 1;
}

double** CSpctmChnl::newBufferF2d(INT64 rows, INT64 cols, int zero) {
  double** buffer = tryBufferF2d(rows, cols, zero);
  if (!buffer && rows > 0 && cols > 0) AfxMessageBox("Has enough memory?");
  return buffer;
}

double** CSpctmChnl::tryBufferF2d(INT64 rows, INT64 cols, int zero) {
  if (rows <= 0 || cols <= 0) return nullptr;
  double** buffer = nullptr;
  if (planeElements(rows, 1) > 0 && planeElements(1, cols) > 0) {
    buffer = tryNewArray<double*>(static_cast<size_t>(rows));
  }
  if (buffer) {
    // freeBufferF2d deletes every slot, so those not yet reached must be null: with 4 rows and a
    // failure at r = 2, slots 2 and 3 are harmless to delete.
    std::fill_n(buffer, static_cast<size_t>(rows), nullptr);
    for (INT64 r = 0; r < rows; ++r) {
      buffer[r] = newPlane(1, cols, zero != 0);
      if (!buffer[r]) {
        freeBufferF2d(rows, cols, buffer);
        break;
      }
    }
  }
  return buffer;
}

// rows has to be the count used at allocation, because the table does not record its length.
int CSpctmChnl::freeBufferF2d(INT64 rows, INT64 cols, double**& buffer) {
  (void)cols;
  if (!buffer) return 0;
  for (INT64 r = 0; r < rows; ++r) delete[] buffer[r];
  delete[] buffer;
  buffer = nullptr;
  return 1;
}

// Function layer.

int CSpctmChnl01Function::computeMagnitude() {
  // M is recomputed at each call, so edits to it are overwritten. The return is 2 with I, 1 with R
  // alone and 0 on failure.
  const double* r = m_pSpctm[0];
  const double* im = m_pSpctm[1];
  const INT64 n = elements();
  if (!r || n <= 0) return 0;
  if (!m_pSpctm[2]) m_pSpctm[2] = newPlane(m_timePt, m_freqPt, false);
  double* m = m_pSpctm[2];
  if (!m) return 0;
  if (im) {
    // The factor 0.5 makes this the RMS of the two parts: r = 3 and im = 4 give sqrt(12.5), about
    // 3.54, not 5.
    for (INT64 k = 0; k < n; ++k) m[k] = std::sqrt(0.5 * (r[k] * r[k] + im[k] * im[k]));
    return 2;
  }
  for (INT64 k = 0; k < n; ++k) m[k] = std::fabs(r[k]);
  return 1;
}

int CSpctmChnl01Function::computePhase() {
  const double* r = m_pSpctm[0];
  const double* im = m_pSpctm[1];
  const INT64 n = elements();
  if (!r || n <= 0) return 0;
  if (!m_pSpctm[3]) m_pSpctm[3] = newPlane(m_timePt, m_freqPt, false);
  double* a = m_pSpctm[3];
  if (!a) return 0;
  if (im) {
    // atan2 uses both signs and accepts r = 0, so the angle spans -pi to pi: r = -1, im = 1 gives
    // 3 pi / 4.
    for (INT64 k = 0; k < n; ++k) a[k] = std::atan2(im[k], r[k]);
    return 2;
  }
  for (INT64 k = 0; k < n; ++k) a[k] = std::atan(r[k]);
  return 1;
}

int CSpctmChnl01Function::getOneFreqBandData(int kind, double* out, INT64 freqIndex,
                                             INT64 n) const {
  INT64 nt = 0, nf = 0;
  const double* p = getSpctmDataPtr(kind, &nt, &nf);
  if (!p || !out || nt <= 0 || nf <= 0) return 0;
  if (n < 0 || n > nt || freqIndex < 0 || freqIndex >= nf) return 0;
  // Consecutive times of one frequency lie nf elements apart: with nf = 4 and freqIndex 1,
  // elements 1, 5, 9 are read.
  for (INT64 t = 0; t < n; ++t) out[t] = p[t * nf + freqIndex];
  return 1;
}

int CSpctmChnl01Function::getOneFreqBandDataTbe(int kind, double* out, INT64 freqIndex,
                                                INT64 timeBegin, INT64 timeEnd) const {
  INT64 nt = 0, nf = 0;
  const double* p = getSpctmDataPtr(kind, &nt, &nf);
  if (!p || nt <= 0 || nf <= 0) return 0;
  if (freqIndex < 0 || freqIndex >= nf) return 0;
  if (timeBegin < 0 || timeBegin >= nt || timeEnd < 0 || timeEnd >= nt || timeBegin > timeEnd) {
    return 0;
  }
  if (timeBegin < timeEnd && !out) return 0;
  // timeEnd is exclusive and out is filled from 0: begin 2 and end 5 write out[0] to out[2].
  for (INT64 t = timeBegin; t < timeEnd; ++t) out[t - timeBegin] = p[t * nf + freqIndex];
  return 1;
}

double* CSpctmChnl01Function::stdOverTime(int kind, INT64& count) const {
  INT64 nt = 0, nf = 0;
  const double* p = getSpctmDataPtr(kind, &nt, &nf);
  if (!p || nt <= 0 || nf <= 0) return nullptr;
  // count comes in as the wanted length and goes back as the length of the returned array. The
  // clamp keeps it from being 0 in the modulo below.
  if (count == -1) count = nf;
  count = std::clamp<INT64>(count, 1, nf);
  double* out = tryNewArray<double>(static_cast<size_t>(count));
  if (!out) return nullptr;
  std::fill_n(out, static_cast<size_t>(count), 0.0);
  for (INT64 f = 0; f < nf; ++f) {
    // The mean must be complete before the deviations, hence two passes. Values 1 and 3 give mean
    // 2, a square sum of 2 and a result of sqrt(2 / 2) = 1.
    double mean = 0;
    for (INT64 t = 0; t < nt; ++t) mean += p[t * nf + f];
    mean /= static_cast<double>(nt);
    double sq = 0;
    for (INT64 t = 0; t < nt; ++t) {
      const double d = p[t * nf + f] - mean;
      sq += d * d;
    }
    out[f % count] = std::sqrt(sq / static_cast<double>(nt));
  }
  return out;
}

int CSpctmChnl01Function::setPolarity2Magnitude(int mode) {
  if (m_timePt <= 0 || m_freqPt <= 0) return 0;
  // Starting from a fresh magnitude drops the signs of an earlier call. This precedes the mode
  // checks, so M is refreshed even when the mode is then refused.
  if (!computeMagnitude()) return 0;
  const double* r = m_pSpctm[0];
  const double* im = m_pSpctm[1];
  double* m = m_pSpctm[2];
  if (mode < 1 || mode > 3) return 0;
  if (mode != 1 && !im) return 0;
  const INT64 n = elements();
  for (INT64 k = 0; k < n; ++k) {
    double sign = 0;
    if (mode == 1) {
      sign = r[k];
    } else if (mode == 2) {
      sign = im[k];
    } else {
      // Mode 3 takes the sign of the part larger in absolute value, R on a tie: r = 3 and im = -4
      // turn the magnitude 3.54 into -3.54.
      sign = std::fabs(im[k]) > std::fabs(r[k]) ? im[k] : r[k];
    }
    m[k] = sign < 0 ? -std::fabs(m[k]) : std::fabs(m[k]);
  }
  return 1;
}
