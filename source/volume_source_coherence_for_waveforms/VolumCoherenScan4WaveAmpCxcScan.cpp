// The scans of the waveform coherence engine: one trial window in real time or accumulated,
// the windows of a trial under the filter, and the trials of a dataset.
#include "source/volume_source_coherence_for_waveforms/VolumCoherenScan4WaveAmpCxc.h"

#include "afx/MessageBox.h"
#include "analysis/data_process/FilteredTrialCopy.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/BuildSrcImg4SrcScan.h"
#include "source/cai_engines/source_scan_basic_process/ScanImageSums.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrialFilter.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/cai_engines/source_scan_basic_process/VoxelProduceStore.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_coherence_process/BuildVolumSrcCohImg.h"
#include "source/volume_source_coherence_process/VlmSrc2CohImgPrc.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <memory>

namespace {

// Scans trial windows voxel by voxel into source images, then turns those images into coherence
// networks and hands both to the trial. gridSrcScan prepares the pipeline once and
// gridSrcScan01AllTrials picks the trials. filterGridScanCrnt takes each trial through filtering,
// its one or two windows, the running sums and the hand-over. A window goes through scanVoxels
// either once in real time or segment by segment in accumulation. All stages share the pipeline
// srcPrcs, whose windows must be set and checked before voxels are scanned. Images stay owned here
// until a trial accepts them.
constexpr const char* kNoNetworkMemory = "Is memory enough for creating new Source Connection Imaging!?";

}  // namespace

// ---------------------------------------------------------------------------------------------
// Voxel store

CVolumSourcImagqv* CVolumCoherenScan4WaveAmpCxc00Basic::_voxelProduceStoreSelect(int64_t points) {
  // The image returned belongs to the caller. Null means no pipeline, fewer than one point, or a
  // failed allocation; only the last shows a message here.
  if (srcPrcs == nullptr || points < 1) return nullptr;
  CVolumSourcImagqv* image = srcPrcs->_91getSam4Default(srcPrcs->valuesPerVoxelImage(), points);
  if (image == nullptr) {
    AfxMessageBox(CString("creating SAM storage failed, is there enough memory \n"), MB_OK);
    return nullptr;
  }
  // The scan's description from the template image the dialog filled: frame, windows and band,
  // which the networks made from this image carry on.
  if (const CVolumSourcImagqv* t = srcPrcs->getSamSettings(false)) {
    image->fidMegSns = t->fidMegSns;
    image->fidSamWork = t->fidSamWork;
    image->originSphere = t->originSphere;
    image->meanHalfExtent = t->meanHalfExtent;
    // Index 0 to 2 runs over the same three slots that the image sums use: active, control and
    // difference.
    for (int i = 0; i < 3; ++i) {
      image->actPoints[i] = t->actPoints[i];
      image->ctlPoints[i] = t->ctlPoints[i];
      image->actLatencyMs[i] = t->actLatencyMs[i];
      image->ctlLatencyMs[i] = t->ctlLatencyMs[i];
      image->actFreqHz[i] = t->actFreqHz[i];
      image->ctlFreqHz[i] = t->ctlFreqHz[i];
    }
  }
  return image;
}

// type is the pipeline's store mode cast to int. The size comes from windows[0] or from the
// segment length, even when the image is meant for window 1, so the active, control and difference
// images of a trial get the same number of points and can be subtracted and summed. The selection
// check runs before the slice count is read.
CVolumSourcImagqv* CVolumCoherenScan4WaveAmpCxc04SetScan::_filtVoxStorWndSelect(int type) {
  if (srcPrcs == nullptr) return nullptr;
  srcPrcs->checkSelectBE4ScanStor(1);
  int64_t points = 0;
  if (type == 0)
    points = srcPrcs->windows[0].slices;
  else if (type == 1)
    points = getDataPoint4OneNetwork();
  else
    return nullptr;
  CVolumSourcImagqv* image = _voxelProduceStoreSelect(points);
  if (image == nullptr) return nullptr;
  if (type == 0) {
    image->notes = CString("Crl Gof Gov Qx \n");
  } else {
    srcPrcs->voxelStore.accumulateSelect();
    image->notes = srcPrcs->voxelStore.m_strAcumInfo;
  }
  return image;
}

