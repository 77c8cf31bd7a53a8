// CEEGMakerVirtChnlSpctm ... CEEGMakerVirtChnlSpctmqv: the EEG maker of virtual sensor spectra
// from the electrodes' spectra. It holds its settings, links, models and the three stores, and
// checks its time-frequency window; it has no computing layers yet.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "source/eeg_forward_leadfield/EegForwardqv.h"
#include "source/solver_core/eeg/EInverseqv.h"

#include <atomic>

class CArrayMEDataSetqv;
class CDialog;
class CEDataSrcSnsWtsRIqv;
class CEDataTimeInverseqv;
class CMarkerDataqv;
class CMDTrialqv;
class CMeDataForwardqv;
class CMEGDataqv;
class CVirtSnsPOXlistqv;

// Members, stores and the window check.
class CEEGMakerVirtChnlSpctm {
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

  CEMomToEcmpqv momentToPotential;
  int normaliseLeadFields = 1;  // each voxel's lead fields to unit root mean square
  CEegForwardqv forward;
  CEInverseqv inverse;

  CArrayMEDataSetqv* dataSets = nullptr;     // not owned
  CMEGDataqv* dataset = nullptr;             // not owned
  CMDTrialqv* trial = nullptr;               // not owned
  CVirtSnsPOXlistqv* virtSnsList = nullptr;  // not owned
  int trialMode = 0;                         // 0 current trial, 1 all trials, 2 trials of marker
  CMarkerDataqv* marker = nullptr;           // not owned
  int goodSensorsOnly = 1;
  int visibleSensorsOnly = 0;
  int goodTrialsOnly = 1;
  INT64 trialsComputed = 0;
  int spectrumKind = 0;  // 0 active, 1 control, 2 results
  INT64 timeStart = 0, timeEnd = 0, timeCount = 0;
  INT64 freqStart = 0, freqEnd = 0, freqCount = 0;
  int algorithm = 0;
  INT64 sliceLength = 1;
  CDialog* infoDialog = nullptr;         // not owned
  std::atomic<int>* stopFlag = nullptr;  // owned by a dialog; non-zero asks a run to stop
  CString progressPrefix = CString("Computing virtual spectrum...");
  CString infoText;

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
