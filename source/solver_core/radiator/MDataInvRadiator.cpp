// The radiator beams and their per-voxel store.
#include "source/solver_core/radiator/MDataInvRadiator.h"

#include "afx/MessageBox.h"
#include "afx/String.h"
#include "afx/SystemDevices.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>
#include <unordered_set>

// Stores, for each voxel, a set of radiator beams with one value per beam sensor, together with
// the table of unit directions the radiators point in. Sizing runs from the top down: the store
// estimates memory, builds the directions, then has each voxel size its beams and each beam its
// entries. Arrays of unchanged size are reused, and assignment makes deep copies at every level.
// Directions are counted in closed form first, so an oversized request can be refused before the
// table is built.
CRadSnsBeam& CRadSnsBeam::operator=(const CRadSnsBeam& other) {
  if (this == &other) return *this;
  if (other.entries != nullptr && other.count > 0) {
    if (initSnsBeam(other.count)) std::copy(other.entries, other.entries + other.count, entries);
  } else {
    cleanSnsBeam();
  }
  rms = other.rms;
  return *this;
}

// An equal count keeps the array together with its old values, so callers that need zeros must
// write them. A count of zero or less releases what was held and returns 0.
int CRadSnsBeam::initSnsBeam(int64_t n) {
  if (n != count) cleanSnsBeam();
  if (n <= 0) return 0;
  if (entries == nullptr) {
    entries = new (std::nothrow) COSnsBeamqv[static_cast<size_t>(n)];
    if (entries == nullptr) return 0;
    count = n;
  }
  return 1;
}

int CRadSnsBeam::cleanSnsBeam() {
  delete[] entries;
  entries = nullptr;
  count = 0;
  return 1;
}

// The result is a snapshot: setLfB and applyGain2LfB do not refresh rms, so call this again after
// changing values. Entries 3 and 4 give the root of 12.5, about 3.54.
int CRadSnsBeam::computSnsBeamRms() {
  if (entries == nullptr || count < 1) return 0;
  double s = 0.0;
  for (int64_t i = 0; i < count; ++i) s += entries[i].lfB * entries[i].lfB;
  rms = std::sqrt(s / static_cast<double>(count));
  return 1;
}

// An index out of range yields 0.0, which cannot be told from a stored zero; setLfB does report a
// bad index through its return value.
double CRadSnsBeam::getSnsLfB(int64_t index) const {
  return entries != nullptr && index >= 0 && index < count ? entries[index].lfB : 0.0;
}

int CRadSnsBeam::setLfB(int64_t index, double value) {
  if (entries == nullptr || index < 0 || index >= count) return 0;
  entries[index].lfB = value;
  return 1;
}

int CRadSnsBeam::applyGain2LfB(double gain) {
  if (entries == nullptr || count < 1) return 0;
  for (int64_t i = 0; i < count; ++i) entries[i].lfB *= gain;
  return 1;
}

// Reuses the beam array when the counts match and lets each beam adapt its own entry count. The
// inUse flag is left to the caller.
int CSrcRadSnsBeam::copyBeams(const CSrcRadSnsBeam& other) {
  if (other.beams != nullptr && other.count > 0) {
    if (other.count != count) cleanRadSns();
    if (beams == nullptr) {
      beams = new (std::nothrow) CRadSnsBeamqv[static_cast<size_t>(other.count)];
      if (beams == nullptr) return 0;
    }
    for (int64_t i = 0; i < other.count; ++i) beams[i] = other.beams[i];
  } else {
    delete[] beams;
    beams = nullptr;
  }
  count = beams != nullptr ? other.count : 0;
  return 1;
}

CSrcRadSnsBeam& CSrcRadSnsBeam::operator=(const CSrcRadSnsBeam& other) {
  if (this == &other) return *this;
  copyBeams(other);
  inUse = other.inUse;
  return *this;
}

// A changed radiator count releases the old beams before the arguments are checked. With an
// unchanged count, an invalid entry count returns 0 and leaves the beams as they were.
int CSrcRadSnsBeam::initRadSns(int64_t radiators, int64_t entries) {
  if (radiators != count) cleanRadSns();
  if (radiators <= 0 || entries <= 0) return 0;
  if (beams != nullptr) {
    for (int64_t i = 0; i < count; ++i)
      if (!beams[i].initSnsBeam(entries)) return 0;
    return 1;
  }
  beams = new (std::nothrow) CRadSnsBeamqv[static_cast<size_t>(radiators)];
  if (beams == nullptr) return 0;
  for (int64_t i = 0; i < radiators; ++i) {
    if (!beams[i].initSnsBeam(entries)) {
      cleanRadSns();
      return 0;
    }
  }
  // The count is set once all beams have their entries, so it does not describe a half-built
  // array.
  count = radiators;
  return 1;
}

