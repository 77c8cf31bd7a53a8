// The shared trigger scan steps of the data sets (see TrigScan.h).
#include "core/markers/TrigScan.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "afx/MessageBox.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "ui/Progress.h"

namespace {

// A sample as a trigger value: truncated toward zero and held inside the int range.
int truncatedValue(double v) {
  // The negated comparison is also true for NaN, so NaN comes back as INT_MIN and never reaches
  // the cast, whose result would be undefined.
  if (!(v > static_cast<double>(INT_MIN))) return INT_MIN;
  if (!(v < static_cast<double>(INT_MAX))) return INT_MAX;
  return static_cast<int>(v);
}

// The position, counted from 1, of the highest set bit of a value of at least 1 (frexp's
// exponent); 0 for 0.
int bitNumber(INT64 value) {
  // frexp splits a value into m * 2^exponent with m in 0.5 up to but not including 1: 8 is 0.5 *
  // 2^4 and gives 4, 5 is 0.625 * 2^3 and gives 3.
  int exponent = 0;
  std::frexp(static_cast<double>(value), &exponent);
  return exponent;
}

// Milliseconds to samples at a rate, truncated toward zero; 0 when not representable.
INT64 msToSamples(double ms, double rate) {
  // At a rate of 1000, 1.5 ms gives 1.5 and so sample 1. The 9.0e18 limit lies just below the
  // INT64 maximum, which keeps the cast in range.
  const double v = ms * rate / 1000.0;
  return std::isfinite(v) && std::fabs(v) < 9.0e18 ? static_cast<INT64>(v) : 0;
}

// Sorts the classes one trial's scan left in `receiver` into `triggers`: a pulse of a known value
// moves its mark over to the known class, any other class is copied in under a new name.
void sortScannedClasses(CMarkerManagerqv& triggers, CMarkerManagerqv& receiver, const TrigCheckKind& kind,
                        int trial, bool bitCoded, TrigScanParam* param, int& nextNumber) {
  for (int i = 0; i < receiver.getTotalMarkqv(); ++i) {
    CMarkerDataqv* scanned = receiver.markerAt(i);
    if (!scanned || scanned->getTotalTrgMrkPts() == 0) continue;
    if (CMarkerDataqv* known = triggers.findMatchMarkerData(scanned)) {
      MarkTrigClass* mark = scanned->pointAt(0);
      // The mark leaves the scanned class's list before it joins the known class, so the same
      // pointer is not listed by both.
      scanned->m_arrMarkPts.RemoveAt(0);
      if (!mark) continue;
      mark->trial = trial;
      known->m_arrMarkPts.Add(mark);
      known->m_nTrialCount += 1;
      continue;
    }
    auto* cls = new (std::nothrow) CMarkerDataqv;
    if (!cls) continue;
    *cls = *scanned;
    for (INT_PTR k = 0; k < cls->m_arrMarkPts.GetSize(); ++k)
      if (MarkTrigClass* mark = cls->pointAt(k)) mark->trial = trial;
    INT64 shown = cls->m_nTrigValue;
    // A value of 4 gives main class 3 and the name "ScnTrig3" when bit-coded, but main class 100
    // and "ScnTrig4" otherwise.
    if (bitCoded) {
      // Bit-coded trigger values: one class a bit.
      cls->m_nMainClass = bitNumber(cls->m_nTrigValue);
      shown = cls->m_nMainClass;
    } else {
      cls->m_nMainClass = 100;
    }
    CString name;
    if (kind.prefixFromParams)
      name.Format("%s%I64d", param->strBaseName, shown);
    else
      name.Format("ScnTrig%I64d", shown);
    cls->m_strSourceName = kind.noteFromScannedName ? scanned->m_strName : name;
    cls->m_strName = name;
    // The counter belongs to the caller, so the numbers run on from one trial to the next.
    cls->m_nSubType = nextNumber++;
    cls->m_nSourceValue = cls->m_nTrigValue;
    cls->m_nTrialCount = 1;
    if (kind.descriptionFromReceiver) cls->m_strComments = receiver.m_strDescription;
    if (kind.newClassWithParams)
      CMarkerManagerqv::setupTrgClsMks(*cls, param);
    else
      CMarkerManagerqv::setupTrgClsMks1(cls);
    // Once added, the class can be found by the next pass of this loop, so a later pulse of the
    // same value in this trial joins it.
    triggers.addMarker(cls);
  }
}

}  // namespace

