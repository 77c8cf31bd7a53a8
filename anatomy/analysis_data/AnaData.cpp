// The anatomical volume's layers: cube, copies, information, display settings, coordinates.
#include "anatomy/analysis_data/AnaData.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/3Dxyz2li.h"
#include "core/geometry/VoxelGridSteps.h"
#include "ui/3DSelect.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <new>

UINT64 CAnaData::nextSerial() {
  // The atomic counter gives concurrent callers different numbers. It starts at 1, so the first
  // call returns 1 and the next 2.
  static std::atomic<UINT64> next{1};
  return next.fetch_add(1);
}

CAnaData::~CAnaData() {
  _00cleanBkupAnaData();
  _11cleanUdAnaData();
  cleanAnaData();
}

INT64 CAnaData::voxelCount(INT64 x, INT64 y, INT64 z) {
  if (x < 0 || y < 0 || z < 0) return -1;
  const INT64 max = std::numeric_limits<INT64>::max() / 2;  // leaves room for the byte count
  // The limit is tested by division before multiplying, because a signed overflow could not be
  // detected reliably afterwards. A zero size skips the division and gives a count of 0; -1 is
  // kept for negative or too large sizes.
  if (x != 0 && y > max / x) return -1;
  const INT64 xy = x * y;
  if (xy != 0 && z > max / xy) return -1;
  return xy * z;
}

WORD* CAnaData::_initLoccalHeapData(INT64 n) {
  // A count below 1 gives null without a message; the box appears only when the memory cannot be
  // had. A block that is returned is filled with zeros.
  if (n < 1) return nullptr;
  WORD* block = nullptr;
  if (static_cast<unsigned long long>(n) <= std::numeric_limits<size_t>::max() / sizeof(WORD))
    block = new (std::nothrow) WORD[static_cast<size_t>(n)]();
  if (!block) AfxMessageBox("Not enough memory?");
  return block;
}

void CAnaData::setVoxels(WORD* block, INT64 x, INT64 y, INT64 z) {
  // The volume takes ownership of the block, which must hold x*y*z words. It must not be the block
  // already held, since that one is freed first. The spacing is left as it was.
  delete[] voxels;
  voxels = block;
  dimX = x;
  dimY = y;
  dimZ = z;
}

// Both the sizes and the block are needed, so sizes set without voxels do not count as data.
int CAnaData::hasAnaData() const { return dimX >= 1 && dimY >= 1 && dimZ >= 1 && voxels ? 1 : 0; }

int CAnaData::_00hasBackupData() const { return bkDimX >= 1 && bkDimY >= 1 && bkDimZ >= 1 && bkVoxels ? 1 : 0; }

int CAnaData::_11hasUdAnaData() const { return udDimX >= 1 && udDimY >= 1 && udDimZ >= 1 && udVoxels ? 1 : 0; }

namespace {

// A block of words with its sizes and spacing emptied: freed, all 0, the fiducials (when
// given) reset. 1.
int emptyBlock(WORD*& block, INT64& kx, INT64& ky, INT64& kz, double& sx, double& sy, double& sz,
               CFiducialqv* fiducials) {
  delete[] block;
  block = nullptr;
  kx = ky = kz = 0;
  sx = sy = sz = 0;
  if (fiducials) fiducials->resetAllFiducialPt();
  return 1;
}

}  // namespace

// The null means that the volume's own fiducials survive, whereas emptying either copy also resets
// the fiducials stored with that copy.
int CAnaData::cleanAnaData() { return emptyBlock(voxels, dimX, dimY, dimZ, spaceX, spaceY, spaceZ, nullptr); }

int CAnaData::_00cleanBkupAnaData() {
  return emptyBlock(bkVoxels, bkDimX, bkDimY, bkDimZ, bkSpaceX, bkSpaceY, bkSpaceZ, &bkFiducials);
}

int CAnaData::_11cleanUdAnaData() {
  return emptyBlock(udVoxels, udDimX, udDimY, udDimZ, udSpaceX, udSpaceY, udSpaceZ, &udFiducials);
}

