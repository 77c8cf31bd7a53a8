// The definitions of CScanPipelineRoot (ScanPipelineRoot.h). Only the file of a pipeline that
// instantiates the root includes this one, after its forward and inverse data's headers.
#pragma once

#include "source/cai_engines/source_scan_basic_process/ScanPipelineRoot.h"

#include "afx/MessageBox.h"
#include "afx/SystemDevices.h"
#include "afxui/Dialog.h"
#include "core/markers/MarkerData.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/ScanPipelineServices.h"
#include "source/cai_engines/source_scan_basic_process/ScanRootServices.h"
#include "source/cai_engines/source_scan_basic_process/TemplateBox.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <new>

// Manages the state that the scan steps share: it owns the settings image, holds the dataset and
// trial as borrowed pointers, sizes the windows and reports to the user. Much of the work goes to
// srcscan helpers, which get this object's members as arguments. Messages and questions pass
// through showMessage and askYesNo, where autoConfirm decides between a message box and the info
// dialog. The ownership flags decide whether the destructor deletes the forward and inverse data.
template <class Base, class Forward, class Inverse>
CScanPipelineRoot<Base, Forward, Inverse>::~CScanPipelineRoot() {
  if (ownsTimInvData) delete timInvData;
  timInvData = nullptr;
  delete samSettings;
  samSettings = nullptr;
  if (ownsFwdData) delete fwdData;
  fwdData = nullptr;
}

template <class Base, class Forward, class Inverse>
CVolumSourcImagqv* CScanPipelineRoot<Base, Forward, Inverse>::getSamSettings(bool create) {
  if (samSettings == nullptr && create) samSettings = new (std::nothrow) CVolumSourcImagqv;
  return samSettings;
}

template <class Base, class Forward, class Inverse>
int CScanPipelineRoot<Base, Forward, Inverse>::setSamSettings(CVolumSourcImagqv* image) {
  // Storing the image already held must not delete it, or the member would point to freed memory.
  if (image != samSettings) delete samSettings;
  samSettings = image;
  return 1;
}

template <class Base, class Forward, class Inverse>
int CScanPipelineRoot<Base, Forward, Inverse>::checkSamSettings() {
  // An image that exists is kept as it is; the default box is placed only when there is none.
  return samSettings == nullptr ? resetSamSettings() : 1;
}

template <class Base, class Forward, class Inverse>
int CScanPipelineRoot<Base, Forward, Inverse>::resetSamSettings() {
  // The settings image's grid stops short of the box's far corner: extent/step points per axis.
  int64_t dims[3];
  // The cast drops a remainder shorter than one step: an extent of 160 at step 6 gives 26 points,
  // the same as 156.
  for (int a = 0; a < 3; ++a)
    dims[a] = static_cast<int64_t>((srcscan::kTemplateBoxHigh[a] - srcscan::kTemplateBoxLow[a]) / srcscan::kTemplateBoxStep);
  return srcscan::placeTemplateBox(getSamSettings(true), dims);
}

template <class Base, class Forward, class Inverse>
int CScanPipelineRoot<Base, Forward, Inverse>::copySamAndScanMode(const CScanPipelineRoot& other) {
  if (other.samSettings != nullptr) {
    // The copy is made before the old image is released, so when it comes back null this object
    // keeps its image and scan mode.
    CVolumSourcImagqv* copy = new (std::nothrow) CVolumSourcImagqv(*other.samSettings);
    if (copy == nullptr) return 0;
    setSamSettings(copy);
  } else {
    setSamSettings(nullptr);
  }
  scanMode = other.scanMode;
  // copyWindows does not carry slice counts, so a full settings copy needs this step too;
  // sliceCount[2] keeps its own value.
  sliceCount[0] = other.sliceCount[0];
  sliceCount[1] = other.sliceCount[1];
  multiTrialSum = other.multiTrialSum;
  recordedTrialsOnly = other.recordedTrialsOnly;
  return 1;
}

template <class Base, class Forward, class Inverse>
int CScanPipelineRoot<Base, Forward, Inverse>::checkTrl(int trial, int current) const {
  return srcscan::trialInSelection(trialSelectMode, markerData, trial, current);
}

template <class Base, class Forward, class Inverse>
int64_t CScanPipelineRoot<Base, Forward, Inverse>::findMaxSrcCubeSize4SnsLf(int64_t limit, int64_t perVoxel) {
  // The bound is strict: a limit of 1000 bytes at 8 bytes per voxel gives 4, because 5 cubed times
  // 8 is exactly 1000.
  return srcscan::maxSourceCubeEdge(limit, perVoxel);
}

template <class Base, class Forward, class Inverse>
CMDTrialqv* CScanPipelineRoot<Base, Forward, Inverse>::openCheckTril(int index, bool skipVirtual) {
  if (megData == nullptr) return nullptr;
  return srcscan::checkedTrial(megData->getTrialqv(index), goodTrialsOnly != 0, skipVirtual);
}

