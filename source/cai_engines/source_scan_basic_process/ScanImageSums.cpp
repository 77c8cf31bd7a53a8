// Image names, attachment to trials and sums over trials of the spectral and channel-by-channel
// pipelines.
#include "source/cai_engines/source_scan_basic_process/ScanImageSums.h"

#include "dataset/megdata/MEGData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/VoxelProduceStore.h"

namespace srcscan {

CString trialImageName(const CMEGData* data, const CString& name) {
  CString full = name;
  if (name.IsEmpty() && data != nullptr)
    full.Format("%s_trail_%d", data->getSessionName(), data->getCurrentTrialIndx());
  return full;
}

// Answering 1 does not promise a trial: with nothing wanted, or no dataset, held can still be
// null, so callers must test it.
int rentSumTrial(CMEGDataqv* data, bool wanted, int64_t index, CMDTrialqv*& held, bool& rented, CString& message) {
  // Cleared first so that every early return reports no loan of this call.
  rented = false;
  if (!wanted || held != nullptr) return 1;
  if (data == nullptr) return 1;
  const int total = data->getTotalTrial();
  // With 5 trials, 0 to 4 pass and 5 is refused; this also keeps the cast to int below within
  // range.
  if (index < 0 || index >= total) {
    message.Format("The storing trial %I64d is not a trial of the dataset (0 to %d)!", static_cast<long long>(index),
                   total - 1);
    return 0;
  }
  // Lending opens the storing trial, which may unload the current one: it is opened again, so
  // that the trials a scan reads where they are stay loaded.
  const int before = data->getCurrentTrialIndx();
  held = data->wkVtTrialRent(static_cast<int>(index), true);
  // Done before the null test, because a refused loan may also have changed the current trial.
  // Nothing is reopened when the storing trial was itself the current one.
  if (before >= 0 && before < total && before != index) srcscan::holdCurrentAfterPass(*data, -1, before);
  if (held == nullptr) {
    message.Format("The storing trial %I64d is not a virtual trial and cannot take the summed images!",
                   static_cast<long long>(index));
    return 0;
  }
  rented = true;
  return 1;
}

void returnSumTrial(CMEGDataqv* data, CMDTrialqv*& held) {
  if (held != nullptr && data != nullptr) data->wkVtTrialReturn(held);
  // Cleared even without a dataset, so a second call returns nothing twice.
  held = nullptr;
}

// The return must come first, since it changes the current trial that the second step restores.
// rented may be true only with a dataset, as data is then dereferenced untested; rentSumTrial sets
// it that way.
SumTrialReturn::~SumTrialReturn() {
  returnSumTrial(data, held);
  if (rented) current = holdCurrentAfterPass(*data, -1, before);
}

// A refused image is not deleted here, so the caller must look at the answer before letting go of
// it.
int attachImageToTrial(CVolumSourcImagqv* image, CMDTrialqv* trial, const CString& name, bool allSlices) {
  if (image == nullptr || trial == nullptr) return 0;
  image->setSamName(name);
  if (allSlices)
    image->autoFocusAllSlices();
  else
    image->autoFocusCurrentSlice();
  image->resetSamPeaks();
  return trial->addVolumeSrc(image, false);
}

int addImageToSum(const CVolumSourcImagqv* image, CVolumSourcImagqv* sum) {
  if (image == nullptr || sum == nullptr || image->getTimeVoxelPt() == nullptr || sum->getTimeVoxelPt() == nullptr)
    return 0;
  const int64_t n = image->getSizeWHD() * image->getDataPts4Voxel() * image->getTimeSliceTotal();
  // The sizes are compared one by one because equal products are not enough: 2 voxels of 6 values
  // and 3 of 4 both hold 12 doubles but would add unrelated values.
  if (sum->getSizeWHD() != image->getSizeWHD() || sum->getDataPts4Voxel() != image->getDataPts4Voxel() ||
      sum->getTimeSliceTotal() != image->getTimeSliceTotal() || n < 1)
    return 0;
  const double* a = image->getTimeVoxelPt();
  double* b = sum->getTimeVoxelPt();
  for (int64_t i = 0; i < n; ++i) b[i] += a[i];
  return 1;
}

// The notes are replaced, not extended, so call this before anything is appended to them.
void labelPairScanImage(CVolumSourcImagqv* image, int storeMode, CVoxelProduceStoreqv& store) {
  if (image == nullptr) return;
  if (storeMode == 0) {
    image->notes = CString("Crl Gof Gov Qx \n");
  } else if (storeMode == 1) {
    // Must precede the read of m_strAcumInfo, so that the text belongs to the routine chosen.
    store.accumulateSelect();
    image->notes = store.m_strAcumInfo;
  }
}

}  // namespace srcscan