int CSrcRadSnsBeam::cleanRadSns() {
  delete[] beams;
  beams = nullptr;
  count = 0;
  return 1;
}

// Unlike the base class assignment, this one keeps the target's own inUse flag. Code that wants
// the flag as well must copy it separately, as the store's assignment does.
CSrcRadSnsBeamqv& CSrcRadSnsBeamqv::operator=(const CSrcRadSnsBeamqv& other) {
  if (this != &other) copyBeams(other);
  return *this;
}

// Takes over just the inUse flag; no lead-field values are copied.
int CSrcRadSnsBeamqv::copySrcSnsLf(const CFISrcSnsLf* leadField) {
  if (leadField == nullptr) return 0;
  inUse = leadField->inUse;
  return 1;
}

CMDataInvRadiator& CMDataInvRadiator::operator=(const CMDataInvRadiator& other) {
  if (this == &other) return *this;
  m_nValue = other.m_nValue;
  m_nFwdSns = other.m_nFwdSns;
  m_bGridValid = other.m_bGridValid;
  m_workBeam = other.m_workBeam;
  m_nValue32 = other.m_nValue32;
  if (other.m_grid != nullptr)
    setGrid3D(other.m_grid);
  else
    cleanSrcGrid();
  cleanSrcRadSnsLfB();
  if (other.m_voxels != nullptr && other.m_nVoxels > 0) {
    m_voxels = new (std::nothrow) CSrcRadSnsBeamqv[static_cast<size_t>(other.m_nVoxels)];
    if (m_voxels != nullptr) {
      for (int64_t v = 0; v < other.m_nVoxels; ++v) {
        m_voxels[v] = other.m_voxels[v];
        m_voxels[v].inUse = other.m_voxels[v].inUse;
      }
      m_nVoxels = other.m_nVoxels;
    }
  }
  // Cleaning the voxels above reset the current index to -1, so it has to be restored after that
  // and only when voxels exist.
  m_nCurrent = m_voxels != nullptr ? other.m_nCurrent : -1;
  m_nDivisions = other.m_nDivisions;
  m_nRadiators = other.m_nRadiators;
  m_nBeamSns = other.m_nBeamSns;
  m_directions = other.m_directions;
  return *this;
}

CMDataInvRadiator::~CMDataInvRadiator() {
  cleanSrcRadSnsLfB();
  cleanSrcGrid();
  m_pick.cleanPickData();
}

// Gives the number of directions that radiatorDirections will list, without listing them. For n =
// 3 there are 27 - 1 = 26 non-zero vectors, all primitive, and half of them makes 13. Outside 2 ..
// 1000 the count is 0.
int64_t CMDataInvRadiator::radiatorCount(int64_t n) {
  if (n < 2 || n > 1000) return 0;
  // Moebius function up to n by a sieve.
  std::vector<int> mu(static_cast<size_t>(n + 1), 1);
  std::vector<bool> composite(static_cast<size_t>(n + 1), false);
  // Each distinct prime factor flips the sign and a squared factor sets zero, so mu[6] = 1 and
  // mu[12] = 0. A later flip leaves a zero at zero.
  for (int64_t p = 2; p <= n; ++p) {
    if (composite[p]) continue;
    for (int64_t m = p; m <= n; m += p) {
      if (m > p) composite[m] = true;
      mu[m] = -mu[m];
    }
    for (int64_t m = p * p; m <= n; m += p * p) mu[m] = 0;
  }
  // Primitive vectors of the lattice (q = 2i - (n - 1)), counted by inclusion and exclusion over
  // their common divisor d, then halved for the hemisphere. Odd n: q = 2r with r in -h .. h.
  // Even n: every component odd, so only odd d divide them all.
  int64_t total = 0;
  if (n % 2 == 1) {
    const int64_t h = (n - 1) / 2;
    for (int64_t d = 1; d <= h; ++d) {
      // The number of multiples of d in -h .. h, with the zero vector subtracted because every d
      // divides it. For n = 5: 124 for d = 1, minus 26 for d = 2, gives 98 and so 49 directions.
      const int64_t c = 2 * (h / d) + 1;
      total += mu[d] * (c * c * c - 1);
    }
  } else {
    for (int64_t d = 1; d < n; d += 2) {
      // Counts the odd multiples of d on both sides of zero. For n = 4: 64 for d = 1, minus 8 for
      // d = 3, gives 56 and so 28 directions. No zero vector arises, so nothing is subtracted.
      const int64_t c = 2 * (((n - 1) / d + 1) / 2);
      total += mu[d] * c * c * c;
    }
  }
  return total / 2;
}

