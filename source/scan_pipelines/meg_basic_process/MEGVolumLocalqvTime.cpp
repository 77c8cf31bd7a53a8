// Window checks, trial search, filters and trial data matrices of the MEG scan pipeline.
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTime.h"

#include "afx/MessageBox.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/matrix/MatrixPermut1D.h"
#include "source/cai_engines/source_scan_basic_process/ScanTimeLayersT.h"
#include "source/solver_core/meg/MDataTimeInverse.h"

#include <algorithm>
#include <new>

// Checks the scan windows against the scan mode and cuts trial data into matrices for the solver.
// A voxel number or a sensor record names the channels, and a window or an explicit sample range
// names the times; the public getters turn these into arguments for one common builder. That
// builder does the bounds checks, pairing, normalisation and layout, so a change there reaches
// every getter. The getters differ in layout, in how the range is given and in whether they also
// return channel and sensor indices.
template class CScanTimeLayer<CMEGVolumLocalqv>;
template class CScanFilterLayer<CMEGVolumLocalqvTime>;

int CMEGVolumLocalqvTime::checkdata4srcscan(int autoConfirmNow) {
  // A long real-time window goes over to the sequence mode here, not to accumulation.
  const int ok = forEachScanWindow([&](int w, int64_t size) {
    // scanMode is a member, so a switch made for one window also governs the windows after it and
    // lasts beyond this call. With automatic confirmation, size is also cut to the limit, which
    // then caps the slice count below; if the user declines, the window stays in real-time mode at
    // its full size.
    if (size > kRealTimeLimit && scanMode == kScanRealTime) {
      if (autoConfirmNow) {
        scanMode = kScanSequence;
        size = kRealTimeLimit;
      } else {
        CString text;
        text.Format("The data size (%d) is too big for real-time source scan, use squence instead?",
                    static_cast<int>(kRealTimeLimit));
        if (askYesNo(text)) scanMode = kScanSequence;
      }
    }
    // Real-time mode takes one slice per sample. The other two modes keep the requested count
    // within 1 and size: for 200 samples, a request of 500 becomes 200 and a request of 0 becomes
    // 1.
    if (scanMode == kScanRealTime)
      sliceCount[w] = size;
    else if (scanMode == kScanAccumulation || scanMode == kScanSequence)
      sliceCount[w] = std::max<int64_t>(1, std::min(sliceCount[w], size));
    else
      return 0;
    return 1;
  });
  if (!ok) return 0;
  // Window 0 alone sets the accumulation count, and only after every window has passed.
  accumSliceCount = sliceCount[0];
  return 1;
}

int CMEGVolumLocalqvTime00Filter::checkSelectBE4ScanStor(int autoConfirmNow) {
  return checkWindowsByAccumulation(autoConfirmNow, kRealTimeLimit);
}

const CFISrcSnsLf* CMEGVolumLocalqvTime02SrcSnsTrlSelect::inverseRecord(int64_t voxel, int64_t& sensors) const {
  if (timInvData == nullptr || timInvData->getVxlSnsLfPt() == nullptr || timInvData->getNumVxl() < 1) return nullptr;
  const CFISrcSnsLf* record = timInvData->getVxlSnsLf4VxlID(voxel);
  if (record == nullptr) return nullptr;
  // The smaller count is used so that reading the record never runs past its own sensors, even if
  // the data set reports more.
  sensors = std::min(timInvData->getNumSns(), record->numSns);
  return record;
}

