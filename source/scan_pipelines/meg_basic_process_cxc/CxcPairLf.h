// Channel-pair lead fields of the channel-by-channel scans: the pair records a CxC operator
// makes from two sensors' lead fields, the choice of a voxel's pairs by strength, the pair lists
// of the voxels, and the fit of measured pair values at one voxel.
//
// Differences and sums of two channels are linear in the source moment m, so they are solved
// for m. Products, covariances and correlations are quadratic in it (L_a^T m m^T L_b), so they
// are solved, linearly, for the symmetric source covariance Q (6 unknowns with 3 components,
// 3 with 2), never for m through the component-wise product of the two lead fields.
#pragma once

#include "afx/String.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CFISrcSnsLf;
class CMDTrialqv;

// One pair record: sensor A's identity and position, sensor B's, the record kind and the
// combined lead-field vector with its root-mean-square strength.
struct CCxcPairRec {
  int64_t idA = -1, posA = -1, idB = -1, posB = -1;
  int kind = 0;
  double lf[3] = {0, 0, 0};
  double strength = 0.0;
};

// A voxel's stored pair: the positions of both sensors in the voxel's sensor lead field and
// the record kind. The combined vectors are formed from the lead fields when they are needed,
// so a pair list costs 12 bytes a pair.
struct CCxcPair {
  int32_t a = 0, b = 0;
  int32_t kind = 0;
};

namespace cxc {

// Pair kinds: difference, sum and product of the two channels, their running covariance and
// correlation over a window of samples (the series pipelines), and the covariance and correlation
// products of the spectral pipeline.
enum {
  kSingle = -1,  // one sensor's own value (an amplitude pick), linear in the moment
  kDifference = 0,
  kSum = 1,
  kProduct = 2,
  kRunningCovariance = 3,
  kRunningCorrelation = 4,
  kCovariance = 8,
  kCorrelation = 9
};
// Operator families: the wave pipeline (codes 0 to 5 and 7 to 9; 8 and 9 give products of kind
// 2), the spectral pipeline (codes 1 to 5 and 7 to 9; 8 and 9 give kinds 8 and 9) and the series
// pipelines of amplitudes and spectral magnitudes (every code 0 to 9; 6 gives products of kind 2,
// 8 and 9 the running covariance and correlation, kinds 3 and 4).
enum { kWaveFamily = 0, kSpectralFamily = 1, kSeriesFamily = 2 };

inline bool quadratic(int kind) {
  return kind == kProduct || kind == kRunningCovariance || kind == kRunningCorrelation || kind == kCovariance ||
         kind == kCorrelation;
}

// The kind of the pair (outer a, inner b) under the operator code; -1 for a code without
// operator in the family.
int pairKind(int code, int64_t a, int64_t b, int family);
// out[k] = A - B, A + B or A x B (component-wise) by the kind, A alone for kSingle, k < C.
void combine(int kind, const double* A, const double* B, int64_t C, double* out);
// All S x S ordered pairs of the voxel's sensor records, pair (a, b) at a x S + b; 0 for a code
// without operator, a field without records or more than 3 components.
//
// scale, when given and not empty, holds a factor by channel index (the sensors' chnlID) that
// multiplies the channel's lead field before it is combined: see storedUnitScales.
int operateAll(int code, int family, const CFISrcSnsLf& sensors, std::vector<CCxcPairRec>& out,
               const std::vector<double>* scale = nullptr);
// The operator of a code applied to all S x S sensor pairs, as operateAll without factors; 0 for a
// null field.
inline int operateCode(int code, int family, const CFISrcSnsLf* sensors, std::vector<CCxcPairRec>& out) {
  return sensors != nullptr ? operateAll(code, family, *sensors, out) : 0;
}
// The pair makers combine the stored samples of two channels, whose stored units differ in size
// from channel to channel: a stored sample times the size of its unit is the channel's value. A
// pair value is therefore fitted with each channel's lead field divided by that size. One factor a
// channel of the trial, 1 where the unit has no size; empty without a trial.
std::vector<double> storedUnitScales(const CMDTrialqv* trial);
// The count strongest records of `pairs` (ties go to the earlier record), strongest first.
std::vector<int64_t> strongest(const std::vector<CCxcPairRec>& pairs, int64_t count);
// The count records largest in |component k| (ties to the earlier), largest first.
std::vector<int64_t> largestComponent(const std::vector<CCxcPairRec>& pairs, int64_t k, int64_t count);
// The count strongest sensors of the field by lead-field strength (root mean square; ties to
// the earlier), strongest first.
std::vector<int64_t> strongestSensors(const CFISrcSnsLf& sensors, int64_t count);

// Bytes of V pair lists of K pairs and the work of S x S pair records.
double pairListBytes(int64_t V, int64_t K, int64_t S);

// The pair lists of the voxels as they are made, one voxel after the other: a voxel's pairs
// follow those of the voxels before it in pairs, and offsets holds where each list ends after a
// first 0. all holds the pair records of the voxel being listed.
struct PairLists {
  std::vector<CCxcPair> pairs;
  std::vector<int64_t> offsets{0};
  std::vector<CCxcPairRec> all;

