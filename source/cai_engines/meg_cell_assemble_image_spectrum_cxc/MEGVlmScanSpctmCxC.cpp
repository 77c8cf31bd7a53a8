// The spectral channel-by-channel scan engine: its two stores, the voxel pass, the image of a
// trial, the trial loop and the scan entry.
#include "source/cai_engines/meg_cell_assemble_image_spectrum_cxc/MEGVlmScanSpctmCxC.h"

#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/CaiScanRoot.h"
#include "source/cai_engines/source_scan_basic_process/PairScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/ScanImageSums.h"
#include "source/cai_engines/source_scan_basic_process/ScanNotes.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_cxc/MEGSpctmCxCSrcPrcs.h"
#include "source/solver_core/spectrum/MDataSpctm.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <memory>

namespace {
using Image = std::unique_ptr<CVolumSourcImagqv>;
}  // namespace

// The pointer is only stored, so the pipeline must outlive its use here. Null is accepted as well;
// the note and the scan methods test for it themselves.
int CMEGVlmScanSpctmCxC::setSettings(CMEGSpctmCxCSrcPrcsqv* pipeline) {
  m_pPipeline = pipeline;
  return 1;
}

// Without a pipeline the caller's text is replaced; with one, the lines are appended to whatever
// the note already holds.
int CMEGVlmScanSpctmCxC::getSrcCmpNote(CString& note) const {
  const CMEGSpctmCxCSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr) {
    note = CString("No information is available");
    return 0;
  }
  CString line;
  // The forward model's settings; the reference setting is the pipeline's while it has no model.
  const CMForwardqv* f = p->forwardModel.get();
  line.Format("Fwd ref:%d \n", f != nullptr ? f->useReferenceSensors : p->referenceSensors);
  note += line;
  if (f != nullptr) {
    line.Format("Fwd mu4pi:%.18f \n", f->mu4PiRatio);
    note += line;
    line.Format("Fwd coil point:%d \n", f->integrationOrder);
    note += line;
    line.Format("Fwd sensor type:%d \n", f->sensorModel);
    note += line;
  }
  srcscan::appendForwardDataNote(note, p->fwdData);
  // The pair fits invert by the SVD pseudo-inverse: the inverse engines' type 1.
  line.Format("Inv mode:%d \n", 1);
  note += line;
  return 1;
}

std::vector<int64_t> CMEGVlmScanSpctmCxC::checkGetAcmNum(int64_t R, int64_t S, int64_t& remainder) {
  // No counts (and the remainder as it was) unless the rows exceed the slices.
  if (S >= R) return {};
  // Twelve rows on five slices give 3, 3, 2, 2, 2. These counts must agree with the j % S fold in
  // scan(), which divides by them.
  return srcscan::accumulationCounts(R, S, remainder);
}

// A positive setting is capped at 64, so 100 gives 64; zero or less takes the default. Both scan()
// and the memory estimate at set-up ask here, so the estimate covers the workers that are started.
int CMEGVlmScanSpctmCxC::threads() const {
  return m_nThreads > 0 ? std::min(m_nThreads, 64) : srcscan::defaultScanThreads();
}

namespace {

// Turns a flat offset, counted in doubles from the start of the image, into a pointer to n values,
// or null when they do not fit. The image keeps ownership.
double* record(int64_t index, CVolumSourcImagqv* image, int64_t n) {
  if (image == nullptr || image->getTimeVoxelPt() == nullptr || n < 1 || index < 0) return nullptr;
  const int64_t P = image->getDataPts4Voxel();
  const int64_t total = image->getSizeWHD() * P * image->getTimeSliceTotal();
  // With 21 values per voxel, offset 42 and n = 21 fill voxel 2 exactly, while offset 45 is
  // refused because 3 + 21 exceeds 21. The second test keeps the end inside the last slice.
  if (index % P + n > P || index + n > total) return nullptr;  // never into the next voxel
  return image->getTimeVoxelPt() + index;
}

}  // namespace

int CMEGVlmScanSpctmCxC00VoxelProduceStore::setData2SrcImge(int64_t index, CVolumSourcImagqv* image, int64_t n,
                                                            const double* values) {
  double* r = record(index, image, n);
  if (r == nullptr || values == nullptr) return 0;
  std::copy(values, values + n, r);
  return 1;
}