int runTrigCheck(CMarkerManagerqv& triggers, const TrigCheckKind& kind, bool rescan, int trials, bool bitCoded,
                 const TrigTrialScan& scanTrial) {
  // This return comes before the question and the dialog, so existing triggers stay as they are.
  if (!rescan && triggers.getTotalMarkqv() > 0) return triggers.getTotalMarkqv();

  CMarkerManagerqv receiver;
  // After No, the old classes stay in `triggers`, and the new pulses are matched against them as
  // well.
  if (AfxMessageBox("Would you like to delete the old triggers?", MB_YESNO) == IDYES) triggers.cleanMarks();
  // This points into the manager itself, so the scan mode and name prefix read in the loop below
  // are the ones the dialog left there.
  TrigScanParam* param = &triggers.m_trigScanParam;
  {
    // The dialog sets the scan parameters (threshold, prefix, mode) before the scan; the
    // template class itself is not kept.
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
  progress.setRange(0, trials);
  int nextNumber = 1;
  for (int t = 0; t < trials; ++t) {
    progress.setPosition(t);
    // The receiver is shared by all trials. Without this, the classes of an earlier trial would be
    // sorted in again under the current trial number.
    receiver.cleanMarks();
    // A trial that cannot be opened adds nothing, and the check goes on with the next one.
    if (!scanTrial(t, kind.scan < 0 ? param->nScanMethod : kind.scan, receiver, param)) continue;
    sortScannedClasses(triggers, receiver, kind, t, bitCoded, param, nextNumber);
  }
  return 1;
}

int scanTriggerPulses(CMarkerManagerqv& receiver, const TrigPulseWalk& walk) {
  MarkTrigClass* open = nullptr;  // the pulse being extended
  INT64 lastAbove = -1;
  for (INT64 k = 0; k < walk.length; ++k) {
    const double x = walk.data[k];
    // With mean 2 and threshold 3, both 6 and -2 are above in the mean form, while 5 is not, as
    // its distance equals the threshold. A NaN sample fails either test.
    const bool above = walk.aboutMean ? std::fabs(x - walk.mean) > walk.threshold : x > walk.threshold;
    if (!above) continue;
    const int value = truncatedValue(x);
    const double kd = static_cast<double>(k);
    // The two orders of calculation can differ in the last bits, so they are not interchangeable
    // where times are compared exactly.
    const double ms = walk.scaleFirst ? kd * 1000.0 / walk.rate : kd / walk.rate * 1000.0;
    // One sample that is not above ends the run: 0 9 9 0 9 with threshold 5 gives a pulse at 1..2
    // and another at 4.
    if (open && k - lastAbove <= 1) {
      open->ptEnd = k;
      open->timeEnd = ms;
      open->secondValue = value;
    } else {
      // The earlier pulse is closed first, so that if no new mark can be made, later samples do
      // not extend it by mistake.
      open = nullptr;
      auto* mark = new (std::nothrow) MarkTrigClass;
      const int before = receiver.getTotalMarkqv();
      if (mark) receiver.addTrigger(value, 1, static_cast<unsigned>(k), static_cast<unsigned>(walk.total));
      // The new class is at index `before` only if addTrigger made the list longer by one;
      // otherwise the mark has no home and is deleted.
      if (mark && receiver.getTotalMarkqv() == before + 1) {
        CMarkerDataqv* cls = receiver.markerAt(before);
        cls->m_nAuxIndex = walk.channel;
        cls->m_nPostRangeWidth = 1;
        // This is a placeholder; sortScannedClasses writes the real trial number.
        mark->trial = 0;
        mark->channel = walk.channel;
        // A pulse of one sample ends where it starts.
        mark->ptBegin = mark->ptEnd = k;
        mark->timeBegin = mark->timeEnd = ms;
        // Later samples change secondValue alone, so a pulse of 5, 9, 7 ends with 5 and 7.
        mark->preValue = mark->secondValue = value;
        cls->m_arrMarkPts.Add(mark);
        open = mark;
      } else {
        delete mark;
      }
    }
    lastAbove = k;
  }
  return receiver.getTotalMarkqv();
}

TrigReport makeTrigReport(const CMarkerManagerqv& triggers, int trials, bool standard) {
  TrigReport report;
  if (trials <= 0) {
    AfxMessageBox("No Trials");
    return report;
  }
  // The largest count of one trial sets the header's width: counts of 2, 0 and 3 give a total of 5
  // and three column groups.
  __int64 most = 0;
  for (int t = 0; t < trials; ++t) {
    __int64 count = 0;
    report.rows += standard ? triggers.getTrialAllTrigInfoStd(t, count) : triggers.getTrialAllTrigInfoPro(t, count);
    most = std::max(most, count);
    report.total += count;
  }
  if (standard) {
    report.header = "TrlID  ";
    for (__int64 i = 0; i < most; ++i) report.header += "TrigName  Time2SyncTrig(ms) Point2SyncTrig Repetition ";
    report.header += " TotalTrig \n";
  }
  report.ok = true;
  return report;
}

int addBadSegment(CMarkerManagerqv& segments, int trial, double startMs, double endMs, double rate) {
  // The mark is allocated before any class is made, so a failure here leaves nothing to undo.
  auto* mark = new (std::nothrow) MarkTrigClass;
  if (!mark) return 0;
  mark->trial = trial;
  mark->timeBegin = startMs;
  mark->timeEnd = endMs;
  mark->ptBegin = msToSamples(startMs, rate);
  mark->ptEnd = msToSamples(endMs, rate);
  CMarkerDataqv* cls = segments.getTotalMarkqv() > 0 ? segments.markerAt(0) : nullptr;
  if (!cls) {
    cls = new (std::nothrow) CMarkerDataqv;
    if (!cls) {
      delete mark;
      return 0;
    }
    segments.m_strDescription = "Bad_segment";
    cls->m_nSubType = 302;
    segments.addMarker(cls);
  }
  cls->m_arrMarkPts.Add(mark);
  return 1;
}

CMarkerManagerqv* markLineManager(int type, const std::array<CMarkerManagerqv*, 8>& stores) {
  // The lower bound is tested before the cast to size_t, which would turn a negative type into a
  // huge index.
  if (type >= 0 && type < static_cast<int>(stores.size())) return stores[static_cast<size_t>(type)];
  AfxMessageBox("Wrong Mark Line type!?");
  return nullptr;
}

int trigGroupLineType(int groupId) {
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
  // The -1 lies outside the range markLineManager accepts, so passing it on brings up that
  // function's message too.
  return -1;
}

void peakSearchRange(INT64& first, INT64& last, INT64 selectFirst, INT64 selectLast, INT64 n) {
  if (first == -1) first = selectFirst;
  if (last == -1) last = selectLast;
  // An empty trial gives top 0, which keeps the clamp bounds in order. With n 1000 and a selection
  // of 200..1500, two -1 arguments become 200 and 999.
  const INT64 top = std::max<INT64>(n - 1, 0);
  first = std::clamp<INT64>(first, 0, top);
  last = std::clamp<INT64>(last, 0, top);
}

// `end` is exclusive, whereas peakSearchRange yields an inclusive last sample.
int peakChannel(int channels, INT64 first, INT64 end, const PeakChannelSamples& samples) {
  int winner = -1;
  double peak = 0.0;
  for (int c = 0; c < channels; ++c) {
    INT64 count = 0;
    const double* data = samples(c, count);
    if (!data) continue;
    // A channel shorter than the first one is read only as far as it goes.
    const INT64 stop = std::min(end, count);
    for (INT64 k = first; k < stop; ++k) {
      const double v = std::fabs(data[k]);
      // The winner < 0 test lets the first sample count even if it is zero, so silent channels
      // still give a winner. The strict comparison keeps the earlier channel: peaks of 3, -7 and 7
      // give channel 1.
      if (winner < 0 || v > peak) {
        peak = v;
        winner = c;
      }
    }
  }
  return winner;
}