  // Record all[i] as a pair of the voxel being listed.
  void keep(int64_t i) {
    const CCxcPairRec& r = all[static_cast<size_t>(i)];
    pairs.push_back({static_cast<int32_t>(r.posA), static_cast<int32_t>(r.posB), r.kind});
  }
  void endVoxel() { offsets.push_back(static_cast<int64_t>(pairs.size())); }
  // The pairs of a voxel that was not finished are dropped; the finished voxels keep theirs.
  void dropUnfinished() { pairs.resize(static_cast<size_t>(offsets.back())); }
};

// Lists with room for V voxels of K pairs, once the memory check (pairListBytes with S sensors)
// lets them be made; false after p.showMessage with the reason.
template <class Pipeline>
bool startPairLists(Pipeline& p, PairLists& lists, int64_t V, int64_t K, int64_t S) {
  CString message;
  if (!srcscan::checkScanMemory(pairListBytes(V, K, S), "the voxels' sensor-pair lists", message)) {
    p.showMessage(message);
    return false;
  }
  lists.pairs.reserve(static_cast<size_t>(V * K));
  return true;
}

// Voxel v's pairs in lists where voxel v holds pairs[offsets[v] .. offsets[v + 1]) (n of them);
// null with n = 0 for a voxel outside the lists.
inline const CCxcPair* voxelPairs(const std::vector<CCxcPair>& pairs, const std::vector<int64_t>& offsets, int64_t v,
                                  int64_t& n) {
  n = 0;
  const int64_t voxels = offsets.empty() ? 0 : static_cast<int64_t>(offsets.size()) - 1;
  if (v < 0 || v >= voxels) return nullptr;
  n = offsets[static_cast<size_t>(v + 1)] - offsets[static_cast<size_t>(v)];
  return pairs.data() + offsets[static_cast<size_t>(v)];
}

// Whether voxel v of the lists is marked usable and is a forward voxel in use.
template <class Forward>
bool voxelUsable(const std::vector<char>& usable, int64_t voxels, const Forward* fwd, int64_t v) {
  if (v < 0 || v >= voxels || !usable[static_cast<size_t>(v)]) return false;
  return fwd != nullptr && fwd->getVoxSnsLfx() != nullptr && !fwd->getVoxSnsLfx()[v].isVoxOut();
}

}  // namespace cxc