double CMDataInvRadiator::directionBytes(int64_t n) {
  // The table and the look-up set of reduced directions that builds it.
  return static_cast<double>(radiatorCount(n)) * (sizeof(std::array<double, 3>) + 4.0 * sizeof(void*) + sizeof(int64_t));
}

std::vector<std::array<double, 3>> CMDataInvRadiator::radiatorDirections(int64_t n) {
  std::vector<std::array<double, 3>> out;
  if (n < 2 || n > 1000) return out;
  const int64_t count = radiatorCount(n);
  auto value = [n](int64_t i) { return -1.0 + 2.0 * static_cast<double>(i) / static_cast<double>(n - 1); };
  // Lattice value i is (2i - (n - 1)) / (n - 1): two lattice points give the same unit direction
  // exactly when their integer vectors reduced by their greatest common divisor agree, so each
  // direction is kept at its first point, in lattice order, with one look-up instead of a search
  // of the list so far. The reduced components lie in -999 .. 999 and pack into one key.
  std::unordered_set<int64_t> seen;
  seen.reserve(static_cast<size_t>(count));
  out.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j < n; ++j)
      for (int64_t k = 0; k < n; ++k) {
        int64_t q[3] = {2 * i - (n - 1), 2 * j - (n - 1), 2 * k - (n - 1)};
        if (q[0] == 0 && q[1] == 0 && q[2] == 0) continue;
        // The hemisphere: the first non-zero component positive.
        const int64_t lead = q[0] != 0 ? q[0] : (q[1] != 0 ? q[1] : q[2]);
        // Opposite vectors describe the same axis, and this keeps one of each pair.
        if (lead < 0) continue;
        // std::gcd is never negative, so the division preserves signs, and it is not zero because
        // the zero vector was skipped. For n = 5, (2, 2, 0) and (4, 4, 0) both reduce to (1, 1,
        // 0), and the first one met is kept.
        const int64_t g = std::gcd(std::gcd(q[0], q[1]), q[2]);
        for (int64_t& x : q) x /= g;
        // Adding 1024 moves each component into 25 .. 2023, which fits in 11 bits, so the three
        // fields of the key cannot overlap.
        if (!seen.insert(((q[0] + 1024) << 22) | ((q[1] + 1024) << 11) | (q[2] + 1024)).second) continue;
        std::array<double, 3> d = {value(i), value(j), value(k)};
        const double norm = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (double& x : d) x /= norm;
        out.push_back(d);
      }
  return out;
}

double CMDataInvRadiator::beamBytes(int64_t voxels, int64_t radiators, int64_t m) {
  return static_cast<double>(voxels) * (sizeof(CSrcRadSnsBeamqv) + static_cast<double>(radiators) *
                                                                       (sizeof(CRadSnsBeamqv) + m * sizeof(COSnsBeamqv)));
}

int CMDataInvRadiator::initSrcRadSnsLfB(int64_t voxels, int64_t n, int64_t m) {
  // Old beams of another voxel count are released before the memory check, so their space can
  // count as available.
  if (voxels != m_nVoxels) cleanSrcRadSnsLfB();
  if (voxels <= 0 || n <= 0 || m <= 0) return 0;
  // The memory of the beams and of the direction table, from the closed-form count, before the
  // table is made.
  if (!enoughMemory(beamBytes(voxels, radiatorCount(n), m) + directionBytes(n))) return 0;
  // For n = 1 or n above 1000 the direction list is empty, and the call below refuses it.
  return initSrcRadSnsLfB(voxels, n, m, radiatorDirections(n));
}

// When the available memory cannot be determined the request is allowed. A refusal shows a message
// box, so callers need not report it again.
int CMDataInvRadiator::enoughMemory(double bytes) {
  ULONGLONG available = 0;
  if (afx::sys::availableMemory(available) && bytes > static_cast<double>(available)) {
    CString text;
    text.Format("Not enough memory for the radiator beams: %.1f MB needed, %.1f MB available.", bytes / 1048576.0,
                static_cast<double>(available) / 1048576.0);
    AfxMessageBox(text, MB_OK);
    return 0;
  }
  return 1;
}

