// The volume source image's samples, grid, accessors and backup, its slice latencies and its
// coordinate frame; and the few processing steps the scans use.
#include "source/volume_source_image/VolumSourcImag.h"

#include "source/volume_source_image/GridAxis.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>

// Keeps an image's samples in one contiguous block of doubles, ordered by slice, x, y, z and
// value, with sliceData as a view of the current slice inside it. Code that replaces the block or
// its sizes calls pointSliceDataAtCurrent afterwards, since the view depends on both. A backup
// lives in a separate vector with its own sizes and steps. Millimetre positions become indices
// through the centre of originSphere and the step of each axis. Copying goes through the
// assignment, which first releases the target's block, so its pointers must be null before this
// body runs.
CVolumSourcImag::CVolumSourcImag(const CVolumSourcImag& other) { *this = other; }

// The map is built on the first call, and that one const instance then serves all images, so
// copying an image does not involve it.
const CADRindex2Colorqv& CVolumSourcImag::sharedColorMap() {
  static const CADRindex2Colorqv map;
  return map;
}

namespace {

// Product of five sizes; false when one is below 1 or the product overflows.
bool blockCount(int64_t a, int64_t b, int64_t c, int64_t d, int64_t e, int64_t& count) {
  // The builtin returns true on overflow, and the size test runs before it, so count is meaningful
  // only when the result is true. Ten slices of 20 x 20 x 20 voxels with one value give 80000.
  count = 1;
  for (int64_t n : {a, b, c, d, e}) {
    if (n < 1 || __builtin_mul_overflow(count, n, &count)) return false;
  }
  return true;
}

}  // namespace

// The assignment is written by hand, so a new member is lost in copies unless it is added here, in
// copyOwnFields or in operator=. The sample sizes are left out on purpose: operator= sets them
// together with the block.
void CVolumSourcImag::copyFields(const CVolumSourcImag& other) {
  sliceCurrent = other.sliceCurrent;
  // These backup sizes must travel with bkData, which operator= copies later, because _00bkHasData
  // compares their product with its length.
  bkSliceTotal = other.bkSliceTotal;
  bkDimX = other.bkDimX;
  bkDimY = other.bkDimY;
  bkDimZ = other.bkDimZ;
  bkPtsPerVoxel = other.bkPtsPerVoxel;
  bkStepX = other.bkStepX;
  bkStepY = other.bkStepY;
  bkStepZ = other.bkStepZ;
  bkOriginSphere = other.bkOriginSphere;
  bkFiducials = other.bkFiducials;
  std::copy(other.rangeX, other.rangeX + 3, rangeX);
  std::copy(other.rangeY, other.rangeY + 3, rangeY);
  std::copy(other.rangeZ, other.rangeZ + 3, rangeZ);
  stepX = other.stepX;
  stepY = other.stepY;
  stepZ = other.stepZ;
  fidMegSns = other.fidMegSns;
  fidMriVoxel = other.fidMriVoxel;
  fidSamWork = other.fidSamWork;
  originSphere = other.originSphere;
  rotationSphere = other.rotationSphere;
  nmlRangeDone = other.nmlRangeDone;
  nmlPosScale = other.nmlPosScale;
  nmlNegScale = other.nmlNegScale;
  listItemIndex = other.listItemIndex;
  origDataCount = other.origDataCount;
  srcMoments = other.srcMoments;
  std::copy(other.ctlPoints, other.ctlPoints + 3, ctlPoints);
  std::copy(other.actPoints, other.actPoints + 3, actPoints);
  std::copy(other.ctlLatencyMs, other.ctlLatencyMs + 3, ctlLatencyMs);
  std::copy(other.actLatencyMs, other.actLatencyMs + 3, actLatencyMs);
  std::copy(other.actFreqHz, other.actFreqHz + 3, actFreqHz);
  std::copy(other.ctlFreqHz, other.ctlFreqHz + 3, ctlFreqHz);
  viewMode = other.viewMode;
  for (int i = 0; i < 3; ++i) {
    showComp[i] = other.showComp[i];
    compMax[i] = other.compMax[i];
    compMin[i] = other.compMin[i];
    cutPos[i] = other.cutPos[i];
    cutNeg[i] = other.cutNeg[i];
    showLow[i] = other.showLow[i];
    showHigh[i] = other.showHigh[i];
    colorScaleRatio[i] = other.colorScaleRatio[i];
    absThreshold[i] = other.absThreshold[i];
    mousePtVoxel[i] = other.mousePtVoxel[i];
  }
  shown = other.shown;
  colorMode = other.colorMode;
  colorOne = other.colorOne;
  colorSuppressive = other.colorSuppressive;
  colorActive = other.colorActive;
  dispSpareA = other.dispSpareA;
  showFiducialPt = other.showFiducialPt;
  hideSelectRegion = other.hideSelectRegion;
  meanHalfExtent = other.meanHalfExtent;
  samName = other.samName;
  notes = other.notes;
  notesExtra = other.notesExtra;
}

