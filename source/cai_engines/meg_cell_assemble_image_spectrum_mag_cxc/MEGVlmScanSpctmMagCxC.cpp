#include "source/cai_engines/meg_cell_assemble_image_spectrum_mag_cxc/MEGVlmScanSpctmMagCxC.h"

#include "source/cai_engines/source_scan_basic_process/BuildSrcImg4SrcScan.h"

#include "analysis/data_process/FilteredTrialCopy.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/ScanImageSums.h"
#include "source/cai_engines/source_scan_basic_process/CaiScanRoot.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrialFilter.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

CMEGVlmScanSpctmMagCxCqv::CMEGVlmScanSpctmMagCxCqv() : threads(srcscan::defaultScanThreads()) {}

int CMEGVlmScanSpctmMagCxCqv::setSettings(CMEGSpctmMagCxCSrcPrcsqv* p) {
  pipeline = p;
  return 1;
}

int CMEGVlmScanSpctmMagCxCqv::getSrcCmpNote(CString& note) const {
  if (pipeline != nullptr) return 1;
  note += CString("No information is available");
  return 0;
}

int CMEGVlmScanSpctmMagCxCqv::gridSrcScanInit() {
  CMEGSpctmMagCxCSrcPrcsqv* p = run();
  if (p == nullptr || p->fwdData == nullptr) return 0;
  if (!p->fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf() || !p->checkPatternMatchParam() || !p->checkSelectBE4ScanStor(1) ||
      !p->checkTimeFreqSettings())
    return 0;
  if (p->filterMode == 1 && p->getCurrentFilter() == nullptr) {
    p->showMessage(CString("There is no current filter to filter the trials with; set one up first."));
    return 0;
  }
  if (p->filterMode != 0 && p->filterMode != 1) {
    p->showMessage(CString("Unknown filter mode for the source scan."));
    return 0;
  }
  if (p->trialSelectMode == 2 && (p->markerData == nullptr || p->megData == nullptr)) {
    p->showMessage(CString("Selected trial-trigger error!"));
    return 0;
  }
  const CMEGSpctmMagCxCSrcPrcsqv::Window& a = p->windows[0];
  const CMEGSpctmMagCxCSrcPrcsqv::Window& c = p->windows[1];
  if (!a.active) {
    p->showMessage(CString("The active window is not selected."));
    return 0;
  }
  if (c.active && c.points != a.points) {
    p->showMessage(CString("The active and control windows must have the same length."));
    return 0;
  }
  const int64_t P = 2 * p->fwdData->getNumLf() + CMEGSpctmMagCxCSrcPrcsqv::kMeasures;
  const int64_t perTrial = c.active ? 3 : 1;
  return p->checkScanMemory(P, a.timeCount, summing() ? 2 * perTrial : perTrial);
}

CVolumSourcImagqv* CMEGVlmScanSpctmMagCxCqv::_voxelProduceStoreSelect(int64_t slices) {
  CMEGSpctmMagCxCSrcPrcsqv* p = run();
  if (p == nullptr || p->fwdData == nullptr) return nullptr;
  const int64_t P = 2 * p->fwdData->getNumLf() + CMEGSpctmMagCxCSrcPrcsqv::kMeasures;
  CVolumSourcImagqv* image = p->_91getSam4Default(P, slices);
  if (image == nullptr) {
    if (p->lastMessage.Find(CString("Not enough memory")) == -1)
      p->showMessage(CString("creating SAM storage failed, is there enough memory \n"));
    return nullptr;
  }
  return image;
}

