#include "acquisition/me_acquisition_data_process/AcqPrcsTrigMk.h"

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/MessageBox.h"
#include "core/markers/MarkerManager.h"
#include "core/sensors/electric/StimTrig.h"

#include <cmath>
#include <new>

namespace {

// The code a sample carries: its value truncated, or none (0) for values of 0 or below and for
// values that are not numbers.
INT64 sampleCode(double v) {
  if (!(v > 0) || !std::isfinite(v) || v >= 9.2e18) return 0;
  return static_cast<INT64>(v);
}

}  // namespace

int CAcqPrcsTrigMk06Scan::acqScan(CDadodavozArray<CAcqChnlGeomqv*>* geometry, CAcqPrcsDataSource* data,
                                  CMeAcqTrialqv* trial, CMeAcqTrialqv* /*secondTrial*/) {
  if (!geometry || geometry->Size() == 0 || !data || !trial) return 0;
  CStimTrigqv* setting = nullptr;
  int settings = 0;
  for (uint32_t i = 0; i < geometry->Size(); ++i) {
    CAcqChnlGeomqv* g = (*geometry)[i];
    if (!g || g->m_nGeomType != CAcqChnlGeom::kindTrigger) continue;
    CStimTrigqv* s = g->sensorAs<CStimTrigqv>();
    if (!s || s->channelType != 602) continue;
    setting = s;
    ++settings;
  }
  if (settings == 0) return 0;
  if (settings > 1) AfxMessageBox("Two or more trigger settings?!");

  const int n = trial->getTotalChannel();
  if (n <= 0) return 0;
  CMeAcgChannelqv* channel = nullptr;
  int channelIndex = 0;
  int channels = 0;
  for (int i = 0; i < n; ++i) {
    CMeAcgChannelqv* c = trial->getChannel(i);
    if (!c || !c->isTriggerChannel()) continue;
    channel = c;
    channelIndex = i;
    ++channels;
  }
  if (channels == 0) return 0;
  if (channels > 1) AfxMessageBox("two or more trigger channel?!");

  // A scan that moves to another trial, or to a new pass over the one monitoring trial, starts
  // again at sample 0. When the recording moved on by exactly one trial, or the monitoring run by
  // exactly one pass whose new samples have not reached the scanned end, the samples of the
  // previous filling that the last scan did not reach are scanned first, while they are still
  // in memory: a pulse in that tail would otherwise never be marked.
  const AcqFilterPosition pos = data->getAcqPosition();
  const bool nextTrial = data == scanData && !restartScan && pos.switchCount == scanSwitchCount + 1 &&
                         (pos.recording ? pos.trialIndex == scanTrialIndex + 1
                                        : pos.trialIndex == scanTrialIndex && pos.samples <= scanStart);
  if (nextTrial && scanMarkers && trigSetting == setting) {
    if (CAcqFilterTrialSource* prev = data->getTrialAt(scanTrialIndex)) {
      if (trigChannelIndex < prev->getTotalChannel())
        scanRange(setting, prev->getDataWave(trigChannelIndex), scanStart, prev->getTotalSample(), scanMarkers);
    }
  }
  if (data != scanData || channel != trigChannel || pos.trialIndex != scanTrialIndex ||
      pos.switchCount != scanSwitchCount || pos.samples < scanStart) {
    restartScan = 1;
    // The pulse that ends the previous trial continues into this one only when it follows on.
    if (!nextTrial) lastCode = 0;
  }
  trigSetting = setting;
  scanData = data;
  trigChannel = channel;
  trigChannelIndex = channelIndex;
  scanMarkers = data->getMarkerManager();
  scanTrialIndex = static_cast<int>(pos.trialIndex);
  scanSwitchCount = pos.switchCount;
  scanSampleRate = data->getSampleRate();
  scanPreTrigMs = data->getPreTrigMsc();
  return checkTrig(setting, trial, channel, scanMarkers);
}

int CAcqPrcsTrigMk06Scan::checkTrig(CStimTrigqv* setting, CMeAcqTrialqv* /*trial*/, CMeAcgChannelqv* channel,
                                    CMarkerManagerqv* markers) {
  if (!scanData || !setting || !channel || !markers) return 0;
  if (restartScan) {
    scanStart = 0;
    restartScan = 0;
  }
  // Only acquired samples are read: the scan ends before the acquisition position, and never
  // past the channel's buffer.
  INT64 end = scanData->getAcqPosition().samples;
  if (end > channel->getTotalSample()) end = channel->getTotalSample();
  return scanRange(setting, channel->getDataWave(), scanStart, end, markers);
}

int CAcqPrcsTrigMk06Scan::scanRange(CStimTrigqv* setting, const double* wave, INT64 begin, INT64 end,
                                    CMarkerManagerqv* markers) {
  const INT_PTR sets = setting->trigMarkSets.GetSize();
  if (!wave || end <= begin || begin < 0 || sets <= 0) return 0;
  const double rate = scanSampleRate > 0 ? scanSampleRate : 1.0;
  const INT64 skip = skipAfterMark > 0 ? skipAfterMark : 0;

  for (INT_PTR m = 0; m < sets; ++m) {
    const ACQ_TRIG_MARK_SETS* set = setting->getAcqStim(static_cast<int>(m));
    if (!set || set->pattern == 0) continue;
    const INT64 code = set->pattern;
    for (INT64 s = begin; s < end; ++s) {
      // A mark at a rising edge only: the previous sample does not carry the code. Before the
      // first sample of a range that is the last sample of the previous scan (or of the previous
      // trial), as it was then: a new monitoring pass may have written over it since.
      if (sampleCode(wave[s]) != code) continue;
      if (s > begin ? sampleCode(wave[s - 1]) == code : lastCode == code) continue;
      CMarkerDataqv* cls = markers->findMatchMarkerVlmNam(code, set->setName, 1, 0);
      if (!cls) continue;
      auto* mark = new (std::nothrow) MarkTrigClass;
      if (!mark) return 0;
      const double v = wave[s];
      mark->label = set->setName;
      mark->trial = scanTrialIndex;
      mark->channel = trigChannelIndex;
      mark->timeBegin = mark->timeEnd = static_cast<double>(s) * 1000.0 / rate - scanPreTrigMs;
      mark->ptBegin = mark->ptEnd = s;
      mark->matchValue[0] = v;
      mark->matchValue[1] = v * v;
      mark->matchValue[2] = v;
      mark->matchValue[3] = v;
      cls->m_arrMarkPts.Add(mark);
      s += skip;
    }
  }
  lastCode = sampleCode(wave[end - 1]);
  // The start moves on: scanning again from the same start would add every earlier mark again.
  scanStart = end;
  return 1;
}
