// The complete image's whole-image operations: assignment, addition on the same grid or by
// position, division and the size comparison.
#include "source/volume_source_image/VolumSourcImag.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

CVolumSourcImagqv& CVolumSourcImagqv::operator=(const CVolumSourcImagqv& s) {
  if (this == &s) return *this;
  bkSliceTotal = s.bkSliceTotal;
  bkDimX = s.bkDimX;
  bkDimY = s.bkDimY;
  bkDimZ = s.bkDimZ;
  bkPtsPerVoxel = s.bkPtsPerVoxel;
  bkStepX = s.bkStepX;
  bkStepY = s.bkStepY;
  bkStepZ = s.bkStepZ;
  bkOriginSphere = s.bkOriginSphere;
  bkFiducials = s.bkFiducials;
  bkData.clear();
  if (s._00bkHasData()) bkData = s.bkData;

  samName = s.samName;
  listItemIndex = s.listItemIndex;
  viewMode = s.viewMode;
  for (int i = 0; i < 3; ++i) {
    showComp[i] = s.showComp[i];
    compMax[i] = s.compMax[i];
    compMin[i] = s.compMin[i];
    cutPos[i] = s.cutPos[i];
    cutNeg[i] = s.cutNeg[i];
    showLow[i] = s.showLow[i];
    showHigh[i] = s.showHigh[i];
    colorScaleRatio[i] = s.colorScaleRatio[i];
    absThreshold[i] = s.absThreshold[i];
  }
  nmlRangeDone = s.nmlRangeDone;
  nmlPosScale = s.nmlPosScale;
  nmlNegScale = s.nmlNegScale;
  std::copy(s.mousePtVoxel, s.mousePtVoxel + 3, mousePtVoxel);
  stepX = s.stepX;
  stepY = s.stepY;
  stepZ = s.stepZ;
  sliceCurrent = s.sliceCurrent;
  std::copy(s.rangeX, s.rangeX + 3, rangeX);
  std::copy(s.rangeY, s.rangeY + 3, rangeY);
  std::copy(s.rangeZ, s.rangeZ + 3, rangeZ);
  std::copy(s.ctlPoints, s.ctlPoints + 3, ctlPoints);
  std::copy(s.actPoints, s.actPoints + 3, actPoints);
  std::copy(s.ctlLatencyMs, s.ctlLatencyMs + 3, ctlLatencyMs);
  std::copy(s.actLatencyMs, s.actLatencyMs + 3, actLatencyMs);
  std::copy(s.actFreqHz, s.actFreqHz + 3, actFreqHz);
  std::copy(s.ctlFreqHz, s.ctlFreqHz + 3, ctlFreqHz);
  srcMoments = s.srcMoments;
  origDataCount = s.origDataCount;
  fidMegSns = s.fidMegSns;
  fidMriVoxel = s.fidMriVoxel;
  fidSamWork = s.fidSamWork;
  originSphere = s.originSphere;
  rotationSphere = s.rotationSphere;
  showFiducialPt = s.showFiducialPt;
  meanHalfExtent = s.meanHalfExtent;
  notes = s.notes;
  colorOne = s.colorOne;
  colorSuppressive = s.colorSuppressive;
  colorActive = s.colorActive;
  colorMode = s.colorMode;
  shown = s.shown;
  dispSpareA = s.dispSpareA;
  hideSelectRegion = s.hideSelectRegion;
  notesExtra = s.notesExtra;
  // The fields the image record stores are all copied, so that a copy (the facade's, a paste)
  // saves what the original would.
  valueKind = s.valueKind;
  mriName = s.mriName;
  showDataID = s.showDataID;
  dispSpareB = s.dispSpareB;
  clinicalNotes = s.clinicalNotes;
  analysisNotes = s.analysisNotes;
  acquisitionNotes = s.acquisitionNotes;
  freqBands.clear();
  for (const auto& band : s.freqBands) freqBands.push_back(band ? std::make_unique<CSrcFreqBand>(*band) : nullptr);
  nmlAbsDone = s.nmlAbsDone;
  nmlAbsMax = s.nmlAbsMax;
  nmlAbsScale = s.nmlAbsScale;

  const int64_t count = s.timeVoxelData != nullptr ? s.blockCount() : 0;
  if (count == 0) {
    // An image without samples still describes a grid (the scan pipelines' settings image):
    // its sizes are kept with it.
    installBlock(nullptr, s.dimX, s.dimY, s.dimZ);
    sliceTotal = s.sliceTotal;
    ptsPerVoxel = s.ptsPerVoxel;
  } else {
    const bool sameSizes = timeVoxelData != nullptr && s.sliceTotal == sliceTotal && s.dimX == dimX &&
                           s.dimY == dimY && s.dimZ == dimZ && s.ptsPerVoxel == ptsPerVoxel;
    if (!sameSizes) {
      const int64_t current = sliceCurrent;
      if (checkInit(s.ptsPerVoxel, s.dimX, s.dimY, s.dimZ, s.sliceTotal, false) == nullptr) {
        AfxMessageBox("Copying volumetricsource data error?!", MB_OK);
        return *this;
      }
      sliceCurrent = current;
    }
    std::memcpy(timeVoxelData, s.timeVoxelData, static_cast<size_t>(count) * sizeof(double));
    sliceTotal = s.sliceTotal;
    // The slice index comes from elsewhere: it is kept inside the slices there are.
    sliceCurrent = std::clamp<int64_t>(sliceCurrent, 0, sliceTotal - 1);
    pointSliceDataAtCurrent();
  }
  peaks = s.peaks;
  peaks.sliceFrom = s.peaks.sliceFrom;
  peaks.sliceTo = s.peaks.sliceTo;
  return *this;
}

