/*
 * Keeps the life cycle of one network image: it allocates, adopts, replaces and frees the
 * connection matrices, and maintains the slice choice, grid frame and parameters that go with
 * them. Data arrives through checkInit or setNetTimVxlData and leaves through _clean. The sizes
 * and the slice total double as the row and slice counts for freeing, so they must describe the
 * held data at all times. Code that changes values calls noteValuesChanged so that drawings can
 * follow. Allocation failures are reported by message and a null result, not by an exception.
 */
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/SystemDevices.h"
#include "source/volume_source_image/GridAxis.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

namespace {

constexpr const char* kNoMemory = "Is memory enough?!";

// N for a grid; false for a size below 1 or a product that overflows.
bool voxelCount(int64_t w, int64_t h, int64_t d, int64_t& n) {
  if (w < 1 || h < 1 || d < 1) return false;
  // The product is built in two steps so that each is checked: 10 x 12 x 8 gives 120, then 960.
  // After a false result n must not be used.
  return !__builtin_mul_overflow(w, h, &n) && !__builtin_mul_overflow(n, d, &n);
}

// Bytes of t matrices of N rows; false on overflow.
bool matrixBytes(int64_t t, int64_t n, uint64_t& bytes) {
  // A row costs one 8-byte pointer and N doubles, so a slice takes N * (N + 1) * 8 bytes:
  // 8,008,000 for N = 1000. Doubling N therefore needs about four times the memory.
  uint64_t perSlice = 0;
  const auto un = static_cast<uint64_t>(n);
  if (__builtin_mul_overflow(un, un + 1, &perSlice) || __builtin_mul_overflow(perSlice, uint64_t{8}, &perSlice))
    return false;
  return !__builtin_mul_overflow(perSlice, static_cast<uint64_t>(t), &bytes);
}

// False when the memory that is left is known and smaller than bytes: the system would promise
// the block and kill the process when it is touched.
bool fitsMemory(uint64_t bytes) {
  ULONGLONG left = 0;
  return !afx::sys::availableMemory(left) || bytes <= left;
}

// Here n is the number of rows that exist, which is less than N when newMatrix2D gives up halfway.
void freeMatrix2D(double** rows, int64_t n) {
  if (!rows) return;
  for (int64_t i = 0; i < n; ++i) delete[] rows[i];
  delete[] rows;
}

}  // namespace

// A reference member must be bound here and cannot be bound again, so the assignment operator
// further down does not mention it.
CVolumSourcCoherencImag::CVolumSourcCoherencImag() : indexColor(CVolumSourcImag::sharedColorMap()) {}

CVolumSourcCoherencImag::~CVolumSourcCoherencImag() {
  _clean();
  _cleanMFB4SI();
  cleanAbsNormData();
}

int CVolumSourcCoherencImag::_clean() {
  // The free needs the old slice total and sizes to find every row, so they may be zeroed only
  // after it.
  freeMatrix3D(netTimVxlData, timeSliceTotal, sizeW * sizeH * sizeD);
  netTimVxlData = nullptr;
  noteValuesChanged();
  crntSliceData = nullptr;
  timeSliceTotal = timeSliceID = 0;
  sizeW = sizeH = sizeD = 0;
  return dropBackFile();
}

int CVolumSourcCoherencImag::dropBackFile() {
  if (bkFile) {
    // The open file's own path: an assignment may have copied another image's name.
    const std::string path = bkFile->GetFilePath().toUtf8();
    // Abort closes without raising an exception on failure, which matters because the destructor
    // comes through here. The path had to be fetched earlier, as the file object is gone by the
    // time the removal needs it.
    bkFile->Abort();
    delete bkFile;
    bkFile = nullptr;
    std::remove(path.c_str());
  }
  return 1;
}

int CVolumSourcCoherencImag::_cleanMFB4SI() {
  mfb4SI.clear();
  return 1;
}

int CVolumSourcCoherencImag::addMFB4SI(double low, double high) {
  auto* band = new (std::nothrow) CNetFreqBand{low, high, high - low};
  if (!band) return 0;
  mfb4SI.emplace_back(band);
  return 1;
}