int CVolumCoherenScan4WaveAmpCxc04SetScan::caiGridScan03SelectMethods(CMDTrialqv* trial, int window,
                                                                     CVolumSourcImagqv* image,
                                                                     CWaveCohTrialResults& results) {
  // A store mode that is neither of the two returns 1 without scanning and adds no network, so the
  // caller goes on with the image as it was created.
  if (srcPrcs == nullptr) return 0;
  if (srcPrcs->storeMode == CMEGAmpCxcSrcPrcs::kRealTime)
    return grdScanWav01TrlSrc_RealTime2CohSrcImg(trial, window, image, results);
  if (srcPrcs->storeMode == CMEGAmpCxcSrcPrcs::kAccumulation)
    return grdScanWav01TrlSrc_Accumult2SohSrcImg(trial, window, image, results);
  return 1;
}

// ---------------------------------------------------------------------------------------------
// One window

std::vector<int64_t> CVolumCoherenScan4WaveAmpCxc02ScanRealTime::networkPoints(int64_t values) const {
  // Both window scans and the dataset's network sums take their data points from here, so that the
  // sums have a slot for the points the scans deliver. With allVxlItems set the list covers the
  // items one by one; otherwise ntwkVxlID enters the choice.
  std::vector<int64_t> points;
  const int64_t count = vlmsrc2coh::networkItemCount(values, allVxlItems != 0);
  for (int64_t k = 0; k < count; ++k) points.push_back(vlmsrc2coh::networkItem(k, allVxlItems != 0, ntwkVxlID));
  return points;
}

CString CVolumCoherenScan4WaveAmpCxc02ScanRealTime::memoryMessage() {
  AfxMessageBox(CString(kNoNetworkMemory), MB_OK);
  return CString(kNoNetworkMemory);
}

bool CVolumCoherenScan4WaveAmpCxc02ScanRealTime::scannable(CMDTrialqv* trial, int window,
                                                           const CVolumSourcImagqv* image) const {
  // The size tests are what make the unchecked indexing in scanVoxels valid: the image must have
  // exactly as many voxels as the shared operators, and inUse one entry for each of them.
  if (trial == nullptr || image == nullptr || srcPrcs == nullptr || (window != 0 && window != 1)) return false;
  const CMEGAmpCxcSrcPrcs::Shared* s = srcPrcs->shared();
  return image->getTimeVoxelPt() != nullptr && s != nullptr && image->getSizeWHD() == s->voxels &&
         s->inUse.size() == static_cast<size_t>(s->voxels);
}

