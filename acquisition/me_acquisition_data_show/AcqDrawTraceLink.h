// What the trace drawing layers read of the acquired data set beyond the display model's link:
// the acquisition counters, the shown samples with their zooms and names, the previous trial,
// the time conversions, the selection, the marks and the texts of the background. The trial
// and its channels are read directly; the data set only through this link.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

class CMeAcqDataqv;
class CMeAcqTrialqv;
class CMarkerManagerqv;

class CAcqDrawTraceLink {
 public:
  virtual ~CAcqDrawTraceLink() = default;

  // Samples of the current trial treated as acquired, read once per pass (acquire order: every
  // sample below the count is written).
  virtual INT64 getAcqSampleCount(CMeAcqDataqv* data) = 0;
  // Times the current trial became full.
  virtual INT64 getTrialSwitchCount(CMeAcqDataqv* data) = 0;
  // The trial that holds the filling before the current one: the previous trial while
  // recording, the current trial itself while monitoring; null when it is no longer in memory.
  virtual CMeAcqTrialqv* getTrialPrev2Record(CMeAcqDataqv* data, int flag) = 0;
  // The samples of channel i of the current trial when it is shown (shown = true), else null.
  virtual double* getMonitTrlChnlDataWave(CMeAcqDataqv* data, int channel, bool shown) = 0;
  // Display zoom of the channel, pixels per unit.
  virtual double getShowZoomChnlMonit(CMeAcqDataqv* data, int channel) = 0;
  virtual int getTotalChnlMonit(CMeAcqDataqv* data, bool shown) = 0;
  // The shown name, empty for a channel that is not shown.
  virtual CString getChnlNameMonit(CMeAcqDataqv* data, int channel, bool shown) = 0;
  // The unit text of the channel's values (-1 the trial's current channel).
  virtual CString getSelectUnitMonit(CMeAcqDataqv* data, int channel) = 0;
  virtual CString getSessionName(CMeAcqDataqv* data) = 0;

  virtual double getSampleRate(CMeAcqDataqv* data) = 0;
  virtual double getLatency4ptSecond(CMeAcqDataqv* data, INT64 sample) = 0;
  // The sample of a latency in ms.
  virtual INT64 getPts4LatencyMs(CMeAcqDataqv* data, double ms) = 0;
  // The time selection's first and last sample; 0 when the data set has none.
  virtual int getSelect(CMeAcqDataqv* data, INT64& first, INT64& last) = 0;
  // Moves the time selection to [first, last]; 0 without a data set.
  virtual int setSelect(CMeAcqDataqv* data, INT64 first, INT64 last) = 0;
  virtual int getCurrentTrialIndex(CMeAcqDataqv* data) = 0;
  // The chosen mark-line kind (0 to 7) and its marker manager (null when none).
  virtual int getMarkLineKind(CMeAcqDataqv* data) = 0;
  virtual CMarkerManagerqv* getShowMarkLineManager(CMeAcqDataqv* data, int kind) = 0;
  // Marks of the segment marker manager, -1 without one.
  virtual int getSegmentMarkCount(CMeAcqDataqv* data) = 0;
  // The resample value of the record information; 0 without record information.
  virtual int getRecordResample(CMeAcqDataqv* data, INT64& resample) = 0;
  virtual int getInvertHighlight(CMeAcqDataqv* data) = 0;
  virtual double getZoomMEGSensor(CMeAcqDataqv* data) = 0;
};

// The link in use. Until the data model installs its own, it reports no samples, no shown
// channel and no marks, so every pass draws nothing. setAcqDrawTraceLink(nullptr) restores it.
CAcqDrawTraceLink& acqDrawTraceLink();
void setAcqDrawTraceLink(CAcqDrawTraceLink* link);
