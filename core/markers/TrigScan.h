// The trigger scan both data sets run over their trials: the pulse walk over one trigger
// channel's samples, the sorting of one trial's pulses into the trigger classes, the check over
// all trials, the trigger reports, the bad segments, the mark-line stores and the peak search.
#pragma once

#include <array>
#include <functional>

#include "afx/String.h"
#include "afx/Types.h"

class CMarkerManagerqv;
struct TrigScanParam;

// How the trigger checks of a data set differ.
struct TrigCheckKind {
  const char* averagedQuestion;
  const char* progressText;
  int scan;                      // the scan mode used; -1 the trigger manager's mode
  bool templateWithParams;       // the template dialog edits the scan parameters too
  bool newClassWithParams;       // so does the dialog of every new class
  bool prefixFromParams;         // names from the parameters' prefix, else "ScnTrig"
  bool noteFromScannedName;      // a new class's source name is the scanned class's name, else its new name
  bool descriptionFromReceiver;  // a new class's description is the scan's text
};

// Opens trial `trial` and scans it by `mode` into `receiver`; false when the trial cannot be opened.
using TrigTrialScan = std::function<bool(int trial, int mode, CMarkerManagerqv& receiver, TrigScanParam* param)>;

// The check over trials 0..trials-1 after the caller's own guards: with `rescan` false and
// triggers present, their number; else asks whether the old triggers go, lets the user set the
// scan parameters, scans every trial and sorts its pulses into the classes of `triggers` (one
// class a value; with `bitCoded` one a bit). 1 after the scan.
int runTrigCheck(CMarkerManagerqv& triggers, const TrigCheckKind& kind, bool rescan, int trials, bool bitCoded,
                 const TrigTrialScan& scanTrial);

// One trigger channel's samples as the pulse walk reads them.
struct TrigPulseWalk {
  const double* data = nullptr;
  INT64 length = 0;          // samples walked
  INT64 total = 0;           // the trial's length, the end of every class's range
  double mean = 0.0;
  double threshold = 0.0;
  bool aboutMean = false;    // a sample is above when |x - mean| > threshold, else when x > threshold
  int channel = 0;
  double rate = 0.0;
  bool scaleFirst = false;   // a sample's time as k * 1000 / rate, else as k / rate * 1000
};

// Every run of adjacent samples above the threshold becomes one class of `receiver` holding one
// mark (begin, end, first and last value). The number of classes in `receiver`.
int scanTriggerPulses(CMarkerManagerqv& receiver, const TrigPulseWalk& walk);

// A trigger report over trials 0..trials-1: the standard form with its header, or the pro form.
struct TrigReport {
  bool ok = false;  // false, with "No Trials" shown, without trials
  CString header;   // empty in the pro form
  CString rows;
  __int64 total = 0;
};
TrigReport makeTrigReport(const CMarkerManagerqv& triggers, int trials, bool standard);

// Adds the segment startMs..endMs of `trial` to the first class of `segments` (made, with the
// manager named "Bad_segment", when there is none). 0, with the manager unchanged, when memory
// runs out.
int addBadSegment(CMarkerManagerqv& segments, int trial, double startMs, double endMs, double rate);

// The store of a mark-line type (trigger, marker, segment, class, threshold, pattern, selection,
// AI); null with "Wrong Mark Line type!?" for any other type.
CMarkerManagerqv* markLineManager(int type, const std::array<CMarkerManagerqv*, 8>& stores);
// The mark-line type of a trigger mark group ID; -1 with "Wrong Trigger Mark Group ID!?".
int trigGroupLineType(int groupId);

// The first and last sample of a peak search (-1: the selection's), both inside 0 .. n-1.
void peakSearchRange(INT64& first, INT64& last, INT64 selectFirst, INT64 selectLast, INT64 n);
// The samples of channel c for a peak search, with their count; null to pass it over.
using PeakChannelSamples = std::function<const double*(int c, INT64& count)>;
// The channel with the largest absolute sample in first .. end-1 (the earlier one on a tie);
// -1 when no sample was looked at.
int peakChannel(int channels, INT64 first, INT64 end, const PeakChannelSamples& samples);