// Adds to what the image already holds, so a fold gives right sums only if the image starts at
// zero.
int CMEGVlmScanSpctmCxC00VoxelProduceStore::acmData2SrcImge(int64_t index, CVolumSourcImagqv* image, int64_t n,
                                                            const double* values) {
  double* r = record(index, image, n);
  if (r == nullptr || values == nullptr) return 0;
  for (int64_t k = 0; k < n; ++k) r[k] += values[k];
  return 1;
}

int CMEGVlmScanSpctmCxC02aLfdPickGrdSns::lfdGrdSpctmSrcScan2RealTime(CMDTrialqv* trial, int kind,
                                                                     CVolumSourcImagqv* image) {
  return scan(trial, kind, image, false, false);
}

int CMEGVlmScanSpctmCxC02aLfdPickGrdSns::lfdGrdSpctmSrcScan2Acum(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image) {
  return scan(trial, kind, image, true, false);
}

int CMEGVlmScanSpctmCxC02bBcmPickGrdSns::bcmGrdSpctmSrcScan2RealTime(CMDTrialqv* trial, int kind,
                                                                     CVolumSourcImagqv* image) {
  return scan(trial, kind, image, false, true);
}

int CMEGVlmScanSpctmCxC02bBcmPickGrdSns::bcmGrdSpctmSrcScan2Acum(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image) {
  return scan(trial, kind, image, true, true);
}

// All four public scans end here and differ only in the two flags. Voxels are shared out among
// threads, and each voxel runs through all its rows on one thread: pick, then moments or beam,
// score and store. A voxel that fails is zeroed and counted without failing the scan; 0 is
// returned for unsuitable arguments, a beam that cannot be prepared or a stop.
int CMEGVlmScanSpctmCxC02aLfdPickGrdSns::scan(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image, bool accumulate,
                                              bool computedField) {
  CMEGSpctmCxCSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr || trial == nullptr || image == nullptr || image->getTimeVoxelPt() == nullptr || kind != 0) return 0;
  static const char* const prefixes[2][2] = {
      {"Volumetrical LfSpctm Realtime source-imaging: ", "Volumetrical LfSpctm Acum source-imaging: "},
      {"Volumetrical BcmSpctm Realtime source-imaging: ", "Volumetrical BcmSpctm Acum source-imaging: "}};
  p->progressPrefix = CString(prefixes[computedField ? 1 : 0][accumulate ? 1 : 0]);
  const int64_t V = p->pairVoxels(), P = image->getDataPts4Voxel(), S = image->getTimeSliceTotal();
  // Both ends of the working window belong to it: 0 to 11 is 12 rows.
  const int64_t R = p->workSelect[1] - p->workSelect[0] + 1;
  // The row buffer has room for the larger of the image's record and the fit's full set of values,
  // so a scorer can write its whole set even when the image keeps fewer.
  const int64_t width = std::max<int64_t>(P, CSpctmPatternFit::kValues);
  // Real time needs a slice for every row, and a fold needs no more slices than rows. With 12
  // rows, 5 slices suit only the fold, and 12 suit both.
  if (V < 1 || image->getSizeWHD() != V || R < 1 || (!accumulate && S < R) || (accumulate && S > R)) return 0;
  int64_t remainder = 0;
  // Empty when rows and slices are equal in number; each slice then receives one row and needs no
  // division.
  const std::vector<int64_t> counts = checkGetAcmNum(R, S, remainder);
  struct Worker {
    CSpctmCxcVoxelWork work;
    std::vector<double> row;
    int64_t failed = 0;
  };
  // The computed-field beam is prepared once for the trial, then for every thread's work.
  if (computedField && !p->_09aCheckInitBcmPickSns()) return 0;
  // One worker for each thread, with its own work, row buffer and failure count, so the pass needs
  // no locks for them.
  std::vector<Worker> workers(static_cast<size_t>(threads()));
  for (Worker& w : workers) {
    w.work.fit = p->patternFit;
    w.row.assign(static_cast<size_t>(width), 0.0);
    if (computedField && !p->prepareBeam(w.work)) return 0;
  }
  // Doubles per slice. With 40 voxels of 21 values it is 840, so voxel 21 in slice 5 starts at 5 *
  // 840 + 21 * 21 = 4641.
  const int64_t stride = V * P;
  double* out = image->getTimeVoxelPt();
  const int finished = srcscan::parallelVoxelPass(V, static_cast<int>(workers.size()), 16, &m_bStop,
                                                  [&](int thread, int64_t v) {
    Worker& w = workers[static_cast<size_t>(thread)];
    // An unusable voxel is left before anything is written: its record stays as the image came,
    // and it does not count as failed.
    if (!p->voxelUsable(v)) return;
    bool ok = p->pickVoxel(w.work, v) != 0;
    for (int64_t j = 0; ok && j < R; ++j) {
      // Set anew for every row, because its value after scoring limits how many values are stored.
      int64_t count = width;
      if (computedField) {
        // The beam's scorers answer 1 whatever their fit answers: a row they leave unwritten
        // stores zeros, not the values of the row before.
        std::fill(w.row.begin(), w.row.end(), 0.0);
        ok = p->beamRow(w.work, trial, kind, j) && p->beamScore(w.work, j, count, w.row.data());
      } else {
        ok = p->momentRow(w.work, j) && p->scoreRow(w.work, j, count, w.row.data());
      }
      if (!ok) break;
      // Values beyond the image's record are dropped; if the scorer gives fewer, the rest of the
      // record is left untouched.
      const int64_t n = std::min(count, P);
      // When folding onto 5 slices, row 7 goes to slice 2. The offset depends on v, so threads
      // working on different voxels never write to the same record.
      const int64_t index = (accumulate ? j % S : j) * stride + v * P;
      ok = (accumulate ? acmData2SrcImge(index, image, n, w.row.data()) : setData2SrcImge(index, image, n, w.row.data())) != 0;
    }
    if (!ok) {
      // The voxel is cleared in every slice, not only in the row that failed, so no partly filled
      // or partly summed series stays behind.
      for (int64_t s = 0; s < S; ++s) std::fill(out + s * stride + v * P, out + s * stride + (v + 1) * P, 0.0);
      ++w.failed;
    }
  });
  // Added up after the pass, when no thread is writing any more. The total grows from trial to
  // trial and includes the voxels of a stopped pass.
  for (const Worker& w : workers) m_nFailedVoxels += w.failed;
  // A stopped pass returns before the division, so a folded image would still hold raw sums;
  // srcScanTrl() discards the image on this 0.
  if (!finished) {
    m_bStopped = true;
    return 0;
  }
  if (accumulate) {
    // Every slice divided once by the rows it received (also when the fold is uneven).
    for (int64_t s = 0; s < S && s < static_cast<int64_t>(counts.size()); ++s) {
      const double c = static_cast<double>(counts[static_cast<size_t>(s)]);
      if (c <= 0) continue;
      // Voxels zeroed after a failure stay zero here, since only the sums are scaled.
      for (int64_t i = s * stride; i < (s + 1) * stride; ++i) out[i] /= c;
    }
  }
  return 1;
}