int CMEGVlmScanSpctmMagCxCqv::scanRows(int window, int64_t rows, CVolumSourcImagqv* image, bool accumulate) {
  (void)window;
  CMEGSpctmMagCxCSrcPrcsqv* p = run();
  const int64_t V = image->getSizeWHD(), P = image->getDataPts4Voxel(), S = image->getTimeSliceTotal();
  if (V != p->numVoxels || rows > S || P < CMEGSpctmMagCxCSrcPrcsqv::kMeasures) {
    p->showMessage(CString("The spectra do not fit the source image."));
    return 0;
  }
  const int n = std::max(threads, 1);
  std::vector<std::vector<double>> work(static_cast<size_t>(n));
  std::vector<std::vector<char>> valid(static_cast<size_t>(n));
  std::vector<int64_t> failed(static_cast<size_t>(n), 0);
  double* out = image->getTimeVoxelPt();
  std::atomic<int64_t> finished{0};
  const int done = srcscan::parallelVoxelPass(V, n, 16, stop, [&](int t, int64_t v) {
    const int64_t d = ++finished;
    if (t == 0) p->updateProgressInf(V, d);
    if (!p->voxelInUse(v)) return;
    std::vector<double>& buf = work[static_cast<size_t>(t)];
    buf.resize(static_cast<size_t>(rows * P));
    if (!p->scanVoxelRows(v, rows, P, buf.data(), valid[static_cast<size_t>(t)])) {
      ++failed[static_cast<size_t>(t)];
      return;
    }
    for (int64_t j = 0; j < rows; ++j) {
      if (!valid[static_cast<size_t>(t)][static_cast<size_t>(j)]) continue;
      double* dst = out + j * V * P + v * P;
      const double* src = buf.data() + j * P;
      if (accumulate)
        for (int64_t k = 0; k < P; ++k) dst[k] += src[k];
      else
        std::copy(src, src + P, dst);
    }
  });
  for (int64_t f : failed) failedVoxels += f;
  return done;
}

int CMEGVlmScanSpctmMagCxCqv::grdScanWav01TrlSrc_RealTime(CMDTrialqv* trial, int window, CVolumSourcImagqv* image) {
  CMEGSpctmMagCxCSrcPrcsqv* p = run();
  if (p == nullptr || trial == nullptr || image == nullptr || image->getTimeVoxelPt() == nullptr) return 0;
  if (!p->computeAllFwdSnsSpctm(trial, window)) return 0;
  int64_t T = 0, F = 0;
  if (!p->getComputedSpctmSize(T, F)) return 0;
  return scanRows(window, T, image, false);
}

int64_t CMEGVlmScanSpctmMagCxCqv::getAcumScanSelect(int64_t D, int64_t begin, int64_t end, int64_t border) {
  (void)border;
  if (end < begin || D < 1) return 0;
  return end;
}

int CMEGVlmScanSpctmMagCxCqv::grdScanWav01TrlSrc_Accumult(CMDTrialqv* trial, int window, CVolumSourcImagqv* image) {
  CMEGSpctmMagCxCSrcPrcsqv* p = run();
  if (p == nullptr || trial == nullptr || image == nullptr || image->getTimeVoxelPt() == nullptr) return 0;
  if (window != 0 && window != 1) return 0;
  CMEGSpctmMagCxCSrcPrcsqv::Window& w = p->windows[window];
  const int64_t D = p->accumulationPoints, B0 = w.begin, E0 = w.end, L0 = E0 - B0 + 1, K = p->getSpctmKBorder();
  const int64_t S = image->getTimeSliceTotal();
  if (D < 1 || L0 < 1 || S < std::min(D, L0)) {
    p->showMessage(CString("The spectra do not fit the source image."));
    return 0;
  }
  const int64_t V = image->getSizeWHD(), P = image->getDataPts4Voxel();
  std::vector<double> hits(static_cast<size_t>(S), 0.0);
  const CString prefix = p->progressPrefix;
  int ok = 1;
  for (int64_t o = 0; o < L0 && ok; o += D) {
    p->progressPrefix.Format("%sSegment:%I64d->%I64d:", prefix,
                             static_cast<long long>(L0), static_cast<long long>(o));
    w.begin = B0 + o;
    w.end = std::min(w.begin + D - 1, E0);
    int64_t T = 0, F = 0;
    if (!p->computeAllFwdSnsSpctm(trial, window, K) || !p->getComputedSpctmSize(T, F) || !scanRows(window, T, image, true))
      ok = 0;
    else
      for (int64_t k = 0; k < T; ++k) hits[static_cast<size_t>(k)] += p->rowScored(k, T) ? 1.0 : 0.0;
  }
  w.begin = B0;
  w.end = E0;
  p->checkSelectBE4ScanStor(1);
  if (!ok) return 0;
  double* out = image->getTimeVoxelPt();
  for (int64_t s = 0; s < S; ++s) {
    const double h = hits[static_cast<size_t>(s)];
    if (h <= 0) continue;
    for (int64_t i = 0; i < V * P; ++i) out[s * V * P + i] /= h;
  }
  return 1;
}

int CMEGVlmScanSpctmMagCxCqv::caiGridScan03SelectMethods(CMDTrialqv* trial, int window, CVolumSourcImagqv* image) {
  CMEGSpctmMagCxCSrcPrcsqv* p = run();
  if (p == nullptr) return 0;
  if (p->storeMode == 0) return grdScanWav01TrlSrc_RealTime(trial, window, image);
  if (p->storeMode == 1) return grdScanWav01TrlSrc_Accumult(trial, window, image);
  return 0;
}

