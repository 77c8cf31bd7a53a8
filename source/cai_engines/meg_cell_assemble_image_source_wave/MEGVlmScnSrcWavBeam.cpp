// The source-wave scan engine: voxel store, the scans of one trial, the per-trial step, the
// trial loop and the scan entry.
#include "source/cai_engines/meg_cell_assemble_image_source_wave/MEGVlmScnSrcWavBeam.h"

#include "analysis/data_process/FilteredTrialCopy.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/CaiScanRoot.h"
#include "source/cai_engines/source_scan_basic_process/ScanNotes.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrialFilter.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_source_wave/SrcSnsSpctmPrcs.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>

namespace {

using Image = std::unique_ptr<CVolumSourcImagqv>;

}  // namespace

int CMEGVlmScnSrcWavBeam::setSettings(CSrcSnsSpctmPrcsqv* pipeline) {
  m_pPipeline = pipeline;
  return 1;
}

// Without a pipeline the note is replaced by a fixed text and the result is 0; with one, the
// inverse mode line goes on the end of what the note holds.
int CMEGVlmScnSrcWavBeam::getSrcCmpNote(CString& note) const {
  const CSrcSnsSpctmPrcsqv* p = m_pPipeline;
  if (p == nullptr) {
    note = CString("No information is available");
    return 0;
  }
  srcscan::appendForwardNote(note, p);
  CString line;
  line.Format("Inv mode:%d \n", static_cast<int>(p->inverse.m_nInvType));
  note += line;
  return 1;
}

// Ten samples on four slices give q = 2 and remainder 2, so the counts are 3, 3, 2, 2. On the
// early return remainder is not written, so a caller sets it beforehand.
std::vector<double> CMEGVlmScnSrcWavBeam::checkGetAcmNum(int64_t samples, int64_t slices, int64_t& remainder) {
  if (slices < 1 || slices >= samples) return {};
  const int64_t q = samples / slices;
  remainder = samples % slices;
  std::vector<double> counts(static_cast<size_t>(slices), static_cast<double>(q));
  for (int64_t s = 0; s < remainder; ++s) counts[static_cast<size_t>(s)] += 1.0;
  return counts;
}

int CMEGVlmScnSrcWavBeam::normaliseTrial(CMDTrialqv* trial) {
  if (m_pPipeline == nullptr) return 0;
  // The norm call runs in either case; its failure counts only while normTrlSpctm is set. With
  // that switch off the result is 1 whatever the call returned.
  return m_pPipeline->normTrlChnlFwd(trial) || !m_pPipeline->normTrlSpctm ? 1 : 0;
}

int CMEGVlmScnSrcWavBeam::threads() const {
  // A positive setting is capped at 64; zero or a negative one means the default count.
  return m_nThreads > 0 ? std::min(m_nThreads, 64) : srcscan::defaultScanThreads();
}

bool CMEGVlmScnSrcWavBeam::stopRequested() const {
  // A pipeline without a stop flag can't be stopped: a missing pointer reads as no request.
  return m_pPipeline != nullptr && m_pPipeline->stopFlag != nullptr && m_pPipeline->stopFlag->load() != 0;
}

namespace {

int64_t imageValues(const CVolumSourcImagqv* image) {
  return image->getSizeWHD() * image->getDataPts4Voxel() * image->getTimeSliceTotal();
}

}  // namespace

// The position is a flat index in doubles, not a voxel or slice number. A write that doesn't fit
// is refused whole: with 2 voxels, 9 values and 3 slices the image holds 54 doubles, so 9 values
// fit at position 45 but not at 46.
int CMEGVlmScnSrcWavBeam00VoxelStore::setData2SrcImge(int64_t position, CVolumSourcImagqv* image, int n,
                                                      const double* values) {
  if (image == nullptr || image->getTimeVoxelPt() == nullptr || values == nullptr || n < 0 || position < 0 ||
      position + n > imageValues(image))
    return 0;
  std::copy(values, values + n, image->getTimeVoxelPt() + position);
  return 1;
}