int CMEGVolumLocalqvTime02SrcSnsTrlSelect::buildTrialMatrix(const CFISrcSnsLf* record, int64_t sensors,
                                                            CMDTrialqv* trial, const int64_t* first,
                                                            const int64_t* last, int ranges, Shape shape, CMMatrix2Dqv* out,
                                                            bool refuseLastZero, int pair, bool shift) const {
  if (trial == nullptr || out == nullptr || record == nullptr || ranges < 1) return 0;
  // These arrays hold two ranges, so callers must not ask for more. trialSampleRanges fills them
  // and the total row count, and it is told whether the sensor count lies within 1 to numSns.
  int64_t a[2], b[2], rows = 0;
  CMDChannelqv** channels = trialSampleRanges(trial, sensors >= 1 && sensors <= record->numSns, first, last,
                                              ranges, refuseLastZero, a, b, rows, shift);
  if (channels == nullptr) return 0;
  // Every channel read below must hold at least n samples, since the ranges are taken against the
  // trial and not against each channel.
  const int64_t n = trial->getTotalSample(-1);
  const bool timeRows = shape == Shape::timeSensors;
  const int total = trial->getTotalChannel();
  if (pair != 0) {
    // Every sensor needs its partner before anything is written.
    for (int64_t s = 0; s < sensors; ++s) {
      const int64_t p = record->snsLf[s].chnlID2;
      if (p < 0 || p >= total || channels[p] == nullptr || channels[p]->getDataWave() == nullptr ||
          channels[p]->getTotalSample() < n)
        return 0;
    }
  }
  // The matrix is shaped only after the ranges and partners are accepted. For 300 samples and 20
  // sensors it is 300 × 20 in the time-first layout and 20 × 300 in the other.
  if (out->checkInit(timeRows ? rows : sensors, timeRows ? sensors : rows, false) == nullptr) return 0;
  // Only the trial that normTrial refers to is scaled, and only by a positive factor: a factor of
  // 4 multiplies its samples by 0.25. Other trials are copied with a scale of 1.
  const double scale = normTrial.is(trial) && normFactor > 0.0 ? 1.0 / normFactor : 1.0;
  for (int64_t s = 0; s < sensors; ++s) {
    const CFISnsLf& sr = record->snsLf[s];
    // A bad channel is found while the matrix is being filled, so after a return of 0 the contents
    // of out must not be used.
    if (sr.chnlID < 0 || sr.chnlID >= total || channels[sr.chnlID] == nullptr) return 0;
    const double* x = channels[sr.chnlID]->getDataWave();
    if (x == nullptr || channels[sr.chnlID]->getTotalSample() < n) return 0;
    // The partner index needs no test here because the first loop has already checked it for every
    // sensor.
    const double* y = pair != 0 ? channels[sr.chnlID2]->getDataWave() : nullptr;
    // The row runs on across ranges, joining them without a gap. Both ends are inclusive, so
    // ranges 10 to 19 and 50 to 59 fill rows 0 to 9 and 10 to 19.
    int64_t row = 0;
    for (int r = 0; r < ranges; ++r) {
      for (int64_t t = a[r]; t <= b[r]; ++t, ++row) {
        double v = x[t];
        // The sign of pair selects half the difference or half the sum of the two channels:
        // samples 6 and 2 give 2 when it is negative and 4 when it is positive. Zero keeps the
        // sample itself.
        if (pair < 0)
          v = (x[t] - y[t]) / 2.0;
        else if (pair > 0)
          v = (x[t] + y[t]) / 2.0;
        v *= scale;
        if (timeRows)
          (*out)[row][s] = v;
        else
          (*out)[s][row] = v;
      }
    }
  }
  return 1;
}

int CMEGVolumLocalqvTime02SrcSnsTrlSelect::_36getPSVL_TrlDataSI2MtTimSns(const CFISrcSnsLf* record,
                                                                        CMDTrialqv* trial, int window,
                                                                        CMMatrix2Dqv* out) const {
  int64_t a[2], b[2];
  // A window can expand to more than one range, so the range count goes to the builder along with
  // the bounds.
  const int ranges = windowRanges(window, a, b);
  if (record == nullptr) return 0;
  return buildTrialMatrix(record, record->numSns, trial, a, b, ranges, Shape::timeSensors, out, false);
}

int CMEGVolumLocalqvTime02SrcSnsTrlSelect::_36getPSVL_TrlDataSI2MtTimSnsGrdMinus(const CFISrcSnsLf* record,
                                                                               CMDTrialqv* trial, int window,
                                                                               CMMatrix2Dqv* out) {
  int64_t a[2], b[2];
  const int ranges = windowRanges(window, a, b);
  if (record == nullptr) return 0;
  // The final -1 asks for half the difference between each sensor's channel and its chnlID2
  // partner; one missing partner fails the whole call.
  return buildTrialMatrix(record, record->numSns, trial, a, b, ranges, Shape::timeSensors, out, false, -1);
}

int CMEGVolumLocalqvTime02SrcSnsTrlSelect::_36getPSVL_TrlDataSI2MtTimSnsGrdPlus(const CFISrcSnsLf* record,
                                                                              CMDTrialqv* trial, int window,
                                                                              CMMatrix2Dqv* out) {
  int64_t a[2], b[2];
  const int ranges = windowRanges(window, a, b);
  if (record == nullptr) return 0;
  // The final 1 asks for half the sum of the paired channels, under the same partner checks as the
  // difference.
  return buildTrialMatrix(record, record->numSns, trial, a, b, ranges, Shape::timeSensors, out, false, 1);
}

int CMEGVolumLocalqvTime02SrcSnsTrlSelect::_36getSrcTrlDataSI2MtSnsTim(int64_t voxel, CMDTrialqv* trial, int window,
                                                                      CMMatrix2Dqv* out) {
  // Without a target, windows 0 to 2 use the pipeline's own matrix, which the next such call for
  // that window overwrites. Any other window leaves out null, and the builder then returns 0.
  if (out == nullptr) out = window >= 0 && window < 3 ? &snsTimMtx[window] : nullptr;
  int64_t sensors = 0, a[2], b[2];
  // A missing record needs no test here: it comes back as null and the builder refuses it.
  const CFISrcSnsLf* record = inverseRecord(voxel, sensors);
  const int ranges = windowRanges(window, a, b);
  return buildTrialMatrix(record, sensors, trial, a, b, ranges, Shape::sensorsTime, out, false);
}

