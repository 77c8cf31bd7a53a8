// The trace display's link implemented on the acquired data set.
#include "acquisition/me_acquisition_data_show/AcqDrawDataSet.h"

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"

namespace {

// A flag of the data set's per-channel arrays; 0 outside them.
int flagOf(const CMeAcqDataqv* data, const int* flags, int channel) {
  if (!data || !flags || channel < 0 || channel >= data->chnlParamCount) return 0;
  return flags[channel] != 0 ? 1 : 0;
}

}  // namespace

CMeAcqTrialqv* CAcqDrawDataSetLink::getTrialRecord(CMeAcqDataqv* data, int trial, int flag) {
  if (!data) return nullptr;
  return data->getTrialRecord(trial, flag != 0 || data->isAcquiring() ? 1 : 0);
}

INT64 CAcqDrawDataSetLink::getTotalSample(CMeAcqDataqv* data) { return data ? data->getTotalSample() : 0; }

int CAcqDrawDataSetLink::hasChannelArray(CMeAcqTrialqv* trial) { return trial && trial->channels ? 1 : 0; }

int CAcqDrawDataSetLink::getTotalChannel(CMeAcqTrialqv* trial) { return trial ? trial->getTotalChannel() : 0; }

int CAcqDrawDataSetLink::hasChannel(CMeAcqTrialqv* trial, int channel) {
  return trial && channel >= 0 && trial->getChannel(channel) ? 1 : 0;
}

CString CAcqDrawDataSetLink::showName(CMeAcqTrialqv* trial, int channel) {
  const CMeAcgChannelqv* c = trial && channel >= 0 ? trial->getChannel(channel) : nullptr;
  return c ? c->showName : CString();
}

int CAcqDrawDataSetLink::setCurntChnlIndx(CMeAcqTrialqv* trial, int channel) {
  return trial ? trial->setCurrentChannel(channel) : 0;
}

int CAcqDrawDataSetLink::isShowChnl4Alltrials(CMeAcqDataqv* data, int channel) {
  return flagOf(data, data ? data->showChnl : nullptr, channel);
}

int CAcqDrawDataSetLink::isGoodChnl4Alltrials(CMeAcqDataqv* data, int channel) {
  return flagOf(data, data ? data->goodChnl : nullptr, channel);
}

int CAcqDrawDataSetLink::setShowChnl4Alltrials(CMeAcqDataqv* data, int channel, int show) {
  if (!data || !data->showChnl || channel < 0 || channel >= data->chnlParamCount) return 0;
  data->showChnl[channel] = show;
  return 1;
}

int CAcqDrawDataSetLink::getChnlShow_PhycVirt(CMeAcqDataqv* data, int channel) {
  if (!data) return 0;
  CMeAcqTrialqv* trial = data->getTrialRecord(-1, 1);
  if (!trial || channel < 0 || !trial->getChannel(channel)) return 0;
  return flagOf(data, data->showChnl, channel);
}

CString CAcqDrawDataSetLink::getSelectDataValueUnitMonit(CMeAcqDataqv* data, int channel, INT64 from, INT64 to,
                                                         int peak) {
  return data ? data->getSelectDataValueUnitMonit(channel, from, to, peak) : CString();
}

CAcqDrawDataSetLink& acqDrawDataSetLink() {
  static CAcqDrawDataSetLink link;
  return link;
}
