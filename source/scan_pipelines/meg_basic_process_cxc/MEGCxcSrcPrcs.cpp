// The channel-by-channel source-processing pipeline's services for its beamformers.
#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"

#include "afx/MessageBox.h"
#include "afx/SystemDevices.h"
#include "outside/matrix/Matrix2D.h"
#include "source/cai_engines/source_scan_basic_process/ScanPipelineServices.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <new>

// Supplies what the pair scan and the beamformers share: the lead-field matrix of a voxel, zeroed
// result images, the check of the sample windows, and progress texts. checkdata4srcscan sets
// activeCount, which the image maker takes as its default slice count, so the check comes first.
// Progress goes to a dialog when one is set and is otherwise kept in infoText.
int CMEGCxcSrcPrcs00GetSet::getMtxSnsVxgn(const CFISrcSnsLf* voxel, CMMatrix2Dqv* L) const {
  if (voxel == nullptr || L == nullptr || voxel->snsLf == nullptr) return 0;
  // The matrix may be larger than the voxel needs; cells beyond its sensors and components are not
  // touched.
  if (L->m_nRows < voxel->numSns || L->m_nCols < voxel->numLf || L->getDataPP() == nullptr) return 0;
  for (int64_t s = 0; s < voxel->numSns; ++s) {
    const CFISnsLf& r = voxel->snsLf[s];
    // A sensor with fewer components than the voxel gets zeros: with 3 columns and 2 components,
    // the third cell is 0.
    for (int64_t k = 0; k < voxel->numLf; ++k) (*L)[s][k] = k < r.numLf ? r.lf[k] : 0.0;
  }
  return 1;
}

CVolumSourcImagqv* CMEGCxcSrcPrcs01ResultImag::_91getSam4Default(int64_t values, int64_t slices,
                                                                 const CVolumSourcImagqv* templateImage) {
  if (values == -1) values = pointsPerVoxel;
  if (slices == -1) slices = activeCount;
  // The slice count is held to INT32_MAX because it is cast to int for the image below.
  if ((timeInverse == nullptr && fwdData == nullptr) || values < 1 || slices < 1 || slices > INT32_MAX) return nullptr;
  // The pair scan has no time-inverse data: its images lie on the forward grid.
  const int64_t voxels = timeInverse != nullptr ? timeInverse->getNumVxl() : fwdData->getNumSrc();
  if (voxels < 1) return nullptr;
  CGrid3D* grid = timeInverse != nullptr ? timeInverse->getGrid3D() : fwdData->getGrid3D();
  // A grid whose size differs from the voxel count cannot give positions, so the image then
  // becomes a single line of voxels.
  const bool onGrid = grid != nullptr && grid->getTotalGrid() == voxels;
  // The need is checked against the available memory before anything is allocated.
  const double bytes = static_cast<double>(voxels) * static_cast<double>(values) * static_cast<double>(slices) *
                       sizeof(double);
  ULONGLONG available = 0;
  // The product is formed in double, so large counts cannot wrap round: 10000 voxels, 21 values
  // and 100 slices need 168000000 bytes. If the available memory cannot be read, the allocation
  // itself decides.
  const bool fits = bytes < static_cast<double>(SIZE_MAX) / 4 &&
                    (!afx::sys::availableMemory(available) || bytes <= static_cast<double>(available));
  double* data = fits ? new (std::nothrow) double[static_cast<size_t>(bytes / sizeof(double))]() : nullptr;
  if (data == nullptr) {
    AfxMessageBox(CString("Is memory enough for time domain source estimation?!"));
    return nullptr;
  }
  CVolumSourcImagqv* image = new (std::nothrow) CVolumSourcImagqv;
  if (image == nullptr) {
    delete[] data;
    AfxMessageBox(CString("Initialize functional volume error: is memory enough?"));
    return nullptr;
  }
  // The template is copied first so that the sizes, samples and grid set below replace whatever it
  // carried.
  if (templateImage != nullptr) *image = *templateImage;
  if (onGrid) {
    image->setSamTimVxlData(static_cast<int>(slices), grid->width, grid->height, grid->depth, values, data);
    image->setSAMstartPoint(grid->startX, grid->startY, grid->startZ);
    image->setSAMendPoint(grid->endX, grid->endY, grid->endZ);
    image->setSAMstep(grid->step);
  } else {
    image->setSamTimVxlData(static_cast<int>(slices), voxels, 1, 1, values, data);
  }
  image->setSrcMoments(static_cast<int>(timeInverse != nullptr ? timeInverse->getNumLfMnt() : fwdData->getNumLf()));
  return image;
}

int CMEGCxcSrcPrcs06TrlCxc::checkdata4srcscan() {
  // Both ends count, so points 10 to 19 give 10.
  activeCount = activeEnd - activeStart + 1;
  if (activeCount <= 0) {
    AfxMessageBox(CString("Too few selections for source localization!"));
    return 0;
  }
  if (stepValue < 1) stepValue = 1;
  if (stepValue > activeCount) stepValue = activeCount;
  scanStep = stepValue;
  controlCount = controlEnd - controlStart + 1;
  // Windows of unequal length do not stop the scan; control is switched off and the check still
  // returns 1.
  if (useControl != 0 && controlCount != activeCount) {
    CString text;
    text.Format("The active (%I64d) and contral (%I64d) data points are not the same!?", activeCount, controlCount);
    AfxMessageBox(text);
    useControl = 0;
  }
  return 1;
}

int CMEGCxcSrcPrcs::setDlgInfo(const CString& text) {
  infoText = text;
  if (infDialog != nullptr && infText != nullptr) return srcscan::showScanInfo(infDialog, infText, text, kInfoMessage);
  return infoWindowVisible ? 1 : 0;
}

int CMEGCxcSrcPrcs::updateProgressInf(int64_t total, int64_t current) {
  // The dialog's final text is copied back into infoText, so both hold the same wording. Without a
  // dialog, a text is made only while the information window is shown, total first: voxel 20 of
  // 500 ends in 500->20.
  if (infDialog != nullptr && infText != nullptr) {
    if (!srcscan::showScanProgress(infDialog, infText, progressCaption, total, current, kInfoMessage)) return 0;
    infoText = *infText;
    return 1;
  }
  if (!infoWindowVisible) return 0;
  infoText.Format("%s%I64d->%I64d", progressCaption, total, current);
  return 1;
}
