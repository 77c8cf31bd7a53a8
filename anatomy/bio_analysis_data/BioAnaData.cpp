// The word storage of a bio-image, its backup and undo copies, and the information layer.
#include "anatomy/bio_analysis_data/BioAnaData.h"

#include "afx/MessageBox.h"
#include "core/geometry/VoxelGridSteps.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

// A cleared block gives -1, not 0, so callers test for a count below 1.
INT64 CBioBlock::count() const { return CBioAnaData::wordCount(dimX, dimY, dimZ); }

void CBioBlock::clear() {
  words.reset();
  dimX = dimY = dimZ = 0;
  spaceX = spaceY = spaceZ = 0;
}

CBioAnaData::CBioAnaData() {
  translation.setSphere(0, 0, 0, 0);
}

// Gives the number of words, or -1 when a size is below 1 or the array could not be addressed.
INT64 CBioAnaData::wordCount(INT64 x, INT64 y, INT64 z) {
  if (x < 1 || y < 1 || z < 1) return -1;
  // The limit is the smaller of the words whose byte size fits `size_t` and the largest INT64.
  // Dividing it before each multiplication detects an overflow without causing one.
  constexpr INT64 limit = static_cast<INT64>(std::numeric_limits<size_t>::max() / sizeof(UINT32)) <
                                  std::numeric_limits<INT64>::max()
                              ? static_cast<INT64>(std::numeric_limits<size_t>::max() / sizeof(UINT32))
                              : std::numeric_limits<INT64>::max();
  if (x > limit / y) return -1;
  const INT64 xy = x * y;
  if (xy > limit / z) return -1;
  return xy * z;
}

// A count of 0 or less takes the same path as a failed allocation: message and null. The caller
// owns the array returned.
UINT32* CBioAnaData::_initLoccalHeapData(INT64 count) {
  UINT32* p = count > 0 ? new (std::nothrow) UINT32[static_cast<size_t>(count)] : nullptr;
  if (!p) AfxMessageBox("Not enough memory?");
  return p;
}

int CBioAnaData::checkInitData(INT64 x, INT64 y, INT64 z, int zeroFill) {
  const INT64 n = wordCount(x, y, z);
  if (n < 1) return 0;
  // The new array is obtained before the old one is released, so a failure leaves the present
  // image intact. Spacings are not set here, and without `zeroFill` the words are uninitialised.
  UINT32* block = new (std::nothrow) UINT32[static_cast<size_t>(n)];
  if (!block) {
    AfxMessageBox("Not enough memory for data!?");
    return 0;
  }
  if (zeroFill) std::memset(block, 0, static_cast<size_t>(n) * sizeof(UINT32));
  // An array held before is released, not leaked.
  setWords(block, x, y, z);
  return 1;
}

// Takes ownership of `block`, which must hold x * y * z words; the sizes are stored unchecked.
void CBioAnaData::setWords(UINT32* block, INT64 x, INT64 y, INT64 z) {
  words.reset(block);
  dimX = x;
  dimY = y;
  dimZ = z;
}

// Backup and undo copies are left alone, so the image can still be restored from them.
int CBioAnaData::cleanAnaData() {
  words.reset();
  dimX = dimY = dimZ = 0;
  spaceX = spaceY = spaceZ = 0;
  return 1;
}

// Sizes alone do not count as data, because `initEmptyStandard` sets them without an array.
int CBioAnaData::hasAnaData() const { return words && dimX > 0 && dimY > 0 && dimZ > 0 ? 1 : 0; }

int CBioAnaData::isPtInVolume(int x, int y, int z) const {
  return x >= 0 && x < dimX && y >= 0 && y < dimY && z >= 0 && z < dimZ ? 1 : 0;
}

namespace {
template <class T>
T clampTo(T v, INT64 dim) {
  // An empty dimension gives an upper bound of 0, since `std::clamp` needs bounds in order. With
  // 256 voxels, 300 becomes 255 and -5 becomes 0.
  const INT64 hi = std::max<INT64>(dim - 1, 0);
  return static_cast<T>(std::clamp<INT64>(v, 0, hi));
}
}  // namespace

int CBioAnaData::correctPt(int& x, int& y, int& z) const {
  x = clampTo(x, dimX);
  y = clampTo(y, dimY);
  z = clampTo(z, dimZ);
  return 1;
}

int CBioAnaData::correctRect(int& x0, int& x1, int& y0, int& y1, int& z0, int& z1) const {
  return voxelgrid::correctBox(words != nullptr, x0, x1, y0, y1, z0, z1, dimX, dimY, dimZ);
}

int CBioAnaData::normalizeCoordinates(int& x0, int& y0, int& x1, int& y1, int* whole, int* small) const {
  // -1 stands for the image edge and must be resolved before the swap, or an open upper end would
  // be taken for the lower one. The return value is 0 on every path; the answers are in `whole`
  // and `small`.
  if (x0 == -1) x0 = 0;
  if (y0 == -1) y0 = 0;
  if (x1 == -1) x1 = static_cast<int>(dimX - 1);
  if (y1 == -1) y1 = static_cast<int>(dimY - 1);
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  if (x0 < 0) x0 = 0;
  x1 = clampTo(x1, dimX);
  y0 = clampTo(y0, dimY);
  y1 = clampTo(y1, dimY);
  if (whole) *whole = 1;
  if (small) *small = 0;
  if (x0 <= 0 && y0 <= 0 && x1 >= dimX - 1 && y1 >= dimY - 1) return 0;
  if (whole) *whole = 0;
  const UINT32 area = static_cast<UINT32>(x1 - x0 + 1) * static_cast<UINT32>(y1 - y0 + 1);
  // For 256 x 256 half is 32768: a rectangle of 128 x 256 just counts as small, one of 129 x 256
  // (33024) does not.
  const UINT32 half = (static_cast<UINT32>(dimX) * static_cast<UINT32>(dimY)) >> 1;
  if (small && area <= half) *small = 1;
  return 0;
}

