// The member definitions of CScanResultImg and CScanScales (ScanResultImg.h). Only the file
// that instantiates them for a pipeline includes this one.
#pragma once

#include "source/cai_engines/source_scan_basic_process/ScanResultImg.h"
#include "source/cai_engines/source_scan_basic_process/ScanImageArithmetic.h"

#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/filters/NoiseBandwidth.h"
#include "source/common_forward_leadfield/ForwardSrc.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>


// Result images start as zeroed value arrays laid out on a scan grid, with the settings image as
// their pattern. The differences, sums and frequency coding are passed on to the scan_result_img
// functions. Finished images are named, focused and attached to a trial, which owns them from then
// on; results over several trials go to a work trial that is handed back to its dataset
// afterwards. The conversions at the end derive frequency, time and bandwidth scales from a
// dataset's sample rate and filter.
template <class Base>
CVolumSourcImagqv* CScanResultImg<Base>::_91getSam4Grid(const CVolumSourcImagqv* pattern, CGrid3D* grid,
                                                        int64_t moments, int64_t points, int64_t slices) {
  // No image without values: an image of 0 slices or points holds no array, and a scan's writes
  // into it would go through a null pointer.
  if (grid == nullptr || points < 1 || slices < 1 || slices > INT32_MAX) return nullptr;
  const int64_t voxels = grid->getTotalGrid();
  if (voxels < 1) return nullptr;
  // Computed in doubles because the integer product could overflow; once the size is below half of
  // SIZE_MAX, the integer count in the allocation fits. For example, 1000 voxels x 2 points x 3
  // slices x 8 bytes are 48000 bytes.
  const double bytes = static_cast<double>(voxels) * points * slices * sizeof(double);
  if (bytes > static_cast<double>(SIZE_MAX) / 2 || !checkMemory(bytes, "the source image")) return nullptr;
  double* values = new (std::nothrow) double[static_cast<size_t>(voxels * points * slices)];
  if (values == nullptr) {
    showMessage(CString("Is memory enough for time domain source estimation?!"));
    return nullptr;
  }
  CVolumSourcImagqv* image = new (std::nothrow) CVolumSourcImagqv;
  if (image == nullptr) {
    // The image that would have taken the array does not exist, so the array is freed here.
    delete[] values;
    showMessage(CString("Initialize functional volume error: is memory enough"));
    return nullptr;
  }
  // The pattern is copied first, so that the grid's own dimensions, corners and step, set below,
  // replace the pattern's.
  if (pattern != nullptr) *image = *pattern;
  image->setSamTimVxlData(static_cast<int>(slices), grid->width, grid->height, grid->depth, points, values);
  image->setSAMstartPoint(grid->startX, grid->startY, grid->startZ);
  image->setSAMendPoint(grid->endX, grid->endY, grid->endZ);
  image->setSAMstep(grid->step);
  image->setSrcMoments(static_cast<int>(moments));
  // The array comes from new without initial values, so it has to be cleared before a scan adds to
  // it.
  image->zeroVolume();
  return image;
}

// The grid comes from the forward positions and the moments from the lead-field count. A count of
// 0 points or slices passes the check here and is refused in _91getSam4Grid.
template <class Base>
CVolumSourcImagqv* CScanResultImg<Base>::_91getSam4DataFwd(Forward* forward, int64_t points, int64_t slices) {
  if (forward == nullptr || points < 0 || slices < 0 || samSettings == nullptr) return nullptr;
  CForwardSrcqv* positions = forward->getFwPos(false);
  if (positions == nullptr) return nullptr;
  return _91getSam4Grid(samSettings, positions->getGrid3D(), forward->getNumLf(), points, slices);
}

template <class Base>
CVolumSourcImagqv* CScanResultImg<Base>::_91getSam4DataInv(Inverse* inverse, int64_t points, int64_t slices) {
  if (inverse == nullptr || points < 0 || slices < 0 || samSettings == nullptr || inverse->getGrid3D() == nullptr ||
      inverse->getNumLfMnt() <= 0)
    return nullptr;
  return _91getSam4Grid(samSettings, inverse->getGrid3D(), inverse->getNumLfMnt(), points, slices);
}

template <class Base>
CVolumSourcImagqv* CScanResultImg<Base>::_91getSam4Default(int64_t points, int64_t slices) {
  if (points == -1) points = pointsPerVoxel;
  // A window index outside 0..2 leaves slices at -1, which the next check turns into null instead
  // of reading past sliceCount.
  if (slices == -1) slices = windowIndex >= 0 && windowIndex < 3 ? sliceCount[windowIndex] : -1;
  if (points < 0 || slices < 0 || fwdData == nullptr) return nullptr;
  return _91getSam4DataFwd(fwdData, points, slices);
}