int CVolumCoherenScan4WaveAmpCxc02ScanRealTime::scanVoxels(CMDTrialqv* trial, int window, CVolumSourcImagqv* image,
                                                          CVolumSourcImagqv* accumulated, int64_t& values) {
  // Fills image with the rows of one window and, if accumulated is given, adds the same rows to
  // it. values is raised to the largest number of values written per voxel and never lowered, so a
  // caller can pass the same variable for several segments. The result is that of the parallel
  // pass, which also watches stopFlag.
  CMEGAmpCxcSrcPrcs& p = *srcPrcs;
  const int64_t V = p.shared()->voxels, P = image->getDataPts4Voxel(), nt = image->getTimeSliceTotal();
  const int n = threads > 0 ? threads : srcscan::defaultScanThreads();
  // One copy of the pipeline per thread: the shared operators, own work rows.
  std::vector<std::unique_ptr<CMEGAmpCxcSrcPrcs>> workers;
  // The copies are made anew on each call, so they take the window bounds that the pipeline holds
  // at that moment. Accumulation relies on this when it moves the window between calls.
  for (int i = 0; i < n; ++i) workers.emplace_back(std::make_unique<CMEGAmpCxcSrcPrcs>(p));
  for (auto& w : workers) w->autoConfirm = 1;
  // One counter per thread avoids locking; the counters are merged after the pass.
  std::vector<int64_t> written(static_cast<size_t>(n), 0);
  std::vector<CVoxelProduceStoreqv> stores(static_cast<size_t>(n), p.voxelStore);
  double* out = image->getTimeVoxelPt();
  srcscan::VoxelPassProgress progress;
  const int done = srcscan::parallelVoxelPass(V, n, 16, &stopFlag, [&](int t, int64_t v) {
    CMEGAmpCxcSrcPrcs& w = *workers[static_cast<size_t>(t)];
    int64_t finished = 0;
    // A voxel that is out of use or whose data cannot be selected leaves its part of the image
    // untouched, so the caller has to clear an image it uses again.
    if (w.shared()->inUse[static_cast<size_t>(v)] && w.selectTrlData2AmpCxc(trial, window, v)) {
      const int64_t begin = w.windows[window].begin;
      std::vector<double> row(static_cast<size_t>(P));
      for (int64_t j = 0; j < w.validRows() && j < nt; ++j) {
        // The row is cleared for each time row, because the scoring may fill fewer than P values
        // and the rest must not carry over from the row before.
        std::fill(row.begin(), row.end(), 0.0);
        int64_t count = P;
        if (!w._08bGetMom_LfPickSnsBcm(window, v, j) ||
            w._08cBmeaCmp2SI(v, window, begin + j, j, count, row.data()) < 1)
          continue;
        // Capping the count at P keeps the copy inside this voxel's own slot.
        count = std::min(count, P);
        // Time row is the outermost index, then voxel, then value. With V = 1000 and P = 4, row 2
        // of voxel 5 starts at (2 * 1000 + 5) * 4 = 8020. Different voxels never share elements,
        // so the threads can write without a lock.
        const int64_t index = (j * V + v) * P;
        std::copy(row.begin(), row.begin() + count, out + index);
        written[static_cast<size_t>(t)] = std::max(written[static_cast<size_t>(t)], count);
        // The same index is used for both images, so accumulated must have the voxel and value
        // counts of image.
        if (accumulated != nullptr)
          stores[static_cast<size_t>(t)].srcImgStorBestAcm(index, accumulated, count, row.data());
      }
    }
    if (progress.voxelDone(t, finished)) p.updateProgressInf(V, finished);
  });
  for (int64_t c : written) values = std::max(values, c);
  return done;
}

int CVolumCoherenScan4WaveAmpCxc02ScanRealTime::grdScanWav01TrlSrc_RealTime2CohSrcImg(
    CMDTrialqv* trial, int window, CVolumSourcImagqv* image, CWaveCohTrialResults& results) {
  // The networks are made only after the whole voxel pass has finished, since each is computed
  // from the complete source image.
  if (!scannable(trial, window, image)) return 0;
  CMEGAmpCxcSrcPrcs& p = *srcPrcs;
  p.progressPrefix = CString("Real-time source coherence:");
  int64_t values = 0;
  if (!scanVoxels(trial, window, image, nullptr, values)) return 0;
  for (int64_t point : networkPoints(image->getDataPts4Voxel())) {
    std::unique_ptr<CVolumSourcCoherencImagqv> net(getVolumSourcCoherenc4SrcImag(image, point, 0));
    if (net == nullptr) {
      memoryMessage();
      return 0;
    }
    // On failure the networks already made stay in results; the caller drops them when it returns
    // 0.
    if (srcImg2SrcCohImgSelectVP(image, net.get(), point) == nullptr) return 0;
    if (adjust3DCoord) vlmsrc2coh::shiftByOneNode(net.get());
    // The id is the slot in the running sums: the data point itself when all items are made,
    // otherwise 0. The point is kept beside it because the two differ in the single-item case.
    results.networks.push_back({std::move(net), allVxlItems ? static_cast<int>(point) : 0, window, point});
  }
  return 1;
}

