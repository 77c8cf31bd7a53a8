/*
 * Compares the field a source would produce with the measured spectrum, using for each frequency
 * only the N sensors where the computed field is strongest. The buffers are sized first; then the
 * fields are computed from moments and lead fields, the strongest sensors picked, and computed and
 * measured values gathered into the work cubes by time, frequency and pick. Goodness of fit or a
 * spatial filter then reads those cubes. The pair variant adds a step that turns the picked values
 * into differences between sensors and scores these instead. The steps share the field, pick and
 * cube buffers, so they must run in this order.
 */
#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmBcmSrcPrcs.h"

#include "afx/MessageBox.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/algebra/SortItm.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"

#include <climits>
#include <cmath>
#include <new>

// Clearing alone would keep the capacity, so shrink_to_fit asks for the memory back as well.
void CSpctmBcmSrcPrcs::freeFieldsAndPicks() {
  for (int i = 0; i < 3; ++i) {
    m_field[i].clear();
    m_field[i].shrink_to_fit();
    m_pick[i].clear();
    m_pick[i].shrink_to_fit();
  }
}

int CSpctmBcmSrcPrcs::cleanFrSnBcmBuf() {
  freeFieldsAndPicks();
  for (CSpctmCube& c : work) c = CSpctmCube();
  // Zeroed keys match no valid size, so the next valid request counts as a change of size.
  for (int64_t& k : m_key) k = 0;
  return 1;
}

int CSpctmBcmSrcPrcs::checkInitFrSnBcmBuf(int type, int64_t t, int64_t f, int64_t c, int64_t n) {
  return initBuffers(type, t, f, c, n, false);
}

// Sizes the buffers for t times, f frequencies, c sensors and n picks. Unchanged sizes reuse the
// buffers with their old contents, so fields and picks must be computed anew before use. Types 0,
// 1 and 2 are real, imaginary and magnitude, and 4 is real with imaginary; 3 is accepted here but
// refused by the later steps.
int CSpctmBcmSrcPrcs::initBuffers(int type, int64_t t, int64_t f, int64_t c, int64_t n, bool pairs) {
  auto clean = [&] {
    if (!pairs) {
      cleanFrSnBcmBuf();
      return;
    }
    freeFieldsAndPicks();
    T = F = C = N = 0;
  };
  if (t != m_key[0] || f != m_key[1] || c != m_key[2] || n != m_key[3]) clean();
  // No more sensors can be picked than exist, and a pair needs at least two picks.
  if (t < 1 || f < 1 || c < 1 || n < 1 || type < 0 || type > 4 || n > c || (pairs && n < 2)) return 0;
  dataType = type;
  m_key[0] = t;
  m_key[1] = f;
  m_key[2] = c;
  m_key[3] = n;
  try {
    for (int i = 0; i < 3; ++i) {
      // Allocation depends on emptiness and not on the keys, so a call with the same sizes after a
      // failure or a cleanup allocates again. Picks start at -1, which is no sensor index.
      if (m_field[i].empty()) m_field[i].assign(static_cast<size_t>(f * c), Field());
      if (m_pick[i].empty()) m_pick[i].assign(static_cast<size_t>(f * n), -1);
    }
  } catch (const std::bad_alloc&) {
    clean();
    AfxMessageBox(CString("Is memory enough?!"), MB_OK);
    return 0;
  }
  // Only these four cubes are sized here; fill sizes the measured imaginary and magnitude cubes
  // when they are needed.
  for (int i : {kCompRe, kCompIm, kCompMag, kMeaRe})
    if (!work[i].init(t, f, n)) return 0;
  T = t;
  F = f;
  C = c;
  N = n;
  return 1;
}