void CVolumSourcImag::copyOwnFields(const CVolumSourcImag& other) {
  valueKind = other.valueKind;
  mriName = other.mriName;
  // The bands are held by unique_ptr, so each is cloned; a null entry stays null, which keeps the
  // positions of the others.
  freqBands.clear();
  for (const auto& band : other.freqBands)
    freqBands.push_back(band ? std::make_unique<CSrcFreqBand>(*band) : nullptr);
  nmlAbsDone = other.nmlAbsDone;
  nmlAbsMax = other.nmlAbsMax;
  nmlAbsScale = other.nmlAbsScale;
  showDataID = other.showDataID;
  dispSpareB = other.dispSpareB;
  clinicalNotes = other.clinicalNotes;
  analysisNotes = other.analysisNotes;
  acquisitionNotes = other.acquisitionNotes;
}

// The old block goes first, then a new one is allocated and filled, and the sizes follow. The
// self-assignment test is essential, since releasing would otherwise destroy the source.
CVolumSourcImag& CVolumSourcImag::operator=(const CVolumSourcImag& other) {
  if (this == &other) return *this;
  releaseSamples();
  int64_t count = 0;
  const bool hasSamples = other.timeVoxelData != nullptr &&
                          blockCount(other.sliceTotal, other.dimX, other.dimY, other.dimZ, other.ptsPerVoxel, count);
  if (hasSamples) {
    timeVoxelData = allocateBlock(count, false, "Copying volumetricsource data error?!");
    if (timeVoxelData != nullptr) std::memcpy(timeVoxelData, other.timeVoxelData, count * sizeof(double));
  }
  copyFields(other);
  copyOwnFields(other);
  sliceTotal = other.sliceTotal;
  dimX = other.dimX;
  dimY = other.dimY;
  dimZ = other.dimZ;
  ptsPerVoxel = other.ptsPerVoxel;
  if (hasSamples && timeVoxelData == nullptr) {
    // The copy could not be had: an image without samples, not one whose sizes promise them.
    sliceTotal = sliceCurrent = dimX = dimY = dimZ = ptsPerVoxel = 0;
  }
  bkData = other.bkData;
  peaks = other.peaks;
  // The assignment of peaks leaves the target's slice range alone, so a full copy of the image has
  // to carry it over separately.
  peaks.sliceFrom = other.peaks.sliceFrom;
  peaks.sliceTo = other.peaks.sliceTo;
  mousePtMeasure = other.mousePtMeasure;
  select3D = other.select3D;
  peakCount = other.peakCount;
  param = other.param;
  // Needs the block and all sizes in place. It points sliceData into this image's own block, not
  // the other's, and brings sliceCurrent into range.
  pointSliceDataAtCurrent();
  return *this;
}

CVolumSourcImag::~CVolumSourcImag() { releaseSamples(); }

// A backup counts as present only when the product of its sizes equals the number of stored
// values. Zeroed sizes fail in blockCount, so an empty vector does not pass as a backup.
int CVolumSourcImag::_00bkHasData() const {
  int64_t count = 0;
  if (!blockCount(bkSliceTotal, bkDimX, bkDimY, bkDimZ, bkPtsPerVoxel, count)) return 0;
  return static_cast<uint64_t>(count) == bkData.size() ? 1 : 0;
}