// Same bounds as the plain store, but the values are added to what the image already holds, so the
// totals depend on what it held before the first call.
int CMEGVlmScnSrcWavBeam00VoxelStore::acmData2SrcImge(int64_t position, CVolumSourcImagqv* image, int n,
                                                      const double* values) {
  if (image == nullptr || image->getTimeVoxelPt() == nullptr || values == nullptr || n < 0 || position < 0 ||
      position + n > imageValues(image))
    return 0;
  double* out = image->getTimeVoxelPt() + position;
  for (int i = 0; i < n; ++i) out[i] += values[i];
  return 1;
}

int CMEGVlmScnSrcWavBeam01LfdPickSns::lfdSnsSpctmSrcScan2RealTime(CMDTrialqv* trial, CVolumSourcImagqv* image) {
  return scanTrial(trial, image, false);
}

int CMEGVlmScnSrcWavBeam01LfdPickSns::lfdSnsSpctmSrcScan2Acum(CMDTrialqv* trial, CVolumSourcImagqv* image) {
  return scanTrial(trial, image, true);
}

// Makes the trial's spectra once, then hands groups of voxels to the threads. Each group walks the
// rows block by block, and a voxel drops out of its group at its first failure. A stopped pass
// also returns 1, so the caller has to look at m_bStopped before using the image.
int CMEGVlmScnSrcWavBeam01LfdPickSns::scanTrial(CMDTrialqv* trial, CVolumSourcImagqv* image, bool accumulate) {
  CSrcSnsSpctmPrcsqv* p = m_pPipeline;
  if (p == nullptr) return 0;
  p->progressPrefix = CString(accumulate ? "Volumetrical SrcLfPickSns-WB Acum source-imaging: "
                                         : "SrcLfPickSns-WaveBeam Realtime source-imaging: ");
  if (trial == nullptr || image == nullptr || image->getTimeVoxelPt() == nullptr) return 0;
  CMDataInvSrcWaveqv* inv = p->getInvSpctm(false);
  if (inv == nullptr || inv->getVxlSnsLfPt() == nullptr) return 0;
  const int64_t V = inv->getNumVxl(), P = image->getDataPts4Voxel(), S = image->getTimeSliceTotal();
  // The image must have one record for each voxel of the inverse data, since the voxel number
  // indexes both. The upper limit on P keeps the later cast to int exact.
  if (image->getSizeWHD() != V || P < CSrcSnsSpctmPrcsqv::kPowerValues || P > INT32_MAX) return 0;
  if (!normaliseTrial(trial) || !p->prepareTrialSpectra(trial, threads())) return 0;
  const int64_t R = p->tfrRows;
  // Real time writes row j to slice j, so the counts must match. Accumulation needs fewer slices
  // than rows: checkGetAcmNum gives no counts otherwise, and the sums would stay undivided.
  if (accumulate ? S >= R : S != R) return 0;
  const int n = threads();
  // Voxels go in groups of 16 so the sensor spectra of a block of rows are read from the cache
  // by every voxel of the group; each voxel's values do not depend on its group or thread.
  constexpr int64_t kGroup = 16;
  // The more frequencies, the fewer rows in a block: 40 frequencies give 256 / 40 = 6 rows, and
  // 300 would give 0, which is raised to 1 so that the row loop moves on.
  const int64_t F = p->tfrFreqs, block = std::max<int64_t>(1, 256 / std::max<int64_t>(1, F));
  // Scratch, row buffer and failure count exist once per thread and are picked by the thread
  // number, so the threads share none of them and need no lock.
  std::vector<std::vector<CSrcWaveVoxelWork>> works(static_cast<size_t>(n), std::vector<CSrcWaveVoxelWork>(kGroup));
  std::vector<std::vector<double>> rows(static_cast<size_t>(n), std::vector<double>(static_cast<size_t>(P)));
  std::vector<int64_t> failed(static_cast<size_t>(n), 0);
  double* out = image->getTimeVoxelPt();
  const CSrcSnsSpctmPrcsqv& pipeline = *p;
  auto clearVoxel = [&](int64_t v) {
    // The image is ordered slice, voxel, value, so one voxel's records lie V * P doubles apart.
    // With V = 100 and P = 9, voxel 5 in slice 2 fills doubles 1845 to 1853.
    for (int64_t s = 0; s < S; ++s) std::fill(out + (s * V + v) * P, out + (s * V + v + 1) * P, 0.0);
  };
  // Rounded up so the last, partly filled group is included: 100 voxels make 7 groups, the last
  // with 4 voxels.
  const int64_t groups = (V + kGroup - 1) / kGroup;
  CSrcSnsSpctmPrcsqv::blasOneThread();
  std::atomic<int64_t> finished{0};
  const int done = srcscan::parallelVoxelPass(groups, n, 1, p->stopFlag, [&](int thread, int64_t g) {
    // Progress once the group's voxels are done, told by the first thread.
    struct Progress {
      std::atomic<int64_t>& finished;
      int64_t voxels, V;
      int thread;
      CSrcSnsSpctmPrcsqv* p;
      // Being a destructor, this runs on every way out of the group, also the early return after a
      // failed block, so those voxels count as finished too. The count covers the voxels of all
      // threads, though one thread reports it.
      ~Progress() {
        const int64_t d = finished += voxels;
        if (thread == 0) p->updateProgressInf(V, d);
      }
    } progress{finished, std::min(V, (g + 1) * kGroup) - g * kGroup, V, thread, p};
    std::vector<CSrcWaveVoxelWork>& group = works[static_cast<size_t>(thread)];
    std::vector<double>& values = rows[static_cast<size_t>(thread)];
    // Holds the voxels of the group that are still being scanned, packed at the front; count says
    // how many.
    CSrcWaveVoxelWork* active[kGroup];
    int64_t count = 0;
    for (int64_t v = g * kGroup; v < std::min(V, (g + 1) * kGroup); ++v) {
      const CFISrcSnsLf* record = inv->getVxlSnsLf4VxlID(v);
      // Voxels without a record or marked out are passed over without counting as failed, and
      // nothing is written to them.
      if (record == nullptr || record->isVoxOut()) continue;
      CSrcWaveVoxelWork& w = group[static_cast<size_t>(v - g * kGroup)];
      if (!pipeline.beginVoxel(v, w)) {
        ++failed[static_cast<size_t>(thread)];
        continue;
      }
      active[count++] = &w;
    }
    // Also ends once no voxel of the group is left, so no more spectra are formed for it.
    for (int64_t j0 = 0; j0 < R && count > 0; j0 += block) {
      const int64_t j1 = std::min(R, j0 + block);
      if (!pipeline.spectraBlock(active, count, j0, j1)) {
        // Earlier blocks may already have stored rows for these voxels, so all their slices are
        // cleared, not just the rows of this block.
        for (int64_t k = 0; k < count; ++k) clearVoxel(active[k]->voxel);
        failed[static_cast<size_t>(thread)] += count;
        return;
      }
      // The survivors are packed in place. kept never passes k, so no entry is overwritten before
      // it is read: if the second of four voxels fails, the first, third and fourth move to places
      // 0, 1 and 2 and count becomes 3.
      int64_t kept = 0;
      for (int64_t k = 0; k < count; ++k) {
        CSrcWaveVoxelWork& w = *active[k];
        const int64_t v = w.voxel;
        bool ok = true;
        for (int64_t j = j0; j < j1 && ok; ++j) {
          int values_n = static_cast<int>(P);
          // The computed field needs no projections: they are formed only on request (_08a).
          if (!pipeline.computedField(v, j, w) || !pipeline.imageValues(v, j, w, values_n, values.data())) {
            ok = false;
            break;
          }
          // Folding is cyclic: with 4 slices, rows 2, 6 and 10 all land on slice 2.
          // divideBySliceCounts relies on this same rule for its divisors.
          const int64_t slice = accumulate ? j % S : j;
          double* at = out + (slice * V + v) * P;
          if (accumulate)
            for (int64_t q = 0; q < P; ++q) at[q] += values[static_cast<size_t>(q)];
          else
            std::copy(values.begin(), values.end(), at);
        }
        if (ok) {
          active[kept++] = &w;
        } else {
          // Nothing partial: the voxel's records go back to 0.
          clearVoxel(v);
          ++failed[static_cast<size_t>(thread)];
        }
      }
      count = kept;
    }
  });
  // Added up after the pass, when no thread writes the counts any more. The total runs on over the
  // trials until gridSrcScan01AllTrials resets it.
  for (int64_t f : failed) m_nFailedVoxels += f;
  if (!done) {
    // A stopped accumulation leaves here with undivided sums; checkTrlSpctmSelectClass throws such
    // an image away.
    m_bStopped = true;
    return 1;
  }
  if (accumulate) divideBySliceCounts(image, R);
  return 1;
}

