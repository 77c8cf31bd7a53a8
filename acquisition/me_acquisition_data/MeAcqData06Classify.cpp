// The classification layer of the acquired data set: pulse scans of the trigger channels of every
// trial sorted into trigger classes, the stores by mark-line kind, recorded triggers, bad
// segments, trigger reports, channel counts and queries, and channel reordering.
#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/MessageBox.h"
#include "ui/Progress.h"

namespace {

// A sample as a trigger code: truncated toward zero and held inside the int range.
int truncatedCode(double v) {
  if (!(v > static_cast<double>(INT_MIN))) return INT_MIN;
  if (!(v < static_cast<double>(INT_MAX))) return INT_MAX;
  return static_cast<int>(v);
}

// Milliseconds to samples at a rate, truncated toward zero; 0 when not representable.
INT64 msToSamples(double ms, double rate) {
  const double v = ms * rate / 1000.0;
  return std::isfinite(v) && std::fabs(v) < 9.0e18 ? static_cast<INT64>(v) : 0;
}

// The position, counted from 1, of the highest set bit of a value of at least 1 (frexp's
// exponent); 0 for 0.
int bitNumber(INT64 value) {
  int exponent = 0;
  std::frexp(static_cast<double>(value), &exponent);
  return exponent;
}

}  // namespace

// How the four scan entries differ.
struct CMeAcqData06Classify::ScanKind {
  const char* averagedQuestion;
  const char* progressText;
  int method;               // the scan method of the detector; -1 the trigger store's, per trial
  bool templateWithParams;  // the template dialog edits the scan parameters too
  bool classWithParams;     // so does the dialog of every new class
  bool prefixedName;        // "%s%d" with the name prefix, else "ScnTrig%d"
  bool reportAsDescription; // a new class's description is the report of its trial
};

namespace {

constexpr int kBasic = 0, kAbsMini = 2, kAbsMean = 3;

}  // namespace

int CMeAcqData06Classify::checkTrig(bool force) {
  static const ScanKind kind{"Data may be averaged, would you  like to continue?", "Checking triggers...", kAbsMean,
                             true, false, true, true};
  return runScan(kind, force);
}

int CMeAcqData06Classify::checkTrigAbsDc(bool force) {
  static const ScanKind kind{"Data may be averaged!   Would you  like to continue?", "Checking triggers...", kAbsMini,
                             true, false, false, false};
  return runScan(kind, force);
}

int CMeAcqData06Classify::checkTrigAbsDcM(bool force) {
  static const ScanKind kind{"Data are averaged, Would you like to continue?", "Checking triggers AbsDCM...", kAbsMean,
                             false, false, false, false};
  return runScan(kind, force);
}

int CMeAcqData06Classify::checkTrigPro(bool force) {
  static const ScanKind kind{"Data may be averaged, Would you like to continue?", "Checking triggers AbsDCM...", -1,
                             true, true, true, true};
  return runScan(kind, force);
}