// Compares size by size, not by product: 10 x 20 x 30 and 30 x 20 x 10 hold equally many voxels
// but are laid out differently.
int CVolumSourcImag::_00bkDataSame2Load() const {
  return bkPtsPerVoxel == ptsPerVoxel && bkDimX == dimX && bkDimY == dimY && bkDimZ == dimZ &&
                 bkSliceTotal == sliceTotal
             ? 1
             : 0;
}

int CVolumSourcImag::_00bkCleanData() {
  std::vector<double>().swap(bkData);
  bkSliceTotal = bkDimX = bkDimY = bkDimZ = bkPtsPerVoxel = 0;
  bkStepX = bkStepY = bkStepZ = 1.0;
  return 1;
}

// A consistent backup is kept and reported as success without looking at the present samples, so
// repeated calls preserve the first state. To take a new one, call _00bkCleanData first.
int CVolumSourcImag::_00bkStoreData(int reset) {
  if (_00bkHasData()) return 1;
  if (reset != 0 && bkData.empty()) {
    bkSliceTotal = bkDimX = bkDimY = bkDimZ = bkPtsPerVoxel = 0;
    bkStepX = bkStepY = bkStepZ = 1.0;
  }
  int64_t count = 0;
  if (timeVoxelData == nullptr || !blockCount(dimZ, ptsPerVoxel, dimY, dimX, sliceTotal, count)) return 0;
  // The copy is built in a local vector and moved in only when complete, so a failed allocation
  // leaves bkData and its sizes unchanged.
  std::vector<double> block;
  try {
    block.assign(timeVoxelData, timeVoxelData + count);
  } catch (const std::exception&) {  // bad_alloc or length_error
    AfxMessageBox("Backup Volumetric sources error? No Memory?!");
    return 0;
  }
  bkData = std::move(block);
  bkPtsPerVoxel = ptsPerVoxel;
  bkDimX = dimX;
  bkDimY = dimY;
  bkDimZ = dimZ;
  bkSliceTotal = sliceTotal;
  bkStepX = stepX;
  bkStepY = stepY;
  bkStepZ = stepZ;
  return 1;
}

int CVolumSourcImag::_00bkLoadData() {
  if (!_00bkHasData()) {
    AfxMessageBox("No backup volumetric data!?");
    return 0;
  }
  // The new block is allocated before the present samples go, so a failure keeps them.
  double* block = new (std::nothrow) double[bkData.size()];
  if (block == nullptr) {
    AfxMessageBox("Is memory enough?!");
    return 0;
  }
  std::copy(bkData.begin(), bkData.end(), block);
  // _clean zeroes the sizes and the current slice, so the backup's sizes must be assigned after
  // it. It does not touch the backup, which can be loaded again; the image then stands at slice 0.
  _clean();
  timeVoxelData = block;
  stepX = bkStepX;
  stepY = bkStepY;
  stepZ = bkStepZ;
  ptsPerVoxel = bkPtsPerVoxel;
  dimX = bkDimX;
  dimY = bkDimY;
  dimZ = bkDimZ;
  sliceTotal = bkSliceTotal;
  pointSliceDataAtCurrent();
  return 1;
}

int CVolumSourcImag::_00bkStoreFids() {
  bkFiducials = fidSamWork;
  bkOriginSphere = originSphere;
  return 1;
}

// Copies back whatever _00bkStoreFids put there last, so that call has to come first; there is no
// flag that tells whether it did.
int CVolumSourcImag::_00bkLoadFids() {
  fidSamWork = bkFiducials;
  originSphere = bkOriginSphere;
  return 1;
}

void CVolumSourcImag::releaseSamples() {
  // An image whose block came in through the slice view alone owns it through that view.
  if (timeVoxelData != nullptr)
    delete[] timeVoxelData;
  else
    delete[] sliceData;
  // With both pointers null a second call does nothing, as delete[] accepts null. The blocks must
  // come from new double[] to match the delete[] above.
  timeVoxelData = nullptr;
  sliceData = nullptr;
}