int CMEGVlmScanSpctmCxC04setScanStore::selectGridScan4TrlSam(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image) {
  CMEGSpctmCxCSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr) return 0;
  // Any store mode other than 0 folds here, though gridSrcScanInit() admits only 0 and 1. The scan
  // types accepted there must match the cases below.
  switch (p->srcScanType) {
    case 0:
      return p->storeMode != 0 ? lfdGrdSpctmSrcScan2Acum(trial, kind, image) : lfdGrdSpctmSrcScan2RealTime(trial, kind, image);
    case 1:
      return p->storeMode != 0 ? bcmGrdSpctmSrcScan2Acum(trial, kind, image) : bcmGrdSpctmSrcScan2RealTime(trial, kind, image);
    default:
      p->showMessage(CString("This algorithm is not availble"));
      return 0;
  }
}

// Filters the trial, loads its cross spectra, scans them into a new image and hands that image to
// the trial. Until the hand-over the image belongs to this method, so every early return frees it
// and leaves the trial without one.
int CMEGVlmScanSpctmCxC07TrlScan::srcScanTrl(CMDTrialqv* trial, CVolumSourcImagqv* sum, CVolumSourcImagqv*,
                                             CVolumSourcImagqv*) {
  CMEGSpctmCxCSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr || trial == nullptr) return 0;
  if (p->goodTrialsOnly && !trial->isGoodTrial()) return 0;
  // Virtual trials are skipped only when both settings ask for it; with selection mode 0 they are
  // scanned even if only recorded trials are wanted.
  if (p->recordedTrialsOnly && p->trialSelectMode != 0 && trial->isVirtualTrial()) return 0;
  // Has to come before the scan, whose rows are read from the cross spectra set here.
  if (!p->_07bCheckSetTrlSpctmCCData4MomBcm(trial, 0, true)) return 0;
  Image image(p->_91getSam4Default(-1, -1));
  if (!image || !selectGridScan4TrlSam(trial, 0, image.get())) return 0;
  // The sum is touched only if voxels, values per voxel and slices all agree, since the loop runs
  // over both as flat arrays. The dataset scan passes no sum.
  if (sum != nullptr && sum->getTimeVoxelPt() != nullptr && sum->getSizeWHD() == image->getSizeWHD() &&
      sum->getDataPts4Voxel() == image->getDataPts4Voxel() && sum->getTimeSliceTotal() == image->getTimeSliceTotal()) {
    const int64_t n = image->getSizeWHD() * image->getDataPts4Voxel() * image->getTimeSliceTotal();
    for (int64_t i = 0; i < n; ++i) sum->getTimeVoxelPt()[i] += image->getTimeVoxelPt()[i];
  }
  appendScanChannelNote(p, image->notes);
  // Ownership passes to the trial only when it accepts the image; otherwise the smart pointer
  // frees it on return.
  if (p->addNewFnctVlum2Trial(image.get(), trial, CString("SCCDSS"))) image.release();
  return 1;
}