int CMeAcqData06Classify::runScan(const ScanKind& kind, bool force) {
  // The trials of a run are being written: they are scanned once the run has ended.
  if (trialCount <= 0 || isAcquiring()) return 0;
  if (recordInfo.trials4Avrg > 0 && AfxMessageBox(kind.averagedQuestion, MB_YESNO) != IDYES) return 0;
  if (!force && trigManager.getTotalMarkqv() > 0) return trigManager.getTotalMarkqv();

  CMarkerManagerqv scratch;
  if (AfxMessageBox("Would you like to delete the old triggers?", MB_YESNO) == IDYES) trigManager.cleanMarks();
  TrigScanParam* param = &trigManager.m_trigScanParam;
  {
    // The dialog sets the scan parameters; the template class itself is not kept.
    CMarkerDataqv scanTemplate;
    scanTemplate.m_strName = "ScanTrig";
    scanTemplate.m_nTrigValue = 1;
    if (kind.templateWithParams)
      CMarkerManagerqv::setupTrgClsMks(scanTemplate, param);
    else
      CMarkerManagerqv::setupTrgClsMks1(&scanTemplate);
  }

  CProgressqv progress;
  progress.showProgress(kind.progressText);
  progress.setRange(0, trialCount);
  int number = 1;
  for (int t = 0; t < trialCount; ++t) {
    progress.setPosition(t);
    if (!openTrialRecord(t) || !trials || !trials[t]) continue;
    scratch.cleanMarks();
    scanByMethod(kind.method < 0 ? param->nScanMethod : kind.method, scratch, trials[t], param);

    for (int i = 0; i < scratch.getTotalMarkqv(); ++i) {
      CMarkerDataqv* found = scratch.markerAt(i);
      if (!found || found->getTotalTrgMrkPts() == 0) continue;
      if (CMarkerDataqv* known = trigManager.findMatchMarkerData(found)) {
        // Another pulse of a known value: its mark moves over to the known class.
        MarkTrigClass* mark = found->pointAt(0);
        found->m_arrMarkPts.RemoveAt(0);
        if (!mark) continue;
        mark->trial = t;
        known->m_arrMarkPts.Add(mark);
        known->m_nTrialCount += 1;
        continue;
      }
      auto* cls = new (std::nothrow) CMarkerDataqv;
      if (!cls) continue;
      *cls = *found;
      for (INT_PTR k = 0; k < cls->m_arrMarkPts.GetSize(); ++k)
        if (MarkTrigClass* mark = cls->pointAt(k)) mark->trial = t;
      INT64 shown = cls->m_nTrigValue;
      if (recordInfo.deviceValue == 1) {
        cls->m_nMainClass = bitNumber(cls->m_nTrigValue);
        shown = cls->m_nMainClass;
      } else {
        cls->m_nMainClass = 100;
      }
      CString name;
      if (kind.prefixedName)
        name.Format("%s%I64d", param->strBaseName, shown);
      else
        name.Format("ScnTrig%I64d", shown);
      cls->m_strName = name;
      cls->m_strSourceName = name;
      cls->m_nSubType = number++;
      cls->m_nSourceValue = cls->m_nTrigValue;
      cls->m_nTrialCount = 1;
      if (kind.reportAsDescription) cls->m_strComments = scratch.m_strDescription;
      if (kind.classWithParams)
        CMarkerManagerqv::setupTrgClsMks(*cls, param);
      else
        CMarkerManagerqv::setupTrgClsMks1(cls);
      trigManager.addMarker(cls);
    }
  }
  return 1;
}

int CMeAcqData06Classify::scanByMethod(int method, CMarkerManagerqv& scratch, CMeAcqTrialqv* trial,
                                       TrigScanParam* param) {
  switch (method) {
    case 0: return scanTrial(scratch, trial, param, ScanPrep::basic);
    case 1: return scanTrial(scratch, trial, param, ScanPrep::absMean);
    case 2: return scanTrial(scratch, trial, param, ScanPrep::absMini);
    case 3: return scanTrial(scratch, trial, param, ScanPrep::absMean);
    default: return 0;
  }
}

int CMeAcqData06Classify::getTrialTriggers(CMarkerManagerqv& scratch, CMeAcqTrialqv* trial, TrigScanParam* param) {
  return scanTrial(scratch, trial, param, ScanPrep::basic);
}

int CMeAcqData06Classify::getTrialTrigAbsDc(CMarkerManagerqv& scratch, CMeAcqTrialqv* trial, TrigScanParam* param) {
  return scanTrial(scratch, trial, param, ScanPrep::absMini);
}

int CMeAcqData06Classify::getTrialTrigPro(CMarkerManagerqv& scratch, CMeAcqTrialqv* trial, TrigScanParam* param) {
  return scanTrial(scratch, trial, param, ScanPrep::absMean);
}