void CVolumSourcImag::pointSliceDataAtCurrent() {
  if (timeVoxelData == nullptr || sliceTotal < 1) {
    sliceData = nullptr;
    return;
  }
  sliceCurrent = std::clamp<int64_t>(sliceCurrent, 0, sliceTotal - 1);
  // One slice spans dimX * dimY * dimZ * ptsPerVoxel doubles: with 20 x 20 x 20 voxels of one
  // value, slice 3 starts at element 24000.
  sliceData = timeVoxelData + sliceCurrent * dimX * dimY * dimZ * ptsPerVoxel;
}

// Asking for the sizes already present returns the existing block with its values as they are,
// even with zero set; the flag matters for a new block alone. When a size differs, the old samples
// are gone even if the new allocation then fails.
double* CVolumSourcImag::checkInit(int64_t values, int64_t nx, int64_t ny, int64_t nz, int64_t slices, bool zero) {
  if (values != ptsPerVoxel || nx != dimX || ny != dimY || nz != dimZ || slices != sliceTotal) _clean();
  if (timeVoxelData != nullptr) return timeVoxelData;
  int64_t count = 0;
  if (!blockCount(values, nx, ny, nz, slices, count)) return nullptr;
  double* block = allocateBlock(count, zero, nullptr);
  if (block == nullptr) return nullptr;
  // The sizes are stored only once the block exists, so they do not describe samples that could
  // not be allocated.
  timeVoxelData = block;
  ptsPerVoxel = values;
  dimX = nx;
  dimY = ny;
  dimZ = nz;
  sliceTotal = slices;
  pointSliceDataAtCurrent();
  return timeVoxelData;
}

// Frees the samples and zeroes their sizes; the backup, steps, ranges and coordinate frame stay.
int CVolumSourcImag::_clean() {
  releaseSamples();
  sliceTotal = sliceCurrent = dimX = dimY = dimZ = ptsPerVoxel = 0;
  return 1;
}

// On success the image takes ownership of data and later frees it with delete[], so data must be
// the start of a new double[] block holding slices * nx * ny * nz * values elements. On 0 the
// caller still owns it.
int CVolumSourcImag::setSamTimVxlData(int slices, int64_t nx, int64_t ny, int64_t nz, int64_t values,
                                      double* data) {
  if (data == nullptr || slices < 1 || nx < 1 || ny < 1 || nz < 1 || values < 1) return 0;
  // Passing the image's own block back is allowed and changes just the sizes; releasing it here
  // would leave a dangling pointer.
  if (data != timeVoxelData) releaseSamples();
  timeVoxelData = data;
  sliceTotal = slices;
  sliceCurrent = 0;
  dimX = nx;
  dimY = ny;
  dimZ = nz;
  ptsPerVoxel = values;
  pointSliceDataAtCurrent();
  return 1;
}

// With 10 slices, 15 gives slice 9 and -2 gives slice 0, while -1 means the current one. The
// current slice itself does not move.
double* CVolumSourcImag::getTimeSliceData(int64_t slice) const {
  if (timeVoxelData == nullptr || sliceTotal < 1) return nullptr;
  if (slice == -1) slice = sliceCurrent;
  slice = std::clamp<int64_t>(slice, 0, sliceTotal - 1);
  return timeVoxelData + slice * dimX * dimY * dimZ * ptsPerVoxel;
}

int CVolumSourcImag::setTimeSliceData(int64_t slice) {
  if (timeVoxelData == nullptr || sliceTotal < 1) return 0;
  // The raw number is stored and then clamped by the next call, so -1 ends at slice 0 here and
  // does not mean the current slice as in getTimeSliceData.
  sliceCurrent = slice;
  pointSliceDataAtCurrent();
  return 1;
}

