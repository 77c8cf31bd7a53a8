// The EEG virtual spectrum maker's members, stores and window check.
#include "virtual_sensors/virtual_sensor_maker_spectrum_eeg/EEGMakerVirtChnlSpctm.h"

#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"
#include "source/solver_core/eeg_spectrum/EDataSrcSnsWtsRI.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/VirtSpctmWindow.h"

#include <new>

namespace {

// A store made on first need, value-initialised (every plain member zero) before use.
template <class Store>
Store* storeOf(Store*& slot, bool create) {
  if (!slot && create) slot = new (std::nothrow) Store();
  return slot;
}

}  // namespace

CEEGMakerVirtChnlSpctm::CEEGMakerVirtChnlSpctm() = default;

CEEGMakerVirtChnlSpctm::CEEGMakerVirtChnlSpctm(const CEEGMakerVirtChnlSpctm& other)
    : forward(other.forward), inverse(other.inverse) {
  momentToPotential = other.momentToPotential;
  copySettings(other);
}

CEEGMakerVirtChnlSpctm& CEEGMakerVirtChnlSpctm::operator=(const CEEGMakerVirtChnlSpctm& other) {
  if (this == &other) return *this;
  momentToPotential = other.momentToPotential;
  forward = other.forward;
  inverse = other.inverse;
  copySettings(other);
  return *this;
}

CEEGMakerVirtChnlSpctm::~CEEGMakerVirtChnlSpctm() {
  delete m_dataFwd;
  delete m_dataInvs;
  delete m_dataWts;
}

void CEEGMakerVirtChnlSpctm::copySettings(const CEEGMakerVirtChnlSpctm& o) {
  normaliseLeadFields = o.normaliseLeadFields;
  dataSets = o.dataSets;
  dataset = o.dataset;
  trial = o.trial;
  virtSnsList = o.virtSnsList;
  trialMode = o.trialMode;
  marker = o.marker;
  goodSensorsOnly = o.goodSensorsOnly;
  visibleSensorsOnly = o.visibleSensorsOnly;
  goodTrialsOnly = o.goodTrialsOnly;
  trialsComputed = o.trialsComputed;
  spectrumKind = o.spectrumKind;
  timeStart = o.timeStart;
  timeEnd = o.timeEnd;
  timeCount = o.timeCount;
  freqStart = o.freqStart;
  freqEnd = o.freqEnd;
  freqCount = o.freqCount;
  algorithm = o.algorithm;
  sliceLength = o.sliceLength;
  infoDialog = o.infoDialog;
  stopFlag = o.stopFlag;
  progressPrefix = o.progressPrefix;
  infoText = o.infoText;
}

CMeDataForwardqv* CEEGMakerVirtChnlSpctm::getDataFwd(bool create) { return storeOf(m_dataFwd, create); }

CEDataTimeInverseqv* CEEGMakerVirtChnlSpctm::getDataInvs(int create) { return storeOf(m_dataInvs, create != 0); }

CEDataSrcSnsWtsRIqv* CEEGMakerVirtChnlSpctm::getDataWtsRI(int create) { return storeOf(m_dataWts, create != 0); }

int CEEGMakerVirtChnlSpctm::checkMEGData4cmpVirtSpctm() {
  const CSpctmTrialqv* s = trial ? trial->getSpctmTrial(false, spectrumKind) : nullptr;
  return checkVirtSpctmWindow(s, timeStart, timeEnd, timeCount, freqStart, freqEnd, freqCount);
}