int CAnaData::keepCopy(WORD*& block, INT64& kx, INT64& ky, INT64& kz, double& sx, double& sy, double& sz,
                       CFiducialqv& fiducials) {
  // Both callers check hasAnaData first, so the sizes are at least 1 and voxels is present for the
  // copy below.
  const INT64 n = dimX * dimY * dimZ;
  // A copy of the same shape is overwritten in place. Any other is released before the new block
  // is requested, which keeps the peak memory lower, but a failed allocation then leaves no copy
  // at all.
  if (!(block && kx == dimX && ky == dimY && kz == dimZ)) {
    emptyBlock(block, kx, ky, kz, sx, sy, sz, &fiducials);
    block = new (std::nothrow) WORD[static_cast<size_t>(n)];
    if (!block) {
      AfxMessageBox("Not enough memory for cloning");
      return 0;
    }
  }
  std::memcpy(block, voxels, static_cast<size_t>(n) * sizeof(WORD));
  // The sizes are recorded only once the block exists, so a failed attempt leaves them at 0 and
  // the has-copy checks answer 0.
  kx = dimX;
  ky = dimY;
  kz = dimZ;
  sx = spaceX;
  sy = spaceY;
  sz = spaceZ;
  fiducials = fiducialsVoxel;
  return 1;
}

int CAnaData::returnCopy(const WORD* block, INT64 kx, INT64 ky, INT64 kz, double sx, double sy, double sz,
                         const CFiducialqv& fiducials) {
  // The sizes come from the kept copy and not from the volume, whose shape may have changed since.
  // The callers check that the copy exists.
  const INT64 n = kx * ky * kz;
  if (!(voxels && dimX == kx && dimY == ky && dimZ == kz)) {
    // The current volume is given up before the allocation. If that fails, the volume stays empty
    // with sizes of 0, while the kept copy is untouched and can be tried again.
    cleanAnaData();
    voxels = new (std::nothrow) WORD[static_cast<size_t>(n)];
    if (!voxels) {
      AfxMessageBox("Not enough memory for returning backup!?");
      return 0;
    }
    dimX = kx;
    dimY = ky;
    dimZ = kz;
  }
  // The voxels are copied and not moved, so the same copy can be returned more than once.
  std::memcpy(voxels, block, static_cast<size_t>(n) * sizeof(WORD));
  spaceX = sx;
  spaceY = sy;
  spaceZ = sz;
  fiducialsVoxel = fiducials;
  return 1;
}

int CAnaData::_00bkupAnaData(bool force) {
  if (!hasAnaData()) return 0;
  // Unless forced, an existing backup is left alone, so repeated calls keep the earliest state and
  // not the latest.
  if (!force && _00hasBackupData()) return 1;
  return keepCopy(bkVoxels, bkDimX, bkDimY, bkDimZ, bkSpaceX, bkSpaceY, bkSpaceZ, bkFiducials);
}

int CAnaData::_00bkupAnaDataReturn() {
  if (!_00hasBackupData()) return 0;
  return returnCopy(bkVoxels, bkDimX, bkDimY, bkDimZ, bkSpaceX, bkSpaceY, bkSpaceZ, bkFiducials);
}

int CAnaData::_11keepUdAnaData() {
  if (!hasAnaData()) return 0;
  // There is no force switch here: a call with a volume present replaces the previous copy, so
  // this slot holds the most recent state kept.
  return keepCopy(udVoxels, udDimX, udDimY, udDimZ, udSpaceX, udSpaceY, udSpaceZ, udFiducials);
}

int CAnaData::_11getUdAnaDataLast() {
  if (!_11hasUdAnaData()) return 0;
  return returnCopy(udVoxels, udDimX, udDimY, udDimZ, udSpaceX, udSpaceY, udSpaceZ, udFiducials);
}

namespace {
int clampIndex(int v, INT64 dim) {
  // Needs dim to be at least 1. With dim = 256, -5 becomes 0 and 300 becomes 255.
  if (v < 0) v = 0;
  if (v > dim - 1) v = static_cast<int>(dim - 1);
  return v;
}
}  // namespace

int CAnaData::correctPt(int* x, int* y, int* z) const {
  *x = clampIndex(*x, dimX);
  *y = clampIndex(*y, dimY);
  *z = clampIndex(*z, dimZ);
  return 1;
}

int CAnaData::correctRect(int& x0, int& x1, int& y0, int& y1, int& z0, int& z1) const {
  return voxelgrid::correctBox(voxels != nullptr, x0, x1, y0, y1, z0, z1, dimX, dimY, dimZ);
}

double CAnaData::getPtRangeMax() const {
  // The longest edge by length and not by voxel count: 256 voxels at 1.0 lose to 180 voxels at
  // 1.5, which give 270.
  return std::max({static_cast<double>(dimX) * spaceX, static_cast<double>(dimY) * spaceY,
                   static_cast<double>(dimZ) * spaceZ});
}

int CAnaData::initEmptyStandard() {
  if (!voxels) return 0;
  dimX = dimY = dimZ = 256;
  spaceX = spaceY = spaceZ = 1.0;
  planeX = planeY = planeZ = 128;
  return 1;
}