int CMDataInvRadiator::initSrcRadSnsLfB(int64_t voxels, int64_t n, int64_t m,
                                        std::vector<std::array<double, 3>> directions) {
  if (voxels != m_nVoxels) cleanSrcRadSnsLfB();
  if (voxels <= 0 || n <= 0 || m <= 0) return 0;
  if (directions.empty()) return 0;
  const int64_t radiators = static_cast<int64_t>(directions.size());
  if (!enoughMemory(beamBytes(voxels, radiators, m))) return 0;
  // With an unchanged voxel count the array and the current voxel are kept, and just the beams are
  // resized.
  if (m_voxels != nullptr) {
    for (int64_t v = 0; v < m_nVoxels; ++v)
      if (!m_voxels[v].initRadSns(radiators, m)) return 0;
  } else {
    m_voxels = new (std::nothrow) CSrcRadSnsBeamqv[static_cast<size_t>(voxels)];
    if (m_voxels == nullptr) return 0;
    for (int64_t v = 0; v < voxels; ++v) {
      if (!m_voxels[v].initRadSns(radiators, m)) {
        cleanSrcRadSnsLfB();
        return 0;
      }
    }
    m_nVoxels = voxels;
    m_nCurrent = 0;
  }
  // The description of the store changes once every voxel has been sized. The radiator count was
  // read earlier because the moved-from list can no longer supply it.
  m_directions = std::move(directions);
  m_nDivisions = n;
  m_nRadiators = radiators;
  m_nBeamSns = m;
  // Sizing can clear this flag but does not set it, so a matching count leaves an earlier 0 in
  // place.
  if (m_grid != nullptr && m_grid->getTotalGrid() != voxels) m_bGridValid = 0;
  return 1;
}

// Directions and the radiator, division and beam sensor counts stay, so getRadDirection still
// answers after the voxels are gone.
int CMDataInvRadiator::cleanSrcRadSnsLfB() {
  delete[] m_voxels;
  m_voxels = nullptr;
  m_nVoxels = 0;
  m_nCurrent = -1;
  return 1;
}

CSrcRadSnsBeamqv* CMDataInvRadiator::getVxlSnsLf4VxlID(int64_t voxel) const {
  if (voxel == -1) voxel = m_nCurrent;
  return m_voxels != nullptr && voxel >= 0 && voxel < m_nVoxels ? &m_voxels[voxel] : nullptr;
}

int64_t CMDataInvRadiator::nextVoxID(int forward) {
  if (m_voxels == nullptr || m_nVoxels <= 0) return -1;
  m_nCurrent += forward != 0 ? 1 : -1;
  if (m_nCurrent < 0) m_nCurrent = m_nVoxels - 1;
  if (m_nCurrent >= m_nVoxels) m_nCurrent = 0;
  return m_nCurrent;
}

// The store owns a copy, so later changes to the caller's grid have no effect here. Null is
// refused and keeps the present grid; removing it takes cleanSrcGrid.
int CMDataInvRadiator::setGrid3D(const CGrid3D* grid) {
  if (grid == nullptr) return 0;
  if (grid == m_grid) return 1;
  if (m_grid == nullptr) m_grid = new (std::nothrow) CGrid3D;
  if (m_grid == nullptr) return 0;
  *m_grid = *grid;
  return 1;
}

int CMDataInvRadiator::cleanSrcGrid() {
  delete m_grid;
  m_grid = nullptr;
  return 1;
}

// The pointer refers into the direction table and becomes invalid when the store is sized again,
// assigned to or destroyed.
const double* CMDataInvRadiator::getRadDirection(int64_t i) const {
  return i >= 0 && i < static_cast<int64_t>(m_directions.size()) ? m_directions[static_cast<size_t>(i)].data()
                                                                 : nullptr;
}

int CMDataInvRadiator02Prcs::checkInitPickBuff() {
  // The beam sensor count comes from sizing the store, so that has to happen first. As many beam
  // sensors as forward sensors is accepted, more is refused.
  const int64_t f = m_nFwdSns, m = m_nBeamSns;
  if (f <= 0 || m <= 0 || f < m) return 0;
  return m_pick.checkInitPickData(f, m) ? 1 : 0;
}