int CMeAcqData06Classify::getTrialTrigAbsDcM(CMarkerManagerqv& scratch, CMeAcqTrialqv* trial, TrigScanParam* param) {
  return scanTrial(scratch, trial, param, ScanPrep::absMean);
}

int CMeAcqData06Classify::scanTrial(CMarkerManagerqv& scratch, CMeAcqTrialqv* trial, TrigScanParam* param,
                                    ScanPrep prep) {
  if (!trial) trial = clampedTrial(-1);
  if (!trial || trial->getTotalChannel() <= 0 || !trial->channels[0]) return 0;
  if (!param) param = &trigManager.m_trigScanParam;
  const int count = trial->getTotalChannel();
  const int cur = trial->currentChannel;
  const CMeAcgChannelqv* current = cur >= 0 && cur < count ? trial->channels[cur] : nullptr;
  const INT64 n = current ? current->totalSample : 0;
  fixRate();
  const double rate = recordInfo.sampleRate;
  const double threshold = param->dThreshold;
  scratch.m_strDescription = trial->trialLabel + CString("\n");

  for (int i = 0; i < count; ++i) {
    CMeAcgChannelqv* channel = trial->channels[i];
    if (!channel || !channel->isTriggerChannel()) continue;
    // The rectifying scans work on a copy: the trigger samples stay as recorded, also in the
    // trial's file.
    CMeAcgChannelqv copy;
    const CMeAcgChannelqv* scanned = channel;
    if (prep == ScanPrep::basic) {
      channel->computeDataRange();
    } else {
      copy.channelType = channel->channelType;
      if (channel->dataWave && channel->totalSample > 0 &&
          copy.addData(channel->totalSample, channel->dataWave) != channel->totalSample)
        continue;  // no memory for the copy: not scanned rather than changed
      if (prep == ScanPrep::absMini)
        copy.stimTrigChnl_AbsDc(1, 0);
      else
        copy.stimTrigChnl_AbsDcM(1, 0);
      scanned = &copy;
    }
    scratch.m_strDescription += scanned->traceDataInfo();
    const double* data = scanned->dataWave;
    // The walk covers the current channel's length but never reads past this channel's samples.
    const INT64 length = data ? std::min(n, scanned->totalSample) : 0;
    const double mean = scanned->dataMean;
    MarkTrigClass* open = nullptr;
    INT64 last = -1;
    for (INT64 k = 0; k < length; ++k) {
      const double x = data[k];
      const bool above = prep == ScanPrep::basic ? std::fabs(x - mean) > threshold : x > threshold;
      if (!above) continue;
      const double ms = static_cast<double>(k) * 1000.0 / rate;
      if (open && k - last <= 1) {
        open->ptEnd = k;
        open->timeEnd = ms;
        open->secondValue = truncatedCode(x);
      } else {
        open = nullptr;
        const int code = truncatedCode(x);
        auto* mark = new (std::nothrow) MarkTrigClass;
        const int before = scratch.getTotalMarkqv();
        if (mark) scratch.addTrigger(code, 1, static_cast<unsigned>(k), static_cast<unsigned>(n));
        if (mark && scratch.getTotalMarkqv() == before + 1) {
          CMarkerDataqv* cls = scratch.markerAt(before);
          cls->m_nAuxIndex = i;
          cls->m_nPostRangeWidth = 1;
          mark->trial = 0;
          mark->channel = i;
          // A pulse of one sample ends where it starts.
          mark->ptBegin = mark->ptEnd = k;
          mark->timeBegin = mark->timeEnd = ms;
          mark->preValue = mark->secondValue = code;
          cls->m_arrMarkPts.Add(mark);
          open = mark;
        } else {
          delete mark;
        }
      }
      last = k;
    }
  }
  return scratch.getTotalMarkqv();
}

// Stores.