// Turns the sums of an accumulation into means. It must run once per image, after the last row is
// added, because a second call would divide again. Voxels cleared to 0 stay 0.
void CMEGVlmScnSrcWavBeam01LfdPickSns::divideBySliceCounts(CVolumSourcImagqv* image, int64_t rows) {
  // Every slice is divided once by the samples that landed on it, whatever the remainder.
  const int64_t VP = image->getSizeWHD() * image->getDataPts4Voxel(), S = image->getTimeSliceTotal();
  int64_t remainder = 0;
  const std::vector<double> counts = checkGetAcmNum(rows, S, remainder);
  // Without a count for each slice the image is left as it is.
  if (static_cast<int64_t>(counts.size()) != S) return;
  double* out = image->getTimeVoxelPt();
  for (int64_t s = 0; s < S; ++s) {
    double* slice = out + s * VP;
    for (int64_t i = 0; i < VP; ++i) slice[i] /= counts[static_cast<size_t>(s)];
  }
}

int CMEGVlmScnSrcWavBeam02BcmPickSns::bcmSnsSpctmSrcScan2RealTime(CMDTrialqv* trial, CVolumSourcImagqv* image) {
  return bcmScanTrial(trial, image, false);
}

int CMEGVlmScnSrcWavBeam02BcmPickSns::bcmSnsSpctmSrcScan2Acum(CMDTrialqv* trial, CVolumSourcImagqv* image) {
  return bcmScanTrial(trial, image, true);
}

