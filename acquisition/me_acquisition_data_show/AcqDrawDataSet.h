// The trace display's link implemented on the acquired data set. The host installs it with
// setAcqDrawDataLink(&acqDrawDataSetLink()) once the data model is linked in.
#pragma once

#include "acquisition/me_acquisition_data_show/AcqDrawDataLink.h"

class CAcqDrawDataSetLink final : public CAcqDrawDataLink {
 public:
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
};

CAcqDrawDataSetLink& acqDrawDataSetLink();