// Computes each sensor's field as the sum over source components of moment times lead field, for
// the real and imaginary parts separately. The moments may cover fewer frequencies than F; rows
// beyond theirs are not written.
int CSpctmBcmSrcPrcs::getMom_AllFwdSnsBcm(const CFISrcSnsLf* forward, int64_t time, const CSpctmCube* momRe,
                                          const CSpctmCube* momIm, const CSpctmCube*) {
  if (forward == nullptr || forward->snsLf == nullptr || forward->numSns < C || m_field[0].empty()) return 0;
  const bool re = dataType == 0 || dataType == 2 || dataType == 4;
  const bool im = dataType == 1 || dataType == 2 || dataType == 4;
  if (dataType == 3 || dataType > 4) return 0;
  const CSpctmCube* ref = re ? momRe : momIm;
  if ((re && (momRe == nullptr || momRe->empty())) || (im && (momIm == nullptr || momIm->empty()))) return 0;
  if (re && im && (momRe->F != momIm->F || momRe->S != momIm->S || momRe->T != momIm->T)) return 0;
  const int64_t nf = ref->F, M = ref->S;
  if (nf > F || time < 0 || time >= ref->T || M > forward->numLf) return 0;
  for (int64_t f = 0; f < nf; ++f) {
    const double* mr = re ? momRe->row(time, f) : nullptr;
    const double* mi = im ? momIm->row(time, f) : nullptr;
    for (int64_t c = 0; c < C; ++c) {
      const CFISnsLf& l = forward->snsLf[c];
      double xr = 0, xi = 0;
      for (int64_t m = 0; m < M; ++m) {
        if (re) xr += mr[m] * l.lf[m];
        if (im) xi += mi[m] * l.lf[m];
      }
      auto put = [&](int b, double value) {
        Field& r = m_field[b][static_cast<size_t>(f * C + c)];
        // The channel index travels with the value, because fill later uses it to find the
        // measured channel of a picked sensor.
        r.chnlID = l.chnlID;
        r.snsID = l.snsID;
        r.value = value;
      };
      if (dataType == 2) {
        // The magnitude is formed after summing the parts. With lead field (2, 1), real moments
        // (1, 1) and imaginary moments (2, 0), the parts are 3 and 4 and the stored value is 5.
        put(2, std::hypot(xr, xi));
      } else {
        if (re) put(0, xr);
        if (im) put(1, xi);
      }
    }
  }
  return 1;
}

// Besides the n sort records, two single records are needed for the exchange; they are created
// once and then reused.
int CSpctmBcmSrcPrcs::checkInitSortData(int64_t n) {
  if (!m_sortData.checkInit(n)) return 0;
  if (!m_sortCandidate) m_sortCandidate.reset(new (std::nothrow) CSortDataqv);
  if (!m_sortSwap) m_sortSwap.reset(new (std::nothrow) CSortDataqv);
  return m_sortCandidate && m_sortSwap ? 1 : 0;
}

int CSpctmBcmSrcPrcs::cleanSortData() { return m_sortData.clean(); }

// Keeps the N sensors with the largest absolute field for each frequency. The first N fill the
// places, and each later one moves along them, swapping with any smaller value, so the smallest
// drops out. With N = 2 and values 1, 5, 3, sensor 2 replaces sensor 0 and the picks are 2, 1: the
// right set, but not sorted. On a tie the sensor already in place stays.
int CSpctmBcmSrcPrcs::findAllSns2BcmPickBeam(int64_t) {
  if (m_field[0].empty() || dataType == 3 || dataType > 4 || dataType < 0) return 0;
  if (dataType == 4) {
    // The sort records carry the value and the sensor's records in both buffers; each later
    // sensor is passed along the N places by the swap rule.
    if (!checkInitSortData(C)) return 0;
    CSortDataqv** place = m_sortData.data;
    CSortDataqv& candidate = *m_sortCandidate;
    CSortDataqv& swap = *m_sortSwap;
    auto load = [&](CSortDataqv& r, int64_t f, int64_t c) {
      const size_t at = static_cast<size_t>(f * C + c);
      // Ranking by the sum of both absolute parts gives one common choice of sensors, so real and
      // imaginary values at the same pick belong to the same sensor.
      r.m_dValue = std::fabs(m_field[0][at].value) + std::fabs(m_field[1][at].value);
      r.m_nIndex = c;
      r.m_nPayload[0] = c;
    };
    for (int64_t f = 0; f < F; ++f) {
      for (int64_t k = 0; k < N; ++k) load(*place[k], f, k);
      for (int64_t j = N; j < C; ++j) {
        load(candidate, f, j);
        for (int64_t k = 0; k < N; ++k)
          if (candidate.m_dValue > place[k]->m_dValue) {
            swap = *place[k];
            *place[k] = candidate;
            candidate = swap;
          }
      }
      for (int64_t k = 0; k < N; ++k) {
        m_pick[0][static_cast<size_t>(f * N + k)] = place[k]->m_nIndex;
        m_pick[1][static_cast<size_t>(f * N + k)] = place[k]->m_nPayload[0];
      }
    }
    return 1;
  }
  const int b = dataType;
  for (int64_t f = 0; f < F; ++f) {
    // With a single part only the indices need to move; the values are looked up again for each
    // comparison.
    auto key = [&](int64_t c) { return std::fabs(m_field[b][static_cast<size_t>(f * C + c)].value); };
    int64_t* row = m_pick[b].data() + f * N;
    for (int64_t k = 0; k < N; ++k) row[k] = k;
    for (int64_t j = N; j < C; ++j) {
      int64_t candidate = j;
      for (int64_t k = 0; k < N; ++k)
        if (key(candidate) > key(row[k])) std::swap(candidate, row[k]);
    }
  }
  return 1;
}