// Takes the voxels one after another on the calling thread; the thread count is used just for
// making the trial spectra. The row rules for real time and accumulation are those of scanTrial.
int CMEGVlmScnSrcWavBeam02BcmPickSns::bcmScanTrial(CMDTrialqv* trial, CVolumSourcImagqv* image, bool accumulate) {
  CSrcSnsSpctmPrcsqv* p = m_pPipeline;
  if (p == nullptr) return 0;
  p->progressPrefix = CString(accumulate ? "Volumetrical BcmSpctm Acum source-imaging: "
                                         : "Volumetrical BcmSpctm Realtime source-imaging: ");
  if (trial == nullptr || image == nullptr || image->getTimeVoxelPt() == nullptr) return 0;
  CMDataInvSrcWaveqv* inv = p->getInvSpctm(false);
  if (inv == nullptr || inv->getVxlSnsLfPt() == nullptr) return 0;
  const int64_t V = inv->getNumVxl(), P = image->getDataPts4Voxel(), S = image->getTimeSliceTotal();
  if (image->getSizeWHD() != V || P < 1 || P > INT32_MAX) return 0;
  // The source spectra are formed from the trial's sensor spectra, made once per trial.
  if (!normaliseTrial(trial) || !p->prepareTrialSpectra(trial, threads())) return 0;
  const int64_t R = p->tfrRows;
  if (accumulate ? S >= R : S != R) return 0;
  std::vector<double> row;
  try {
    row.assign(static_cast<size_t>(P), 0.0);
  } catch (const std::bad_alloc&) {
    // A failed allocation of the row buffer becomes an ordinary failure of this trial instead of
    // an exception.
    return 0;
  }
  for (int64_t v = 0; v < V; ++v) {
    // Stop is polled per voxel so a stopped run attaches nothing partial (the trial step checks).
    if (stopRequested()) {
      m_bStopped = true;
      return 1;
    }
    const CFISrcSnsLf* record = inv->getVxlSnsLf4VxlID(v);
    if (record == nullptr || record->isVoxOut()) continue;
    // The second step is tried only when the first succeeded. A voxel failing either is counted
    // before any of its rows is stored, so there is nothing to clear.
    if (!p->_07cGetSrcSpctm4LfSpctmFilteMsst(v) || !p->_09bGetMom_AllSnsBcm(trial, v)) {
      ++m_nFailedVoxels;
      continue;
    }
    for (int64_t j = 0; j < R; ++j) {
      // Cleared for each row so that values the image function doesn't write are 0 rather than
      // left over from the row before.
      std::fill(row.begin(), row.end(), 0.0);
      int n = static_cast<int>(P);
      if (!p->_09bcmPickSnsSpctmSI(v, j, n, row.data())) continue;
      // The same layout as in scanTrial, with the terms in another order: voxel 5, slice 2, P = 9
      // and V = 100 give 45 + 1800 = 1845.
      const int64_t at = v * P + (accumulate ? j % S : j) * V * P;
      if (accumulate)
        acmData2SrcImge(at, image, static_cast<int>(P), row.data());
      else
        setData2SrcImge(at, image, static_cast<int>(P), row.data());
    }
    p->updateProgressInf(V, v);
  }
  if (accumulate) divideBySliceCounts(image, R);
  return 1;
}