int CVolumCoherenScan4WaveAmpCxc03ScanAcumul::grdScanWav01TrlSrc_Accumult2SohSrcImg(
    CMDTrialqv* trial, int window, CVolumSourcImagqv* image, CWaveCohTrialResults& results) {
  // Cuts the window into segments of getDataPoint4OneNetwork() samples, scans each into a scratch
  // image, adds its rows to image and its network to one of acumSlices slices. Sums are turned
  // into means at the end, and results receives the networks only then.
  if (!scannable(trial, window, image)) return 0;
  CMEGAmpCxcSrcPrcs& p = *srcPrcs;
  const int64_t segment = getDataPoint4OneNetwork();
  const int64_t nt = image->getTimeSliceTotal(), V = image->getSizeWHD(), P = image->getDataPts4Voxel();
  // The image needs exactly one row per sample of a segment, and at least one slice must exist for
  // the slice index to wrap within.
  if (segment < 1 || nt != segment || acumSlices < 1) return 0;
  // Each segment is scanned into an image of its own, so that its network is that segment's.
  CVolumSourcImagqv segmentImage(*image);
  double* segmentData = segmentImage.getTimeVoxelPt();
  if (segmentData == nullptr) return 0;
  // timeCounts holds how many segments scored each time row, sliceCounts how many went into each
  // network slice; they are the divisors of the means.
  timeCounts.assign(static_cast<size_t>(nt), 0.0);
  sliceCounts.assign(static_cast<size_t>(acumSlices), 0.0);
  std::vector<CWaveCohTrialResults::Network> nets;
  // The networks are allocated before the first segment, so a lack of memory shows before any
  // scanning, and the same objects collect all segments.
  for (int64_t point : networkPoints(P)) {
    std::unique_ptr<CVolumSourcCoherencImagqv> net(getVolumSourcCoherenc4SrcImag(image, point, 1));
    if (net == nullptr) {
      memoryMessage();
      return 0;
    }
    nets.push_back({std::move(net), allVxlItems ? static_cast<int>(point) : 0, window, point});
  }
  const CMEGAmpCxcSrcPrcs::Window saved = p.windows[window];
  struct Restore {
    CMEGAmpCxcSrcPrcs& p;
    int w;
    CMEGAmpCxcSrcPrcs::Window saved;
    // Runs on every way out, early returns included. The bounds go back first, so that the check
    // works on the full window; slices is then set once more, so that the saved count stands
    // whatever the check made of it.
    ~Restore() {
      p.windows[w] = saved;
      p.checkSelectBE4ScanStor(1);
      p.windows[w].slices = saved.slices;
    }
  } restore{p, window, saved};
  segmentCount = 0;
  int64_t g = 0, values = 0;
  for (int64_t h = 0; h < saved.points; h += segment) {
    CString prefix;
    prefix.Format("Scanning sources (%I64d->%I64d):", static_cast<long long>(saved.points), static_cast<long long>(h));
    p.progressPrefix = prefix;
    const int64_t begin = saved.begin + h, end = begin + segment - 1;
    // With a window of samples 100 to 149 and a segment of 20, the scans cover 100 to 119 and 120
    // to 139; the next would end at 159, beyond 149, so the last ten samples are left out.
    if (begin > saved.end || end > saved.end) break;  // a partial last segment is not scanned
    // The bounds have to be set and checked before scanVoxels, which copies the pipeline into its
    // workers.
    p.windows[window].begin = begin;
    p.windows[window].end = end;
    if (!p.checkSelectBE4ScanStor(1)) break;
    // Voxels and rows that are skipped write nothing, so without this they would keep the previous
    // segment's values and enter this segment's network.
    std::fill(segmentData, segmentData + nt * V * P, 0.0);
    if (!scanVoxels(trial, window, &segmentImage, image, values)) return 0;
    const int64_t rows = std::min(p.scoredRows(p.windows[window].points), nt);
    for (int64_t j = 0; j < rows; ++j) timeCounts[static_cast<size_t>(j)] += 1.0;
    // The slices are filled in turn. With acumSlices = 3, five segments go to slices 0, 1, 2, 0, 1
    // and leave the counts 2, 2, 1.
    if (g >= acumSlices) g = 0;
    for (auto& n : nets)
      if (srcImg2AcumSrcCohImgSelectVP(&segmentImage, n.image.get(), n.point, g) == nullptr) return 0;
    sliceCounts[static_cast<size_t>(g)] += 1.0;
    ++g;
    ++segmentCount;
  }
  // The summed half of each row becomes a mean; the best values stay as they are.
  if (values > 0) srcscan::divideSliceSums(image, values, timeCounts);
  for (auto& n : nets) {
    n.image->acumNmlX(sliceCounts.data(), static_cast<int64_t>(sliceCounts.size()));
    results.networks.push_back(std::move(n));
  }
  return 1;
}

