#include "source/cai_engines/meg_cell_assemble_image_spectrum_mag_cxc/MEGVlmScanSpctmMagCxC.h"

#include "analysis/data_process/FilteredTrialCopy.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/ScanImageSums.h"
#include "source/cai_engines/source_scan_basic_process/CaiScanRoot.h"
#include "source/cai_engines/source_scan_basic_process/PairScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrialFilter.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/cai_engines/source_scan_basic_process/VoxelProduceStore.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

CMEGVlmScanSpctmMagCxCqv::CMEGVlmScanSpctmMagCxCqv()
    : threads(srcscan::defaultScanThreads()),
      m_leadFields([](CMEGSpctmMagCxCSrcPrcsqv& p) { return p.posGridDewar2VxlSnsLfd(); }) {}

int CMEGVlmScanSpctmMagCxCqv::setSettings(CMEGSpctmMagCxCSrcPrcsqv* p) {
  pipeline = p;
  return 1;
}

int CMEGVlmScanSpctmMagCxCqv::getSrcCmpNote(CString& note) const {
  if (pipeline != nullptr) return 1;
  note += CString("No information is available");
  return 0;
}

int CMEGVlmScanSpctmMagCxCqv::getCheck1stTrl4InitFwdInvData() {
  CMEGSpctmMagCxCSrcPrcsqv* p = run();
  if (p == nullptr) return 0;
  if (p->megData == nullptr && p->dataSets == nullptr) return p->mdTrial != nullptr ? 1 : 0;
  return srcscan::firstScanTrial(p);
}

int CMEGVlmScanSpctmMagCxCqv::gridSrcScanInit() {
  CMEGSpctmMagCxCSrcPrcsqv* p = run();
  if (p == nullptr || p->fwdData == nullptr) return 0;
  if (!m_leadFields(*p) || !p->fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf() || !p->checkPatternMatchParam() ||
      !p->checkSelectBE4ScanStor(1) ||
      !p->checkTimeFreqSettings() || !p->_07aInitSrcSnsLfAmpGrd4MomBcm() || !p->_60bInitWavMtx4MomBcmp())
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
  if (!getCheck1stTrl4InitFwdInvData()) return 0;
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
  const int64_t P = 2 * p->fwdData->getNumLf() + CMEGSpctmMagCxCSrcPrcsqv::kImageExtraValues;
  const int64_t perTrial = c.active ? 3 : 1;
  return p->checkScanMemory(P, a.timeCount, summing() ? 2 * perTrial : perTrial);
}

int64_t CMEGVlmScanSpctmMagCxCqv::imageValues() const {
  const CMEGSpctmMagCxCSrcPrcsqv* p = run();
  return p != nullptr && p->fwdData != nullptr ? 2 * p->fwdData->getNumLf() + CMEGSpctmMagCxCSrcPrcsqv::kImageExtraValues : 0;
}

CVolumSourcImagqv* CMEGVlmScanSpctmMagCxCqv::_voxelProduceStoreSelect(int64_t slices) {
  CMEGSpctmMagCxCSrcPrcsqv* p = run();
  if (p == nullptr || p->fwdData == nullptr) return nullptr;
  CVolumSourcImagqv* image = p->_91getSam4Default(imageValues(), slices);
  if (image == nullptr) {
    if (p->lastMessage.Find(CString("Not enough memory")) == -1)
      p->showMessage(CString("creating SAM storage failed, is there enough memory \n"));
    return nullptr;
  }
  srcscan::labelPairScanImage(image, static_cast<int>(p->storeMode), p->voxelStore);
  return image;
}

CVolumSourcImagqv* CMEGVlmScanSpctmMagCxCqv::_filtVoxStorWndSelect() {
  CMEGSpctmMagCxCSrcPrcsqv* p = run();
  if (p == nullptr) return nullptr;
  p->checkSelectBE4ScanStor(1);
  if (p->filterMode != 0 && p->filterMode != 1) return nullptr;
  return _voxelProduceStoreSelect(p->windows[0].timeCount);
}