int CMEGVlmScanSpctmCxC08DatasetScan::getCheck1stTrl4InitFwdInvData() {
  CMEGSpctmCxCSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr || p->megData == nullptr) return 0;
  return srcscan::firstPairScanTrial(p);
}

// Expects a successful gridSrcScanInit(), which prepares the windows, lead fields and picks that
// every trial shares. A negative mode means the run was refused.
int CMEGVlmScanSpctmCxC08DatasetScan::gridSrcScan01AllTrials() {
  CMEGSpctmCxCSrcPrcsqv* p = m_pPipeline;
  const int mode = srcscan::pairScanMode(*this, p);
  if (mode < 0) return 0;
  CMEGDataqv* data = p->megData;
  // One image per trial and no summed images: the engine rents no storing trial.
  m_bProcessing = 1;
  // The trial scanned last is made current afterwards.
  const int before = data->getCurrentTrialIndx();
  int last = -1;
  CString text;
  const bool done = srcscan::scanPairTrials(
      *this, p, data, mode, p->methodNote,
      {"SptcmCCDSC for trial %s with %s has done!", "SptcmCCDSC stopped after %d of the trials (%d done)."},
      [&](CMDTrialqv* trial, bool) { return srcScanTrl(trial, nullptr, nullptr, nullptr) != 0; }, text, last);
  // A result trial the pipeline holds goes back to its dataset, without images.
  if (done && p->sumTrial != nullptr && m_nSucceededTrials > 1) {
    p->_99addSamSum2TrlSum(nullptr, nullptr, nullptr, p->sumTrial, static_cast<int>(m_nSucceededTrials));
    // Cleared so that the pipeline no longer points to a trial it has given back.
    p->sumTrial = nullptr;
  }
  srcscan::finishPairScan(*this, p, data, last, before, done, text, [p] {
    p->updateMEGdata();
    p->updateSpctmCxCdata();
  });
  p->lastMessage = text;
  return done ? 1 : 0;
}

