// Sorting of the dipole list, the set-wide offset and rotation, and the fit to an MRI volume.
#include "source/dipole/DipoleFace.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

CDipoleFace1Process::CDipoleFace1Process() { rotationSphere.zeroSphere(); }

namespace {

// The value a list column sorts by; false for a column that does not sort.
bool sortKey(const CDipolesqv& d, int key, double& value) {
  switch (key) {
    case 0: value = d.number; return true;
    case 1: value = d.latency; return true;
    case 2: case 3: case 4: value = d.position[key - 2]; return true;
    case 5: case 6: case 7: value = d.orientation[key - 5]; return true;
    case 8: value = d.fitError; return true;
    case 9: value = d.moment; return true;
    default: return false;
  }
}

// The bits of a double as an unsigned key in the order of the values (negative numbers below
// positive ones, -0 as +0, NaN beyond the infinities).
uint64_t orderedBits(double v) {
  if (v == 0) v = 0.0;  // -0 equals +0
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  return (u >> 63) ? ~u : u | (1ull << 63);
}

// Least-significant-digit radix sort on 11-bit digits, all histograms taken in one pass: stable,
// and a pass is skipped when all keys share that digit.
void radixSort(std::vector<std::pair<uint64_t, CDipolesqv*>>& items) {
  constexpr int kBits = 11, kPasses = 6;
  constexpr uint64_t kMask = (1u << kBits) - 1;
  std::vector<uint32_t> count(static_cast<size_t>(kPasses) << kBits);
  for (const auto& it : items)
    for (int p = 0; p < kPasses; ++p) ++count[(static_cast<size_t>(p) << kBits) + ((it.first >> (p * kBits)) & kMask)];
  std::vector<std::pair<uint64_t, CDipolesqv*>> other(items.size());
  for (int p = 0; p < kPasses; ++p) {
    uint32_t* c = count.data() + (static_cast<size_t>(p) << kBits);
    const int shift = p * kBits;
    if (c[(items.front().first >> shift) & kMask] == items.size()) continue;
    uint32_t sum = 0;
    for (uint64_t d = 0; d <= kMask; ++d) {
      const uint32_t n = c[d];
      c[d] = sum;
      sum += n;
    }
    for (const auto& it : items) other[c[(it.first >> shift) & kMask]++] = it;
    items.swap(other);
  }
}

}  // namespace

int CDipoleFace1Process::sortDipoles(int key) {
  double probe = 0;
  CDipolesqv sample;
  if (!sortKey(sample, key, probe)) return 1;
  // Full double keys and a stable order: equal dipoles keep their order whatever their value.
  // Gaps stay where they are; the dipoles are sorted over the occupied slots.
  std::vector<std::pair<uint64_t, CDipolesqv*>> items;
  items.reserve(static_cast<size_t>(totalDipoles));
  for (int i = 0; i < totalDipoles; ++i)
    if (dipoles[i]) {
      double v = 0;
      sortKey(*dipoles[i], key, v);
      items.emplace_back(orderedBits(v), dipoles[i]);
    }
  if (items.size() < 2) return 1;
  if (items.size() < 64)
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  else
    radixSort(items);
  size_t next = 0;
  for (int i = 0; i < totalDipoles; ++i)
    if (dipoles[i]) dipoles[i] = items[next++].second;
  return 1;
}

namespace {

int putCentre(CSphereqv& sphere, double x, double y, double z) {
  sphere.centreX = x;
  sphere.centreY = y;
  sphere.centreZ = z;
  return 1;
}

int takeCentre(const CSphereqv& sphere, double& x, double& y, double& z) {
  x = sphere.centreX;
  y = sphere.centreY;
  z = sphere.centreZ;
  return 1;
}

}  // namespace

int CDipoleFace1Process::setAllDipoleLocational(double x, double y, double z) { return putCentre(headSphere, x, y, z); }

