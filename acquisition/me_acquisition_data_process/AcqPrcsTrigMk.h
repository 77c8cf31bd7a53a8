// CAcqPrcsTrigMk ... CAcqPrcsTrigMkqv: turns the codes arriving on the live trial's trigger
// channel into trigger marks of the data set's marker classes while the acquisition runs.
#pragma once

#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/channel_geometry/DadodavozArray.h"
#include "acquisition/me_acquisition_data_process/AcqPrcsDataSource.h"
#include "afx/Types.h"

class CStimTrigqv;
class CMeAcqTrialqv;
class CMeAcgChannelqv;
class CMarkerManagerqv;

class CAcqPrcsTrigMk {
 public:
  CAcqPrcsTrigMk() = default;

  CStimTrigqv* trigSetting = nullptr;
  CAcqPrcsDataSource* scanData = nullptr;
  INT64 spareValue = 0;
  CMeAcgChannelqv* trigChannel = nullptr;
  int trigChannelIndex = 0;
  int scanTrialIndex = 0;
  double scanSampleRate = 1.0;
  double scanPreTrigMs = 0;
  CMarkerManagerqv* scanMarkers = nullptr;
  // 1: the next scan starts at sample 0 (set again whenever the data set moves to another trial).
  int restartScan = 1;
  // The first sample the next scan examines; each scan moves it past the samples it covered.
  INT64 scanStart = 0;
  // Samples passed over after a mark before the next rising edge is looked for.
  INT64 skipAfterMark = 1;
  // The data set's trial switches when the last scan ran: a switch restarts the scan.
  INT64 scanSwitchCount = 0;
  // The code of the last sample scanned: a pulse running on into the next trial of a recording
  // gives no second mark at its sample 0.
  INT64 lastCode = 0;
};

class CAcqPrcsTrigMk02Cut : public CAcqPrcsTrigMk {};

class CAcqPrcsTrigMk06Scan : public CAcqPrcsTrigMk02Cut {
 public:
  // Finds the trigger setting (kind 3, channel-type code 602) in the geometry list and the
  // trigger channel of the trial, fills the scan state from the data set and runs checkTrig.
  // The second trial is not used: the tail of the previous trial of a recording is read from the
  // data set while that trial is in memory.
  int acqScan(CDadodavozArray<CAcqChnlGeomqv*>* geometry, CAcqPrcsDataSource* data, CMeAcqTrialqv* trial,
              CMeAcqTrialqv* secondTrial);
  // Adds a mark for every rising edge to a mark set's code over scanStart ... E - 1, E the
  // samples acquired, then moves scanStart to E (or past the skip of the last mark). A pulse
  // that spans two scans gives one mark. 0 without samples, mark sets or a data set, or when
  // memory for a mark runs out (the marks added before stay).
  int checkTrig(CStimTrigqv* setting, CMeAcqTrialqv* trial, CMeAcgChannelqv* channel, CMarkerManagerqv* markers);

 private:
  // Marks the rising edges over begin ... end - 1 of a trigger wave into the trial scanTrialIndex.
  int scanRange(CStimTrigqv* setting, const double* wave, INT64 begin, INT64 end, CMarkerManagerqv* markers);
};

class CAcqPrcsTrigMkqv : public CAcqPrcsTrigMk06Scan {};