// Gives the sensor index at pick k, or -1 when the position is out of range or there are no picks.
int64_t CSpctmBcmSrcPrcs::pickAt(int table, int64_t f, int64_t k) const {
  if (table < 0 || table > 2 || f < 0 || f >= F || k < 0 || k >= N || m_pick[table].empty()) return -1;
  return m_pick[table][static_cast<size_t>(f * N + k)];
}

double CSpctmBcmSrcPrcs::fieldAt(int buffer, int64_t f, int64_t sensor) const {
  if (buffer < 0 || buffer > 2 || f < 0 || f >= F || sensor < 0 || sensor >= C || m_field[buffer].empty()) return 0;
  return m_field[buffer][static_cast<size_t>(f * C + sensor)].value;
}

// Gathers one time of the selection into the work cubes. The fields and picks must be ready, since
// the picks lead to both values. A failure can leave the cubes partly written, and m_voxel then
// stays -1.
int CSpctmBcmSrcPrcs::fill(CMDTrialqv* trial, int kind, int64_t time, bool withMagnitude) {
  m_voxel = -1;
  // Both ranges include their ends: workSelect {10, 19, 5, 8} means 10 times and 4 frequencies.
  // The time argument counts from the start of the selection, here 0 to 9.
  const int64_t tn = workSelect[1] - workSelect[0] + 1, fn = workSelect[3] - workSelect[2] + 1;
  if (trial == nullptr || tn < 1 || fn < 1 || fn > F || time < 0 || time >= tn || m_field[0].empty()) return 0;
  if (trial->getSpctmTrial(false, kind) == nullptr || trial->getTotalChannel() < 1) return 0;
  if (dataType == 3 || dataType < 0 || dataType > 4) return 0;
  // The scale is indexed by the frequency in the full spectrum, so it must reach the last selected
  // one. A null or empty scale means a divisor of 1.
  if (scale != nullptr && !scale->empty() && static_cast<int64_t>(scale->size()) <= workSelect[3]) return 0;
  struct Part {
    int table, computed, measured, plane;
  };
  std::vector<Part> parts;
  switch (dataType) {
    case 0: parts = {{0, kCompRe, kMeaRe, 0}}; break;
    case 1: parts = {{1, kCompIm, kMeaIm, 1}}; break;
    case 2: parts = {{2, kCompMag, kMeaMag, 2}}; break;
    default: parts = {{0, kCompRe, kMeaRe, 0}, {1, kCompIm, kMeaIm, 1}};
  }
  // The extra part has only a measured side, marked by -1 for the computed cube. It uses the same
  // picks as the first part, so the magnitudes line up with the other values. Type 2 measures the
  // magnitude already.
  if (withMagnitude && dataType != 2) parts.push_back({parts[0].table, -1, kMeaMag, 2});
  for (const Part& p : parts) {
    for (int i : {p.computed, p.measured}) {
      if (i < 0) continue;
      CSpctmCube& m = work[i];
      // Cubes that already fit are kept, so calls for successive times fill one cube row after
      // row.
      if (m.T != tn || m.F != fn || m.S != N)
        if (!m.init(tn, fn, N)) return 0;
    }
    for (int64_t j = 0; j < fn; ++j) {
      const double divisor = scale != nullptr && !scale->empty() ? (*scale)[static_cast<size_t>(workSelect[2] + j)] : 1.0;
      for (int64_t k = 0; k < N; ++k) {
        const Field& r = m_field[p.table][static_cast<size_t>(j * C + m_pick[p.table][static_cast<size_t>(j * N + k)])];
        if (r.chnlID < 0 || r.chnlID >= trial->getTotalChannel()) return 0;
        CMDChannelqv* channel = trial->getChannel(static_cast<int>(r.chnlID));
        const CSpctmChnlqv* spectrum = channel != nullptr ? channel->getSpctmChnl(false, kind) : nullptr;
        INT64 nt = 0, nf = 0;
        const double* plane = spectrum != nullptr ? spectrum->getSpctmDataPtr(p.plane, &nt, &nf) : nullptr;
        if (plane == nullptr || workSelect[1] >= nt || workSelect[3] >= nf) return 0;
        // Continuing the example, time 3 and j = 2 read row 13, column 7 of the spectrum and
        // divide by scale entry 7. Only the measured value gets the unit and the divisor.
        work[p.measured].at(time, j, k) =
            plane[(workSelect[0] + time) * nf + workSelect[2] + j] * spectrumUnitOf(channel) / divisor;
        if (p.computed >= 0) work[p.computed].at(time, j, k) = r.value;
      }
    }
  }
  return 1;
}