int CAnaData::isPtInVolume(int x, int y, int z) const {
  return x >= 0 && x < dimX && y >= 0 && y < dimY && z >= 0 && z < dimZ ? 1 : 0;
}

// ---- Information ----

CAnaData1Info::CAnaData1Info() : name("Rawdata") {}

int CAnaData1Info::getDimensionXYZ(INT64* x, INT64* y, INT64* z) const {
  *x = dimX;
  *y = dimY;
  *z = dimZ;
  return 1;
}

INT64 CAnaData1Info::getMaxDimensionVoxel() const { return std::max({dimX, dimY, dimZ}); }

int CAnaData1Info::getSpaceXYZ(double* x, double* y, double* z) const {
  *x = spaceX;
  *y = spaceY;
  *z = spaceZ;
  return 1;
}

int CAnaData1Info::resetImageInfo() {
  position[0] = position[1] = position[2] = 0;
  return 1;
}

// ---- 2D display ----

int CAnaData2DShow::checkDataRange() {
  if (!hasAnaData()) return 0;
  const INT64 n = dimX * dimY * dimZ;
  // The start values are the opposite ends of the 12-bit range, so the first voxel replaces them
  // or equals them.
  WORD lowest = 0x0FFF, highest = 0;
  for (INT64 i = 0; i < n; ++i) {
    // Only the low 12 bits count as gray level: 0x1234 is taken as 0x0234, which is 564.
    const WORD g = voxels[i] & 0x0FFF;
    lowest = std::min(lowest, g);
    highest = std::max(highest, g);
  }
  grayMin = lowest;
  grayMax = highest;
  showMax2D = grayMax - 1;
  // The window starts one level plus 1/256 of the range above the minimum. Levels 100 to 1124 give
  // 1024/256 + 100 + 1 = 105, with 1123 as the top.
  showMin2D = static_cast<INT64>(static_cast<double>(grayMax - grayMin) / 256.0 + static_cast<double>(grayMin) + 1.0);
  return 1;
}

int CAnaData2DShow::autoFocusView() {
  // The result is not tested: without a volume the gray limits stored earlier are used for the
  // window below.
  checkDataRange();
  brightness2D = -30;
  showMax2D = grayMax - 1;
  showMin2D = static_cast<INT64>(static_cast<double>(grayMax - grayMin) / 256.0 + static_cast<double>(grayMin) + 1.0);
  contrast2D = 3.0;
  return 1;
}

// ---- 3D display ----

int CAnaData3DShow::autfit3DVisibleRange() {
  visibleMax3D = showMax2D;
  // Builds on the 2D window, so that has to be current. For levels 100 to 1124 the lower end is
  // 1024/10 + 105 = 207.4, cut to 207; with 1123 on top the width is 916 and the contrast about
  // 0.28.
  visibleMin3D = static_cast<INT64>(static_cast<double>(grayMax - grayMin) / 10.0 + static_cast<double>(showMin2D));
  INT64 w = visibleMax3D - visibleMin3D;
  // A volume of one gray level gets here. Level 50 gives a 2D window from 51 to 49 and a width of
  // -2, so the window becomes 51 to 52 with a contrast of 255.
  if (w < 1) {
    visibleMax3D = visibleMin3D + 1;
    w = 1;  // a window of one level rather than a division by zero or a negative contrast
  }
  brightness3D = 0;
  contrast3D = 255.0 / static_cast<double>(w);
  return 1;
}

int CAnaData3DShow::set3DRenderStep(int mode, int step) {
  renderState[0] = mode;
  voxelgrid::setRenderSteps(rendStepX, rendStepY, rendStepZ, step, dimX, dimY, dimZ);
  return 1;
}

int CAnaData3DShow::synchronizePickSlic() {
  return voxelgrid::syncPick(pick, dimX, dimY, dimZ, spaceX, spaceY, spaceZ);
}

// ---- Coordinates ----

int CAnaData4Coordinates::setXYZidoMm(double x, double y, double z) {
  // Only the millimetre origin is replaced; originVoxel keeps its value. originKind 3 marks an
  // origin supplied by the caller, in contrast to the 0 stored for the size centre.
  lftPstBtmMm.centreX = x;
  lftPstBtmMm.centreY = y;
  lftPstBtmMm.centreZ = z;
  originKind = 3;
  return 1;
}

int CAnaData4Coordinates::setXYZoMm2Best() {
  // The fiducials are used as the origin only when at least three are present; with fewer the
  // middle of the volume serves.
  if (fiducialsVoxel.getTotalFiduciaryPts(true) < 3)
    setXYZoMm2SizeCenter();
  else
    setXYZoMm2FidVxl();
  return 1;
}