CMarkerManagerqv* CMeAcqData06Classify::getShowMarkLineManager(int kind) {
  if (kind != -1) markLineKind = kind;
  switch (markLineKind) {
    case 0: return &trigManager;
    case 1: return &markerManager;
    case 2: return &segmentManager;
    case 3: return &classManager;
    case 4: return &thresholdMarks;
    case 5: return &patternMarks;
    case 6: return &select4Move;
    case 7: return &aiWave2Disease;
    default: break;
  }
  AfxMessageBox("Wrong Mark Line type!?");
  return nullptr;
}

int CMeAcqData06Classify::getTRIGMRK_GRPID2MK_LINE_TYPE(int groupId) {
  switch (groupId) {
    case 1: return 1;
    case 100: return 0;
    case 200: return 3;
    case 300: return 2;
    case 360: return 4;
    case 366: return 5;
    case 460: return 6;
    default: break;
  }
  AfxMessageBox("Wrong Trigger Mark Group ID!?");
  return -1;
}

int CMeAcqData06Classify::setTrig2Record() {
  if (trigManager.getTotalMarkqv() <= 0) return 0;
  trigRecord = trigManager;
  return 1;
}

int CMeAcqData06Classify::reloadTrigRecord() {
  if (trigRecord.getTotalMarkqv() <= 0) {
    AfxMessageBox("No recorded triggers can be found!");
    return 0;
  }
  trigManager = trigRecord;
  return 1;
}

int CMeAcqData06Classify::trigChannelDcoff(int alsoBackup) {
  if (trialCount <= 0 || isAcquiring()) return 0;
  if (recordInfo.trials4Avrg > 0 &&
      AfxMessageBox("Data may be averaged, Would you like to continue?", MB_YESNO) != IDYES)
    return 0;
  CProgressqv progress;
  progress.showProgress("Trigger channel Dc off-set...");
  progress.setRange(0, trialCount);
  for (int t = 0; t < trialCount; ++t) {
    progress.setPosition(t);
    if (!openTrialRecord(t) || !trials || !trials[t]) continue;
    CMeAcqTrialqv* trial = trials[t];
    for (int i = 0; i < trial->getTotalChannel(); ++i) {
      CMeAcgChannelqv* c = trial->channels[i];
      if (c && c->isTriggerChannel()) c->stimTrgChnl_Dc(alsoBackup);
    }
  }
  return 1;
}

// Bad segments.

int CMeAcqData06Classify::addTrialBadSegment(double startMs, double endMs) {
  auto* mark = new (std::nothrow) MarkTrigClass;
  if (!mark) return 0;
  const double rate = recordInfo.sampleRate;
  mark->trial = currentTrial;
  mark->timeBegin = startMs;
  mark->timeEnd = endMs;
  mark->ptBegin = msToSamples(startMs, rate);
  mark->ptEnd = msToSamples(endMs, rate);
  CMarkerDataqv* cls = segmentManager.getTotalMarkqv() > 0 ? segmentManager.markerAt(0) : nullptr;
  if (!cls) {
    cls = new (std::nothrow) CMarkerDataqv;
    if (!cls) {
      delete mark;
      return 0;
    }
    segmentManager.m_strDescription = "Bad_segment";
    cls->m_nSubType = 302;
    segmentManager.addMarker(cls);
  }
  cls->m_arrMarkPts.Add(mark);
  return 1;
}

int CMeAcqData06Classify::addTrialBadSegment(int trial, double startMs, double endMs) {
  if (trial == -1) trial = currentTrial;
  if (trial < 0) {
    currentTrial = 0;
    return 0;
  }
  if (trial >= trialCount) trial = trialCount - 1;
  if (!openTrialRecord(trial)) return 0;
  return addTrialBadSegment(startMs, endMs);
}

// Channel queries.