int CSpctmBcmSrcPrcs::setPickSnsBcmBmea2MtxS(CMDTrialqv* trial, int kind, int64_t time, int64_t voxel) {
  if (!fill(trial, kind, time, false)) return 0;
  // Set only after a complete fill, so a voxel number other than -1 tells which voxel the cubes
  // belong to.
  m_voxel = voxel;
  return 1;
}

// Also gathers the measured magnitudes, which the phase-matching fit and the spread of the pairs
// need.
int CSpctmBcmSrcPrcs::setPickSnsBcmBmea2MtxSP(CMDTrialqv* trial, int kind, int64_t time, int64_t voxel) {
  if (!fill(trial, kind, time, true)) return 0;
  m_voxel = voxel;
  return 1;
}

int CSpctmBcmSrcPrcsqv::bcmPickSnsGof(int64_t time, int64_t& count, double* values) {
  // Without measured magnitudes the phase option cannot be applied and the plain fit is used. Type
  // 2 has no phase form.
  const bool phase = sourcePhaseMatch && !work[kMeaMag].empty();
  switch (dataType) {
    case 0:
    case 1: {
      const int m = dataType == 0 ? kMeaRe : kMeaIm, c = dataType == 0 ? kCompRe : kCompIm;
      if (phase)
        patternFit.GofBcmXp(time, &work[m], &work[kMeaMag], &work[c], count, values);
      else
        patternFit.GofX(time, &work[m], &work[c], count, values);
      return 1;
    }
    case 2: patternFit.GofX(time, &work[kMeaMag], &work[kCompMag], count, values); return 1;
    case 4:
      if (phase)
        patternFit.GofBcmRIp(time, &work[kMeaRe], &work[kMeaIm], &work[kMeaMag], &work[kCompRe], &work[kCompIm], count,
                             values);
      else
        patternFit.GofRI(time, &work[kMeaRe], &work[kMeaIm], &work[kCompRe], &work[kCompIm], count, values);
      return 1;
    default: return 0;
  }
}

int CSpctmBcmSrcPrcsqv::bcmPickSnsBsf(int64_t time, int64_t& count, double* values) {
  // The filter takes an int, so a larger count is capped before the cast. count only gives the
  // room in values and is not updated here.
  const int room = static_cast<int>(count > INT_MAX ? INT_MAX : count);
  switch (dataType) {
    case 0: return spatialFilter.spctmX_SpatioFilter(time, &work[kMeaRe], &work[kCompRe], room, values) ? 1 : 0;
    case 1: return spatialFilter.spctmX_SpatioFilter(time, &work[kMeaIm], &work[kCompIm], room, values) ? 1 : 0;
    case 2: return spatialFilter.spctmX_SpatioFilter(time, &work[kMeaMag], &work[kCompMag], room, values) ? 1 : 0;
    case 4:
      return spatialFilter.spctmRI_SpatioFilter(time, &work[kMeaRe], &work[kMeaIm], &work[kCompRe], &work[kCompIm], room,
                                                values)
                 ? 1
                 : 0;
    default: return 0;
  }
}

// Unlike the base cleanup, this leaves the work cubes, pair cubes and keys alone. The zero sizes
// make pickAt and fieldAt reject every position until the next initialization.
int CSpctmBcmCxCSrcPrcsqv::cleanFrSnBcmBuf() {
  freeFieldsAndPicks();
  T = F = C = N = 0;
  return 1;
}

int CSpctmBcmCxCSrcPrcsqv::checkInitFrSnBcmBuf(int type, int64_t t, int64_t f, int64_t c, int64_t n) {
  if (!initBuffers(type, t, f, c, n, true)) return 0;
  // Each unordered pair counts once, so 4 picks give 6 pairs.
  P = n * (n - 1) / 2;
  for (int i = 0; i < 3; ++i)
    if (!meaPair[i].init(t, f, P) || !compPair[i].init(t, f, P)) return 0;
  return 1;
}