// ---------------------------------------------------------------------------------------------
// The windows of a trial

int CVolumCoherenScan4WaveAmpCxc06Filter::deliver(CMDTrialqv* trial, CWaveCohTrialResults& results) {
  // The hand-over is a closure so that handOver can decide where it runs. It captures results by
  // reference and results is emptied right afterwards, so handOver must have run it by the time it
  // returns.
  auto give = [this, trial, &results]() -> int {
    // A stop asked before the hand-over ran drops the trial's images too.
    if (stopRequested()) return 0;
    int ok = 1;
    // Ownership passes only on success: release() lets go of an image the trial has taken. A
    // refused image stays here and is destroyed when results is reset, while the loop goes on with
    // the others and the method returns 0.
    for (auto& s : results.sources) {
      if (s && srcPrcs->addNewFnctVlum2Trial(s.get(), trial, CString()))
        s.release();
      else
        ok = 0;
    }
    for (auto& n : results.networks) {
      if (n.image && addNewCohImg2Trial(n.image.get(), trial, CString(), n.id))
        n.image.release();
      else
        ok = 0;
    }
    return ok;
  };
  const int ok = handOver ? handOver(give) : give();
  results = CWaveCohTrialResults();
  return ok;
}

int CVolumCoherenScan4WaveAmpCxc06Filter::filterGridScanCrnt(CMDTrialqv* trial, CVolumSourcImagqv* sumActive,
                                                            CVolumSourcImagqv* sumControl,
                                                            CVolumSourcImagqv* sumDifference) {
  // Takes one trial through filter, preparation, window scans, sums and hand-over. A null sum is
  // simply skipped. The images are computed from data, which may be a filtered copy, but are
  // delivered to trial itself.
  if (trial == nullptr || srcPrcs == nullptr) return 0;
  CMEGAmpCxcSrcPrcs& p = *srcPrcs;
  double low = 0, high = 0;
  // Owns the filtered copy, if one is made; data may point into it, so it has to live until the
  // windows are scanned.
  std::unique_ptr<CMDTrialqv> filtered;
  CMDTrialqv* data = nullptr;
  // Without filtering, the dataset's own filter range is read only to label the images. A filter
  // mode other than 0 or 1 leaves data null and ends the scan of this trial.
  if (p.filterMode == 0) {
    if (p.megData != nullptr) p.megData->getFilterRange(low, high);
    data = trial;
  } else if (p.filterMode == 1) {
    data = srcscan::trialToScan(1, trial, [&p] { return p.getCurrentFilter(); }, filtered, &low, &high);
  }
  if (data == nullptr || !p.prepareTrial(data)) return 0;
  // "Global Channel Normalization": the trial's sensors at unit root mean square in its windows,
  // so that trials of different strength weigh alike in the running sums.
  if (p.channelNorm) p.normTrialChannels(data);
  CWaveCohTrialResults results;
  CVolumSourcImagqv* made[2] = {nullptr, nullptr};
  CVolumSourcImagqv* sums[2] = {sumActive, sumControl};
  CBuildSrcImg4SrcScanqv builder;
  for (int w = 0; w < 2; ++w) {
    if (!p.windows[w].active) continue;
    std::unique_ptr<CVolumSourcImagqv> image(_filtVoxStorWndSelect(static_cast<int>(p.storeMode)));
    if (image == nullptr) return 0;
    if (!caiGridScan03SelectMethods(data, w, image.get(), results)) return 0;
    image->addMFB4SI(low, high);
    if (sums[w] != nullptr && !builder._11Sam2SumCGCQ(image.get(), sums[w])) return 0;
    // The raw pointer stays valid after the move, because moving the unique_ptr into results does
    // not move the image.
    made[w] = image.get();
    results.sources.push_back(std::move(image));
  }
  if (made[0] != nullptr && made[1] != nullptr) {
    std::unique_ptr<CVolumSourcImagqv> difference(_filtVoxStorWndSelect(static_cast<int>(p.storeMode)));
    if (difference == nullptr || !builder._10ActCtlSubCGCQ(made[0], made[1], difference.get())) return 0;
    if (sumDifference != nullptr && !builder._11Sam2SumCGCQ(difference.get(), sumDifference)) return 0;
    results.sources.push_back(std::move(difference));
  }
  // Checked before the network sums are touched, so that a stopped trial adds no network to them.
  if (stopRequested()) return 0;
  // The running sums of the networks over the scanned trials (made only for a multi-trial scan);
  // with both windows the difference sums take each active network less the mean of the control
  // network of its data point.
  CBuildVolumSrcCohImgqv networkBuilder;
  for (const auto& n : results.networks) {
    // A network whose id has no slot takes no part in the sums but is still delivered to the
    // trial.
    if (n.id < 0 || n.id >= kSums) continue;
    CVolumSourcCoherencImagqv* sum = (n.window == 0 ? cohSumAct : cohSumCtl)[n.id];
    if (sum != nullptr && !networkBuilder._11Sam2SumCGCQ(n.image.get(), sum)) return 0;
    // Differences are started from the window 0 networks only, each looking for the window 1
    // network with the same id; without a partner nothing is added.
    if (n.window != 0 || cohSumSub[n.id] == nullptr) continue;
    for (const auto& c : results.networks)
      if (c.window == 1 && c.id == n.id) {
        if (!networkBuilder._10ActCtlSubCGCQ(n.image.get(), c.image.get(), cohSumSub[n.id])) return 0;
        break;
      }
  }
  return deliver(trial, results);
}

