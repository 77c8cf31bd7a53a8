// The acquired data set as the live processing's data source.
#include "acquisition/me_acquisition_data_process/AcqFilterDataSet.h"

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"

namespace {

// A null trial, a missing channel array and an index out of range all give null, so callers need
// one check.
CMeAcgChannelqv* channelOf(CMeAcqTrialqv* trial, int channel) {
  if (!trial || !trial->channels || channel < 0 || channel >= trial->channelCount) return nullptr;
  return trial->channels[channel];
}

}  // namespace

INT64 CAcqFilterTrialLink::getTotalSample() const {
  // Channel 0 stands for the whole trial, since the channels of an acquisition trial have equal
  // lengths.
  const CMeAcgChannelqv* c = channelOf(trial, 0);
  return c ? c->totalSample : 0;
}

int CAcqFilterTrialLink::getTotalChannel() const { return trial ? trial->getTotalChannel() : 0; }

double* CAcqFilterTrialLink::getDataWave(int channel) {
  CMeAcgChannelqv* c = channelOf(trial, channel);
  return c ? c->dataWave : nullptr;
}

bool CAcqFilterTrialLink::isMEG_EEG_Channel(int channel) const {
  const CMeAcgChannelqv* c = channelOf(trial, channel);
  return c && c->isMEG_EEG_Channel();
}

AcqFilterPosition CAcqFilterDataSet::getAcqPosition() const {
  AcqFilterPosition p;
  // Without a data set the position stays at its defaults: all counters 0 and not recording.
  if (!data) return p;
  const AcqPosition a = data->getAcqPosition();
  p.samples = a.samples;
  p.trialIndex = a.trialIndex;
  p.switchCount = a.switchCount;
  p.recording = data->recordMode != 0;
  return p;
}

CAcqFilterTrialSource* CAcqFilterDataSet::getTrialAt(INT64 trialIndex) {
  if (!data || !data->trials || data->trialCount <= 0 || trialIndex < 0) return nullptr;
  INT64 slot = trialIndex;
  // While monitoring, the index asked for does not choose the slot; it still chooses the link
  // below.
  if (data->recordMode == 0) {
    slot = data->currentTrial;
  }
  if (slot < 0 || slot >= data->trialCount || !data->trials[slot]) return nullptr;
  // The remainder picks the link: trials 5 and 6 use links 1 and 2, and trial 9 takes link 1
  // again, so a pointer obtained for trial 5 then shows trial 9. Don't keep one longer than that.
  CAcqFilterTrialLink& link = links[trialIndex % 4];
  link.trial = data->trials[slot];
  return &link;
}

double CAcqFilterDataSet::getSampleRate() { return data ? data->getSampleRate() : 0.0; }

double CAcqFilterDataSet::getPreTrigMsc() { return data ? data->getPreTrigMsc() : 0.0; }

INT64 CAcqFilterDataSet::getAcqSample() const { return data ? data->getAcqSample() : 0; }

CMarkerManagerqv* CAcqFilterDataSet::getMarkerManager() { return data ? data->getMarkerManager() : nullptr; }
