// The EEG virtual spectrum maker's members, stores and window check.
#include "virtual_sensors/virtual_sensor_maker_spectrum_eeg/EEGMakerVirtChnlSpctm.h"

#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"
#include "source/solver_core/eeg_spectrum/EDataSrcSnsWtsRI.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/VirtSpctmWindow.h"

CEEGMakerVirtChnlSpctm::CEEGMakerVirtChnlSpctm() = default;

// The initialiser list leaves out the settings base, so it starts at its defaults until
// copySettings fills it. The three store pointers keep their null initialisers, because two makers
// holding one store would both delete it.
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
  // The cast picks the settings base's assignment. A plain *this = o would call this class's
  // operator=, which calls copySettings again and never ends.
  static_cast<CVirtSpctmMakerSettings&>(*this) = o;
}

CMeDataForwardqv* CEEGMakerVirtChnlSpctm::getDataFwd(bool create) { return virtSpctmStoreOf(m_dataFwd, create); }

CEDataTimeInverseqv* CEEGMakerVirtChnlSpctm::getDataInvs(int create) { return virtSpctmStoreOf(m_dataInvs, create != 0); }

CEDataSrcSnsWtsRIqv* CEEGMakerVirtChnlSpctm::getDataWtsRI(int create) { return virtSpctmStoreOf(m_dataWts, create != 0); }

int CEEGMakerVirtChnlSpctm::checkMEGData4cmpVirtSpctm() {
  // The lookup passes false, so checking a window does not create a spectrum. A missing trial or
  // spectrum travels on as null, and checkVirtSpctmWindow still stores both counts before it
  // refuses.
  const CSpctmTrialqv* s = trial ? trial->getSpctmTrial(false, spectrumKind) : nullptr;
  return checkVirtSpctmWindow(s, timeStart, timeEnd, timeCount, freqStart, freqEnd, freqCount);
}