double** CVolumSourcCoherencImag::newMatrix2D(int64_t w, int64_t h, int64_t d, bool zero) {
  int64_t n = 0;
  // Sizes below 1 are refused quietly. Past this test a false voxelCount can only mean overflow,
  // which is reported as lack of memory.
  if (w < 1 || h < 1 || d < 1) return nullptr;
  uint64_t bytes = 0;
  if (!voxelCount(w, h, d, n) || !matrixBytes(1, n, bytes) || !fitsMemory(bytes)) {
    AfxMessageBox(kNoMemory);
    return nullptr;
  }
  auto** rows = new (std::nothrow) double*[static_cast<size_t>(n)]();
  if (!rows) {
    AfxMessageBox(kNoMemory);
    return nullptr;
  }
  for (int64_t i = 0; i < n; ++i) {
    // The trailing parentheses set the row to 0. Without them its contents are undefined, so a
    // caller that passes zero as false has to write every value before reading any.
    rows[i] = zero ? new (std::nothrow) double[static_cast<size_t>(n)]() : new (std::nothrow) double[static_cast<size_t>(n)];
    if (!rows[i]) {
      // Rows 0 to i - 1 exist at this point, hence the count i.
      freeMatrix2D(rows, i);
      AfxMessageBox(kNoMemory);
      return nullptr;
    }
  }
  return rows;
}

double*** CVolumSourcCoherencImag::newMatrix3D(int64_t t, int64_t w, int64_t h, int64_t d, bool zero) {
  if (t < 1 || w < 1 || h < 1 || d < 1) return nullptr;
  int64_t n = 0;
  uint64_t bytes = 0;
  // Checks the memory for all t slices at once. The test inside newMatrix2D sees one slice at a
  // time and would let a large request run through many slices before failing.
  if (!voxelCount(w, h, d, n) || !matrixBytes(t, n, bytes) || !fitsMemory(bytes)) {
    AfxMessageBox(kNoMemory);
    return nullptr;
  }
  auto*** slices = new (std::nothrow) double**[static_cast<size_t>(t)]();
  if (!slices) {
    AfxMessageBox(kNoMemory);
    return nullptr;
  }
  for (int64_t s = 0; s < t; ++s) {
    slices[s] = newMatrix2D(w, h, d, zero);
    if (!slices[s]) {
      // The failed slice has already released its own rows, so only the s complete ones remain to
      // be freed.
      freeMatrix3D(slices, s, n);
      AfxMessageBox(kNoMemory);
      return nullptr;
    }
  }
  return slices;
}

// The caller must pass the t and n the data was made with: smaller counts leak rows, larger ones
// read past the pointer tables.
void CVolumSourcCoherencImag::freeMatrix3D(double*** data, int64_t t, int64_t n) {
  if (!data) return;
  for (int64_t s = 0; s < t; ++s) freeMatrix2D(data[s], n);
  delete[] data;
}

// Any difference in T or a single size discards the old data and, through _clean, an open backup
// file as well; if the new allocation then fails, the image stays empty. The zero flag affects new
// data only. New data has no current slice yet, so getTimeSliceTotal answers 0 until
// setTimeSliceData is called.
double*** CVolumSourcCoherencImag::checkInit(int64_t t, int64_t w, int64_t h, int64_t d, bool zero) {
  if (w != sizeW || h != sizeH || d != sizeD || t != timeSliceTotal) _clean();
  // The caller writes into what it gets back.
  noteValuesChanged();
  if (!netTimVxlData) {
    netTimVxlData = newMatrix3D(t, w, h, d, zero);
    if (netTimVxlData) {
      sizeW = w;
      sizeH = h;
      sizeD = d;
      timeSliceTotal = t;
    }
  }
  return netTimVxlData;
}

int CVolumSourcCoherencImag::setNetTimVxlData(int t, int64_t w, int64_t h, int64_t d, double*** data) {
  int64_t n = 0;
  if (!data || t < 1 || !voxelCount(w, h, d, n)) return 0;
  // Only the identical pointer is caught here; the caller must not free the data after handing it
  // over.
  if (data == netTimVxlData) return 0;  // taking its own data would free it
  // Freed with the old sizes, before they are overwritten below. Unlike _clean, this leaves an
  // open backup file in place.
  freeMatrix3D(netTimVxlData, timeSliceTotal, sizeW * sizeH * sizeD);
  netTimVxlData = data;
  noteValuesChanged();
  timeSliceTotal = t;
  sizeW = w;
  sizeH = h;
  sizeD = d;
  timeSliceID = 0;
  crntSliceData = data[0];
  return 1;
}

