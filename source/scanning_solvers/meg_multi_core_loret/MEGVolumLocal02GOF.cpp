// The goodness-of-fit scan's image set-up, sums and differences.
#include "source/scanning_solvers/meg_multi_core_loret/MEGVolumLocal02GOF.h"

#include "source/scanning_solvers/meg_multi_core_loret/TrialSumScan.h"

#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/scan_pipelines/meg_basic_process/GridResultImage.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

// The steps run left to right and stop at the first that does not return 1, so a later step never
// starts on the result of a failed one.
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

// An image passing this test has a sample buffer and at least one voxel and one slice, which also
// makes the slice count a valid divisor for the control mean.
bool filled(const CVolumSourcImagqv* im) {
  return im != nullptr && im->getTimeVoxelPt() != nullptr && im->getSizeWHD() > 0 && im->getTimeSliceTotal() > 0;
}

}  // namespace

int CMEGVolumLocal02GOF::_10SingleSam2Sum(const CVolumSourcImagqv* A, CVolumSourcImagqv* S) {
  if (!filled(A) || !filled(S) || A->getSizeWHD() != S->getSizeWHD() || A->getDataPts4Voxel() != S->getDataPts4Voxel() ||
      A->getTimeSliceTotal() != S->getTimeSliceTotal())
    return 0;
  // Equal voxels, values per voxel and slices mean that both buffers share one layout, so a single
  // flat loop pairs the right entries.
  const int64_t n = A->getSizeWHD() * A->getDataPts4Voxel() * A->getTimeSliceTotal();
  const double* a = A->getTimeVoxelPt();
  double* s = S->getTimeVoxelPt();
  for (int64_t i = 0; i < n; ++i) s[i] += a[i];
  return 1;
}

// The output may be the active or the control image itself, because both are fully read before it
// is written.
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
  // The mean is taken per voxel and value over time: control slices of 2 and 4 give 3, and an
  // active sample of 5 then becomes 2. The control may therefore have another number of slices
  // than the active image.
  for (double& m : mean) m /= static_cast<double>(Tc);
  // The differences go into a buffer of their own, so a failed allocation still leaves the output
  // unchanged. The buffer is not freed here; it is handed to the output image below.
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
  out->notes = CString("Active-Control substract");  // the image's text is its description
  return 1;
}

// Takes over the given images once the trial and pipeline checks pass: each ends up with the trial
// or is deleted, so the caller must not use them afterwards. On a return of 0 they are untouched
// and still the caller's.
int CMEGVolumLocal02GOF::_11KeepSumSam2SumTrl(CVolumSourcImagqv* A, CVolumSourcImagqv* C, CVolumSourcImagqv* X,
                                              CMDTrialqv* trial, int nA, int nC, int nX) {
  if (trial == nullptr || pipeline == nullptr) return 0;
  // Active and control sums are labelled by the same rule.
  CString label;
  // Any other selection mode, or mode 2 without marker data, leaves the label empty and the texts
  // simply start without a name.
  if (pipeline->trialSelectMode == 1)
    label = CString("All");
  else if (pipeline->trialSelectMode == 2 && pipeline->markerData != nullptr)
    label = pipeline->markerData->getName();
  auto file = [&](CVolumSourcImagqv* image, const CString& text) {
    if (image == nullptr) return;
    image->notes = text;  // the trial names the image itself
    // A result of 0 means that the trial did not take the image, so it is still owned here and has
    // to be freed.
    if (pipeline->addNewFnctVlum2Trial(image, trial, CString()) == 0) delete image;
  };
  CString text;
  text.Format("%s %d trl sumA: moments;nml/fit2;mag/fit;GOF", label, nA);
  file(A, text);
  text.Format("%s %d trial sumC:moments;nml/fit2;mag/fit;GOF", label, nC);
  file(C, text);
  text.Format("Act%s-Ctl%s %d trial sumC:moments;nml/fit2;mag/fit;GOF", label, label, nX);
  file(X, text);
  // The trial goes back only after the images are filed in it. The pipeline's pointer is then
  // cleared if it names this trial, so that nothing goes on using a returned work trial.
  if (pipeline->megData != nullptr) pipeline->megData->wkVtTrialReturn(trial);
  if (pipeline->workTrial == trial) pipeline->workTrial = nullptr;
  return 1;
}

