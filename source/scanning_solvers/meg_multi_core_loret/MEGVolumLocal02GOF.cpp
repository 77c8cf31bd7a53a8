// The goodness-of-fit scan's image set-up, sums and differences.
#include "source/scanning_solvers/meg_multi_core_loret/MEGVolumLocal02GOF.h"

#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/scan_pipelines/meg_basic_process/GridResultImage.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <new>
#include <vector>

int CMEGVolumLocal02GOF::gridSrcScanInit() {
  if (pipeline == nullptr) return 0;
  return pipeline->gridDewar2VoxSnsLfx() == 1 && pipeline->fwdVoxSnsLf2InvsVoxSnsLf() == 1 &&
                 pipeline->_60aInitSrcSnsLfd4MomBcmp() == 1 && pipeline->checkdata4srcscan(1) == 1
             ? 1
             : 0;
}

CVolumSourcImagqv* CMEGVolumLocal02GOF::_07cInitStorage4GofMp3(const CMDataTimeInverseqv* inv, int64_t T) {
  return inv != nullptr ? gridimage::newResultImage(pipeline, inv, T, inv->getNumLfMnt() + 3) : nullptr;
}

namespace {

bool filled(const CVolumSourcImagqv* im) {
  return im != nullptr && im->getTimeVoxelPt() != nullptr && im->getSizeWHD() > 0 && im->getTimeSliceTotal() > 0;
}

}  // namespace

int CMEGVolumLocal02GOF::_10SingleSam2Sum(const CVolumSourcImagqv* A, CVolumSourcImagqv* S) {
  if (!filled(A) || !filled(S) || A->getSizeWHD() != S->getSizeWHD() || A->getDataPts4Voxel() != S->getDataPts4Voxel() ||
      A->getTimeSliceTotal() != S->getTimeSliceTotal())
    return 0;
  const int64_t n = A->getSizeWHD() * A->getDataPts4Voxel() * A->getTimeSliceTotal();
  const double* a = A->getTimeVoxelPt();
  double* s = S->getTimeVoxelPt();
  for (int64_t i = 0; i < n; ++i) s[i] += a[i];
  return 1;
}

int CMEGVolumLocal02GOF::_10ActCtlSub2X(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control,
                                        CVolumSourcImagqv* out) {
  if (!filled(active) || !filled(control) || out == nullptr || active->getSizeWHD() != control->getSizeWHD() ||
      active->getDataPts4Voxel() != control->getDataPts4Voxel())
    return 0;
  const int64_t perSlice = active->getSizeWHD() * active->getDataPts4Voxel();
  const int64_t Ta = active->getTimeSliceTotal(), Tc = control->getTimeSliceTotal();
  std::vector<double> mean(static_cast<size_t>(perSlice), 0.0);
  for (int64_t t = 0; t < Tc; ++t)
    for (int64_t i = 0; i < perSlice; ++i) mean[static_cast<size_t>(i)] += control->getTimeVoxelPt()[t * perSlice + i];
  for (double& m : mean) m /= static_cast<double>(Tc);
  double* values = new (std::nothrow) double[static_cast<size_t>(Ta * perSlice)];
  if (values == nullptr) return 0;
  for (int64_t t = 0; t < Ta; ++t)
    for (int64_t i = 0; i < perSlice; ++i)
      values[t * perSlice + i] = active->getTimeVoxelPt()[t * perSlice + i] - mean[static_cast<size_t>(i)];
  if (out != active) *out = *active;  // geometry, moments and names of the active image
  int64_t nx = 0, ny = 0, nz = 0;
  active->getSAMdimension(nx, ny, nz);
  // The copy's own samples make way for the differences.
  out->setSamTimVxlData(static_cast<int>(Ta), nx, ny, nz, active->getDataPts4Voxel(), values);
  out->setSamName(CString("Active-Control substract"));
  return 1;
}

int CMEGVolumLocal02GOF::_11KeepSumSam2SumTrl(CVolumSourcImagqv* A, CVolumSourcImagqv* C, CVolumSourcImagqv* X,
                                              CMDTrialqv* trial, int nA, int nC, int nX) {
  if (trial == nullptr || pipeline == nullptr) return 0;
  // Active and control sums are labelled by the same rule.
  CString label;
  if (pipeline->trialSelectMode == 1)
    label = CString("All");
  else if (pipeline->trialSelectMode == 2 && pipeline->markerData != nullptr)
    label = pipeline->markerData->getName();
  auto file = [&](CVolumSourcImagqv* image, const CString& text) {
    if (image == nullptr) return;
    image->notes = text;  // the trial names the image itself
    if (pipeline->addNewFnctVlum2Trial(image, trial, CString()) == 0) delete image;
  };
  CString text;
  text.Format("%s %d trl sumA: moments;nml/fit2;mag/fit;GOF", label, nA);
  file(A, text);
  text.Format("%s %d trial sumC:moments;nml/fit2;mag/fit;GOF", label, nC);
  file(C, text);
  text.Format("Act%s-Ctl%s %d trial sumC:moments;nml/fit2;mag/fit;GOF", label, label, nX);
  file(X, text);
  if (pipeline->megData != nullptr) pipeline->megData->wkVtTrialReturn(trial);
  if (pipeline->workTrial == trial) pipeline->workTrial = nullptr;
  return 1;
}

int CMEGVolumLocal02GOF::gridSrcScan() {
  if (pipeline == nullptr) return 0;
  pipeline->setDlgInfo(CString("GOF source estimation is not available: the fit of a voxel is not defined for this scan."));
  return 0;
}