template <class Base>
int CScanResultImg<Base>::_10ActCtlSubCGCQ(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control,
                                           CVolumSourcImagqv* out) {
  return scan_result_img::activeMinusControl(active, control, out);
}

template <class Base>
int CScanResultImg<Base>::_10ActCtlSubCGCQF(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control,
                                            CVolumSourcImagqv* out) {
  return scan_result_img::activeMinusControlCoded(active, control, out);
}

template <class Base>
int CScanResultImg<Base>::_10ActCtlSubSelect(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control,
                                             CVolumSourcImagqv* out) {
  return scan_result_img::activeMinusControlByKind(active, control, out);
}

template <class Base>
int CScanResultImg<Base>::_11Sam2SumCGCQ(const CVolumSourcImagqv* source, CVolumSourcImagqv* sum) {
  return scan_result_img::addToSum(source, sum);
}

template <class Base>
int CScanResultImg<Base>::_11Sam2SumCGCQF(const CVolumSourcImagqv* source, CVolumSourcImagqv* sum) {
  return scan_result_img::addToSumCoded(source, sum);
}

template <class Base>
int CScanResultImg<Base>::_11Sam2SumSelect(const CVolumSourcImagqv* source, CVolumSourcImagqv* sum) {
  return scan_result_img::addToSumByKind(source, sum);
}

// The image is coded in place before it is attached; when coding fails, the trial is left
// untouched and the caller keeps the image.
template <class Base>
int CScanResultImg<Base>::_12CodeFreqStoreImagMFA(CVolumSourcImagqv* image, CMDTrialqv* trial) {
  if (image == nullptr || trial == nullptr || !scan_result_img::codeFrequencyImage(image)) return 0;
  return addNewFnctVlum2Trial(image, trial, CString());
}

// With session name S1, trial index 4 and suffix All the name becomes S1_trail_4All. Without a
// dataset it is plain FV and the suffix is not used. Name, focus and peaks are set while the
// caller still owns the image.
template <class Base>
int CScanResultImg<Base>::addNewFnctVlum2Trial(CVolumSourcImagqv* image, CMDTrialqv* trial, const CString& suffix) {
  if (image == nullptr || trial == nullptr) return 0;
  CString name("FV");
  if (megData != nullptr) {
    name.Format("%s_trail_%d", megData->getSessionName(), static_cast<int>(trial->getTrialIdentity().index));
    if (!suffix.IsEmpty()) name += suffix;
  }
  image->setSamName(name);
  image->autoFocusCurrentSlice();
  image->resetSamPeaks();
  return trial->addVolumeSrc(image, false);
}

// Puts a new value array into an existing image, keeping its dimensions and points per voxel: a 10
// x 10 x 10 image with 2 points and 3 slices needs 6000 doubles. The name carries the dataset's
// current trial index. Without a current trial the result is also 1, but the image then stays with
// the caller.
template <class Base>
int CScanResultImg<Base>::addNewSrcVolume2Data(double* values, int64_t slices, CVolumSourcImagqv* image) {
  if (image == nullptr) return 0;
  int64_t nx = 0, ny = 0, nz = 0;
  image->getSAMdimension(nx, ny, nz);
  const int64_t p = image->ptsPerVoxel;
  if (!image->setSamTimVxlData(static_cast<int>(slices), nx, ny, nz, p, values)) return 0;
  CString name("FV");
  if (megData != nullptr) name.Format("%s_trail_%d", megData->getSessionName(), megData->getCurrentTrialIndx());
  image->setSamName(name);
  image->autoFocusCurrentSlice();
  image->resetSamPeaks();
  if (mdTrial != nullptr) return mdTrial->addVolumeSrc(image, false);
  return 1;
}

// Empty for a single-trial scan and for mode 2 without a marker class. The summed results use it
// both in their notes and as the name suffix.
template <class Base>
CString CScanResultImg<Base>::multiTrialLabel() const {
  if (trialSelectMode == 1) return CString("All");
  if (trialSelectMode == 2 && markerData != nullptr) return markerData->getName();
  return CString();
}

template <class Base>
int CScanResultImg<Base>::returnWorkTrial(CMDTrialqv* work) {
  int ok = megData != nullptr ? megData->wkVtTrialReturn(work) : 0;
  // Only the pointer value is compared, so nothing is read from a trial already handed back. The
  // member is cleared even when the return fails.
  if (work == workTrial) workTrial = nullptr;
  return ok;
}