// Replaces the picked values at one time by differences between every two sensors, which removes
// whatever offset the two share. The work cubes must have been filled for that time first.
int CSpctmBcmCxCSrcPrcsqv::pairs(int64_t time, bool withSpread) {
  std::vector<int> parts;
  switch (dataType) {
    case 0: parts = {0}; break;
    case 1: parts = {1}; break;
    // The measured magnitude is itself the data here, so a separate spread would add nothing.
    case 2: parts = {2}; withSpread = false; break;
    case 4: parts = {0, 1}; break;
    default: return 0;
  }
  // Adding the part number to kMeaRe or kCompRe selects the cube, so the real, imaginary and
  // magnitude constants must stay consecutive in that order.
  const CSpctmCube& ref = work[kMeaRe + parts[0]];
  if (ref.T < 1 || ref.F < 1 || ref.S < 2 || time < 0 || time >= ref.T) return 0;
  for (int part : parts)
    if (work[kMeaRe + part].empty() || work[kCompRe + part].empty() || work[kMeaRe + part].F != ref.F ||
        work[kCompRe + part].F != ref.F)
      return 0;
  // The magnitudes come from setPickSnsBcmBmea2MtxSP, so that call has to precede doPickSnsCxcSP
  // for types 0, 1 and 4.
  if (withSpread && (work[kMeaMag].empty() || work[kMeaMag].F != ref.F)) return 0;
  const int64_t n = ref.S;
  P = n * (n - 1) / 2;
  auto size = [&](CSpctmCube& m) { return (m.T == ref.T && m.F == ref.F && m.S == P) || m.init(ref.T, ref.F, P, false); };
  for (int part : parts)
    if (!size(meaPair[part]) || !size(compPair[part])) return 0;
  if (withSpread && !size(spread)) return 0;
  for (int64_t f = 0; f < ref.F; ++f) {
    for (int part : parts) {
      const double* m = work[kMeaRe + part].row(time, f);
      const double* c = work[kCompRe + part].row(time, f);
      double* mp = meaPair[part].row(time, f);
      double* cp = compPair[part].row(time, f);
      int64_t p = 0;
      // Pairs run (0,1), (0,2), (1,2) and so on, and p numbers them in that order. Values 5, 2, 1
      // become 3, 4, 1. The spread below must use the same order to stay aligned with the
      // differences.
      for (int64_t a = 0; a < n; ++a)
        for (int64_t b = a + 1; b < n; ++b, ++p) {
          mp[p] = m[a] - m[b];
          cp[p] = c[a] - c[b];
        }
    }
    if (withSpread) {
      const double* g = work[kMeaMag].row(time, f);
      double* sp = spread.row(time, f);
      int64_t p = 0;
      for (int64_t a = 0; a < n; ++a)
        for (int64_t b = a + 1; b < n; ++b, ++p) sp[p] = std::fabs(std::fabs(g[a]) - std::fabs(g[b]));
    }
  }
  return 1;
}

int CSpctmBcmCxCSrcPrcsqv::doPickSnsCxcS(int64_t time) { return pairs(time, false); }
int CSpctmBcmCxCSrcPrcsqv::doPickSnsCxcSP(int64_t time) { return pairs(time, true); }

int CSpctmBcmCxCSrcPrcsqv::bcmPickSnsGof(int64_t time, int64_t& count, double* values) {
  // The phase form needs the spread, which only doPickSnsCxcSP produces; otherwise the plain fit
  // runs.
  const bool phase = sourcePhaseMatch && !spread.empty();
  switch (dataType) {
    case 0:
    case 1:
      if (phase)
        patternFit.GofCxcXp(time, &compPair[dataType], &spread, &meaPair[dataType], count, values);
      else
        patternFit.GofX(time, &compPair[dataType], &meaPair[dataType], count, values);
      return 1;
    case 2: patternFit.GofX(time, &compPair[2], &meaPair[2], count, values); return 1;
    case 4:
      if (phase)
        patternFit.GofCxcRIp(time, &compPair[0], &compPair[1], &spread, &meaPair[0], &meaPair[1], count, values);
      else
        patternFit.GofRI(time, &compPair[0], &compPair[1], &meaPair[0], &meaPair[1], count, values);
      return 1;
    default: return 0;
  }
}

// Filters the pair differences, so pairs must have run for this time. The same cap on count
// applies as for single sensors.
int CSpctmBcmCxCSrcPrcsqv::bcmPickSnsBsf(int64_t time, int64_t& count, double* values) {
  const int room = static_cast<int>(count > INT_MAX ? INT_MAX : count);
  switch (dataType) {
    case 0:
    case 1:
    case 2: return spatialFilter.spctmX_SpatioFilter(time, &compPair[dataType], &meaPair[dataType], room, values) ? 1 : 0;
    case 4:
      return spatialFilter.spctmRI_SpatioFilter(time, &compPair[0], &compPair[1], &meaPair[0], &meaPair[1], room, values)
                 ? 1
                 : 0;
    default: return 0;
  }
}
