// The classification layer of the dataset chain: marker managers, triggers and classes.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "core/markers/MarkerManager.h"
#include "core/markers/TrigScanParam.h"
#include "core/markers/TrigScanPrep.h"
#include "dataset/megdata/MEGData5VirtualSns.h"

class CMarkerDataqv;
class CMDChannelqv;
class CMDTrialqv;
struct TrigCheckKind;

// Owns the dataset's event marks (its nine marker managers, declared by the base): finds
// triggers by scanning the trigger channels of every trial, keeps a recorded copy of them, adds
// bad segments, reports the triggers of all trials, and a few channel queries the classification
// commands use.
class CMEGData6Classify : public CMEGData5VirtualSns {
 public:
  // Mark-line types: which manager the display draws.
  enum MarkLineType : int {
    markLineTrig = 0,
    markLineMarker = 1,
    markLineSegment = 2,
    markLineClass = 3,
    markLineThreshold = 4,
    markLinePattern = 5,
    markLineSelect4Move = 6,
    markLineAi = 7,
  };

  CMEGData6Classify() = default;
  ~CMEGData6Classify() override;

  // ---- The managers; never null ----

  CMarkerManagerqv* getTrigManager() { return &m_markers.triggers; }
  // The copy of the triggers that setTrig2Record takes.
  CMarkerManagerqv* getTrigRecordManager() { return &m_markers.recordedTriggers; }
  CMarkerManagerqv* getMarkerManager() { return &m_markers.markers; }
  CMarkerManagerqv* getSegmentManager() { return &m_markers.segments; }
  CMarkerManagerqv* getClassManager() { return &m_markers.classes; }
  CMarkerManagerqv* getThreshodMkManager() { return &m_markers.thresholdMarks; }
  CMarkerManagerqv* getPatternMkManager() { return &m_markers.patternMarks; }
  CMarkerManagerqv* getAiMarkWave2Disease() { return &m_markers.aiMarks; }
  CMarkerManagerqv* getMkManagerSelect4Move() { return &m_markers.selectedSegments; }
  // The manager of a mark-line type; -1 takes the current type, any other value becomes the
  // current type (also one without a manager, which shows "Wrong Mark Line type!?" and gives null).
  CMarkerManagerqv* getShowMarkLineManager(int type);
  // The mark-line type of a trigger mark group ID; -1 with "Wrong Trigger Mark Group ID!?".
  int getTRIGMRK_GRPID2MK_LINE_TYPE(int groupId);

  // ---- Trigger checks over all trials ----
  // Each returns 0 without trials or when the user declines to go on with averaged data; with
  // `rescan` false and triggers present, their number; else 1 after the scan.

  // The extended scan.
  int checkTrig(bool rescan);
  // The scan the trigger manager's scan mode names.
  int checkTrigPro(bool rescan);
  // Absolute values less their minimum, and less their mean.
  int checkTrigAbsDc(bool rescan);
  int checkTrigAbsDcM(bool rescan);
  int checkTrig_bk01(bool) { return 1; }

  // ---- One trial's scan into `receiver`, whose name text becomes the scan's description ----
  // The trial, or the current one when null; the parameters, or the trigger manager's when null.
  // Every event of a trigger channel becomes one class holding one marked point. The result is
  // the number of classes in `receiver`; 0 without a trial or channels.

  // Against the channel's mean. The trial's samples are never changed by a scan.
  int getTrialTriggers(CMarkerManagerqv& receiver, CMDTrialqv* trial, TrigScanParam* param) {
    return scanTrial(receiver, trial, param, TrigScanPrep::aboutMean);
  }
  // The trigger channels' absolute values less the mean of them.
  int getTrialTrigPro(CMarkerManagerqv& receiver, CMDTrialqv* trial, TrigScanParam* param) {
    return scanTrial(receiver, trial, param, TrigScanPrep::lessMean);
  }
  // The same less the smallest absolute value.
  int getTrialTrigAbsDc(CMarkerManagerqv& receiver, CMDTrialqv* trial, TrigScanParam* param) {
    return scanTrial(receiver, trial, param, TrigScanPrep::lessMinimum);
  }
  int getTrialTrigAbsDcM(CMarkerManagerqv& receiver, CMDTrialqv* trial, TrigScanParam* param) {
    return scanTrial(receiver, trial, param, TrigScanPrep::lessMean);
  }