int CMeAcqData06Classify::showAllBadChannels(bool show) {
  CMeAcqTrialqv* trial = clampedTrial(-1);
  if (!trial) return 0;
  checkInitChnlParam(trial);
  if (trial->getTotalChannel() <= 1) return 0;
  for (int i = 0; i < trial->getTotalChannel() && i < chnlParamCount; ++i)
    if (trial->channels[i] && goodChnl && showChnl && goodChnl[i] == 0) showChnl[i] = show ? 1 : 0;
  return 1;
}

namespace {

// The existing channels of the trial that pass the test (channel, index); 0 without channels.
template <class Test>
int countChannels(const CMeAcqTrialqv* trial, Test test) {
  if (!trial || !trial->channels) return 0;
  int n = 0;
  for (int i = 0; i < trial->getTotalChannel(); ++i)
    if (trial->channels[i] && test(*trial->channels[i], i)) ++n;
  return n;
}

}  // namespace

int CMeAcqData06Classify::getTotalMEGChannel(bool goodOnly, bool) {
  return countChannels(clampedTrial(-1), [&](const CMeAcgChannelqv& c, int i) {
    return c.isMEGChannel() && isShowChnl4Alltrials(i) && (!goodOnly || isGoodChnl4Alltrials(i));
  });
}

int CMeAcqData06Classify::getTotalMEGChannelMeasure(bool goodOnly) {
  return countChannels(clampedTrial(-1), [&](const CMeAcgChannelqv& c, int i) {
    return c.isMEGMeasureChannel() && (!goodOnly || isGoodChnl4Alltrials(i));
  });
}

int CMeAcqData06Classify::getTotalChnlMonit(bool shownOnly) {
  const CMeAcqTrialqv* trial = clampedTrial(-1);
  if (!shownOnly) return trial && trial->channels ? trial->getTotalChannel() : 0;
  return countChannels(trial, [&](const CMeAcgChannelqv&, int i) { return isShowChnl4Alltrials(i) != 0; });
}

int CMeAcqData06Classify::findPeak(const CMeAcqTrialqv* trial, INT64 first, INT64 end, bool shownOnly) const {
  int winner = -1;
  double peak = 0.0;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    if (shownOnly && !isShowChnl4Alltrials(i)) continue;
    const CMeAcgChannelqv* c = trial->channels[i];
    if (!c || !c->dataWave) continue;
    // A channel shorter than the first one is read only as far as it goes.
    const INT64 stop = std::min(end, c->totalSample);
    for (INT64 k = first; k < stop; ++k) {
      const double v = std::fabs(c->dataWave[k]);
      if (winner < 0 || v > peak) {
        peak = v;
        winner = i;
      }
    }
  }
  return winner;
}

namespace {

// The first and last sample of a peak search (-1: the selection's), both inside 0 .. n-1.
void peakRange(INT64& first, INT64& last, INT64 selectFirst, INT64 selectLast, INT64 n) {
  if (first == -1) first = selectFirst;
  if (last == -1) last = selectLast;
  const INT64 top = std::max<INT64>(n - 1, 0);
  first = std::clamp<INT64>(first, 0, top);
  last = std::clamp<INT64>(last, 0, top);
}

}  // namespace

CString CMeAcqData06Classify::findPeakChnl_RN(INT64 first, INT64 last, bool setCurrent, bool shownOnly) {
  CMeAcqTrialqv* trial = clampedTrial(-1);
  if (!trial) return CString("Unknown Trial");
  if (trial->getTotalChannel() <= 0 || !trial->channels[0]) return CString("Unknown");
  peakRange(first, last, selectBegin, selectEnd, trial->channels[0]->totalSample);
  int winner = findPeak(trial, first, last, shownOnly);
  if (winner < 0) winner = 0;
  else if (setCurrent) trial->currentChannel = winner;
  const CMeAcgChannelqv* c = trial->channels[winner];
  return c ? c->showName : CString("Unknown");
}