namespace {

int addInto(const CVolumSourcImagqv* a, CVolumSourcImagqv* sum) {
  if (a == nullptr || sum == nullptr) return 1;
  const int64_t n = a->getSizeWHD() * a->getDataPts4Voxel() * a->getTimeSliceTotal();
  if (sum->getSizeWHD() != a->getSizeWHD() || sum->getDataPts4Voxel() != a->getDataPts4Voxel() ||
      sum->getTimeSliceTotal() != a->getTimeSliceTotal())
    return 0;
  const double* x = a->getTimeVoxelPt();
  double* y = sum->getTimeVoxelPt();
  for (int64_t i = 0; i < n; ++i) y[i] += x[i];
  return 1;
}

}  // namespace

int CMEGVlmScanSpctmMagCxCqv::filterGridScanCrnt(CMDTrialqv* trial, CVolumSourcImagqv* actSum,
                                                 CVolumSourcImagqv* ctlSum, CVolumSourcImagqv* macSum) {
  CMEGSpctmMagCxCSrcPrcsqv* p = run();
  if (p == nullptr || trial == nullptr) return 0;
  std::unique_ptr<CMDTrialqv> filtered;
  double low = 0.0, high = 0.0;
  CMDTrialqv* data = srcscan::pipelineSamplesToScan(p, trial, filtered, &low, &high);
  if (data == nullptr) return 0;
  std::unique_ptr<CVolumSourcImagqv> A, C, M;
  for (int w = 0; w < 2; ++w) {
    if (!p->windows[w].active) continue;
    std::unique_ptr<CVolumSourcImagqv> image(_voxelProduceStoreSelect(p->windows[w].timeCount));
    if (image == nullptr) return 0;
    srcscan::labelPairScanImage(image.get(), p->storeMode);
    if (!caiGridScan03SelectMethods(data, w, image.get())) return 0;
    image->addMFB4SI(low, high);  // the band of the samples scanned
    (w == 0 ? A : C) = std::move(image);
  }
  if (A != nullptr && C != nullptr) {
    // The active image less the control's mean over its slices.
    M.reset(_voxelProduceStoreSelect(p->windows[0].timeCount));
    if (M == nullptr) return 0;
    srcscan::labelPairScanImage(M.get(), p->storeMode);
    if (!CBuildSrcImg4SrcScanqv()._10ActCtlSubCGCQ(A.get(), C.get(), M.get())) return 0;
  }
  if (!addInto(A.get(), actSum) || !addInto(C.get(), ctlSum) || !addInto(M.get(), macSum)) return 0;
  for (std::unique_ptr<CVolumSourcImagqv>* image : {&A, &C, &M}) {
    if (*image == nullptr) continue;
    appendScanChannelNote(p, (*image)->notes);
    if (!p->addNewFnctVlum2Trial(image->get(), trial, CString())) return 0;
    image->release();  // the trial owns it now
  }
  return 1;
}

bool CMEGVlmScanSpctmMagCxCqv::summing() const {
  const CMEGSpctmMagCxCSrcPrcsqv* p = run();
  return p != nullptr && p->multiTrialResults && p->trialSelectMode != 0 && p->resultTrial != nullptr;
}

