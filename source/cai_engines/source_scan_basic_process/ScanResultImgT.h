// The member definitions of CScanResultImg and CScanScales (ScanResultImg.h). Only the file
// that instantiates them for a pipeline includes this one.
#pragma once

#include "source/cai_engines/source_scan_basic_process/ScanResultImg.h"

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

namespace scan_result_img {

inline bool sameLayout(const CVolumSourcImagqv* a, const CVolumSourcImagqv* b) {
  return a->getSizeWHD() == b->getSizeWHD() && a->getDataPts4Voxel() == b->getDataPts4Voxel();
}

// The images of an active-control subtraction: the values, the points per voxel p, the voxels,
// v = p x voxels and the active and control slice counts.
struct ActiveControl {
  const double* a = nullptr;
  const double* c = nullptr;
  double* o = nullptr;
  int64_t p = 0, voxels = 0, v = 0, ta = 0, tc = 0;

  // False when an image is missing or empty, the control or the result is laid out otherwise
  // than the active image, or the result holds fewer slices than the active image.
  bool take(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control, CVolumSourcImagqv* out) {
    if (active == nullptr || control == nullptr || out == nullptr) return false;
    p = active->getDataPts4Voxel(), voxels = active->getSizeWHD(), v = p * voxels;
    ta = active->getTimeSliceTotal(), tc = control->getTimeSliceTotal();
    if (v <= 0 || ta <= 0 || tc <= 0) return false;
    if (!sameLayout(active, control) || !sameLayout(active, out) || out->getTimeSliceTotal() < ta) return false;
    a = active->getTimeVoxelPt(), c = control->getTimeVoxelPt();
    o = out->getTimeVoxelPt();
    return true;
  }

  // Value i of each active slice less the mean of value i over the control slices.
  void subtractControlMean(int64_t i) const {
    double mean = 0.0;
    for (int64_t t = 0; t < tc; ++t) mean += c[t * v + i];
    mean /= static_cast<double>(tc);
    for (int64_t t = 0; t < ta; ++t) o[t * v + i] = a[t * v + i] - mean;
  }
};

}  // namespace scan_result_img

template <class Base>
CVolumSourcImagqv* CScanResultImg<Base>::_91getSam4Grid(const CVolumSourcImagqv* pattern, CGrid3D* grid,
                                                        int64_t moments, int64_t points, int64_t slices) {
  if (grid == nullptr || points < 1 || slices < 1 || slices > INT32_MAX) return nullptr;
  const int64_t voxels = grid->getTotalGrid();
  if (voxels < 1) return nullptr;
  const double bytes = static_cast<double>(voxels) * points * slices * sizeof(double);
  if (bytes > static_cast<double>(SIZE_MAX) / 2 || !checkMemory(bytes, "the source image")) return nullptr;
  double* values = new (std::nothrow) double[static_cast<size_t>(voxels * points * slices)];
  if (values == nullptr) {
    showMessage(CString("Is memory enough for time domain source estimation?!"));
    return nullptr;
  }
  CVolumSourcImagqv* image = new (std::nothrow) CVolumSourcImagqv;
  if (image == nullptr) {
    delete[] values;
    showMessage(CString("Initialize functional volume error: is memory enough"));
    return nullptr;
  }
  if (pattern != nullptr) *image = *pattern;
  image->setSamTimVxlData(static_cast<int>(slices), grid->width, grid->height, grid->depth, points, values);
  image->setSAMstartPoint(grid->startX, grid->startY, grid->startZ);
  image->setSAMendPoint(grid->endX, grid->endY, grid->endZ);
  image->setSAMstep(grid->step);
  image->setSrcMoments(static_cast<int>(moments));
  image->zeroVolume();
  return image;
}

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
  if (slices == -1) slices = windowIndex >= 0 && windowIndex < 3 ? sliceCount[windowIndex] : -1;
  if (points < 0 || slices < 0 || fwdData == nullptr) return nullptr;
  return _91getSam4DataFwd(fwdData, points, slices);
}

template <class Base>
int CScanResultImg<Base>::_10ActCtlSubCGCQ(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control,
                                           CVolumSourcImagqv* out) {
  scan_result_img::ActiveControl ac;
  if (!ac.take(active, control, out)) return 0;
  for (int64_t i = 0; i < ac.v; ++i) ac.subtractControlMean(i);
  out->notes += CString("Active-Control substract\n");
  return 1;
}

template <class Base>
int CScanResultImg<Base>::_10ActCtlSubCGCQF(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control,
                                            CVolumSourcImagqv* out) {
  scan_result_img::ActiveControl ac;
  if (!ac.take(active, control, out)) return 0;
  // The last value of each voxel, a code, is not written.
  for (int64_t x = 0; x < ac.voxels; ++x)
    for (int64_t k = 0; k + 1 < ac.p; ++k) ac.subtractControlMean(x * ac.p + k);
  return 1;
}

template <class Base>
int CScanResultImg<Base>::_10ActCtlSubSelect(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control,
                                             CVolumSourcImagqv* out) {
  if (active == nullptr || control == nullptr || out == nullptr) return 0;
  if (active->valueKind == 0 && control->valueKind == 0) return _10ActCtlSubCGCQ(active, control, out);
  if (active->valueKind == 1 && control->valueKind == 1) return _10ActCtlSubCGCQF(active, control, out);
  return 0;
}