// Goes from cheap checks of the settings to the selections, the first trial, the lead fields, the
// picks and finally the memory. Later steps build on earlier ones: the picks need lead fields, and
// the estimate needs the pair lists and window sizes.
int CMEGVlmScanSpctmCxCqv::gridSrcScanInit() {
  CMEGSpctmCxCSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr) return 0;
  m_strReport.Empty();
  // Clears an earlier stop request, so stop() has an effect only when called after this point.
  m_bStop = 0;
  p->autoConfirm = 1;
  auto refuse = [&](const char* text) {
    m_strReport = CString(text);
    p->showMessage(m_strReport);
    return 0;
  };
  // For pipeline calls that leave their own reason in lastMessage, whereas refuse() brings its
  // text and also shows it.
  auto failed = [&]() {
    m_strReport = p->lastMessage;
    return 0;
  };
  if (p->srcScanType != 0 && p->srcScanType != 1) return refuse("This algorithm is not availble");
  if (p->valueKind == CMEGSpctmCxCSrcPrcsqv::kRealImag)
    return refuse("Real and imaginary parts together are not available for the spectral Cxc scan.");
  if (p->valueKind != CMEGSpctmCxCSrcPrcsqv::kReal && p->valueKind != CMEGSpctmCxCSrcPrcsqv::kImag &&
      p->valueKind != CMEGSpctmCxCSrcPrcsqv::kDerived)
    return refuse("Unknown spectral value kind for the spectral Cxc scan.");
  if (!p->setSpctmSrcScanImgType(-1)) return failed();
  if (p->storeMode != 0 && p->storeMode != 1) return refuse("Unknown time mode for the source scan.");
  if (p->trialSelectMode == 2 && p->markerData == nullptr) return refuse("No marker class is selected for the scan.");
  // Emptied so that a failure further down cannot report a message from an earlier step.
  p->lastMessage.Empty();
  if (!p->checkMEGDataSpctmSelect4srcScan()) return failed();
  if (!p->checkSrcImgStoreParam(-1)) return refuse("The slices do not fit the time mode of the scan.");
  if (p->valuesPerVoxel < 1) return refuse("Too few values per voxel for the scan.");
  if (!getCheck1stTrl4InitFwdInvData()) return failed();
  // With a settings image and no lead fields yet, the pipeline computes them on its box; else
  // the caller has put them into the forward data.
  const bool haveLeadFields = p->fwdData != nullptr && p->fwdData->getVoxSnsLfx() != nullptr;
  if (!haveLeadFields && p->getSamSettings(false) != nullptr &&
      (p->getFwd(true) == nullptr || !p->grdSrcDewar2VoxSnsLfx()))
    return refuse("The forward lead fields of the scan could not be computed.");
  // Tested again because there may have been neither lead fields nor a settings image to compute
  // them on.
  if (p->fwdData == nullptr || p->fwdData->getVoxSnsLfx() == nullptr)
    return refuse("The forward lead fields of the scan are missing.");
  // The lead fields are first arranged for the picks, then the voxel data is set up from them; the
  // short circuit keeps the second step from running after a failed first.
  if (!p->fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf() || !p->_07aInitSrcSnsLfGrd4MomBcm()) return failed();
  p->_08aCheckInitLfdPickSns();
  // A beam that cannot be prepared would fail every trial while the run reports it done.
  if (p->srcScanType == 1 && !p->_09aCheckInitBcmPickSns())
    return refuse("The computed-field beam of the spectral Cxc scan cannot be prepared: it needs spectral inverse "
                  "data whose key sensors are at least 1 and at most the forward sensors.");
  // Memory first: one image and the work cubes of every thread (with the beam's fields of
  // every forward sensor and its cubes of the key sensors).
  const int64_t pairs = srcscan::largestVoxelPairs(p);
  // Taken as doubles so that the products below cannot overflow an integer on large selections.
  const double T = static_cast<double>(p->timeSelect[2]), F = static_cast<double>(p->freqSelect[2]);
  double bytes = srcscan::imageBytes(p->pairVoxels(), p->valuesPerVoxel, p->srcTimeSlices, 1);
  // Six doubles for each pair plus three, at every time and frequency point: 12 times, 3
  // frequencies and 1000 pairs take 36 * 6003 * 8 bytes, about 1.7 MB a thread.
  double perThread = T * F * (6.0 * static_cast<double>(pairs) + 3.0) * sizeof(double);
  // With 72 forward sensors, 20 key sensors, 12 times and 3 frequencies the beam adds 15552 +
  // 36288 = 51840 bytes a thread.
  if (p->srcScanType == 1 && p->fwdData != nullptr && p->getInvSpctm(false) != nullptr)
    perThread += F * static_cast<double>(p->fwdData->getNumSns()) * 3.0 * 3.0 * sizeof(double) +
                 T * F * (6.0 * static_cast<double>(p->getInvSpctm(false)->m_nKeySns) + 6.0) * sizeof(double);
  bytes += threads() * perThread;
  return srcscan::pairScanMemoryFits(*this, p, bytes, "the spectral Cxc scan's image and work matrices");
}

// The trial loop starts only if set-up succeeded; after a refusal no trial has been scanned and
// the reason is in m_strReport.
int CMEGVlmScanSpctmCxCqv::gridSrcScan() {
  if (!srcscan::pairScanSetUp(*this, gridSrcScanInit())) return 0;
  return gridSrcScan01AllTrials();
}