int CMEGVlmScnSrcWavBeam04setScanStore::selectGridScan4TrlSam(CMDTrialqv* trial, CVolumSourcImagqv* image) {
  if (m_pPipeline == nullptr) return 0;
  // Chooses between the two lead-field-pick scans; the field-beam scans are not reached from here
  // and need a direct call.
  return m_pPipeline->accumulate != 0 ? lfdSnsSpctmSrcScan2Acum(trial, image)
                                      : lfdSnsSpctmSrcScan2RealTime(trial, image);
}

// A result of 1 with filtered still empty means the trial itself is to be scanned. The reset first
// makes sure that no copy from an earlier call is taken for this trial's.
int CMEGVlmScnSrcWavBeam05Filter::filterTrlCrnt(CMDTrialqv* trial, std::unique_ptr<CMDTrialqv>& filtered) {
  filtered.reset();
  if (m_pPipeline == nullptr || trial == nullptr) return 0;
  return srcscan::pipelineSamplesToScan(m_pPipeline, trial, filtered) != nullptr ? 1 : 0;
}

int CMEGVlmScnSrcWavBeam06TrialScan::checkTrlSpctmSelectClass(CMDTrialqv* trial, CVolumSourcImagqv* sum) {
  CSrcSnsSpctmPrcsqv* p = m_pPipeline;
  if (p == nullptr || trial == nullptr) return 0;
  if (p->goodTrialsOnly && !trial->isGoodTrial()) return 0;
  // Selection mode 0 is exempt, so a virtual trial can still be scanned when it is the single
  // chosen trial.
  if (p->recordedTrialsOnly && p->trialSelectMode != 0 && trial->isVirtualTrial()) return 0;
  // Filter mode 1 scans a filtered copy of the trial; the images go to the trial itself.
  std::unique_ptr<CMDTrialqv> filtered;
  if (!filterTrlCrnt(trial, filtered)) return 0;
  // The filtered copy is owned by this function and lives until it returns, which covers the whole
  // scan.
  CMDTrialqv* data = filtered ? filtered.get() : trial;
  if (!p->checkTrlData4SrcSpctmScn(data)) return 0;
  Image image(p->_91getSam4Default(-1, -1));
  if (!image) return 0;
  // A stopped scan returns 1, so the flag is tested as well. On leaving here the image is deleted
  // by its owner.
  if (!selectGridScan4TrlSam(data, image.get()) || m_bStopped) return 0;
  if (sum != nullptr) CMEGSpctmSrcPrcsqv::addImage2Sum(image.get(), sum);
  appendScanChannelNote(p, image->notes);
  if (!p->addNewFnctVlum2Trial(image.get(), trial, CString("SrcWave"))) return 0;
  // Ownership is given up only after the trial has accepted the image; if it is refused, the image
  // is deleted here.
  image.release();
  return 1;
}

