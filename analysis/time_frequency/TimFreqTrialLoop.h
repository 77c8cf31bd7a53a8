// The walk over the trials of a dataset run that all time-frequency analysers share: the
// current trial, all trials, or the trials of the trigger marks of one marker class, with the
// result trial left out and the windows moved with each trigger when asked.
#pragma once

#include "analysis/time_frequency/TimFreqCommon.h"
#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

namespace tfa {

struct TrialLoopTexts {
  const char* allTrials;   // total, computed, name
  const char* trigger;     // class name, marks, shift range, [out,] computed, name
  bool triggerOutCount;    // the trigger text has the count of marks not analysed
  bool shiftRangeEnds;     // a moved window that leaves the trial ends the trigger loop
  bool countEveryTrial;    // every trial handed on counts, whatever its result
  // A trigger run over a dataset without samples is abandoned as an unknown mode is (no
  // completion), not failed.
  bool noSamplesAbandons = false;
};

// wrongMode: the run is abandoned before its completion (an unknown trial mode, or a trigger run
// that texts.noSamplesAbandons ends).
enum class TrialLoopResult { success, failure, wrongMode };

// The texts of the Fourier and Hilbert transforms' trial loops.
inline const TrialLoopTexts kTransformLoopTexts{"All Trials:%d successfully computed:%d with %s",
                                                "%s trigger:%d (shift range:%I64d):computed:%d with %s ", false, false,
                                                false, false};

// The trials a run opens and the result trial's rent and return unload the trial that was current
// when the run was prepared (a.keptTrialIndex): it is opened again and is the one the analyser
// holds. For the end of a run and for a run refused after its preparation opened trials.
template <class A>
void reopenKeptTrial(A& a) {
  if (a.dataset && a.keptTrialIndex >= 0) a.currentTrial = a.dataset->getTrialqv(a.keptTrialIndex);
  a.keptTrialIndex = -1;
}

// The result trial of a multi-trial run rented (a.workTrial), with its spectral records cleared
// when clear is set; false after the message when there is none.
template <class A>
bool rentResultTrial(A& a, bool clear = true) {
  a.workTrial = a.dataset->wkVtTrialRent(a.workTrialIndex, true);
  // Said, not silent: a run refused for want of a virtual trial would otherwise end unexplained.
  if (!a.workTrial) {
    a.report("The result trial must be a virtual trial: no trial for storing the multi-trial results!?");
    return false;
  }
  if (clear) {
    a.workTrial->_cleanSpctmChnlDataAll();
    a.workTrial->_cleanSpctmTrlData();
  }
  return true;
}

// Renting opened the result trial, which unloaded the current one: it is opened again, so that
// the dataset has a loaded current trial. False, with the result trial handed back, when it
// cannot be.
template <class A>
bool reopenAfterRent(A& a) {
  if (a.keptTrialIndex == a.workTrialIndex) return true;
  a.currentTrial = a.dataset->getTrialqv(a.keptTrialIndex);
  if (a.currentTrial) return true;
  a.dataset->wkVtTrialReturn(a.workTrial);
  a.workTrial = nullptr;
  return false;
}

// For runs whose results live only in the loaded trial (trial files keep no frequency records):
// the trial the last results went to (the result trial, else the last trial analysed) stays
// current, so they are not lost, and the analyser holds it, not a trial the run unloaded.
template <class A>
void holdResultTrial(A& a) {
  if (a.dataset) a.currentTrial = a.dataset->getTrialqv(-1);
  a.keptTrialIndex = -1;
}

// The whole run of an analyser on the caller's thread: begin (with the begin arguments), the
// trials, the end; 0 when it cannot begin.
template <class A, class... Begin>
int runWhole(A& a, Begin... begin) {
  if (!a.beginRun(begin...)) return 0;
  a.runTrials();
  return a.endRun();
}

// a is an analyser of either family (their run members have the same names); analyse(trial,
// resultTrial) analyses one trial. The caller has prepared the run (dataset, current trial and
// the rented result trial in a.workTrial) and completes it afterwards.
template <class A, class Analyse>
TrialLoopResult runTrialModes(A& a, const TrialLoopTexts& texts, Analyse analyse) {
  CString title;
  const int rented = a.workTrial ? a.workTrialIndex : -1;
  switch (a.trialMode) {
    case 0: {
      a.totalTrials = 1;
      a.currentTrialIndex = 0;
      if (!analyse(a.currentTrial, static_cast<CMDTrialqv*>(nullptr))) return TrialLoopResult::failure;
      ++a.computedTrials;
      title.Format("Current %s has been analyzed with %s  successfully!", trialNameOf(a.currentTrial).toUtf8().c_str(),
                   a.analysisName.toUtf8().c_str());
      a.setProInfo(title);
      return TrialLoopResult::success;
    }
    case 1: {
      for (int i = a.firstTrial; i < a.totalTrials; ++i) {
        if (i == rented) continue;
        a.currentTrialIndex = i;
        a.currentTrial = a.dataset->getTrialqv(i);
        if (a.currentTrial) {
          const int r = analyse(a.currentTrial, a.workTrial);
          if (r || texts.countEveryTrial) ++a.computedTrials;
        }
        if (a.stopRequested.load()) break;
      }
      title.Format(texts.allTrials, a.totalTrials - a.firstTrial, a.computedTrials, a.analysisName.toUtf8().c_str());
      a.setProInfo(title);
      return TrialLoopResult::success;
    }
    case 2: {
      CMarkerData* marks = a.trigger;
      const INT64 samples = a.dataset->getTotalSample();
      if (!marks) return TrialLoopResult::failure;
      if (samples <= 0) return texts.noSamplesAbandons ? TrialLoopResult::wrongMode : TrialLoopResult::failure;
      const INT64 saved[4] = {a.activeStart, a.activeEnd, a.controlStart, a.controlEnd};
      INT64 minPos = 0, maxPos = 0, meanPos = 0;
      if (a.fixTriggerShift) {
        marks->getTrgPtsShft2Syn(minPos, maxPos, meanPos);
        a.triggerShift = meanPos;
      } else {
        a.triggerShift = 0;
      }
      const INT64 total = marks->getTotalTrgMrkPts();
      INT64 inRange = 0;
      int previous = -1;
      for (INT64 i = 0; i < total; ++i) {
        const MarkTrigClass* mark = marks->getMarkPt(static_cast<int>(i));
        if (!mark) continue;
        const int d = mark->trial;
        if (d < 0 || d >= a.totalTrials || d == rented) continue;
        if (a.oneTriggerOneTrial) {
          if (d == previous) continue;
          previous = d;
        }
        a.currentTrialIndex = d;
        if (a.fixTriggerShift) {
          const INT64 shift = mark->ptBegin - meanPos;
          a.activeStart = saved[0] + shift;
          a.activeEnd = saved[1] + shift;
          a.controlStart = saved[2] + shift;
          a.controlEnd = saved[3] + shift;
          if (texts.shiftRangeEnds) {
            auto out = [samples](INT64 v) { return v < 0 || v >= samples; };
            if (out(a.activeStart) || out(a.activeEnd) ||
                (a.useControl && (out(a.controlStart) || out(a.controlEnd))))
              break;
          }
          a.triggerShift = shift;
        } else {
          a.triggerShift = 0;
        }
        ++inRange;
        a.currentTrial = a.dataset->getTrialqv(d);
        if (a.currentTrial) {
          const int r = analyse(a.currentTrial, a.workTrial);
          if (r || texts.countEveryTrial) ++a.computedTrials;
        }
        if (a.stopRequested.load()) break;
      }
      a.activeStart = saved[0];
      a.activeEnd = saved[1];
      a.controlStart = saved[2];
      a.controlEnd = saved[3];
      const CString name = marks->getName();
      if (texts.triggerOutCount)
        title.Format(texts.trigger, name.toUtf8().c_str(), static_cast<int>(total), maxPos - minPos,
                     static_cast<int>(total - inRange), a.computedTrials, a.analysisName.toUtf8().c_str());
      else
        title.Format(texts.trigger, name.toUtf8().c_str(), static_cast<int>(total), maxPos - minPos, a.computedTrials,
                     a.analysisName.toUtf8().c_str());
      a.setProInfo(title);
      return TrialLoopResult::success;
    }
    default:
      a.report("Selected trial-trigger error!");
      return TrialLoopResult::wrongMode;
  }
}

}  // namespace tfa