// The longest edge in spacing units, not voxels: 200 at 1.0 outweighs 256 at 0.5, which is 128.
double CBioAnaData::getPtRangeMax() const {
  return std::max({static_cast<double>(dimX) * spaceX, static_cast<double>(dimY) * spaceY,
                   static_cast<double>(dimZ) * spaceZ});
}

int CBioAnaData::initEmptyStandard() {
  // Refuses when words are held, since the sizes would no longer match the array. Otherwise only a
  // frame is set, with the planes in the middle.
  if (words) return 0;
  dimX = dimY = dimZ = 256;
  spaceX = spaceY = spaceZ = 1.0;
  planeX = planeY = planeZ = 128;
  return 1;
}

int CBioAnaData::keepCopy(CBioBlock& block, CFiducialqv& fiducials) {
  if (!hasAnaData()) return 0;
  const INT64 n = currentCount();
  if (n < 1) return 0;
  // An array of the same sizes is reused. Otherwise the old copy is freed first to limit peak
  // memory, so a failed allocation leaves no copy at all.
  if (!(block.words && block.dimX == dimX && block.dimY == dimY && block.dimZ == dimZ)) {
    block.clear();
    fiducials.resetAllFiducialPt();
    UINT32* copy = new (std::nothrow) UINT32[static_cast<size_t>(n)];
    if (!copy) {
      AfxMessageBox("Not enough memory for cloning");
      return 0;
    }
    block.words.reset(copy);
    block.dimX = dimX;
    block.dimY = dimY;
    block.dimZ = dimZ;
  }
  std::memcpy(block.words.get(), words.get(), static_cast<size_t>(n) * sizeof(UINT32));
  block.spaceX = spaceX;
  block.spaceY = spaceY;
  block.spaceZ = spaceZ;
  fiducials = fiducialsVoxel;
  return 1;
}

// The copy is only read, so it can be returned repeatedly. When the sizes differ the image is
// emptied first, and a failed allocation leaves it empty.
int CBioAnaData::returnCopy(const CBioBlock& block, const CFiducialqv& fiducials) {
  if (!block.holdsData()) return 0;
  const INT64 n = block.count();
  if (n < 1) return 0;
  if (!(words && dimX == block.dimX && dimY == block.dimY && dimZ == block.dimZ)) {
    cleanAnaData();
    UINT32* copy = new (std::nothrow) UINT32[static_cast<size_t>(n)];
    if (!copy) {
      AfxMessageBox("Not enough memory for returning backup!?");
      return 0;
    }
    setWords(copy, block.dimX, block.dimY, block.dimZ);
  }
  std::memcpy(words.get(), block.words.get(), static_cast<size_t>(n) * sizeof(UINT32));
  spaceX = block.spaceX;
  spaceY = block.spaceY;
  spaceZ = block.spaceZ;
  fiducialsVoxel = fiducials;
  return 1;
}

int CBioAnaData::_00bkupAnaData(bool force) {
  if (!hasAnaData()) return 0;
  // Without `force` an existing backup is kept and reported as success, so later edits do not
  // overwrite the first state saved.
  if (!force && backup.holdsData()) return 1;
  return keepCopy(backup, bkFiducials);
}

int CBioAnaData::_00bkupAnaDataReturn() { return returnCopy(backup, bkFiducials); }

int CBioAnaData::_00cleanBkupAnaData() {
  backup.clear();
  bkFiducials.resetAllFiducialPt();
  return 1;
}

int CBioAnaData::_00hasBackupData() const { return backup.holdsData() ? 1 : 0; }

// Unlike the backup, the undo copy is overwritten by each call, so it holds one step: the state
// last kept.
int CBioAnaData::_11keepUdAnaData() { return keepCopy(undo, udFiducials); }

int CBioAnaData::_11getUdAnaDataLast() { return returnCopy(undo, udFiducials); }

int CBioAnaData::_11cleanUdAnaData() {
  undo.clear();
  udFiducials.resetAllFiducialPt();
  return 1;
}

int CBioAnaData::_11hasUdAnaData() const { return undo.holdsData() ? 1 : 0; }

// Each output may be null when the caller does not need it.
int CBioAnaData01Info::getDimensionXYZ(INT64* x, INT64* y, INT64* z) const {
  if (x) *x = dimX;
  if (y) *y = dimY;
  if (z) *z = dimZ;
  return 1;
}

int CBioAnaData01Info::getSpaceXYZ(double* x, double* y, double* z) const {
  if (x) *x = spaceX;
  if (y) *y = spaceY;
  if (z) *z = spaceZ;
  return 1;
}

INT64 CBioAnaData01Info::getMaxDimensionVoxel() const { return std::max({dimX, dimY, dimZ}); }

int CBioAnaData01Info::resetImageInfo() {
  imageInfo[0] = imageInfo[1] = imageInfo[2] = 0;
  return 1;
}