int CMEGVlmScnSrcWavBeam07DatasetScan::getCheck1stTrl4InitFwdInvData() {
  CSrcSnsSpctmPrcsqv* p = m_pPipeline;
  if (p == nullptr || !p->updateMEGdata()) return 0;
  CMEGDataqv* data = p->megData;
  if (data->getTotalTrial() == 1) p->trialSelectMode = 0;
  // A sum trial still held from before is given back first, so that renting another doesn't lose
  // the pointer to it.
  if (p->sumTrial != nullptr) {
    data->wkVtTrialReturn(p->sumTrial);
    p->sumTrial = nullptr;
  }
  if (p->multiTrialSum && p->trialSelectMode != 0) {
    p->sumTrial = data->wkVtTrialRent(p->sumTrialIndex, true);
    if (p->sumTrial == nullptr) return 0;
  }
  // The first scannable trial of the selection mode becomes the pipeline's trial; 0 when none.
  return p->findFirstTrl4SrcScan(nullptr, nullptr, nullptr);
}

// Runs the trials of the selection mode and builds the report. In mode 0 the result follows the
// one trial; in modes 1 and 2 a pass that ran to its end counts as done even if some trials
// failed, and the report gives the number that succeeded.
int CMEGVlmScnSrcWavBeam07DatasetScan::gridSrcScan01AllTrials() {
  CSrcSnsSpctmPrcsqv* p = m_pPipeline;
  m_nScannedTrials = m_nSucceededTrials = m_nFailedVoxels = 0;
  m_bStopped = false;
  if (p == nullptr || !p->updateMEGdata()) return 0;
  CMEGDataqv* data = p->megData;
  const int total = data->getTotalTrial();
  int mode = p->trialSelectMode;
  if (total == 1) mode = 0;
  Image sum;
  if (p->multiTrialSum && mode != 0) {
    // Made before the processing flags are raised, so a failure can return at once with nothing to
    // undo.
    sum.reset(p->_91getSam4Default(-1, -1));
    if (!sum) return 0;
  }
  m_bProcessing = 1;
  data->setProcessing(1);
  // Each trial opened unloads the one before and becomes current; the last one stays current.
  // It is kept by index and asked for again when the pass and the sum trial's return are over.
  const int before = data->getCurrentTrialIndx();
  int last = -1;
  auto scanIndex = [&](int index) {
    CMDTrialqv* trial = data->getTrialqv(index);
    // An index that can't be opened is neither counted as scanned nor remembered as the last one
    // opened.
    if (trial == nullptr) return;
    last = index;
    p->mdTrial = trial;
    ++m_nScannedTrials;
    if (checkTrlSpctmSelectClass(trial, sum.get())) ++m_nSucceededTrials;
  };
  // The sum trial takes up an index in the dataset, so modes 1 and 2 have to skip it; otherwise
  // the result trial would be scanned as data.
  const bool holdsSum = p->sumTrial != nullptr;
  bool done = false;
  CString text;
  if (mode == 0) {
    CMDTrialqv* trial = p->mdTrial;
    ++m_nScannedTrials;
    done = trial != nullptr && checkTrlSpctmSelectClass(trial, nullptr);
    if (done) {
      m_nSucceededTrials = 1;
      text.Format("SptcmCCDSC for trial %s with %s has done!", trial->getTrialName(), p->methodNote);
    }
  } else if (mode == 1) {
    for (int i = 0; i < total && !m_bStopped; ++i) {
      if (holdsSum && i == p->sumTrialIndex) continue;
      scanIndex(i);
    }
    done = true;
    text.Format("SptcmCCDSC for %d out of %d have been done successfully  with %s",
                static_cast<int>(m_nSucceededTrials), total, p->methodNote);
  } else if (mode == 2 && p->markerData != nullptr) {
    const int64_t marks = p->markerData->getTotalTrgMrkPts();
    for (int64_t j = 0; j < marks && !m_bStopped; ++j) {
      const int d = p->markerData->getTrgMrkTrial(static_cast<int>(j));
      // Marks that point outside the dataset or at the sum trial are passed over.
      if (d < 0 || d >= total || (holdsSum && d == p->sumTrialIndex)) continue;
      scanIndex(d);
    }
    done = true;
    text.Format("SptcmCCDSC for %s (%d trials) have been done sucessfully with %s ", p->markerData->getName(),
                static_cast<int>(m_nSucceededTrials), p->methodNote);
  } else {
    p->showMessage(CString("Selected trial-trigger error!"));
  }
  if (m_bStopped) {
    text.Format("Source-wave scan stopped after %d of the trials (%d done).", static_cast<int>(m_nScannedTrials),
                static_cast<int>(m_nSucceededTrials));
    // Clearing done also keeps a partial sum from being handed over below; the rented sum trial is
    // then returned.
    done = false;
  } else if (done && m_nFailedVoxels > 0) {
    CString more;
    // The count runs over all trials of the pass: a voxel that fails in three trials counts three
    // times.
    more.Format(" %I64d voxel scans could not be made and stayed 0.", m_nFailedVoxels);
    text += more;
  }
  // A sum is stored only from two successful trials on. The image's ownership goes to the call,
  // and sumTrial is cleared so the next block doesn't return a trial that is now in use.
  if (done && p->sumTrial != nullptr && m_nSucceededTrials > 1 && sum) {
    p->_99addSamSum2TrlSum(sum.release(), nullptr, nullptr, p->sumTrial, static_cast<int>(m_nSucceededTrials));
    p->sumTrial = nullptr;
  }
  if (p->sumTrial != nullptr) {
    data->wkVtTrialReturn(p->sumTrial);
    p->sumTrial = nullptr;
  }
  // In mode 0 no trial is opened by index, so last is still -1 here.
  p->mdTrial = srcscan::holdCurrentAfterPass(*data, last, before);
  data->setProcessing(0);
  m_bProcessing = 0;
  if (!done && !m_bStopped) text = CString("Spectral source scan error!");
  m_strReport = text;
  p->setDlgInfo(text);
  return done ? 1 : 0;
}