int CAnaData4Coordinates::setXYZoMm2SizeCenter() {
  originKind = 0;
  voxelgrid::centreOrigin(originVoxel, lftPstBtmMm, dimX, dimY, dimZ, spaceX, spaceY, spaceZ);
  return 1;
}

int CAnaData4Coordinates::setXYZoMm2FidVxl() {
  CFiducialqv& v = fiducialsVoxel;
  const CFiduciaryPtqv& left = v.fidPt[CFiducial::kLeft];
  const CFiduciaryPtqv& right = v.fidPt[CFiducial::kRight];
  // The total alone is not enough, because the origin is derived from the left and right points. A
  // refusal changes nothing, as this comes before the first write.
  if (v.getTotalFiduciaryPts(true) < 3 || !left.isSet || !right.isSet) return 0;
  // The origin is the midpoint between left and right: x positions of 40 and 200 give 120.
  originVoxel.centreX = (left.posXYZ[0] + right.posXYZ[0]) / 2;
  originVoxel.centreY = (left.posXYZ[1] + right.posXYZ[1]) / 2;
  originVoxel.centreZ = (left.posXYZ[2] + right.posXYZ[2]) / 2;
  // This is where voxel 0 lies relative to the origin in millimetres. With the origin at 120 and a
  // spacing of 0.5 it is -60, and adding 120*0.5 gets back to 0. The 3D index takes this value as
  // the start of its coordinate arrays.
  lftPstBtmMm.centreX = -originVoxel.centreX * spaceX;
  lftPstBtmMm.centreY = -originVoxel.centreY * spaceY;
  lftPstBtmMm.centreZ = -originVoxel.centreZ * spaceZ;
  // The whole set is copied for its other fields, then the count is restarted and the set points
  // are converted from voxels to millimetres.
  fiducialsMm = v;
  fiducialsMm.totalFidPts = 0;
  for (int i = 0; i < CFiducial::kPoints; ++i) {
    CFiduciaryPtqv& p = fiducialsMm.fidPt[i];
    if (v.fidPt[i].isSet) {
      // Shifting comes before scaling because the origin is in voxels here: (40 - 120)*0.5 = -40
      // for the left point and (200 - 120)*0.5 = +40 for the right.
      p.setFidPtPosition((v.fidPt[i].posXYZ[0] - originVoxel.centreX) * spaceX,
                         (v.fidPt[i].posXYZ[1] - originVoxel.centreY) * spaceY,
                         (v.fidPt[i].posXYZ[2] - originVoxel.centreZ) * spaceZ);
      p.isSet = 1;
      ++fiducialsMm.totalFidPts;
    } else {
      p.isSet = 0;
    }
  }
  fiducialsMm.setFidVctXYRD4DirXYZ();
  mtroVector.setSphere(0, 0, 0, 1.0);
  dataRotation.setSphere(0, 0, 0, 1.0);
  return 1;
}

// The volume owns its 3D index, and this call deletes it.
CAnaData3DShow::~CAnaData3DShow() { invalidateVlmRndParam(true); }

C3Dxyz2liqv* CAnaData3DShow::get3Dxyz2liqv(bool create, bool init) {
  if (create && !xyz2li) xyz2li = new (std::nothrow) C3Dxyz2liqv;
  // This rebuilds the index on each call with init set, which clears normals already computed, and
  // it creates the index even when create is false. The result can be null when memory runs out or
  // when neither flag is set and no index exists yet.
  if (init) initPLxyzAllocateNmlSpaceParam();
  return xyz2li;
}

double* CAnaData3DShow::initPLxyzAllocateNmlSpaceParam() {
  if (!xyz2li) xyz2li = new (std::nothrow) C3Dxyz2liqv;
  if (!xyz2li) return nullptr;
  // Size, spacing and origin are worked into the arrays at this moment, so a later change to any
  // of them needs a new call. The returned array belongs to the index and must not be freed by the
  // caller.
  return xyz2li->initPLxyzAllocateNmlSpace(this, &lftPstBtmMm);
}

C3Dxyz2liqv* CAnaData3DShow::invalidateVlmRndParam(bool destroy) {
  // Null is returned both when there was no index and when it has just been destroyed.
  if (!xyz2li) return nullptr;
  if (destroy) {
    delete xyz2li;
    xyz2li = nullptr;
    return nullptr;
  }
  // The object itself stays, so pointers to it remain valid, but pointers to its coordinate, table
  // or normal arrays do not.
  xyz2li->cleanAllData();
  return xyz2li;
}