int CMEGVlmScanSpctmMagCxCqv::gridSrcScan01AllTrials() {
  CMEGSpctmMagCxCSrcPrcsqv* p = run();
  if (p == nullptr) return 0;
  scannedTrials = 0;
  failedVoxels = 0;
  std::vector<CMDTrialqv*> trials;
  CMEGDataqv* data = p->megData;
  int mode = p->trialSelectMode;
  if (data != nullptr && data->getTotalTrial() == 1 && mode == 1) mode = 0;
  // The storing trial takes the sums and is not scanned itself; it goes back to its dataset on
  // every way out of the scan.
  bool rented = false;
  CString refused;
  if (!srcscan::rentSumTrial(data, p->multiTrialResults && mode != 0 && data != nullptr && data->getTotalTrial() > 1,
                             p->resultTrialIndex, p->resultTrial, rented, refused)) {
    p->showMessage(refused);
    return 0;
  }
  srcscan::SumTrialReturn giveBack{data, p->resultTrial, p->mdTrial, rented,
                                   data != nullptr ? data->getCurrentTrialIndx() : -1};
  // Trials are read where they are, without making another one current; one not in memory
  // counts as not scanned. The result trial's index is passed over while it is held.
  auto eligible = [&](CMDTrialqv* t, int index) {
    if (t == nullptr) return false;
    if (p->resultTrial != nullptr && index == p->resultTrialIndex) return false;
    if (p->goodTrialsOnly && !t->isGoodTrial()) return false;
    return !(p->recordedTrialsOnly && t->isVirtualTrial());
  };
  if (mode == 0) {
    CMDTrialqv* t = currentTrial != nullptr ? currentTrial : data != nullptr ? data->getCurrentTrialPt() : nullptr;
    if (t != nullptr) trials.push_back(t);
  } else if (mode == 1 && data != nullptr) {
    for (int i = 0; i < data->getTotalTrial(); ++i)
      if (eligible(data->getMDTrial(i), i)) trials.push_back(data->getMDTrial(i));
  } else if (mode == 2 && data != nullptr && p->markerData != nullptr) {
    // The trials the class's marks name, each once, in the order of the marks.
    std::vector<int> seen;
    p->triggerMarks = p->markerData->getTotalTrgMrkPts();
    for (int64_t i = 0; i < p->triggerMarks; ++i) {
      const int index = p->markerData->getTrgMrkTrial(static_cast<int>(i));
      if (std::find(seen.begin(), seen.end(), index) != seen.end()) continue;
      seen.push_back(index);
      if (eligible(data->getMDTrial(index), index)) trials.push_back(data->getMDTrial(index));
    }
  } else {
    p->showMessage(CString("Selected trial-trigger error!"));
    return 0;
  }
  if (trials.empty()) {
    p->showMessage(CString("Spectral source scan error!"));
    return 0;
  }
  // Summed images of the trials, owned here until the result trial takes them; each has the
  // layout of the trial images it adds up.
  std::unique_ptr<CVolumSourcImagqv> sums[3];
  if (summing()) {
    const int count = p->windows[1].active ? 3 : 1;
    for (int k = 0; k < count; ++k) {
      sums[k].reset(_voxelProduceStoreSelect(p->windows[0].timeCount));
      if (sums[k] == nullptr) return 0;
    }
  }
  for (CMDTrialqv* t : trials) {
    if (!filterGridScanCrnt(t, sums[0].get(), sums[1].get(), sums[2].get())) {
      p->showMessage(CString(stopped() ? "Spectral source scan stopped." : "Spectral source scan error!"));
      return 0;
    }
    ++scannedTrials;
  }
  if (sums[0] != nullptr) {
    // Attaching the sums hands the storing trial back to its dataset.
    const int attached = p->_99addSamSum2TrlSum(sums[0].release(), sums[1].release(), sums[2].release(),
                                                p->resultTrial, static_cast<int>(scannedTrials));
    p->resultTrial = nullptr;
    if (!attached) {
      p->showMessage(CString("The summed images could not be attached."));
      return 0;
    }
  }
  CString text;
  if (mode == 0) {
    text.Format("Source scan for current trial %s has done!", p->scanName);
  } else {
    text.Format("Spectral source scan for %d out of %d have been done successfully  with %s",
                static_cast<int>(scannedTrials), static_cast<int>(trials.size()),
                p->scanName);
  }
  if (failedVoxels > 0) {
    CString more;
    more.Format(" (%d voxels could not be scanned)", static_cast<int>(failedVoxels));
    text += more;
  }
  p->lastMessage = text;
  return 1;
}

int CMEGVlmScanSpctmMagCxCqv::gridSrcScan() {
  if (pipeline == nullptr) return 0;
  std::unique_ptr<CMEGSpctmMagCxCSrcPrcsqv> copy(new (std::nothrow) CMEGSpctmMagCxCSrcPrcsqv);
  if (copy == nullptr) {
    pipeline->showMessage(CString("Initializing scan error!"));
    return 0;
  }
  copy->copySettingsFrom(*pipeline);
  m_run = copy.get();
  int ok = 0;
  if (!gridSrcScanInit()) {
    const CString reason = copy->lastMessage;
    copy->showMessage(CString("Initializing scan error!"));
    copy->lastMessage = reason.IsEmpty() ? CString("Initializing scan error!") : CString("Initializing scan error! ") + reason;
  } else {
    ok = gridSrcScan01AllTrials();
  }
  m_run = nullptr;
  pipeline->lastMessage = copy->lastMessage;
  return ok;
}
