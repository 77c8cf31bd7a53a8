// Both links of the trace display implemented on the acquired data set. The host installs them
// once the data model is linked in:
//   setAcqDrawDataLink(&acqDrawDataSetLink()); setAcqDrawTraceLink(&acqDrawDataSetLink());
#pragma once

#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data_show/AcqDrawDataLink.h"
#include "acquisition/me_acquisition_data_show/AcqDrawTraceLink.h"

class CAcqDrawDataSetLink final : public CAcqDrawDataLink, public CAcqDrawTraceLink {
 public:
  // ---- The display model's link ----
  // Never loads a trial while a run writes into the data set.
  CMeAcqTrialqv* getTrialRecord(CMeAcqDataqv* data, int trial, int flag) override;
  INT64 getTotalSample(CMeAcqDataqv* data) override;
  int hasChannelArray(CMeAcqTrialqv* trial) override;
  int getTotalChannel(CMeAcqTrialqv* trial) override;
  int hasChannel(CMeAcqTrialqv* trial, int channel) override;
  CString showName(CMeAcqTrialqv* trial, int channel) override;
  int setCurntChnlIndx(CMeAcqTrialqv* trial, int channel) override;
  int isShowChnl4Alltrials(CMeAcqDataqv* data, int channel) override;
  int isGoodChnl4Alltrials(CMeAcqDataqv* data, int channel) override;
  int setShowChnl4Alltrials(CMeAcqDataqv* data, int channel, int show) override;
  int getChnlShow_PhycVirt(CMeAcqDataqv* data, int channel) override;
  CString getSelectDataValueUnitMonit(CMeAcqDataqv* data, int channel, INT64 from, INT64 to, int peak) override;

  // ---- The trace drawing's link ----
  // One reading of the data set's sample counter: the samples of the trial being filled. The
  // switch count and the previous trial that follow in the same pass come from this reading, so
  // a pass never pairs a count of one trial with the switches of the next.
  INT64 getAcqSampleCount(CMeAcqDataqv* data) override;
  INT64 getTrialSwitchCount(CMeAcqDataqv* data) override;
  // While recording, the trial before the one being filled (never loaded); while monitoring the
  // one trial itself. In the moment after the reader counted a full trial and before it switched,
  // the trial just filled is still the current one and is the previous filling.
  CMeAcqTrialqv* getTrialPrev2Record(CMeAcqDataqv* data, int flag) override;
  double* getMonitTrlChnlDataWave(CMeAcqDataqv* data, int channel, bool shown) override;
  double getShowZoomChnlMonit(CMeAcqDataqv* data, int channel) override;
  int getTotalChnlMonit(CMeAcqDataqv* data, bool shown) override;
  CString getChnlNameMonit(CMeAcqDataqv* data, int channel, bool shown) override;
  CString getSelectUnitMonit(CMeAcqDataqv* data, int channel) override;
  CString getSessionName(CMeAcqDataqv* data) override;
  double getSampleRate(CMeAcqDataqv* data) override;
  double getLatency4ptSecond(CMeAcqDataqv* data, INT64 sample) override;
  INT64 getPts4LatencyMs(CMeAcqDataqv* data, double ms) override;
  int getSelect(CMeAcqDataqv* data, INT64& first, INT64& last) override;
  int setSelect(CMeAcqDataqv* data, INT64 first, INT64 last) override;
  int getCurrentTrialIndex(CMeAcqDataqv* data) override;
  int getMarkLineKind(CMeAcqDataqv* data) override;
  CMarkerManagerqv* getShowMarkLineManager(CMeAcqDataqv* data, int kind) override;
  int getSegmentMarkCount(CMeAcqDataqv* data) override;
  int getRecordResample(CMeAcqDataqv* data, INT64& resample) override;
  int getInvertHighlight(CMeAcqDataqv* data) override;
  double getZoomMEGSensor(CMeAcqDataqv* data) override;

 private:
  // The counter reading of the last getAcqSampleCount, for that data set.
  AcqPosition positionOf(CMeAcqDataqv* data);
  CMeAcqDataqv* readData = nullptr;
  AcqPosition readPosition;
};

CAcqDrawDataSetLink& acqDrawDataSetLink();
