// CEEGMakerVirtChnlSpctm ... CEEGMakerVirtChnlSpctmqv: the EEG maker of virtual sensor spectra
// from the electrodes' spectra. It holds its settings, links, models and the three stores, and
// checks its time-frequency window; it has no computing layers yet.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "source/eeg_forward_leadfield/EegForwardqv.h"
#include "source/solver_core/eeg/EInverseqv.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/MEGMakerVirtChnlSpctm.h"

class CEDataSrcSnsWtsRIqv;
class CEDataTimeInverseqv;
class CMeDataForwardqv;

// Members, stores and the window check.
class CEEGMakerVirtChnlSpctm : public CVirtSpctmMakerSettings {
 public:
  CEEGMakerVirtChnlSpctm();
  // Settings, window, links, flags and the models' settings; never the stores, which a copy
  // makes again when needed.
  CEEGMakerVirtChnlSpctm(const CEEGMakerVirtChnlSpctm& other);
  CEEGMakerVirtChnlSpctm& operator=(const CEEGMakerVirtChnlSpctm& other);
  ~CEEGMakerVirtChnlSpctm();

  // The owned stores, made empty first when create is set and they are missing; else maybe null
  // (also when memory runs out).
  CMeDataForwardqv* getDataFwd(bool create);
  CEDataTimeInverseqv* getDataInvs(int create);
  CEDataSrcSnsWtsRIqv* getDataWtsRI(int create);

  // 1 when the window lies inside the current trial's spectrum of the chosen kind (see
  // checkVirtSpctmWindow); the time and frequency counts are stored. 0 without a trial.
  int checkMEGData4cmpVirtSpctm();

  // ---- Settings of its own (the shared ones are in CVirtSpctmMakerSettings) ----
  CEMomToEcmpqv momentToPotential;
  CEegForwardqv forward;
  CEInverseqv inverse;

 protected:
  void copySettings(const CEEGMakerVirtChnlSpctm& other);

  CMeDataForwardqv* m_dataFwd = nullptr;     // owned
  CEDataTimeInverseqv* m_dataInvs = nullptr;  // owned
  CEDataSrcSnsWtsRIqv* m_dataWts = nullptr;   // owned
};

// The layers of the MEG maker, without operations for EEG yet.
class CEEGMakerVirtChnlSpctm00DataPrcs : public CEEGMakerVirtChnlSpctm {};
class CEEGMakerVirtChnlSpctm01Ldfd : public CEEGMakerVirtChnlSpctm00DataPrcs {};
class CEEGMakerVirtChnlSpctm02PosLfdBeam : public CEEGMakerVirtChnlSpctm01Ldfd {};
class CEEGMakerVirtChnlSpctm03MomBcmp : public CEEGMakerVirtChnlSpctm02PosLfdBeam {};
class CEEGMakerVirtChnlSpctm04SnsWts : public CEEGMakerVirtChnlSpctm03MomBcmp {};
class CEEGMakerVirtChnlSpctm06CmpVirtSpctm : public CEEGMakerVirtChnlSpctm04SnsWts {};
class CEEGMakerVirtChnlSpctm08Trial : public CEEGMakerVirtChnlSpctm06CmpVirtSpctm {};
class CEEGMakerVirtChnlSpctmqv : public CEEGMakerVirtChnlSpctm08Trial {};