int CMeAcqData06Classify::findPeakChnl_RID(INT64 first, INT64 last, bool, bool shownOnly) {
  CMeAcqTrialqv* trial = clampedTrial(-1);
  if (!trial) return 0;
  if (trial->getTotalChannel() <= 0 || !trial->channels[0]) return -1;
  peakRange(first, last, selectBegin, selectEnd, trial->channels[0]->totalSample);
  const int winner = findPeak(trial, first, last + 1, shownOnly);
  if (winner >= 0) trial->currentChannel = winner;
  return winner;
}

int CMeAcqData06Classify::getChannelType(uint32_t& type, bool& show, int channel, int trial) {
  if (trial == -1) trial = currentTrial;
  if (trial < 0 || trial >= trialCount || !testedTrial(trial)) return 0;
  int t = 0, s = 0;
  const int r = getChannelTypeX(t, s, channel, trial);
  type = static_cast<uint32_t>(t);
  show = s != 0;
  return r;
}

int CMeAcqData06Classify::isMarkTrig2TrlMatch(const CMarkerDataqv* cls, const CMeAcqTrialqv* trial) const {
  if (!cls || !trial) return 0;
  return cls->m_strSourceName.CompareNoCase(trial->trigMarkLabel) == 0 ? 1 : 0;
}

// Reports.

CString CMeAcqData06Classify::getTrialTrigInfoPro() {
  if (realTrialCount <= 0) {
    AfxMessageBox("No Trials");
    return CString("No Trial");
  }
  CString text;
  for (int i = 0; i < realTrialCount; ++i) {
    __int64 count = 0;
    text += trigManager.getTrialAllTrigInfoPro(i, count);
  }
  return text;
}

CString CMeAcqData06Classify::getTrialTrigInfoStd() {
  if (realTrialCount <= 0) {
    AfxMessageBox("No Trials");
    return CString("No Trial");
  }
  CString rows;
  __int64 most = 0;
  for (int i = 0; i < realTrialCount; ++i) {
    __int64 count = 0;
    rows += trigManager.getTrialAllTrigInfoStd(i, count);
    most = std::max(most, count);
  }
  CString text("TrlID  ");
  for (__int64 i = 0; i < most; ++i) text += "TrigName  Time2SyncTrig(ms) Point2SyncTrig Repetition ";
  text += " TotalTrig \n";
  return text + rows;
}

// Channel order.

int CMeAcqData06Classify::reorderChannels(CMeAcqTrialqv* trial, int from, int to, int move) {
  const int count = trial->getTotalChannel();
  if (move) {
    auto** order = new (std::nothrow) CMeAcgChannelqv*[static_cast<size_t>(count)];
    if (!order) return 0;
    CMeAcgChannelqv* moved = trial->channels[from];
    int k = 0;
    for (int i = 0; i < count; ++i)
      if (i != from) order[k++] = trial->channels[i];
    std::copy_backward(order + to, order + count - 1, order + count);
    order[to] = moved;
    delete[] trial->channels;
    trial->channels = order;
  } else {
    std::swap(trial->channels[from], trial->channels[to]);
  }
  trial->currentChannel = to;
  return 1;
}

int CMeAcqData06Classify::changeChannelOrderID(int from, int to, int move, int allTrials) {
  // Reordering rebuilds the channel arrays that a run's reader writes into.
  if (isAcquiring() || !trials || trialCount <= 0) return 0;
  for (int t = 0; t < trialCount; ++t) {
    CMeAcqTrialqv* trial = allTrials ? trials[t] : clampedTrial(-1);
    const int count = trial ? trial->getTotalChannel() : 0;
    if (count <= 0 || from < 0 || from >= count) {
      if (!allTrials) return 0;
      continue;
    }
    const int target = std::clamp(to, 0, count - 1);
    if (target == from) return 1;
    if (!reorderChannels(trial, from, target, move)) return 0;
    if (!allTrials) return 1;
  }
  return 1;
}