template <class Base, class Forward, class Inverse>
int CScanPipelineRoot<Base, Forward, Inverse>::checkWindowsByAccumulation(int autoConfirmNow, int64_t limit) {
  // The lambda gets its own copy of size, so lowering it to the limit changes the slice count but
  // leaves windowSize at the full length.
  return forEachScanWindow([&](int w, int64_t size) {
    // The mode belongs to the whole scan: once one window has switched it to accumulation, later
    // long windows raise no question. If the user declines, real-time goes on with every sample as
    // a slice.
    if (size > limit && scanMode != kScanAccumulation) {
      bool switchMode = autoConfirmNow != 0;
      if (!switchMode) {
        CString text;
        text.Format("The data size (%d) is too big for real-time source scan, use accumulation instead?",
                    static_cast<int>(limit));
        switchMode = askYesNo(text) != 0;
      }
      if (switchMode) {
        scanMode = kScanAccumulation;
        size = limit;
      }
    }
    // With a limit of 3000, a window of 5000 samples and 1200 slices set, the switch lowers size
    // to 3000 and the count stays 1200. A slice count of 0 or less becomes 1.
    if (scanMode == kScanRealTime)
      sliceCount[w] = size;
    else if (scanMode == kScanAccumulation)
      sliceCount[w] = std::max<int64_t>(1, std::min(sliceCount[w], size));
    else
      return 0;
    return 1;
  });
}

template <class Base, class Forward, class Inverse>
int CScanPipelineRoot<Base, Forward, Inverse>::getControlStateID() const {
  // Reads windowSize, so the windows must have been sized by forEachScanWindow or copyWindows
  // first. Window 1 counts as absent, giving -1, when it is off or empty.
  return windowOn[1] == 0 || windowSize[1] <= 0 ? -1 : 1;
}

template <class Base, class Forward, class Inverse>
int CScanPipelineRoot<Base, Forward, Inverse>::cleanTimDataB() {
  // The moment and computed-field matrices are not emptied here.
  for (int w = 0; w < 3; ++w) {
    dataMtx[w].cleanMatrixData();
    snsTimMtx[w].cleanMatrixData();
  }
  return 1;
}

template <class Base, class Forward, class Inverse>
int CScanPipelineRoot<Base, Forward, Inverse>::getSnsLfd4SA(int64_t& fwdSensors, int64_t& invSensors,
                                                            int64_t& leadFieldComponents) const {
  if (fwdData == nullptr) return 0;
  // The forward counts are written before the inverse data is checked, so a result of 0 can leave
  // the outputs partly set.
  fwdSensors = fwdData->getNumSns();
  leadFieldComponents = fwdData->getNumLf();
  if (timInvData == nullptr) return 0;
  invSensors = timInvData->getNumSns();
  return 1;
}

template <class Base, class Forward, class Inverse>
int CScanPipelineRoot<Base, Forward, Inverse>::setDlgInfo(const CString& text) {
  return srcscan::showScanInfo(infDialog, infText, text, kInfoMessage);
}

template <class Base, class Forward, class Inverse>
int CScanPipelineRoot<Base, Forward, Inverse>::setInfDialog(CDialog* dialog) {
  infDialog = dialog;
  return 1;
}

// Only the pointer is stored; the destructor does not delete the trial, so its owner must keep it
// alive while the scan uses it.
template <class Base, class Forward, class Inverse>
int CScanPipelineRoot<Base, Forward, Inverse>::setMDTrialqv(CMDTrialqv* trial) {
  mdTrial = trial;
  return 1;
}

template <class Base, class Forward, class Inverse>
int CScanPipelineRoot<Base, Forward, Inverse>::setMEGDataqv(CMEGDataqv* data) {
  megData = data;
  return 1;
}

template <class Base, class Forward, class Inverse>
int CScanPipelineRoot<Base, Forward, Inverse>::updateMEGData() {
  // With a dataset list, its session replaces megData, even by null; without one, the data given
  // to setMEGDataqv stays in use.
  if (dataSets != nullptr) megData = dataSets->getSessionData(-1);
  if (megData == nullptr) return 0;
  mdTrial = megData->getTrialqv(-1);
  return mdTrial != nullptr ? 1 : 0;
}

template <class Base, class Forward, class Inverse>
int CScanPipelineRoot<Base, Forward, Inverse>::updateProgressInf(int64_t total, int64_t current) {
  return srcscan::showScanProgress(infDialog, infText, progressPrefix, total, current, kInfoMessage);
}

template <class Base, class Forward, class Inverse>
void CScanPipelineRoot<Base, Forward, Inverse>::showMessage(const CString& text) {
  // A message box would hold up a worker thread until someone answers, so under autoConfirm the
  // text goes to the info dialog.
  if (autoConfirm)
    setDlgInfo(text);
  else
    AfxMessageBox(text, MB_OK);
}

template <class Base, class Forward, class Inverse>
int CScanPipelineRoot<Base, Forward, Inverse>::askYesNo(const CString& text) {
  if (autoConfirm) {
    // The answer is added to the text, so the info dialog shows that the offered correction was
    // accepted.
    setDlgInfo(text + CString(" Yes"));
    return 1;
  }
  return AfxMessageBox(text, MB_YESNO) == IDYES ? 1 : 0;
}

template <class Base, class Forward, class Inverse>
int CScanPipelineRoot<Base, Forward, Inverse>::checkMemory(double bytes, const char* what) {
  ULONGLONG available = 0;
  if (!afx::sys::availableMemory(available)) return 1;
  // Sizes are compared as doubles, so a caller's product of large dimensions can be passed without
  // wrapping round as an integer could. A request equal to the available amount passes.
  if (bytes <= static_cast<double>(available)) return 1;
  CString text;
  text.Format("Not enough memory for %s: %.1f MB needed, %.1f MB available.", what, bytes / 1048576.0,
              static_cast<double>(available) / 1048576.0);
  showMessage(text);
  return 0;
}