  // ---- Recorded triggers ----

  // The recorded triggers become a copy of the triggers; 0 (record unchanged) without triggers.
  int setTrig2Record();
  // The triggers become a copy of the recorded ones; 0 with "No recorded triggers can be found!"
  // when none were recorded.
  int reloadTrigRecord();
  // 1 when both exist and the class's note equals the trial's name, ignoring case.
  int isMarkTrig2TrlMatch(CMarkerDataqv* marker, CMDTrialqv* trial);

  // ---- Reports: the triggers of every trial, shown in a result window and returned ----

  CString getTrialTrigInfoStd();
  CString getTrialTrigInfoPro();

  // ---- Bad segments ----

  // Opens the trial (-1 the current one, trial 0 when there is none; an index past the last
  // trial opens the last one), then adds the segment to it. 1, or 0.
  int addTrialBadSegment(int trial, double startMs, double endMs);
  // Adds a segment of the current trial to the segment manager's first class (made, with the
  // manager named "Bad_segment", when there is none). 0, with the manager unchanged, when memory
  // runs out.
  int addTrialBadSegment(double startMs, double endMs);

  // ---- Channel queries ----

  // The channel of the current trial with the largest magnitude in samples first..last (-1:
  // the selection's), which becomes the current channel; -1 without channels, 0 without a
  // current trial. The earlier channel wins a tie.
  int findPeakChnl_RID(INT64 first, INT64 last, bool, bool shownOnly);
  // The same over first..last-1; its name, "Unknown" without channels, "Unknown Trial" without a
  // current trial. The channel becomes current only with setCurrent.
  CString findPeakChnl_RN(INT64 first, INT64 last, bool setCurrent, bool shownOnly);
  // The channel's type and shown flag in the trial (-1 the current one) when that trial is
  // loaded; else 0.
  int getChannelType(unsigned& type, bool& flag, int channel, int trial);
  // MEG channels of the current trial shown in all trials (with goodOnly: and good in all).
  int getTotalMEGChannel(bool goodOnly, bool);
  // MEG measuring channels of the current trial (with goodOnly: only the good ones).
  int getTotalMEGChannelMeasure(bool goodOnly);
  // Shows or hides in all trials every channel that is not good in all trials. 0 without a
  // current trial or with fewer than two channels.
  int showAllBadChannels(bool show);
  // Removes the mean of every trigger channel of every trial (with a non-zero mode also of the
  // raw backup). 1, or 0 without trials or when declined for averaged data.
  int trigChannelDcoff(int mode);

 private:
  // The trigger check that `kind` describes.
  int runTrigCheck(const TrigCheckKind& kind, bool rescan);
  // The trigger report of every trial shown in a result window; its rows.
  CString showTrigReport(bool standard);
  // One trial's scan with the channel preparation of `prep`.
  int scanTrial(CMarkerManagerqv& receiver, CMDTrialqv* trial, TrigScanParam* param, TrigScanPrep prep);
  // The scan of the trigger manager's mode; 0 for a mode without a scan.
  int scanByMode(int mode, CMarkerManagerqv& receiver, CMDTrialqv* trial, TrigScanParam* param);
  // Yes/No on averaged data; false when there are no trials or the user says No.
  bool mayScanTrials(const char* averagedQuestion);
  // The peak search over samples first..end-1 of the trial's channels: the peak channel's index
  // (0 when no sample was looked at), -1 without channels.
  int findPeak(const CMDTrialqv* trial, INT64 first, INT64 end, bool shownOnly) const;
};