// Estimates the memory in double, so large products don't overflow in the total. Without inverse
// data it gives 0, so the figure means something only after the lead fields are prepared.
double CMEGVlmScnSrcWavBeamqv::scanBytes() const {
  const CSrcSnsSpctmPrcsqv* p = m_pPipeline;
  if (p == nullptr || p->invData == nullptr) return 0.0;
  // The window includes both ends: samples 100 to 355 make 256 rows.
  const int64_t V = p->invData->getNumVxl(), R = p->windowEnd - p->windowStart + 1;
  // With a sum over trials two images exist at once, the one being scanned and the sum.
  const int64_t images = (p->multiTrialSum && p->trialSelectMode != 0) ? 2 : 1;
  double bytes = srcscan::imageBytes(V, p->valuesPerVoxel, p->srcTimeSlices, images);
  bytes += p->trialSpectraBytes();
  bytes += threads() * CSrcWaveVoxelWork::bytes(R, p->knlRows, p->invData->getNumLfMnt(), p->invData->getNumSns());
  return bytes;
}

int CMEGVlmScnSrcWavBeamqv::gridSrcScanPrepared() {
  CSrcSnsSpctmPrcsqv* p = m_pPipeline;
  if (p == nullptr) return 0;
  // Each refusal is both stored and shown; the stored text tells gridSrcScan that the user has
  // already been given a reason.
  auto refuse = [&](const char* text) {
    m_strReport = CString(text);
    p->showMessage(m_strReport);
    return 0;
  };
  if (p->filterMode == 1 && p->getCurrentFilter() == nullptr)
    return refuse("There is no current filter to filter the trials with; set one up first.");
  if (p->filterMode != 0 && p->filterMode != 1) return refuse("Unknown filter mode for the source scan.");
  if (p->trialSelectMode < 0 || p->trialSelectMode > 2) return refuse("Selected trial-trigger error!");
  if (p->trialSelectMode == 2 && p->markerData == nullptr) return refuse("No marker class is selected for the scan.");
  if (p->accumulate != 0 && p->accumulate != 1) return refuse("Unknown time mode for the source scan.");
  // scanTrial refuses an image with fewer values, so every trial would fail; here it is caught
  // once, before the loop.
  if (p->valuesPerVoxel < CSrcSnsSpctmPrcsqv::kPowerValues)
    return refuse("The source-wave scan stores 9 values per voxel: Voxel Items must be 9 or more.");
  if (p->lfPickImage == nullptr) return refuse("Initializing scan error!");
  CString message;
  // Comes before the kernels are set up, so a scan that is too large is refused before that work.
  if (!srcscan::checkScanMemory(scanBytes(), "the source-wave scan's images and spectra", message)) {
    m_strReport = message;
    p->showMessage(message);
    return 0;
  }
  if (!p->_07aCheckSetWavKnl2InvData4MomBcm()) return refuse("Initializing scan error!");
  return 1;
}