// Fits the view mode and the shown components to n values per voxel. With n = 3 and viewMode 1 the
// limit is 2, so components 0, 1, 2 become 0, 1, 1; with viewMode 2 the limit is 1 and all three
// become 0.
int64_t CVolumSourcImag::setDataPts4Voxel(int64_t n) {
  ptsPerVoxel = n;
  if (n == 1) {
    viewMode = 0;
    showComp[0] = 0;
  } else if (n == 2) {
    if (viewMode > 1) viewMode = 1;
    showComp[0] = 0;
    showComp[1] = 1;
  } else {
    viewMode = std::clamp(viewMode, 0, 2);
    showComp[0] = 0;
    showComp[1] = 1;
    showComp[2] = 2;
  }
  // The branch for two values caps the mode at 1 but lets a negative one through; this brings it
  // up to 0.
  if (n != 1) viewMode = std::clamp(viewMode, 0, 2);
  // Compared in 64 bits: n - viewMode is the first component index that is too large.
  const int64_t limit = n - viewMode;
  // With no more values than the view mode shows, the last index would be negative: a shown
  // component never indexes below the first value.
  for (int& c : showComp) {
    if (c >= limit) c = static_cast<int>(std::clamp<int64_t>(limit - 1, 0, INT_MAX));
    if (c < 0) c = 0;
  }
  return n;
}

int CVolumSourcImag::checkViewMode() {
  // With no values per voxel the mode becomes -1 and the result is 0. The INT_MIN bound keeps the
  // conversion to int in range for very negative counts.
  if (viewMode > ptsPerVoxel - 1) viewMode = static_cast<int>(std::max<int64_t>(ptsPerVoxel - 1, INT_MIN));
  return viewMode >= 0 ? 1 : 0;
}

// Writes the range arrays alone; originSphere, which the voxel conversions use, follows when
// setSamPos2Default is called.
int CVolumSourcImag::setSAMstartPoint(double x, double y, double z) {
  setGridBoxCorner(rangeX, rangeY, rangeZ, 0, x, y, z);
  return 1;
}

int CVolumSourcImag::setSAMendPoint(double x, double y, double z) {
  setGridBoxCorner(rangeX, rangeY, rangeZ, 1, x, y, z);
  return 1;
}

int CVolumSourcImag::getSAMstartPoint(double& x, double& y, double& z) const {
  gridBoxCorner(rangeX, rangeY, rangeZ, 0, x, y, z);
  return 1;
}

int CVolumSourcImag::getSAMendPoint(double& x, double& y, double& z) const {
  gridBoxCorner(rangeX, rangeY, rangeZ, 1, x, y, z);
  return 1;
}

int CVolumSourcImag::setSAMdimension(int64_t nx, int64_t ny, int64_t nz) {
  // The samples are laid out by the grid size: a size that no longer matches the block would
  // let every later operation read past it.
  if (timeVoxelData != nullptr) {
    int64_t now = 0, then = 0;
    // Only the voxel count has to agree: 10 x 20 x 30 may become 30 x 20 x 10, both 6000, but not
    // 10 x 20 x 31. The samples are not reordered.
    if (!blockCount(nx, ny, nz, 1, 1, then) || !blockCount(dimX, dimY, dimZ, 1, 1, now) || now != then) return 0;
  }
  dimX = nx;
  dimY = ny;
  dimZ = nz;
  return 1;
}

int CVolumSourcImag::getSAMdimension(int64_t& nx, int64_t& ny, int64_t& nz) const {
  nx = dimX;
  ny = dimY;
  nz = dimZ;
  return 1;
}

// The result is the former X step alone; differing Y and Z steps are overwritten without being
// reported.
double CVolumSourcImag::setSAMstep(double step) {
  const double previous = stepX;
  stepX = stepY = stepZ = step;
  return previous;
}

// The active band only: the control band's start stays what the scan's creator stored (the
// control data's own lower edge), not the active band's width, so a saved image keeps both bands.
int CVolumSourcImag::setFreqRange(double low, double high) {
  actFreqHz[0] = low;
  actFreqHz[1] = high;
  return 1;
}

int CVolumSourcImag::getFreqRange(double& low, double& high) const {
  low = actFreqHz[0];
  high = actFreqHz[1];
  return 1;
}