int CMEGVolumLocalqvTime02SrcSnsTrlSelect::_36getSrcTrlDataSI2MtTimSns(int64_t voxel, CMDTrialqv* trial, int window,
                                                                      CMMatrix2Dqv* out) {
  // The time-first layout has its own set of default matrices, so it does not disturb those of the
  // sensor-first getter.
  if (out == nullptr) out = window >= 0 && window < 3 ? &dataMtx[window] : nullptr;
  int64_t sensors = 0, a[2], b[2];
  const CFISrcSnsLf* record = inverseRecord(voxel, sensors);
  const int ranges = windowRanges(window, a, b);
  return buildTrialMatrix(record, sensors, trial, a, b, ranges, Shape::timeSensors, out, false);
}

namespace {

// Copies the record's channel and sensor numbers in record order, so entry s describes sensor s of
// the matrix. Either target may be null and is then skipped.
int fillIndexVectors(const CFISrcSnsLf* record, int64_t sensors, CMMatrixPermut1Dqv* channels,
                     CMMatrixPermut1Dqv* indices) {
  if (channels != nullptr) {
    if (!channels->checkInit(sensors, true)) return 0;
    for (int64_t s = 0; s < sensors; ++s) channels->getData()[s] = record->snsLf[s].chnlID;
  }
  if (indices != nullptr) {
    if (!indices->checkInit(sensors, true)) return 0;
    for (int64_t s = 0; s < sensors; ++s) indices->getData()[s] = record->snsLf[s].snsID;
  }
  return 1;
}

}  // namespace

int CMEGVolumLocalqvTime02SrcSnsTrlSelect::_36getSrcTrlDataSI2MtxSnsTimCiSi(const CFISrcSnsLf* record,
                                                                           CMDTrialqv* trial, int window,
                                                                           CMMatrix2Dqv* out,
                                                                           CMMatrixPermut1Dqv* channels,
                                                                           CMMatrixPermut1Dqv* sensors) const {
  // The index vectors are filled before the matrix is built, so they may already be overwritten
  // when the call returns 0 for a bad trial or window.
  if (record == nullptr || record->numSns < 1 || !fillIndexVectors(record, record->numSns, channels, sensors)) return 0;
  int64_t a[2], b[2];
  const int ranges = windowRanges(window, a, b);
  return buildTrialMatrix(record, record->numSns, trial, a, b, ranges, Shape::sensorsTime, out, false);
}

int CMEGVolumLocalqvTime02SrcSnsTrlSelect::_37getSrcTrlData2MtxSnsTim(int64_t voxel, CMDTrialqv* trial,
                                                                     int64_t first, int64_t last, CMMatrix2Dqv* out) {
  int64_t sensors = 0;
  const CFISrcSnsLf* record = inverseRecord(voxel, sensors);
  // The single range is passed as one-element arrays through the addresses of first and last. The
  // true at the end sets refuseLastZero, which the window-based getters leave off.
  return buildTrialMatrix(record, sensors, trial, &first, &last, 1, Shape::sensorsTime, out, true);
}

int CMEGVolumLocalqvTime02SrcSnsTrlSelect::_37getSrcTrlData2MtxSnsTimCiSi(const CFISrcSnsLf* record,
                                                                         CMDTrialqv* trial, int64_t first,
                                                                         int64_t last, CMMatrix2Dqv* out,
                                                                         CMMatrixPermut1Dqv* channels,
                                                                         CMMatrixPermut1Dqv* sensors) const {
  if (record == nullptr) return 0;
  // Here the matrix comes first, so the index vectors stay untouched if the trial data cannot be
  // read.
  if (!buildTrialMatrix(record, record->numSns, trial, &first, &last, 1, Shape::sensorsTime, out,
                        true))
    return 0;
  return fillIndexVectors(record, record->numSns, channels, sensors);
}

int CMEGVolumLocalqvTime02SrcSnsTrlSelect::_37getSrcTrlData2MtxTimSns(int64_t voxel, CMDTrialqv* trial,
                                                                     int64_t first, int64_t last, CMMatrix2Dqv* out) {
  int64_t sensors = 0;
  const CFISrcSnsLf* record = inverseRecord(voxel, sensors);
  // This passes false for refuseLastZero where the sensor-first getters for an explicit range pass
  // true, so the same first and last need not be treated alike by both.
  return buildTrialMatrix(record, sensors, trial, &first, &last, 1, Shape::timeSensors, out, false);
}