template <class Base>
int CScanResultImg<Base>::_11Sam2SumCGCQ(const CVolumSourcImagqv* source, CVolumSourcImagqv* sum) {
  if (source == nullptr || sum == nullptr || source->valueKind != 0 || sum->valueKind != 0) return 0;
  const int64_t v = source->getDataPts4Voxel() * source->getSizeWHD(), t = source->getTimeSliceTotal();
  if (v <= 0 || t <= 0 || !scan_result_img::sameLayout(source, sum) || sum->getTimeSliceTotal() != t) return 0;
  const double* s = source->getTimeVoxelPt();
  double* o = sum->getTimeVoxelPt();
  for (int64_t i = 0; i < v * t; ++i) o[i] += s[i];
  return 1;
}

template <class Base>
int CScanResultImg<Base>::_11Sam2SumCGCQF(const CVolumSourcImagqv* source, CVolumSourcImagqv* sum) {
  if (source == nullptr || sum == nullptr || source->valueKind != 1 || sum->valueKind != 1) return 0;
  const int64_t p = source->getDataPts4Voxel(), voxels = source->getSizeWHD(), t = source->getTimeSliceTotal();
  if (p * voxels <= 0 || t <= 0 || !scan_result_img::sameLayout(source, sum) || sum->getTimeSliceTotal() != t) return 0;
  const double* s = source->getTimeVoxelPt();
  double* o = sum->getTimeVoxelPt();
  for (int64_t x = 0; x < t * voxels; ++x) {
    const int64_t base = x * p;
    for (int64_t k = 0; k + 1 < p; ++k) o[base + k] += s[base + k];
    if (std::fabs(s[base + p - 1]) > std::fabs(o[base + p - 1])) o[base + p - 1] = s[base + p - 1];
  }
  return 1;
}

template <class Base>
int CScanResultImg<Base>::_11Sam2SumSelect(const CVolumSourcImagqv* source, CVolumSourcImagqv* sum) {
  if (source == nullptr || sum == nullptr) return 0;
  if (source->valueKind == 0 && sum->valueKind == 0) return _11Sam2SumCGCQ(source, sum);
  if (source->valueKind == 1 && sum->valueKind == 1) return _11Sam2SumCGCQF(source, sum);
  return 0;
}

template <class Base>
int CScanResultImg<Base>::_12CodeFreqStoreImagMFA(CVolumSourcImagqv* image, CMDTrialqv* trial) {
  if (image == nullptr || trial == nullptr) return 0;
  const int64_t p = image->getDataPts4Voxel(), voxels = image->getSizeWHD(), t = image->getTimeSliceTotal();
  if (p * voxels <= 0 || t <= 0 || p < 2) return 0;
  double* d = image->getTimeVoxelPt();
  double low0 = d[p - 2], low1 = d[p - 1], high1 = d[p - 1];
  for (int64_t x = 0; x < t * voxels; ++x) {
    low0 = std::min(low0, d[x * p + p - 2]);
    low1 = std::min(low1, d[x * p + p - 1]);
    high1 = std::max(high1, d[x * p + p - 1]);
  }
  for (int64_t x = 0; x < t * voxels; ++x) d[x * p + p - 1] -= low0;
  image->setFreqRange(low1, high1);
  image->notes += CString("Code Gof Freq");
  return addNewFnctVlum2Trial(image, trial, CString());
}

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

template <class Base>
CString CScanResultImg<Base>::multiTrialLabel() const {
  if (trialSelectMode == 1) return CString("All");
  if (trialSelectMode == 2 && markerData != nullptr) return markerData->getName();
  return CString();
}

template <class Base>
int CScanResultImg<Base>::returnWorkTrial(CMDTrialqv* work) {
  int ok = megData != nullptr ? megData->wkVtTrialReturn(work) : 0;
  if (work == workTrial) workTrial = nullptr;
  return ok;
}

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
    image->multiTrlNml(n);
    if (!addNewFnctVlum2Trial(image, work, label)) {
      delete image;  // the trial did not take it and nobody else holds it
      ok = 0;
    }
  }
  returnWorkTrial(work);
  return ok;
}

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
  CMDTrialqv* work = megData->wkVtTrialRent(workTrialIndex, true);
  if (work == nullptr) return 0;
  const int ok = addNewFnctVlum2Trial(image, work, CString());
  megData->wkVtTrialReturn(work);
  return ok ? 1 : 0;
}

template <class Base>
double CScanScales<Base>::getFreq4Scale(int64_t n) {
  if (megData == nullptr || n <= 0) return 0.0;
  const double rate = megData->getSampleRate();
  return rate != 0.0 ? rate / static_cast<double>(n) : 0.0;
}

template <class Base>
double CScanScales<Base>::getTime4Scale(int64_t n) {
  if (megData == nullptr || n <= 0) return 0.0;
  const double rate = megData->getSampleRate();
  return rate != 0.0 ? static_cast<double>(n) / rate : 0.0;
}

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