double** CVolumSourcCoherencImag::getTimeSliceData(int64_t index) const {
  if (!netTimVxlData || timeSliceTotal < 1) return nullptr;
  // The marker -1 has to be replaced before the clamp, which would otherwise turn it into slice 0.
  // With T = 4, index 7 gives slice 3 and -5 gives slice 0.
  if (index == -1) index = timeSliceID;
  return netTimVxlData[std::clamp<int64_t>(index, 0, timeSliceTotal - 1)];
}

int CVolumSourcCoherencImag::setTimeSliceData(int64_t index) {
  if (!netTimVxlData || timeSliceTotal < 1) return 0;
  // The index and the row pointer change together; setting only one would make the current slice
  // disagree with its number.
  timeSliceID = std::clamp<int64_t>(index, 0, timeSliceTotal - 1);
  crntSliceData = netTimVxlData[timeSliceID];
  return 1;
}

int CVolumSourcCoherencImag::getSAMdimension(int64_t& w, int64_t& h, int64_t& d) const {
  w = sizeW;
  h = sizeH;
  d = sizeD;
  return 1;
}

int CVolumSourcCoherencImag::setSAMdimension(int64_t w, int64_t h, int64_t d) {
  // The row counts of held data follow the sizes: changing N under data would misread it.
  if (netTimVxlData && w * h * d != sizeW * sizeH * sizeD) return 0;
  sizeW = w;
  sizeH = h;
  sizeD = d;
  return 1;
}

// Makes the grid's step equal on all axes but returns only the former x step, so differing y and z
// steps cannot be restored from the result.
double CVolumSourcCoherencImag::setSAMstep(double s) {
  const double old = samStep[0];
  samStep[0] = samStep[1] = samStep[2] = s;
  return old;
}

int CVolumSourcCoherencImag::getSAMstartPoint(double& x, double& y, double& z) const {
  gridBoxCorner(samRangeX, samRangeY, samRangeZ, 0, x, y, z);
  return 1;
}

int CVolumSourcCoherencImag::setSAMstartPoint(double x, double y, double z) {
  setGridBoxCorner(samRangeX, samRangeY, samRangeZ, 0, x, y, z);
  return 1;
}

int CVolumSourcCoherencImag::getSAMendPoint(double& x, double& y, double& z) const {
  gridBoxCorner(samRangeX, samRangeY, samRangeZ, 1, x, y, z);
  return 1;
}

int CVolumSourcCoherencImag::setSAMendPoint(double x, double y, double z) {
  setGridBoxCorner(samRangeX, samRangeY, samRangeZ, 1, x, y, z);
  return 1;
}

int CVolumSourcCoherencImag::getFreqRange(double& low, double& high) const {
  low = origRanges[4][0];
  high = origRanges[4][1];
  return 1;
}

int CVolumSourcCoherencImag::setFreqRange(double low, double high) {
  origRanges[4][0] = low;
  origRanges[4][1] = high;
  // The width is stored separately and must follow every change of the band: 8 to 13 gives 5.
  origRanges[5][0] = high - low;
  return 1;
}

int CVolumSourcCoherencImag::setNewColorScaleRatio(double r) {
  if (!crntSliceData) return 0;
  colorRatio[0] = r;
  return 1;
}

int CVolumSourcCoherencImag::setSamPeakCurrent2ListID(int id) {
  // Limits the search to the 12 entries of samPeaks, whatever totalPeaks says. The first entry
  // with the id wins; without a match the current peak stays as it was.
  const int64_t n = std::clamp<int64_t>(totalPeaks, 0, 12);
  for (int64_t i = 0; i < n; ++i) {
    if (samPeaks[i].listID == id) {
      crntPeakID = i;
      return static_cast<int>(i);
    }
  }
  return -1;
}

