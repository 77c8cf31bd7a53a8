// Windows, trial data, moments, match values and the complete EEG scan pipeline.
#include "source/scan_pipelines/eeg_basic_process/EEGVolumLocalqvTime.h"

#include "afx/MessageBox.h"
#include "afxui/Dialog.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/matrix/MatrixPermut1D.h"
#include "source/cai_engines/source_scan_basic_process/ScanMatchLayerT.h"
#include "source/cai_engines/source_scan_basic_process/ScanMomentLayerT.h"
#include "source/cai_engines/source_scan_basic_process/ScanTimeLayersT.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"

#include <algorithm>
#include <new>
#include <vector>

// Cuts trial samples into matrices that match a voxel's electrodes, and prepares the work
// matrices, match counts and settings of the scan. The trial readers turn a window or a sample
// pair into ranges and hand them to buildTrialMatrix, which does the channel checks, scaling,
// referencing and layout. The inverse data supplies the voxel records and the flag for the average
// reference, so it has to be filled before voxel data is read. _60bInitWavMtx4MomBcmp repeats the
// window check before allocating, because that check can change the scan mode and the slice count.
template class CScanTimeLayer<CEEGVolumLocalqv>;
template class CScanFilterLayer<CEEGVolumLocalqvTime>;
template class CScanMomentLayer<CEEGVolumLocalqvTime02SrcEldTrlSelect>;
template class CScanMatchLayer<CEEGVolumLocalqvTime08SrcImaging>;

int CEEGVolumLocalqvTime::checkdata4srcscan(int autoConfirmNow) {
  if (!checkWindowsByAccumulation(autoConfirmNow, kRealTimeLimit)) return 0;
  // Accumulation sizes its work matrices by this count, which is taken from window 0 alone.
  accumSliceCount = sliceCount[0];
  return 1;
}

