// The volume source image's samples, grid and the few processing steps the scans use.
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

CVolumSourcImag::CVolumSourcImag(const CVolumSourcImag& other) { *this = other; }

CVolumSourcImag& CVolumSourcImag::operator=(const CVolumSourcImag& other) {
  if (this == &other) return *this;
  releaseSamples();
  const int64_t count = other.timeVoxelData != nullptr
                            ? other.sliceTotal * other.dimX * other.dimY * other.dimZ * other.ptsPerVoxel
                            : 0;
  if (count > 0) {
    timeVoxelData = new (std::nothrow) double[static_cast<size_t>(count)];
    if (timeVoxelData != nullptr) std::memcpy(timeVoxelData, other.timeVoxelData, count * sizeof(double));
  }
  sliceTotal = other.sliceTotal;
  sliceCurrent = other.sliceCurrent;
  dimX = other.dimX;
  dimY = other.dimY;
  dimZ = other.dimZ;
  ptsPerVoxel = other.ptsPerVoxel;
  bkSliceTotal = other.bkSliceTotal;
  bkDimX = other.bkDimX;
  bkDimY = other.bkDimY;
  bkDimZ = other.bkDimZ;
  bkPtsPerVoxel = other.bkPtsPerVoxel;
  bkData = other.bkData;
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
  peaks = other.peaks;
  peaks.sliceFrom = other.peaks.sliceFrom;
  peaks.sliceTo = other.peaks.sliceTo;
  nmlRangeDone = other.nmlRangeDone;
  nmlPosScale = other.nmlPosScale;
  nmlNegScale = other.nmlNegScale;
  listItemIndex = other.listItemIndex;
  mriName = other.mriName;
  valueKind = other.valueKind;
  origDataCount = other.origDataCount;
  srcMoments = other.srcMoments;
  std::copy(other.ctlPoints, other.ctlPoints + 3, ctlPoints);
  std::copy(other.actPoints, other.actPoints + 3, actPoints);
  std::copy(other.ctlLatencyMs, other.ctlLatencyMs + 3, ctlLatencyMs);
  std::copy(other.actLatencyMs, other.actLatencyMs + 3, actLatencyMs);
  std::copy(other.actFreqHz, other.actFreqHz + 3, actFreqHz);
  std::copy(other.ctlFreqHz, other.ctlFreqHz + 3, ctlFreqHz);
  freqBands.clear();
  for (const auto& band : other.freqBands)
    freqBands.push_back(band ? std::make_unique<CSrcFreqBand>(*band) : nullptr);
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
  showDataID = other.showDataID;
  mousePtMeasure = other.mousePtMeasure;
  dispSpareA = other.dispSpareA;
  showFiducialPt = other.showFiducialPt;
  select3D = other.select3D;
  hideSelectRegion = other.hideSelectRegion;
  dispSpareB = other.dispSpareB;
  meanHalfExtent = other.meanHalfExtent;
  samName = other.samName;
  notes = other.notes;
  notesExtra = other.notesExtra;
  clinicalNotes = other.clinicalNotes;
  analysisNotes = other.analysisNotes;
  acquisitionNotes = other.acquisitionNotes;
  peakCount = other.peakCount;
  nmlAbsDone = other.nmlAbsDone;
  nmlAbsMax = other.nmlAbsMax;
  nmlAbsScale = other.nmlAbsScale;
  colorMap = other.colorMap;
  pointSliceDataAtCurrent();
  return *this;
}

CVolumSourcImag::~CVolumSourcImag() { releaseSamples(); }

int CVolumSourcImag::_00bkHasData() const {
  const int64_t sizes[5] = {bkSliceTotal, bkDimX, bkDimY, bkDimZ, bkPtsPerVoxel};
  int64_t count = 1;
  for (int64_t n : sizes) {
    if (n < 1 || __builtin_mul_overflow(count, n, &count)) return 0;
  }
  return static_cast<uint64_t>(count) == bkData.size() ? 1 : 0;
}

void CVolumSourcImag::releaseSamples() {
  delete[] timeVoxelData;
  timeVoxelData = nullptr;
  sliceData = nullptr;
}

void CVolumSourcImag::pointSliceDataAtCurrent() {
  if (timeVoxelData == nullptr || sliceTotal < 1) {
    sliceData = nullptr;
    return;
  }
  const int64_t slice = std::clamp<int64_t>(sliceCurrent, 0, sliceTotal - 1);
  sliceData = timeVoxelData + slice * dimX * dimY * dimZ * ptsPerVoxel;
}

int CVolumSourcImag::setSamTimVxlData(int slices, int64_t nx, int64_t ny, int64_t nz, int64_t values,
                                      double* data) {
  if (data == nullptr || slices < 1 || nx < 1 || ny < 1 || nz < 1 || values < 1) return 0;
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

void CVolumSourcImag::getSAMdimension(int64_t& nx, int64_t& ny, int64_t& nz) const {
  nx = dimX;
  ny = dimY;
  nz = dimZ;
}

void CVolumSourcImag::getSAMstartPoint(double& x, double& y, double& z) const {
  x = rangeX[0];
  y = rangeY[0];
  z = rangeZ[0];
}

void CVolumSourcImag::setSAMstartPoint(double x, double y, double z) {
  rangeX[0] = x;
  rangeY[0] = y;
  rangeZ[0] = z;
}

void CVolumSourcImag::setSAMendPoint(double x, double y, double z) {
  rangeX[1] = x;
  rangeY[1] = y;
  rangeZ[1] = z;
}

void CVolumSourcImag::setSAMstep(double step) { stepX = stepY = stepZ = step; }

void CVolumSourcImag::setFreqRange(double low, double high) {
  actFreqHz[0] = low;
  actFreqHz[1] = high;
}

int CVolumSourcImag04Show3D::autoFocusCurrentSlice() {
  if (timeVoxelData == nullptr || sliceTotal < 1) return 0;
  const int64_t perSlice = dimX * dimY * dimZ * ptsPerVoxel;
  int64_t best = 0;
  double largest = -1.0;
  for (int64_t s = 0; s < sliceTotal; ++s) {
    for (int64_t i = 0; i < perSlice; ++i) {
      const double a = std::fabs(timeVoxelData[s * perSlice + i]);
      if (a > largest) {
        largest = a;
        best = s;
      }
    }
  }
  sliceCurrent = best;
  return 1;
}