int CVolumSourcCoherencImag::cleanAbsNormData() {
  delete[] absNormData1;
  delete[] absNormData2;
  absNormData1 = absNormData2 = nullptr;
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Coordinates

int CVolumSourcCoherencImag01Coordinate::setMegSnsFiducialqv(const CFiducialqv* fiducials) {
  // Null counts as nothing to do and still answers 1, so the result does not tell whether
  // fiducials were taken.
  if (!fiducials) return 1;
  megSnsFiducial = *fiducials;
  setMegSnsCoordinate();
  // Has to come last, because setMegSnsCoordinate overwrites the working fiducials with the sensor
  // ones.
  samFiducialWk.setFiducialColorDefault();
  return 1;
}

int CVolumSourcCoherencImag01Coordinate::setMegSnsCoordinate() {
  samFiducialWk = megSnsFiducial;
  setSamPos2Default();
  halfExtent = gridMeanHalfExtent(samRangeX, samRangeY, samRangeZ);
  return 1;
}

int CVolumSourcCoherencImag01Coordinate::resetSamPosFid2MegPosFid() {
  setSamPos2Default();
  samFiducialWk = megSnsFiducial;
  return 1;
}

// Puts the origin at the start of the box, so the centre of voxel 0 lies there; the ranges must be
// set beforehand.
int CVolumSourcCoherencImag01Coordinate::setSamPos2Default() {
  return setSamOriginal(samRangeX[0], samRangeY[0], samRangeZ[0]);
}

// Takes the origin from the sizes and steps instead of the box, so those must be current.
int CVolumSourcCoherencImag01Coordinate::setSamPos2SizeCenter() {
  setSamOriginal(gridCentredStart(sizeW, samStep[0]), gridCentredStart(sizeH, samStep[1]),
                 gridCentredStart(sizeD, samStep[2]));
  samFiducialWk = megSnsFiducial;
  return 1;
}

int CVolumSourcCoherencImag01Coordinate::fidCntPtMm2SamVoxel(double x, double y, double z, int64_t& ix,
                                                             int64_t& iy, int64_t& iz) const {
  // One flag serves all three axes, so a single axis outside the grid gives 0. With origin -50,
  // step 5 and size 21, x = -37 lies at 2.6 and gives index 3, while x = 60 lies at 22, gives
  // index 20 and makes the result 0.
  bool inside = true;
  ix = gridAxisIndex(x, samOriginal.centreX, samStep[0], sizeW, GridAxisRule::Nearest, inside);
  iy = gridAxisIndex(y, samOriginal.centreY, samStep[1], sizeH, GridAxisRule::Nearest, inside);
  iz = gridAxisIndex(z, samOriginal.centreZ, samStep[2], sizeD, GridAxisRule::Nearest, inside);
  return inside ? 1 : 0;
}

// The reverse mapping, without a range test of its own: with origin -50 and step 5, index 3 gives
// -35.
int CVolumSourcCoherencImag01Coordinate::samVoxel2fidCntPtMm(int64_t ix, int64_t iy, int64_t iz, double& x,
                                                             double& y, double& z) const {
  x = gridVoxelMm(ix, samStep[0], samOriginal.centreX);
  y = gridVoxelMm(iy, samStep[1], samOriginal.centreY);
  z = gridVoxelMm(iz, samStep[2], samOriginal.centreZ);
  return 1;
}

int CVolumSourcCoherencImag01Coordinate::setSamOriginal(double x, double y, double z) {
  return setSphereCentre(samOriginal, x, y, z);
}

int CVolumSourcCoherencImag01Coordinate::getSamOriginal(double& x, double& y, double& z) const {
  return getSphereCentre(samOriginal, x, y, z);
}

int CVolumSourcCoherencImag01Coordinate::setRotattion(double a, double b, double c) {
  return setSphereCentre(samRotation, a, b, c);
}

int CVolumSourcCoherencImag01Coordinate::getRotation(double& a, double& b, double& c) const {
  return getSphereCentre(samRotation, a, b, c);
}

// ---------------------------------------------------------------------------------------------
// The complete image

CVolumSourcCoherencImagqv& CVolumSourcCoherencImagqv::operator=(const CVolumSourcCoherencImagqv& o) {
  // Without this test, assigning an image to itself would free its data in the clean below.
  if (this == &o) return *this;
  // The copy starts without network data; its own open backup file stays.
  CFile* ownFile = bkFile;
  // While the pointer is null, dropBackFile inside _clean finds no file to remove; the pointer is
  // put back right after.
  bkFile = nullptr;
  _clean();
  bkFile = ownFile;

  std::copy(std::begin(o.samPeaks), std::end(o.samPeaks), std::begin(samPeaks));
  // From here the name can belong to the other image's file while bkFile is still this image's
  // own, which is why dropBackFile asks the open file for its path.
  bkFileName = o.bkFileName;
  bkSizeW = o.bkSizeW;
  bkSizeH = o.bkSizeH;
  bkSizeD = o.bkSizeD;
  bkTimeSlices = o.bkTimeSlices;
  bkStep = o.bkStep;
  bkFiducial = o.bkFiducial;
  samName = o.samName;
  listItemID = o.listItemID;
  showComponentID = o.showComponentID;
  // The base class forbids assignment, so members are copied by hand: a new parameter has to be
  // added to this function to travel with a copy. Members not listed, such as the band list,
  // select3D and connectMax, keep this image's values.
  for (int c = 0; c < 3; ++c) {
    componentOffset[c] = o.componentOffset[c];
    colorRatio[c] = o.colorRatio[c];
    samMax[c] = o.samMax[c];
    samMin[c] = o.samMin[c];
    cutActive[c] = o.cutActive[c];
    cutSuppress[c] = o.cutSuppress[c];
    limitSuppress[c] = o.limitSuppress[c];
    limitActive[c] = o.limitActive[c];
    netThreshold[c] = o.netThreshold[c];
    showExtraD[c] = o.showExtraD[c];
    samStep[c] = o.samStep[c];
    samRangeX[c] = o.samRangeX[c];
    samRangeY[c] = o.samRangeY[c];
    samRangeZ[c] = o.samRangeZ[c];
  }
  crntPeakID = o.crntPeakID;
  totalPeaks = o.totalPeaks;
  peakMode = o.peakMode;
  minSeparatD = o.minSeparatD;
  mergeSamPeak = o.mergeSamPeak;
  nearestPeak = o.nearestPeak;
  peakSize = o.peakSize;
  normalized = o.normalized;
  normFactorPositive = o.normFactorPositive;
  normFactorNegative = o.normFactorNegative;
  // Carried although there is no data now; getTimeSliceID still answers -1 until data is present.
  timeSliceID = o.timeSliceID;
  for (int r = 0; r < 6; ++r) std::copy(std::begin(o.origRanges[r]), std::end(o.origRanges[r]), origRanges[r]);
  srcMoments = o.srcMoments;
  origDataCount = o.origDataCount;
  megSnsFiducial = o.megSnsFiducial;
  mriFiducialVoxel = o.mriFiducialVoxel;
  samFiducialWk = o.samFiducialWk;
  samOriginal = o.samOriginal;
  samRotation = o.samRotation;
  showFiducialPt = o.showFiducialPt;
  halfExtent = o.halfExtent;
  colorBasic = o.colorBasic;
  colorSuppress = o.colorSuppress;
  colorActive = o.colorActive;
  colorMode = o.colorMode;
  samShown = o.samShown;
  showExtraI = o.showExtraI;
  hideSelectRegion = o.hideSelectRegion;
  note = o.note;
  return *this;
}

// Compares voxel counts per axis only; images with different steps or origins still count as the
// same.
int CVolumSourcCoherencImagqv::isSameParameters(const CVolumSourcCoherencImagqv* o, bool withSlices) const {
  if (!o || o->sizeW != sizeW || o->sizeH != sizeH || o->sizeD != sizeD) return 0;
  return !withSlices || o->timeSliceTotal == timeSliceTotal ? 1 : 0;
}

// Overwrites values and does not sum them. Rows are matched by index, not by grid position: row 63
// of a 4 x 4 x 4 source is voxel (3, 3, 3), but in a 5 x 5 x 5 target it is (2, 2, 3). Rows,
// columns and slices beyond the source keep their values.
int CVolumSourcCoherencImagqv::operatorAddSam3D4File(const CVolumSourcCoherencImagqv* o) {
  if (!o || !o->netTimVxlData || o->sizeW <= 0 || o->sizeH <= 0 || o->sizeD <= 0 || o->timeSliceTotal <= 0)
    return 0;
  if (!netTimVxlData || timeSliceTotal < o->timeSliceTotal || getSizeWHD() < o->getSizeWHD()) return 0;
  const int64_t n = o->getSizeWHD();
  for (int64_t t = 0; t < o->timeSliceTotal; ++t) {
    for (int64_t i = 0; i < n; ++i) std::copy(o->netTimVxlData[t][i], o->netTimVxlData[t][i] + n, netTimVxlData[t][i]);
  }
  noteValuesChanged();
  return 1;
}

int CVolumSourcCoherencImagqv::operatorDivide(double divisor) {
  // Written as a negated comparison so that a divisor that is not a number is refused too.
  if (!(divisor > 0) || !netTimVxlData || sizeW <= 0 || sizeH <= 0 || sizeD <= 0) return 0;
  const int64_t n = getSizeWHD();
  for (int64_t t = 0; t < timeSliceTotal; ++t) {
    for (int64_t i = 0; i < n; ++i) {
      double* row = netTimVxlData[t][i];
      for (int64_t j = 0; j < n; ++j) row[j] /= divisor;
    }
  }
  noteValuesChanged();
  return 1;
}
