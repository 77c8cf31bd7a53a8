// What the trace display reads of the acquired data set, its trials and channels. The display
// knows those classes by pointer only; one link object reaches their members, so the display
// builds and is tested without the data model's headers.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

class CMeAcqDataqv;
class CMeAcqTrialqv;

class CAcqDrawDataLink {
 public:
  virtual ~CAcqDrawDataLink() = default;

  // The data set's trial (-1 the recording one), null when there is none.
  virtual CMeAcqTrialqv* getTrialRecord(CMeAcqDataqv* data, int trial, int flag) = 0;
  // Samples acquired in the current trial.
  virtual INT64 getTotalSample(CMeAcqDataqv* data) = 0;
  // 0 when the trial has no channel array.
  virtual int hasChannelArray(CMeAcqTrialqv* trial) = 0;
  virtual int getTotalChannel(CMeAcqTrialqv* trial) = 0;
  // Nonzero when the trial holds a channel at that index.
  virtual int hasChannel(CMeAcqTrialqv* trial, int channel) = 0;
  virtual CString showName(CMeAcqTrialqv* trial, int channel) = 0;
  virtual int setCurntChnlIndx(CMeAcqTrialqv* trial, int channel) = 0;
  virtual int isShowChnl4Alltrials(CMeAcqDataqv* data, int channel) = 0;
  virtual int isGoodChnl4Alltrials(CMeAcqDataqv* data, int channel) = 0;
  virtual int setShowChnl4Alltrials(CMeAcqDataqv* data, int channel, int show) = 0;
  // Nonzero when the channel is shown as a physical or a virtual channel.
  virtual int getChnlShow_PhycVirt(CMeAcqDataqv* data, int channel) = 0;
  virtual CString getSelectDataValueUnitMonit(CMeAcqDataqv* data, int channel, INT64 from, INT64 to,
                                              int peak) = 0;
};

// The link in use. Until the data model installs its own, it finds no trial, so every operation
// that needs one fails cleanly. setAcqDrawDataLink(nullptr) restores that.
CAcqDrawDataLink& acqDrawDataLink();
void setAcqDrawDataLink(CAcqDrawDataLink* link);