// ---------------------------------------------------------------------------------------------
// Trials and datasets

int CVolumCoherenScan4WaveAmpCxc07Trial::getCheck1stTrl4InitFwdInvData() {
  return srcscan::firstScanTrial(srcPrcs);
}

int CVolumCoherenScan4WaveAmpCxc08Dataset::gridSrcScan01AllTrials() {
  if (srcPrcs == nullptr) return 0;
  CMEGAmpCxcSrcPrcs& p = *srcPrcs;
  CMEGDataqv* data = p.megData;
  if (data != nullptr && p.mdTrial == nullptr) p.mdTrial = data->getCurrentTrialPt();
  if (p.mdTrial == nullptr) return 0;
  // Without a dataset of at least two trials only the current trial can be scanned. The branches
  // for modes 1 and 2 depend on this, as they use data without a null test.
  if (data == nullptr || data->getTotalTrial() < 2) p.trialSelectMode = 0;
  const int selection = p.trialSelectMode;
  CString refused;
  bool rented = false;
  // The processing mark: taken here unless the caller (the dialog's worker) holds it already.
  bool marked = false;
  // Clears the mark only if this call took it, so a mark held by the caller survives.
  auto unmark = [&] {
    if (marked) data->setProcessing(0);
    marked = false;
  };
  // Common exit for errors: gives the summary trial back, clears the mark and reports. It can be
  // called before the mark is taken, since marked is false until then. The argument is not used.
  auto fail = [&](int) {
    srcscan::returnSumTrial(data, p.resultTrial);
    unmark();
    p.setDlgInfo(CString("Source network scan error!"));
    return 0;
  };
  if (selection != 0 && selection != 1 && selection != 2) {
    AfxMessageBox(CString("Selected trial-trigger error!"), MB_OK);
    return fail(0);
  }
  // The summary trial takes the summed images and is not scanned itself.
  if (!srcscan::rentSumTrial(data, p.multiTrialResults && selection != 0, p.resultTrialIndex, p.resultTrial, rented,
                             refused)) {
    p.showMessage(refused);
    return fail(0);
  }
  std::unique_ptr<CVolumSourcImagqv> sums[3];
  if (p.multiTrialResults && selection != 0 && p.resultTrial != nullptr) {
    // The control and difference sums exist only when window 1 is active; their null pointers tell
    // the scan of each trial to skip them.
    const int kinds = p.windows[1].active ? 3 : 1;
    for (int k = 0; k < kinds; ++k) {
      sums[k].reset(_filtVoxStorWndSelect(static_cast<int>(p.storeMode)));
      if (sums[k] == nullptr) return fail(0);
    }
  }
  // Running sums of the networks, made from the summed source images for the data points the
  // scans make networks for; they stay the engine's until the summary trial takes them.
  if (multiCohSum && sums[0] != nullptr) {
    // Networks left from an earlier scan must go first, because the slots are overwritten below.
    cleanSrcCohImgs();
    const int type = static_cast<int>(p.storeMode);
    for (int64_t point : networkPoints(sums[0]->getDataPts4Voxel())) {
      const int slot = allVxlItems ? static_cast<int>(point) : 0;
      // Data points from kSums upward get no running sum.
      if (slot < 0 || slot >= kSums) continue;
      // The difference sums are made when both windows are scanned.
      CVolumSourcCoherencImagqv** lists[3] = {cohSumAct, cohSumCtl, cohSumSub};
      for (int k = 0; k < 3; ++k) {
        if (sums[k] == nullptr) continue;
        lists[k][slot] = getVolumSourcCoherenc4SrcImag(sums[k].get(), point, type);
        if (lists[k][slot] == nullptr) {
          memoryMessage();
          return fail(0);
        }
      }
    }
  }
  marked = data != nullptr && data->claimProcessing();
  p.scannedTrials = 0;
  scannedTrials = 0;
  auto storing = [&](int index) { return p.resultTrial != nullptr && index == p.resultTrialIndex; };
  int64_t done = 0;
  // Scans one trial of the dataset unless it is missing or excluded by the good-trial or
  // recorded-trial choice. A trial that fails is not counted in done, and the loops go on with the
  // next.
  auto scanIndex = [&](int index) {
    CMDTrialqv* t = data->getMDTrial(index);
    if (t == nullptr || (p.goodTrialsOnly && !t->isGoodTrial()) || (p.recordedTrialsOnly && t->isVirtualTrial()))
      return;
    p.trialIndex = index;
    p.mdTrial = t;
    if (filterGridScanCrnt(t, sums[0].get(), sums[1].get(), sums[2].get())) ++done;
  };
  CString text;
  if (selection == 0) {
    // The current trial is scanned without sums, and the good-trial and recorded-trial choices are
    // not applied to it.
    p.trialIndex = data != nullptr ? data->getCurrentTrialIndx() : 0;
    if (filterGridScanCrnt(p.mdTrial, nullptr, nullptr, nullptr)) {
      ++done;
      text.Format("Source network scan for current trial %s has been done!", p.mdTrial->getTrialName());
    }
  } else if (selection == 1) {
    for (int i = 0; i < data->getTotalTrial() && !stopRequested(); ++i)
      if (!storing(i)) scanIndex(i);
    text.Format("Source network scan for %d out of %d have been done with %s", static_cast<int>(done),
                data->getTotalTrial(), p.scanName);
  } else {
    if (p.markerData == nullptr) return fail(0);
    // The trials the class's marks name, each once, in the order of the marks.
    std::vector<int> seen;
    for (int64_t i = 0; i < p.markerData->getTotalTrgMrkPts() && !stopRequested(); ++i) {
      const int index = p.markerData->getTrgMrkTrial(static_cast<int>(i));
      if (index < 0 || index >= data->getTotalTrial() || storing(index)) continue;
      if (std::find(seen.begin(), seen.end(), index) != seen.end()) continue;
      // Noted before the scan, so a trial that is skipped or fails is not tried again at a later
      // mark. Marks in trials 3, 1, 3 give the scans 3, 1.
      seen.push_back(index);
      scanIndex(index);
    }
    text.Format("Source network for %s (%d trials) have been done with %s ", p.markerData->getName(),
                static_cast<int>(done), p.scanName);
  }
  // The count covers only trials that were scanned and delivered, and it is the divisor of the
  // means below. No summary is handed over unless it is at least 2.
  p.scannedTrials = done;
  scannedTrials = done;
  if (!text.IsEmpty()) p.setDlgInfo(text);
  // Sums hold whole trials only: a stopped scan hands none over.
  if (p.resultTrial != nullptr && (sums[0] != nullptr || sums[1] != nullptr) && done > 1 && !stopRequested()) {
    // The network sums become means over the scanned trials, as the source sums do.
    CWaveCohTrialResults summed;
    for (int slot = 0; slot < kSums; ++slot)
      for (CVolumSourcCoherencImagqv** list : {cohSumAct, cohSumCtl, cohSumSub}) {
        if (list[slot] == nullptr) continue;
        list[slot]->operatorDivide(static_cast<double>(done));
        // The sum now belongs to summed, so the slot is cleared next; otherwise the engine would
        // keep a pointer to an image that the trial owns or that has been destroyed.
        summed.networks.push_back({std::unique_ptr<CVolumSourcCoherencImagqv>(list[slot]), slot, 0, slot});
        list[slot] = nullptr;
      }
    if (!summed.networks.empty() && !deliver(p.resultTrial, summed)) return fail(0);
    // release() gives up all three source sums whether or not they are accepted, with the trial
    // count passed along.
    const int attached = p._99addSamSum2TrlSum(sums[0].release(), sums[1].release(), sums[2].release(),
                                               p.resultTrial, static_cast<int>(done));
    // Cleared before the result is tested, so that neither the error exit nor the normal end gives
    // this trial back as an unused one.
    p.resultTrial = nullptr;
    if (!attached) return fail(0);
  }
  // Reached with a summary trial still set when no sums were handed over, for example after a stop
  // or with only one trial scanned.
  srcscan::returnSumTrial(data, p.resultTrial);
  unmark();
  return 1;
}

int CVolumCoherenScan4WaveAmpCxcqv::gridSrcScanInit() {
  if (srcPrcs == nullptr) return 0;
  CMEGAmpCxcSrcPrcsqv& p = *srcPrcs;
  // A leadFields function, when set, replaces the pipeline's own lead field computation, as the
  // tests do to supply ready-made fields.
  const int fields = leadFields ? leadFields(p) : p.posGridDewar2VxlSnsLfd();
  // The steps run from left to right and stop at the first failure. The lead fields come first
  // because the inverse data are derived from them, and the moment and waveform set-up comes last,
  // after the match parameters and windows have been checked.
  return fields && p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf() && p.checkPatternMatchParam() &&
                 p.checkSelectBE4ScanStor(1) && p._07aInitSrcSnsLfAmpGrd4MomBcm() && p._60bInitWavMtx4MomBcmp()
             ? 1
             : 0;
}

int CVolumCoherenScan4WaveAmpCxcqv::gridSrcScan() {
  // Preparation is done once for all trials; if it fails, no trial is scanned and the dataset is
  // not marked as processing here.
  if (!gridSrcScanInit()) {
    AfxMessageBox(CString("Initializing scan error!"), MB_OK);
    return 0;
  }
  return gridSrcScan01AllTrials();
}