int CVolumSourcImagqv::addVlmSrcSizeSame(const CVolumSourcImagqv* o) {
  if (o == nullptr || o->timeVoxelData == nullptr || timeVoxelData == nullptr) return 0;
  if (o->dimX != dimX || o->dimY != dimY || o->dimZ != dimZ || o->ptsPerVoxel != ptsPerVoxel ||
      o->sliceTotal != sliceTotal)
    return 0;
  if (sliceTotal <= 0) return 1;
  const int64_t count = blockCount();
  for (int64_t i = 0; i < count; ++i) timeVoxelData[i] += o->timeVoxelData[i];
  return 1;
}

int CVolumSourcImagqv::addVlmSrcSizeDiffer(const CVolumSourcImagqv* o) {
  if (o == nullptr || timeVoxelData == nullptr) return 0;
  if (dimX < 1 || dimY < 1 || dimZ < 1 || ptsPerVoxel < 1 || blockCount() == 0) return 0;
  const int64_t nx = std::min(dimX, o->dimX), ny = std::min(dimY, o->dimY), nz = std::min(dimZ, o->dimZ);
  const int64_t values = std::min(ptsPerVoxel, o->ptsPerVoxel);
  const double origin[3] = {originSphere.centreX, originSphere.centreY, originSphere.centreZ};
  for (int64_t t = 0; t < sliceTotal; ++t) {
    if (t >= o->sliceTotal) return 0;
    for (int64_t i = 0; i < nx; ++i)
      for (int64_t j = 0; j < ny; ++j)
        for (int64_t k = 0; k < nz; ++k) {
          const double pos[3] = {static_cast<double>(i) * stepX + origin[0], static_cast<double>(j) * stepY + origin[1],
                                 static_cast<double>(k) * stepZ + origin[2]};
          const double* from = o->getPositionDataPoint(pos, t);
          if (from == nullptr) continue;
          double* to = timeVoxelData + (((t * dimX + i) * dimY + j) * dimZ + k) * ptsPerVoxel;
          for (int64_t v = 0; v < values; ++v) to[v] += from[v];
        }
  }
  return 1;
}

int CVolumSourcImagqv::operatorDivide(double x) {
  const int64_t count = blockCount();
  if (!(x > 0) || timeVoxelData == nullptr || count == 0) return 0;
  for (int64_t i = 0; i < count; ++i) timeVoxelData[i] /= x;
  return 1;
}

int CVolumSourcImagqv::isSameParameters(const CVolumSourcImagqv* o, bool withSlices) const {
  if (o == nullptr) return 0;
  if (o->dimX != dimX || o->dimY != dimY || o->dimZ != dimZ || o->ptsPerVoxel != ptsPerVoxel) return 0;
  return !withSlices || o->sliceTotal == sliceTotal ? 1 : 0;
}