// Takes over the images: each is attached to the work trial or deleted, so the caller must not use
// them afterwards. Only a null work trial leaves them with the caller. A result of 0 can still
// mean that some of the images were attached.
template <class Base>
int CScanResultImg<Base>::_99addSamSum2TrlSum(CVolumSourcImagqv* image1, CVolumSourcImagqv* image2,
                                              CVolumSourcImagqv* image3, CMDTrialqv* work, int n) {
  if (work == nullptr) return 0;
  const CString label = multiTrialLabel();
  CString text;
  text.Format("%s %d trl summational image", label, n);
  int ok = 1;
  for (CVolumSourcImagqv* image : {image1, image2, image3}) {
    if (image == nullptr) continue;
    image->notes += text;
    // Done before attaching, while the image is still ours to change.
    image->multiTrlNml(n);
    if (!addNewFnctVlum2Trial(image, work, label)) {
      delete image;  // the trial did not take it and nobody else holds it
      ok = 0;
    }
  }
  // Handed back after the last attachment, and also when an image was refused.
  returnWorkTrial(work);
  return ok;
}

// Like _99addSamSum2TrlSum for one image, but without the multiTrlNml step. A null image still
// returns the work trial and gives 1.
template <class Base>
int CScanResultImg<Base>::_99addSamACX2wkVtTrl(CVolumSourcImagqv* image, CMDTrialqv* work, int n) {
  if (work == nullptr) return 0;
  const CString label = multiTrialLabel();
  int ok = 1;
  if (image != nullptr) {
    CString text;
    text.Format("%s %d trl summational image", label, n);
    image->notes += text;
    if (!addNewFnctVlum2Trial(image, work, label)) {
      delete image;
      ok = 0;
    }
  }
  returnWorkTrial(work);
  return ok;
}

// The image is never deleted here, so on 0 it stays with the caller, possibly with the note
// already appended.
template <class Base>
int CScanResultImg<Base>::_99addSamMultiTrl2CrntOWkTrl(CVolumSourcImagqv* image) {
  if (image == nullptr || megData == nullptr) return 0;
  if (trialSelectMode == 1)
    image->notes += CString("(all trials)");
  else if (trialSelectMode == 2 && markerData != nullptr)
    image->notes += CString("Trigger") + markerData->getName();
  else
    image->notes += CString("current trail");
  if (trialSelectMode == 0) return addNewFnctVlum2Trial(image, megData->getTrialqv(-1), CString()) ? 1 : 0;
  // This work trial is rented and returned within the call, so the workTrial member is not
  // involved.
  CMDTrialqv* work = megData->wkVtTrialRent(workTrialIndex, true);
  if (work == nullptr) return 0;
  const int ok = addNewFnctVlum2Trial(image, work, CString());
  megData->wkVtTrialReturn(work);
  return ok ? 1 : 0;
}

// At 1200 samples per second, n = 600 gives 2 Hz. A missing dataset, a zero rate or n below 1
// gives 0.0.
template <class Base>
double CScanScales<Base>::getFreq4Scale(int64_t n) {
  if (megData == nullptr || n <= 0) return 0.0;
  const double rate = megData->getSampleRate();
  return rate != 0.0 ? rate / static_cast<double>(n) : 0.0;
}

// The inverse of getFreq4Scale: 600 samples at 1200 per second give 0.5 s, with the same cases
// giving 0.0.
template <class Base>
double CScanScales<Base>::getTime4Scale(int64_t n) {
  if (megData == nullptr || n <= 0) return 0.0;
  const double rate = megData->getSampleRate();
  return rate != 0.0 ? static_cast<double>(n) / rate : 0.0;
}

// For n = 25, r is 10 / 5 = 2; a nonzero flag returns 2 and flag 0 its square root, about 1.41. n
// must be above 0 for a finite result.
template <class Base>
double CScanScales<Base>::getNormalZ(int64_t n, int flag) {
  const double r = 10.0 / std::sqrt(static_cast<double>(n));
  return flag ? r : std::sqrt(r);
}

template <class Base>
double CScanScales<Base>::getSamBWFreq(CMEGDataqv* data) {
  if (data == nullptr) return 1.0;
  return filterNoiseBandwidthHz(data->getFilterDcLtSettingqv(), data->getSampleRate());
}

template <class Base>
double CScanScales<Base>::getEffectSigFilt(CMEGDataqv* data) {
  return data == nullptr ? 1.0 : filterBandShare(data->getFilterDcLtSettingqv(), data->getSampleRate());
}