// Resolves and checks everything first, then fills the matrix one sample at a time across all
// electrodes, since the average reference needs the whole set of one instant. At most two ranges
// fit, because a and b have two slots.
int CEEGVolumLocalqvTime02SrcEldTrlSelect::buildTrialMatrix(const CFISrcElectrodeLf* record, CMDTrialqv* trial,
                                                             const int64_t* first, const int64_t* last, int ranges,
                                                             bool timeRows, CMMatrix2Dqv* out,
                                                             bool refuseLastZero, int pair) const {
  if (trial == nullptr || out == nullptr || record == nullptr || ranges < 1) return 0;
  auto* self = const_cast<CEEGVolumLocalqvTime02SrcEldTrlSelect*>(this);
  const int64_t sensors = record->numSns;
  int64_t a[2], b[2], rows = 0;
  CMDChannelqv** channels =
      trialSampleRanges(trial, sensors >= 1, first, last, ranges, refuseLastZero, a, b, rows);
  if (channels == nullptr) return 0;
  const int64_t n = trial->getTotalSample(-1);
  std::vector<double> sample;
  try {
    sample.resize(static_cast<size_t>(sensors));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // With 64 electrodes and 200 samples the shape is 200 x 64 for timeRows and 64 x 200 otherwise.
  // The channel checks come after this, so a return of 0 below can leave out resized without valid
  // contents.
  if (out->checkInit(timeRows ? rows : sensors, timeRows ? sensors : rows, false) == nullptr) return 0;
  const int total = trial->getTotalChannel();
  // The factor applies only to the trial it was computed for: a normFactor of 4 multiplies that
  // trial's samples by 0.25, while another trial or a factor of 0 keeps them as recorded.
  const double scale = normTrial.is(trial) && normFactor > 0.0 ? 1.0 / normFactor : 1.0;
  std::vector<const double*> waves(static_cast<size_t>(sensors)), partners(static_cast<size_t>(sensors));
  for (int64_t s = 0; s < sensors; ++s) {
    const CFiElectrodeLf& e = record->snsLf[s];
    if (e.chnlID < 0 || e.chnlID >= total || channels[e.chnlID] == nullptr) return 0;
    waves[s] = channels[e.chnlID]->getDataWave();
    // The fill loop indexes the waves without further checks, so a channel shorter than the trial
    // is refused here.
    if (waves[s] == nullptr || channels[e.chnlID]->getTotalSample() < n) return 0;
    if (pair == 0) continue;
    const int64_t p = e.chnlID2;
    if (p >= 0 && p < total && channels[p] != nullptr && channels[p]->getTotalSample() >= n)
      partners[s] = channels[p]->getDataWave();
    // The pointer is still null for a partner index out of range, an absent channel, a channel
    // that is too short or one without data, so one test covers all four.
    if (partners[s] == nullptr) {
      CString text;
      text.Format("Electrode %I64d (channel %I64d) has no partner channel in the trial.", s, e.chnlID);
      self->showMessage(text);
      return 0;
    }
  }
  // The lead fields were referenced over exactly these electrodes: every sample gets the same
  // projector. Pair values are taken as recorded.
  const bool reference = pair == 0 && timInvData != nullptr && timInvData->m_bAvgRef;
  // row runs on across the ranges: samples 100..149 followed by 300..349 fill rows 0..49 and
  // 50..99, both ends included.
  int64_t row = 0;
  for (int r = 0; r < ranges; ++r) {
    for (int64_t t = a[r]; t <= b[r]; ++t, ++row) {
      for (int64_t s = 0; s < sensors; ++s) {
        double v = waves[s][t];
        // For a channel value of 6 and a partner value of 2, the minus form gives 2 and the plus
        // form 4.
        if (pair < 0)
          v = (waves[s][t] - partners[s][t]) / 2.0;
        else if (pair > 0)
          v = (waves[s][t] + partners[s][t]) / 2.0;
        sample[s] = v * scale;
      }
      // Values 1, 2 and 6 have the mean 3 and become -2, -1 and 3. The scale is common to all
      // electrodes, so applying it before the reference gives the same result as applying it
      // after.
      if (reference && !CEDataTimeInverse::setAvgRef4Data(sensors, sample.data())) return 0;
      for (int64_t s = 0; s < sensors; ++s) {
        if (timeRows)
          (*out)[row][s] = sample[s];
        else
          (*out)[s][row] = sample[s];
      }
    }
  }
  return 1;
}

int CEEGVolumLocalqvTime02SrcEldTrlSelect::_36getPSVL_TrlDataSI2MtTimSns(const CFISrcElectrodeLf* record,
                                                                        CMDTrialqv* trial, int window,
                                                                        CMMatrix2Dqv* out) const {
  int64_t a[2], b[2];
  // A range count below 1 is not tested here, because buildTrialMatrix refuses it.
  const int ranges = windowRanges(window, a, b);
  return buildTrialMatrix(record, trial, a, b, ranges, true, out);
}

int CEEGVolumLocalqvTime02SrcEldTrlSelect::_36getPSVL_TrlDataSI2MtTimSnsGrdMinus(const CFISrcElectrodeLf* record,
                                                                               CMDTrialqv* trial, int window,
                                                                               CMMatrix2Dqv* out) {
  int64_t a[2], b[2];
  const int ranges = windowRanges(window, a, b);
  // A nonzero pair also turns the average reference off.
  return buildTrialMatrix(record, trial, a, b, ranges, true, out, false, -1);
}

int CEEGVolumLocalqvTime02SrcEldTrlSelect::_36getPSVL_TrlDataSI2MtTimSnsGrdPlus(const CFISrcElectrodeLf* record,
                                                                              CMDTrialqv* trial, int window,
                                                                              CMMatrix2Dqv* out) {
  int64_t a[2], b[2];
  const int ranges = windowRanges(window, a, b);
  return buildTrialMatrix(record, trial, a, b, ranges, true, out, false, 1);
}

int CEEGVolumLocalqvTime02SrcEldTrlSelect::_36getSrcTrlDataSI2MtTimSns(int64_t voxel, CMDTrialqv* trial, int window,
                                                                      CMMatrix2Dqv* out) {
  // Without a target the samples go to the pipeline's own matrix of that window. A window outside
  // 0..2 leaves out null, which buildTrialMatrix refuses, as it does the null record that results
  // when there is no inverse data.
  if (out == nullptr) out = window >= 0 && window < 3 ? &dataMtx[window] : nullptr;
  int64_t a[2], b[2];
  const int ranges = windowRanges(window, a, b);
  const CFISrcElectrodeLf* record = timInvData != nullptr ? timInvData->getVxlSnsLf4VxlID(voxel) : nullptr;
  return buildTrialMatrix(record, trial, a, b, ranges, true, out);
}

int CEEGVolumLocalqvTime02SrcEldTrlSelect::_36getSrcTrlDataSI2MtSnsTim(int64_t voxel, CMDTrialqv* trial, int window,
                                                                      CMMatrix2Dqv* out) {
  // The default target differs from the time x electrodes form, so both layouts of one window can
  // be held at once.
  if (out == nullptr) out = window >= 0 && window < 3 ? &snsTimMtx[window] : nullptr;
  int64_t a[2], b[2];
  const int ranges = windowRanges(window, a, b);
  const CFISrcElectrodeLf* record = timInvData != nullptr ? timInvData->getVxlSnsLf4VxlID(voxel) : nullptr;
  return buildTrialMatrix(record, trial, a, b, ranges, false, out);
}

int CEEGVolumLocalqvTime02SrcEldTrlSelect::_37getSrcTrlData2MtxTimSns(int64_t voxel, CMDTrialqv* trial, int64_t first,
                                                                     int64_t last, CMMatrix2Dqv* out) {
  const CFISrcElectrodeLf* record = timInvData != nullptr ? timInvData->getVxlSnsLf4VxlID(voxel) : nullptr;
  // The two sample numbers are passed by address as arrays of length one, which makes them a
  // single range.
  return buildTrialMatrix(record, trial, &first, &last, 1, true, out);
}

int CEEGVolumLocalqvTime02SrcEldTrlSelect::_37getSrcTrlData2MtxSnsTim(int64_t voxel, CMDTrialqv* trial, int64_t first,
                                                                     int64_t last, CMMatrix2Dqv* out) {
  const CFISrcElectrodeLf* record = timInvData != nullptr ? timInvData->getVxlSnsLf4VxlID(voxel) : nullptr;
  return buildTrialMatrix(record, trial, &first, &last, 1, false, out, true);
}

namespace {

// Entry s of both vectors belongs to row s of the electrodes x time matrix. Either pointer may be
// null when the caller does not want that vector.
int fillIndexVectors(const CFISrcElectrodeLf* record, CMMatrixPermut1Dqv* channels, CMMatrixPermut1Dqv* indices) {
  const int64_t n = record->numSns;
  if (channels != nullptr) {
    if (!channels->checkInit(n, true)) return 0;
    for (int64_t s = 0; s < n; ++s) channels->getData()[s] = record->snsLf[s].chnlID;
  }
  if (indices != nullptr) {
    if (!indices->checkInit(n, true)) return 0;
    for (int64_t s = 0; s < n; ++s) indices->getData()[s] = record->snsLf[s].snsID;
  }
  return 1;
}

}  // namespace

int CEEGVolumLocalqvTime02SrcEldTrlSelect::_36getSrcTrlDataSI2MtxSnsTimCiSi(const CFISrcElectrodeLf* record,
                                                                           CMDTrialqv* trial, int window,
                                                                           CMMatrix2Dqv* out,
                                                                           CMMatrixPermut1Dqv* channels,
                                                                           CMMatrixPermut1Dqv* sensors) const {
  // The vectors are sized from the record before buildTrialMatrix can judge it, so an empty record
  // is turned away here. They are already filled if the matrix then fails.
  if (record == nullptr || record->numSns < 1 || !fillIndexVectors(record, channels, sensors)) return 0;
  int64_t a[2], b[2];
  const int ranges = windowRanges(window, a, b);
  return buildTrialMatrix(record, trial, a, b, ranges, false, out);
}

int CEEGVolumLocalqvTime02SrcEldTrlSelect::_37getSrcTrlData2MtxSnsTimCiSi(const CFISrcElectrodeLf* record,
                                                                         CMDTrialqv* trial, int64_t first,
                                                                         int64_t last, CMMatrix2Dqv* out,
                                                                         CMMatrixPermut1Dqv* channels,
                                                                         CMMatrixPermut1Dqv* sensors) const {
  // The matrix comes first here, so the index vectors stay untouched when it fails.
  if (record == nullptr || !buildTrialMatrix(record, trial, &first, &last, 1, false, out, true)) return 0;
  return fillIndexVectors(record, channels, sensors);
}

int CEEGVolumLocalqvTime06MomPcmp::_60bInitWavMtx4MomBcmp() {
  if (scanMode != kScanRealTime && scanMode != kScanAccumulation) return 0;
  // The argument 1 suppresses the question, so a window above kRealTimeLimit switches real-time
  // mode to accumulation silently. scanMode must therefore be read again below, after this call.
  if (!checkdata4srcscan(1) || timInvData == nullptr) return 0;
  const int64_t s = timInvData->getNumSns(), l = timInvData->getNumLfMnt();
  if (s <= 0 || l <= 0) return 0;
  auto size = [&](int w, int64_t rows) {
    // Three matrices are rows x s and one is rows x l. For 1000 rows, 64 electrodes and 3
    // components that is 1000 * (192 + 3) * 8 = 1,560,000 bytes. Multiplying by rows in double
    // avoids integer overflow.
    const double bytes = static_cast<double>(rows) * (3 * s + l) * sizeof(double);
    if (!checkMemory(bytes, "the scan's work matrices")) return false;
    return dataMtx[w].checkInit(rows, s, true) != nullptr && bcmpMtx[w].checkInit(rows, s, true) != nullptr &&
           momMtx[w].checkInit(rows, l, true) != nullptr && auxMtx[w].checkInit(rows, s, true) != nullptr;
  };
  if (scanMode == kScanRealTime) {
    for (int w = 0; w < 3; ++w)
      if (windowOn[w] && windowSize[w] > 0 && !size(w, windowSize[w])) return 0;
    return 1;
  }
  // Accumulation works in window 0 alone, so that window is enabled even if it was off. The other
  // two are switched off only once the matrices exist, so a failure leaves their flags as they
  // were.
  windowOn[0] = 1;
  if (accumSliceCount < 1 || !size(0, accumSliceCount)) return 0;
  windowOn[1] = windowOn[2] = 0;
  return 1;
}

int64_t CEEGVolumLocalqvTime08SrcImaging::_81GetMatchCgcMn4BmeaBcmp(int64_t voxel, int window, int64_t sample,
                                                                   int64_t row, int64_t& count, double* out) {
  // Picked forward electrodes: computed potentials from the forward lead field, measured
  // samples from the trial, both referenced to the picked electrodes' average.
  int64_t written = 0;
  // The first callback sets the reference flag on whichever matcher is in use, and the second
  // loads the picked electrodes for this sample. The trial's trigger shift is added because sample
  // counts without it: sample 200 with a shift of 15 reads 215.
  const int64_t used = rowMatchValues(
      momToEcmp, voxel, window, row, count, written, out, [](auto& matcher) { matcher.m_bAverageReference = true; },
      [&](auto& matcher) {
        return matcher.setPickSnsBcmBmea2MtxS(mdTrial, window, sample + getTrialTriggerShift(mdTrial), voxel);
      });
  if (used <= 0) return 0;
  // used tells momentValues how much of out is already taken, so the moment values follow the
  // match values instead of overwriting them.
  return momentValues(window, row, used, count, out);
}

int CEEGVolumLocalqvTime09ScanInfo::checkPatternMatchParam() {
  if (timInvData == nullptr) return 0;
  const int64_t s = timInvData->getNumSns();
  // The key count has to stay below the electrode count, which leaves no room for a key electrode
  // with fewer than two.
  if (s < 2) return 0;
  // With 64 electrodes, a stored total of 80 becomes 64 and a key count of 64 becomes 63. Smaller
  // values stay as they are.
  if (timInvData->m_nTotalSns > s) timInvData->m_nTotalSns = static_cast<int32_t>(s);
  if (timInvData->m_nKeySns > s - 1) timInvData->m_nKeySns = s - 1;
  // The matcher takes the lowered counts, so these copies must follow the limits above and precede
  // ccgCmpSelect.
  ampMatch.m_nTotalSelect = timInvData->m_nTotalSns;
  ampMatch.m_nKeySelect = timInvData->m_nKeySns;
  ampMatch.m_nSns = s;
  ampMatch.m_nKeySns = timInvData->m_nKeySns;
  ampMatch.ccgCmpSelect(-1);
  return prepareMatchers(s);
}

int CEEGVolumLocalqvTimeqv::setSettings(const CEEGVolumLocalqvTimeqv* other) {
  // Copying from itself counts as success and changes nothing.
  if (other == nullptr || other == this) return other != nullptr ? 1 : 0;
  // The pipeline as a whole is not copyable, so the matrix-work base is assigned on its own
  // through a cast, and the remaining settings follow piece by piece.
  static_cast<CSFFMatriqv&>(*this) = static_cast<const CSFFMatriqv&>(*other);
  svdFace = other->svdFace;
  copyScanSettings(*other);
  return copySamAndScanMode(*other);
}

int CEEGVolumLocalqvTimeqv::cbfshowDlgSrcModeling() {
  // The callback's result is returned unchanged. Without a callback the user sees a message and
  // the result is 0.
  if (srcModelingCallback != nullptr) return srcModelingCallback(0, this);
  showMessage(CString("Dialog for source modeling has not been initialized?!"));
  return 0;
}