int CMEGVlmScanSpctmMagCxCqv::scanRows(CMDTrialqv* trial, int window, int64_t rows, CVolumSourcImagqv* image,
                                       std::vector<CVoxelProduceStoreqv>* stores, int64_t values,
                                       std::atomic<int64_t>* stored) {
  CMEGSpctmMagCxCSrcPrcsqv* p = run();
  const int64_t V = image->getSizeWHD(), P = image->getDataPts4Voxel(), S = image->getTimeSliceTotal();
  if (V != p->numVoxels || rows > S || P < CMEGSpctmMagCxCSrcPrcsqv::kImageExtraValues) {
    p->showMessage(CString("The spectra do not fit the source image."));
    return 0;
  }
  const int n = std::max(threads, 1);
  // Thread 0 runs the pipeline's own steps, every other thread a worker of them over the
  // pipeline, each with its own rows and matchers.
  std::vector<std::unique_ptr<CSpctmMagCxCRowSteps>> workers(static_cast<size_t>(n));
  for (int t = 1; t < n; ++t) workers[static_cast<size_t>(t)] = std::make_unique<CSpctmMagCxCRowSteps>(*p);
  std::vector<std::vector<double>> work(static_cast<size_t>(n), std::vector<double>(static_cast<size_t>(P)));
  std::vector<int64_t> failed(static_cast<size_t>(n), 0);
  const int64_t B = p->windows[window].begin;
  std::atomic<int64_t> finished{0};
  const int done = srcscan::parallelVoxelPass(V, n, kVoxelChunk, stop, [&](int t, int64_t v) {
    const int64_t d = ++finished;
    if (t == 0) p->updateProgressInf(V, d);
    if (!p->voxelInUse(v)) return;
    CSpctmMagCxCRowSteps& steps = t == 0 ? *p : *workers[static_cast<size_t>(t)];
    if (!steps.selectTrlData2AmpCxc(trial, window, v)) {
      ++failed[static_cast<size_t>(t)];
      return;
    }
    double* row = work[static_cast<size_t>(t)].data();
    for (int64_t j = 0; j < rows; ++j) {
      if (!steps._08bGetMom_LfPickSnsBcm(window, v, j)) continue;
      std::fill(row, row + P, 0.0);
      int64_t count = P;
      if (steps._08cBmeaCmp2SI(v, window, B + j, j, count, row) < 1) continue;
      const int64_t index = j * V * P + v * P;
      if (stores == nullptr) {
        p->voxelStore.srcImgStorRaw(index, image, count, row);
        continue;
      }
      // The voxel's chunk has its own copy of the store: a chunk runs on one thread at a time,
      // and the store's running statistics follow its records from segment to segment.
      const int64_t n = std::min(count, values);
      if (stored != nullptr) stored->store(n);
      (*stores)[static_cast<size_t>(v / kVoxelChunk)].srcImgStorBestAcm(index, image, n, row);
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
  return scanRows(trial, window, T, image, nullptr, 0);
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
  // A row's values (as many as its count says: the whole record in amplitude mode) fill the whole
  // record, which holds the best and the sum of half of them: the values that fit are stored, as
  // writing all would run into the next voxel's record.
  const int64_t values = (P - (CVoxelProduceStore::m_bCmpSrcSdSkewKurt.load() != 0 ? 3 : 0)) / 2;
  if (values < 1) {
    p->showMessage(CString("The spectra do not fit the source image."));
    return 0;
  }
  std::vector<CVoxelProduceStoreqv> stores(static_cast<size_t>((V + kVoxelChunk - 1) / kVoxelChunk), p->voxelStore);
  std::vector<double> hits(static_cast<size_t>(S), 0.0);
  // The sums follow the best values of as many values as a row gives (the CxC count, or the
  // room in amplitude mode): they are divided where the store put them.
  std::atomic<int64_t> stored{0};
  const CString prefix = p->progressPrefix;
  int ok = 1;
  for (int64_t o = 0; o < L0 && ok; o += D) {
    p->progressPrefix.Format("%sSegment:%I64d->%I64d:", prefix,
                             static_cast<long long>(L0), static_cast<long long>(o));
    w.begin = B0 + o;
    w.end = std::min(w.begin + D - 1, E0);
    int64_t T = 0, F = 0;
    if (!p->computeAllFwdSnsSpctm(trial, window, K) || !p->getComputedSpctmSize(T, F) ||
        !scanRows(trial, window, T, image, &stores, values, &stored))
      ok = 0;
    else
      for (int64_t k = 0; k < T; ++k) hits[static_cast<size_t>(k)] += p->rowScored(k, T) ? 1.0 : 0.0;
  }
  w.begin = B0;
  w.end = E0;
  p->checkSelectBE4ScanStor(1);
  if (!ok) return 0;
  // Only the sums become means: a best value divided by its count would no longer be the best.
  srcscan::divideSliceSums(image, stored.load() > 0 ? stored.load() : values, hits);
  return 1;
}

int CMEGVlmScanSpctmMagCxCqv::caiGridScan03SelectMethods(CMDTrialqv* trial, int window, CVolumSourcImagqv* image) {
  CMEGSpctmMagCxCSrcPrcsqv* p = run();
  if (p == nullptr) return 0;
  if (p->storeMode == 0) return grdScanWav01TrlSrc_RealTime(trial, window, image);
  if (p->storeMode == 1) return grdScanWav01TrlSrc_Accumult(trial, window, image);
  // 1 here would attach an image of zeros to the trial as if it were the scan's result.
  return 0;
}

int CMEGVlmScanSpctmMagCxCqv::filterGridScanCrnt(CMDTrialqv* trial, CVolumSourcImagqv* actSum,
                                                 CVolumSourcImagqv* ctlSum, CVolumSourcImagqv* macSum) {
  CMEGSpctmMagCxCSrcPrcsqv* p = run();
  if (p == nullptr || trial == nullptr) return 0;
  std::unique_ptr<CMDTrialqv> filtered;
  double low = 0.0, high = 0.0;
  CMDTrialqv* data = srcscan::pipelineSamplesToScan(p, trial, filtered, &low, &high);
  if (data == nullptr) return 0;
  CVolumSourcImagqv* const sums[3] = {actSum, ctlSum, macSum};
  // A stopped scan answers 0 itself.
  return srcscan::scanTrialWindowImages(
      *this, *p, trial, data, low, high, sums, [p](CVolumSourcImagqv& image) { appendScanChannelNote(p, image.notes); },
      [] { return false; });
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
  // A closing text goes to the information window and stays the last message.
  auto tell = [p](const CString& text) {
    p->lastMessage = text;
    p->setDlgInfo(text);
  };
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
    // The trials the class's marks name, each once, in the order of the marks: scanned once per
    // mark, a trial named twice would take the same images twice and count twice in the sums
    // and in the closing text's trial count.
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
    tell(CString("Spectral source scan error!"));
    return 0;
  }
  if (trials.empty()) {
    tell(CString("Spectral source scan error!"));
    return 0;
  }
  // Summed images of the trials, owned here until the result trial takes them; each has the
  // layout of the trial images it adds up.
  std::unique_ptr<CVolumSourcImagqv> sums[3];
  if (summing()) {
    const int count = p->windows[1].active ? 3 : 1;
    // Of the layout of the trial images, without their label.
    for (int k = 0; k < count; ++k) {
      sums[k].reset(p->_91getSam4Default(imageValues(), p->windows[0].timeCount));
      if (sums[k] == nullptr) return 0;
    }
  }
  for (CMDTrialqv* t : trials) {
    if (!filterGridScanCrnt(t, sums[0].get(), sums[1].get(), sums[2].get())) {
      tell(CString(stopped() ? "Spectral source scan stopped." : "Spectral source scan error!"));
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
      tell(CString("The summed images could not be attached."));
      return 0;
    }
  }
  CString text;
  if (mode == 0) {
    text.Format("Source scan for current trial %s has done!", trials[0]->getTrialName());
  } else if (mode == 1) {
    text.Format("Spectral source scan for %d out of %d have been done successfully  with %s",
                static_cast<int>(scannedTrials), data->getTotalTrial(), p->scanName);
  } else {
    text.Format("Spectral source scan for %s (%d trials) have been done sucessfully with %s ",
                p->markerData->getName(), static_cast<int>(scannedTrials), p->scanName);
  }
  // Voxels whose data failed in a pass, and those the preparation took out of use.
  const int64_t unscanned = failedVoxels + p->failedVoxels;
  if (unscanned > 0) {
    CString more;
    more.Format(" (%d voxels could not be scanned)", static_cast<int>(unscanned));
    text += more;
  }
  tell(text);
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
  // A key-sensor switch the set-up turned off stays off for the next start.
  pipeline->ampMatch.m_bPickSns = copy->ampMatch.m_bPickSns;
  pipeline->cxcMatch.m_bPickSns = copy->cxcMatch.m_bPickSns;
  return ok;
}