int CMEGVlmScnSrcWavBeamqv::gridSrcScanInit() {
  CSrcSnsSpctmPrcsqv* p = m_pPipeline;
  if (p == nullptr) return 0;
  // An empty report after a failure means that no reason was given yet; gridSrcScan then supplies
  // the general text.
  m_strReport.Empty();
  p->autoConfirm = 1;
  p->getFwd(true);
  p->getInvSpctm(true);
  // The order matters: the trial search runs before the lead fields are made, and these before the
  // inverse data are filled from them. The first failure ends the chain.
  if (!p->checkTrlData4SrcSpctmScn(nullptr) || !getCheck1stTrl4InitFwdInvData() || !p->grdSrcDewar2VoxSnsLfx() ||
      !p->fwdVoxSnsLf2InvsVoxSnsLf())
    return 0;
  return gridSrcScanPrepared();
}

int CMEGVlmScnSrcWavBeamqv::gridSrcScan() {
  if (!gridSrcScanInit()) {
    if (m_pPipeline != nullptr && m_strReport.IsEmpty()) {
      m_strReport = CString("Initializing scan error!");
      m_pPipeline->showMessage(m_strReport);
    }
    // The preparation may have rented a sum trial. The trial loop, which normally gives it back,
    // doesn't run after a failure, so it is returned here.
    if (m_pPipeline != nullptr && m_pPipeline->sumTrial != nullptr && m_pPipeline->megData != nullptr) {
      m_pPipeline->megData->wkVtTrialReturn(m_pPipeline->sumTrial);
      m_pPipeline->sumTrial = nullptr;
    }
    return 0;
  }
  return gridSrcScan01AllTrials();
}