// Needs the set-up of gridSrcScanInit to have succeeded. For each voxel it fetches the sensor
// data, then for each sample solves the moment, computes that moment's field and compares it with
// the data. A return of 0 partway leaves the voxels already done in the image.
int CMEGVolumLocal02GOF::gridTGofScanCmpt(CMDTrialqv* trial, int selection, CVolumSourcImagqv* image) {
  if (pipeline == nullptr || trial == nullptr || image == nullptr || selection < 0 || selection > 2) return 0;
  const CMDataTimeInverseqv* inv = pipeline->getSelectDatTimInv();
  if (inv == nullptr || image->getTimeVoxelPt() == nullptr) return 0;
  const int64_t V = inv->getNumVxl(), M = inv->getNumLfMnt(), P = image->getDataPts4Voxel();
  // Values beyond M + 3 are allowed and stay untouched, as do voxels beyond V.
  if (V < 1 || M < 1 || P < M + 3 || image->getSizeWHD() < V) return 0;
  const int64_t perSlice = image->getSizeWHD() * P, Ts = image->getTimeSliceTotal();
  std::vector<double> field;
  for (int64_t v = 0; v < V; ++v) {
    const CFISrcSnsLf* record = inv->getVxlSnsLf4VxlID(v);
    if (record == nullptr) return 0;
    // Voxels marked as out are skipped before any data is fetched, and their image entries keep
    // what they held.
    if (record->isVoxOut()) continue;
    if (pipeline->_61aGetTimSnsMtx4SrcTrlSlc(v, trial, selection) != 1) return 0;
    const CMMatrix2Dqv& data = pipeline->dataMtx[selection];
    const int64_t S = record->numSns;
    // Sized anew for each voxel, since the sensor count is read from that voxel's own record.
    field.assign(static_cast<size_t>(S), 0.0);
    // A sample past the image's slices has no slice of its own to go to.
    const int64_t T = std::min(data.m_nRows, Ts);
    for (int64_t t = 0; t < T; ++t) {
      if (pipeline->_62GetMom4LfdTimData(v, selection, t) != 1) return 0;
      const double* m = pipeline->momMtx[selection][t];
      if (pipeline->momToBcmp.getBcmp4MomLfd01(record, m, field.data()) != 1) return 0;
      double d2 = 0.0, b2 = 0.0, total = 0.0;
      for (int64_t j = 0; j < S; ++j) {
        const double b = data[t][j], r = b - field[static_cast<size_t>(j)];
        d2 += r * r;
        b2 += b * b;
      }
      for (int64_t k = 0; k < M; ++k) total += m[k] * m[k];
      // d2 and b2 are divisors below, as is the squared moment. An exact fit, with d2 = 0, is
      // therefore skipped as well and its entries keep their former values.
      if (total == 0.0 || d2 == 0.0 || b2 == 0.0) continue;
      // The layout is slice, then voxel, then value. With 10 voxels of 6 values, slice 2 and voxel
      // 3 start at 2 x 60 + 3 x 6 = 138.
      double* out = image->getTimeVoxelPt() + t * perSlice + v * P;
      // For m = (3, 4, 0), d2 = 4 and b2 = 100 the ratio is 0.04. The first moment value is 3 / 25
      // / 4 = 0.03, value M is 0.25 and the goodness of fit is 96. It turns negative when the
      // residual exceeds the field.
      const double ratio = d2 / b2;
      for (int64_t k = 0; k < M; ++k)
        if (m[k] != 0.0) out[k] = m[k] / total / d2;
      out[M] = 1.0 / d2;
      out[M + 1] = ratio;
      out[M + 2] = (1.0 - ratio) * 100.0;
    }
    pipeline->updateProgressInf(V, v);
  }
  CString text;
  text.Format("%d moments;mag/diff;sqrt(nml)/(diff^2); GOF", static_cast<int>(M));
  image->notes = text;  // the image's text is its description
  return 1;
}

int CMEGVolumLocal02GOF::gridSrcScan() {
  if (pipeline == nullptr) return 0;
  // The message is shown only for a failed set-up; later failures are reported through the texts
  // passed to scanTrials.
  if (gridSrcScanInit() != 1) {
    pipeline->showMessage(CString("Initializing scan error!"));
    return 0;
  }
  return gridSrcScanPrepared();
}

// Does not run the set-up itself, so a caller entering here must have completed it on the same
// pipeline.
int CMEGVolumLocal02GOF::gridSrcScanPrepared() {
  if (pipeline == nullptr) return 0;
  const CMDataTimeInverseqv* inv = pipeline->getSelectDatTimInv();
  return trialsum::scanTrials(
      *pipeline, [&](int64_t slices) { return _07cInitStorage4GofMp3(inv, slices); },
      [&](CMDTrialqv* trial, CVolumSourcImagqv* image) { return gridTGofScanCmpt(trial, 0, image); },
      [&](CVolumSourcImagqv* sum, CMDTrialqv* work, int count) {
        // This scan has only one sum, so the control and difference images are null and are passed
        // over when filing. The number of trials summed becomes part of the image's text.
        _11KeepSumSam2SumTrl(sum, nullptr, nullptr, work, count, 0, 0);
      },
      "Error in GOF source estimation", "GOF source estimation has been done successfully",
      "GOF source estimation stopped: nothing was filed.");
}