int CDipoleFace1Process::getAllDipoleLocational(double& x, double& y, double& z) const {
  return takeCentre(headSphere, x, y, z);
}

int CDipoleFace1Process::setAllDipoleRotation(double x, double y, double z) {
  return putCentre(rotationSphere, x, y, z);
}

int CDipoleFace1Process::getAllDipoleRotation(double& x, double& y, double& z) const {
  return takeCentre(rotationSphere, x, y, z);
}

int CDipoleFace1Process::setAllDipoleRange(double x, double y, double z) {
  newDipolePosition[0] = x;
  newDipolePosition[1] = y;
  newDipolePosition[2] = z;
  return 1;
}

int CDipoleFace1Process::registerMRI_DimensionFit(double sizeX, double sizeY, double sizeZ, bool) {
  if (megSphereRead == 0) {
    AfxMessageBox("Please set the dipole fiducial points first!");
    return 0;
  }
  const double r = megSphere.radius;
  headSphere.radius = r;
  headSphere.centreX = (sizeX - 2 * r) * 0.5;
  headSphere.centreY = (sizeY - 2 * r) * 0.5;
  headSphere.centreZ = (sizeZ - 2 * r) * 0.5;
  return 1;
}

int CDipoleFace1Process::transferDipole3D_MRIFit(CFiducialqv* dipoleFiducials, bool applyRotation,
                                                 CFiducialqv* mriPoints, CSphereqv* sphere, int dimX, int dimY,
                                                 int dimZ, float voxelX, float voxelY, float voxelZ) {
  backupLocationRotationRaw();
  mriFiducials.compare3FiducialPts(mriPoints, 0.5);
  if (!dipoleFiducials) return 1;
  const double h[3] = {static_cast<float>(dimX * voxelX * 0.5f), static_cast<float>(dimY * voxelY * 0.5f),
                       static_cast<float>(dimZ * voxelZ * 0.5f)};
  double n[3], l[3], r[3];
  dipoleFiducials->getNasion(n[0], n[1], n[2]);
  dipoleFiducials->getLeftEar(l[0], l[1], l[2]);
  dipoleFiducials->getRightEar(r[0], r[1], r[2]);
  // One shift for fiducials and dipoles alike, in double: the ear midpoint goes to the origin.
  double shift[3];
  for (int a = 0; a < 3; ++a) shift[a] = h[a] + ((l[a] + r[a]) - 2 * h[a]) * 0.5;
  if (applyRotation) {
    constexpr double kToDegree = 180.0 / 3.14159265358979;
    mriFitAngles.centreX = std::atan2(n[1] - shift[1], n[2] - shift[2]) * kToDegree;
    mriFitAngles.centreY = std::atan2(r[2] - shift[2], r[0] - shift[0]) * kToDegree;
    mriFitAngles.centreZ = std::atan2(l[1] - shift[1], l[0] - shift[0]) * kToDegree;
  }
  // Every dipole starts from the position it had before the first fit, so repeated fits agree.
  for (int i = 0; i < totalDipoles; ++i)
    if (CDipolesqv* d = dipoles[i]) {
      d->position[0] = d->rawPosition.centreX - shift[0];
      d->position[1] = d->rawPosition.centreY - shift[1];
      d->position[2] = d->rawPosition.centreZ - shift[2];
    }
  headFiducials.resetAllFiducialPt();
  headFiducials.setAllFiducialPtShap(2);
  headFiducials.setAllFiducialSize3D(4.0);
  headFiducials.setLeftEarf(l[0] - shift[0], l[1] - shift[1], l[2] - shift[2]);
  headFiducials.setRightEarf(r[0] - shift[0], r[1] - shift[1], r[2] - shift[2]);
  headFiducials.setNasionf(n[0] - shift[0], n[1] - shift[1], n[2] - shift[2]);
  headSphere.zeroSphere();
  if (sphere) headSphere.radius = sphere->radius;
  rotationSphere.zeroSphere();
  return 1;
}