// The named lead-field operators of a pipeline whose operators are those of Family, one per code
// of the table: sensors in, all S x S pairs out (pair (a, b) at a x S + b, kinds by the code's
// rule for b < a, b = a, b > a); 1, or 0 where the family has no operator for the code.
template <int Family>
struct CCxcLfdOperators {
  using Pairs = std::vector<CCxcPairRec>;
  static int srcSnsLfdCxC_SubAddCov(const CFISrcSnsLf* s, Pairs& p) { return cxc::operateCode(0, Family, s, p); }
  static int srcSnsLfdCxC_AddSub0D(const CFISrcSnsLf* s, Pairs& p) { return cxc::operateCode(1, Family, s, p); }
  static int srcSnsLfdCxC_AddSub2D(const CFISrcSnsLf* s, Pairs& p) { return cxc::operateCode(2, Family, s, p); }
  static int srcSnsLfdCxC_SubAll0D(const CFISrcSnsLf* s, Pairs& p) { return cxc::operateCode(3, Family, s, p); }
  static int srcSnsLfdCxC_SubAll2D(const CFISrcSnsLf* s, Pairs& p) { return cxc::operateCode(4, Family, s, p); }
  static int srcSnsLfdCxC_AddAll(const CFISrcSnsLf* s, Pairs& p) { return cxc::operateCode(5, Family, s, p); }
  static int srcSnsLfdCxC_TimAll(const CFISrcSnsLf* s, Pairs& p) { return cxc::operateCode(6, Family, s, p); }
  static int srcSnsLfdCxC_AddTime(const CFISrcSnsLf* s, Pairs& p) { return cxc::operateCode(7, Family, s, p); }
  static int srcSnsLfdCxC_Covx(const CFISrcSnsLf* s, Pairs& p) { return cxc::operateCode(8, Family, s, p); }
  static int srcSnsLfdCxC_Crlx(const CFISrcSnsLf* s, Pairs& p) { return cxc::operateCode(9, Family, s, p); }
};

// The fit of one voxel: built once from the voxel's lead fields and pairs, then applied to the
// measured pair values of every time row. Minimum-norm least squares on both parts (the
// pseudo-inverse with a relative cut of 1e-10), so with rank-2 MEG lead fields the moment and
// the covariance come out in the tangential plane.
class CCxcVoxelFit {
 public:
  // 0 for a pair outside the field, a field without components, or pairs that determine
  // nothing (all-zero designs). With antisymmetric the quadratic pairs are the imaginary part of
  // a cross-spectral density, L_a^T Im(Q) L_b with Im(Q) antisymmetric (3 unknowns with 3
  // components): its entries go to the off-diagonal slots of cov and the diagonal stays 0.
  // scale as for cxc::operateAll.
  int prepare(const CFISrcSnsLf& sensors, const CCxcPair* pairs, int64_t n, bool antisymmetric = false,
              const std::vector<double>* scale = nullptr);
  // measured[n] gives computed[n]; moment[3] from the linear pairs (from the covariance's
  // strongest eigenvector scaled by the root of its eigenvalue when all pairs are quadratic);
  // cov[6] = Qxx, Qyy, Qzz, Qxy, Qxz, Qyz from the quadratic pairs (0 without them).
  void solve(const double* measured, double* computed, double* moment, double* cov) const;
  // The two parts of solve on their own: the moment from the linear pairs (their computed
  // values), and the covariance from the quadratic pairs (theirs); the other pairs' computed
  // values are not written. A pipeline whose linear and quadratic values come from different
  // parts of its data (real and imaginary spectra) solves them apart.
  void solveLinear(const double* measured, double* computed, double* moment) const;
  void solveQuadratic(const double* measured, double* computed, double* cov) const;

  int64_t pairs() const { return m_n; }
  int64_t components() const { return m_C; }
  int64_t linearPairs() const { return static_cast<int64_t>(m_lin.size()); }
  int64_t quadraticPairs() const { return static_cast<int64_t>(m_quad.size()); }

 private:
  int64_t m_n = 0, m_C = 0, m_U = 0;
  bool m_anti = false;
  std::vector<int64_t> m_lin, m_quad;
  std::vector<double> m_linDesign, m_linPinv;    // nLin x C, C x nLin
  std::vector<double> m_quadDesign, m_quadPinv;  // nQuad x U, U x nQuad
};