int CVolumSourcImag::addMFB4SI(double low, double high) {
  try {
    // The width is stored along with the edges: 8 and 13 give 5. The edges are taken as given, so
    // low above high yields a negative width.
    freqBands.push_back(std::make_unique<CSrcFreqBand>(CSrcFreqBand{low, high, high - low}));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int CVolumSourcImag::_cleanMFB4SI() {
  freqBands.clear();
  return 1;
}

int CVolumSourcImag::setNewColorScaleRatio(double ratio) {
  // A ratio is accepted only while samples and their slice view exist, and it applies to the first
  // component.
  if (timeVoxelData == nullptr || sliceData == nullptr) return 0;
  colorScaleRatio[0] = ratio;
  return 1;
}

int CVolumSourcImag::cleanAbsNormData() {
  std::vector<double>().swap(nmlAbsMax);
  std::vector<double>().swap(nmlAbsScale);
  return 1;
}

namespace {

// Index along one axis of a millimetre position, truncated toward zero; -1 outside 0 .. n - 1
// (and for a step that gives no finite quotient).
int64_t axisIndex(double position, double origin, double step, int64_t n) {
  bool inside = true;
  const int64_t i = gridAxisIndex(position, origin, step, n, GridAxisRule::Truncate, inside);
  return inside ? i : -1;
}

}  // namespace

double* CVolumSourcImag::getPositionDataPoint(const double position[3], int64_t slice) const {
  if (timeVoxelData == nullptr || position == nullptr) return nullptr;
  if (slice == -1) slice = sliceCurrent;
  // A slice outside the image gives null here, whereas getTimeSliceData clamps it, so a position
  // lookup does not silently answer from another slice.
  if (slice < 0 || slice >= sliceTotal) return nullptr;
  // Each axis with its own step: the steps differ after a one-axis doubling or a flip.
  const int64_t ix = axisIndex(position[0], originSphere.centreX, stepX, dimX);
  const int64_t iy = axisIndex(position[1], originSphere.centreY, stepY, dimY);
  const int64_t iz = axisIndex(position[2], originSphere.centreZ, stepZ, dimZ);
  if (ix < 0 || iy < 0 || iz < 0) return nullptr;
  // z runs fastest, then y, x and slice. In a grid of 10 x 20 x 30 with one value, voxel (1, 2, 3)
  // of slice 0 is element (1 * 20 + 2) * 30 + 3 = 663.
  return timeVoxelData + (((slice * dimX + ix) * dimY + iy) * dimZ + iz) * ptsPerVoxel;
}

double CVolumSourcImag00aTimeWnd::getSliceLatency(int64_t slice) const {
  if (sliceTotal < 1) return 0;
  if (slice == -1) slice = sliceCurrent;
  slice = std::clamp<int64_t>(slice, 0, sliceTotal - 1);
  // The active window is divided by the number of slices, so this is where a slice begins: for 0
  // to 100 ms in 10 slices, slice 3 gives 30 and the last, slice 9, gives 90, not 100.
  return actLatencyMs[0] + (actLatencyMs[1] - actLatencyMs[0]) / static_cast<double>(sliceTotal) * slice;
}

int CVolumSourcImag00aTimeWnd::isSamLatency(double from, double to) const {
  // The span must lie wholly inside one window, edges included. With control 0 to 50 and active 50
  // to 100, the span 50 to 70 passes but 40 to 60, which straddles both, does not.
  return (from >= ctlLatencyMs[0] && to <= ctlLatencyMs[1]) || (from >= actLatencyMs[0] && to <= actLatencyMs[1]) ? 1
                                                                                                                 : 0;
}

// A null argument changes nothing and still returns 1.
int CVolumSourcImag01Coordinate::setMegSnsFiducialqv(const CFiducialqv* fiducials) {
  if (fiducials == nullptr) return 1;
  fidMegSns = *fiducials;
  setMegSnsCoordinate();
  // Must follow setMegSnsCoordinate, which overwrites fidSamWork with a copy of fidMegSns; the
  // default colours thus go to the working copy and not to the stored set.
  fidSamWork.setFiducialColorDefault();
  return 1;
}

// Starts the working frame afresh: fiducials from the stored set, origin at the start of the
// ranges, and the mean half extent computed again from those ranges.
int CVolumSourcImag01Coordinate::setMegSnsCoordinate() {
  fidSamWork = fidMegSns;
  setSamPos2Default();
  meanHalfExtent = gridMeanHalfExtent(rangeX, rangeY, rangeZ);
  return 1;
}

// Restores origin and fiducials as setMegSnsCoordinate does, but leaves meanHalfExtent as it is.
int CVolumSourcImag01Coordinate::resetSamPosFid2MegPosFid() {
  setSamPos2Default();
  fidSamWork = fidMegSns;
  return 1;
}

int CVolumSourcImag01Coordinate::setSamPos2Default() { return setSamOriginal(rangeX[0], rangeY[0], rangeZ[0]); }

int CVolumSourcImag01Coordinate::setSamPos2SizeCenter() {
  // The origin is derived from voxel counts and steps here, not from the range arrays that
  // setSamPos2Default uses.
  setSamOriginal(gridCentredStart(dimX, stepX), gridCentredStart(dimY, stepY), gridCentredStart(dimZ, stepZ));
  fidSamWork = fidMegSns;
  return 1;
}

namespace {

// Index along one axis, truncated toward zero and brought into 0 .. n - 1; clamped is set when
// it had to be brought in (a step without a finite quotient counts as such).
int64_t clampedAxisIndex(double position, double origin, double step, int64_t n, bool& clamped) {
  bool inside = true;
  const int64_t i = gridAxisIndex(position, origin, step, n, GridAxisRule::Truncate, inside);
  // The flag is set but not cleared here, so one variable can collect the outcome of several axes;
  // the caller must start it at false.
  if (!inside) clamped = true;
  return i;
}

}  // namespace

// All three axes are converted even when one lies outside, so the outputs hold the nearest indices
// inside the grid while the result 0 reports that the position was not in it.
int CVolumSourcImag01Coordinate::fidCntPtMm2SamVoxel(double x, double y, double z, int64_t& ix, int64_t& iy,
                                                     int64_t& iz) const {
  bool clamped = false;
  ix = clampedAxisIndex(x, originSphere.centreX, stepX, dimX, clamped);
  iy = clampedAxisIndex(y, originSphere.centreY, stepY, dimY, clamped);
  iz = clampedAxisIndex(z, originSphere.centreZ, stepZ, dimZ, clamped);
  return clamped ? 0 : 1;
}

// Opposite direction of fidCntPtMm2SamVoxel, with the same origin and steps. The indices are not
// checked against the grid size.
int CVolumSourcImag01Coordinate::samVoxel2fidCntPtMm(int64_t ix, int64_t iy, int64_t iz, double& x, double& y,
                                                     double& z) const {
  x = gridVoxelMm(ix, stepX, originSphere.centreX);
  y = gridVoxelMm(iy, stepY, originSphere.centreY);
  z = gridVoxelMm(iz, stepZ, originSphere.centreZ);
  return 1;
}

// This centre is the zero point of the voxel conversions and of getPositionDataPoint, so moving it
// changes which sample a millimetre position finds, while the samples stay where they are.
int CVolumSourcImag01Coordinate::setSamOriginal(double x, double y, double z) {
  return setSphereCentre(originSphere, x, y, z);
}

int CVolumSourcImag01Coordinate::getSamOriginal(double& x, double& y, double& z) const {
  return getSphereCentre(originSphere, x, y, z);
}

// The three angles are kept in the centre fields of a sphere; the voxel conversions above do not
// read them.
int CVolumSourcImag01Coordinate::setRotattion(double a, double b, double c) {
  return setSphereCentre(rotationSphere, a, b, c);
}

int CVolumSourcImag01Coordinate::getRotation(double& a, double& b, double& c) const {
  return getSphereCentre(rotationSphere, a, b, c);
}
