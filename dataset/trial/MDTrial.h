// CMDTrial: the base of the trial chain, holding every data member of a trial, its channels with
// the current channel, its flags and names, and the channel look-ups by index.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "analysis/wave_result/TrlWaveAnalyzedResult.h"
#include "core/sensors/electric/ContourMap2DInfo.h"
#include "core/sensors/magnetic/HeadLocalization.h"
#include "virtual_sensors/virtual_sensor_data/PkgFaceVirtChnlWave.h"

class CMDChannelqv;
class CSpctmTrialqv;
class CMtgUnit4CommonRefqv;
class CSnsCohFaceqv;
class CGroupMeegCxcFaceqv;
class CMEGSpctmCCDataFaceqv;
class CFaceVirtChnlSpctmqv;
class CFaceVolumSourceImageqv;
class CFaceVolumSourceCoherenceImageqv;
class CSrcCohFaceqv;
class CFaceIcaqv;

class CMDTrial {
 public:
  // Kinds of trial spectra and frequency data.
  enum ResultKind : int { kindA = 0, kindC = 1, kindR = 2 };
  // The type code of a stimulus/trigger channel searched for triggers.
  static constexpr int stimChannelType = 600;

  CMDTrial();
  CMDTrial(const CMDTrial&) = delete;
  CMDTrial& operator=(const CMDTrial&) = delete;
  virtual ~CMDTrial();

  int getTotalChannel() const { return channels ? channelCount : 0; }
  CMDChannelqv** getAllChannelPt() const { return channels; }
  // -1 is the current channel; null outside the channels or for an empty entry.
  CMDChannelqv* getChannel(int index) const;
  // -1 without channels; otherwise the current index, clamped into range and stored.
  int getCurntChnlIndx();
  int setCurrentChannel(int index);
  int getChannType(int index) const;
  CString getChannelName(int index) const;
  // -1 is not accepted; `recorded` renames the recorded name instead of the channel name.
  int setChannelName(CString name, int index, bool recorded);
  int getChannMEGDataS(double*& data, int index) const;
  // The samples of the channel named `text`, else of the first channel whose name contains it.
  double* getChannMEGData4Name(CString text) const;
  // The channel takes `data` (allocated with new[]) as its samples and copies it as backup.
  int setChannelSizeData(UINT count, double* data, int index);
  int setChannelPos(int index, double x, double y, double z);
  int setSensorListID(int index, int id);
  int setCurntChannel2MegListID(int id);
  int setCurntChannel2EegListID(int id);
  // The channel named `text`, else the first whose name contains it, becomes current; its index
  // or -1.
  int setCurrentChannel2Name(CString text);
  // First sample of a stimulus channel equal to `code` (truncated toward zero).
  int find1stTrig(int code, int& first, int& rest) const;
  // The same over trigger values given per channel at i * (channel i's sample count).
  int find1stTrigHD(int code, int& first, int& rest, const int* values) const;
  int isSameTrig(int code) const;
  int backupAllChnlData();
  int _cleanTrialChannels();
  CHeadLocalizationqv* getTrialHeadLocat() { return &headLocalization; }
  int isGoodTrial() const { return goodTrial; }
  int setTrialGood(bool good) {
    goodTrial = good ? 1 : 0;
    return goodTrial;
  }
  int isVirtualTrial() const { return virtualTrial; }
  int initHM4Chnl() { return 1; }

  // Data members of the whole trial chain, in their order. The layers above add operations
  // only.
  int currentChannel = 0;
  int channelCount = 0;
  CMDChannelqv** channels = nullptr;  // malloc'ed; null entries allowed, the others owned
  CHeadLocalizationqv headLocalization;
  INT64 trigMarkValue1 = 0;
  double trigMarkValue2 = 0.0;
  int trigMarkValue3 = 0;
  INT64 trigMarkValue4 = -1;
  INT64 trigMarkValue5 = 0;
  CString trigMarkName;
  CContourMap2DInfoqv megSensorExtent;
  CContourMap2DInfoqv eegElectrodeExtent;
  CSpctmTrialqv* trialSpectra[3] = {nullptr, nullptr, nullptr};  // owned; A, C, R
  void* trialFreqData[3] = {nullptr, nullptr, nullptr};          // owned CFreqDataTrialqv; A, C, R
  // The facades below are owned and created on demand.
  CSnsCohFaceqv* channelCoherence = nullptr;
  CGroupMeegCxcFaceqv* groupCxcCoherence = nullptr;
  CMEGSpctmCCDataFaceqv* cxcSpectra = nullptr;
  CPkgFaceVirtChnlWaveqv virtChnlWaves;
  CFaceVirtChnlSpctmqv* virtChnlSpectra = nullptr;
  CFaceVolumSourceImageqv* volumeSourceImages = nullptr;
  CFaceVolumSourceCoherenceImageqv* volumeSourceCohImages = nullptr;
  CSrcCohFaceqv* sourceCoherence = nullptr;
  CFaceIcaqv* icaData = nullptr;
  CPtrArray seegProbes;  // CSeegProbeqv*, owned
  int currentSeegProbe = 0;
  int resampleAveraged = 0;
  INT64 resampleStep = 1;
  CPtrArray spareArray;
  INT64 spareValue = 0;
  CTrlWaveAnalyzedResultqv waveResults;
  int goodTrial = 1;
  int meg2DLayoutDone = 0;
  int eeg2DLayoutDone = 0;
  INT64 reservedValue1 = 0;
  int reservedValue2 = 0;
  int reservedValue3 = 0;
  int virtualTrial = 0;
  int trialOrigin = 0;
  CString trialName;
  CString trialFilePath;
  INT64 trialIndex = 0;
  CMtgUnit4CommonRefqv* commonRefUnit = nullptr;  // owned
  CPtrArray individualRefUnits;                    // CMtgUnit4IndividualRefqv*, owned
  int commonRefApplied = 0;
  int individualRefApplied = 0;
  int trialListRow = 0;

 protected:
  // The channel at index (-1 the current one) when it lies inside the channels; else null.
  CMDChannelqv* channelAt(int index) const;
  // The same without -1.
  CMDChannelqv* channelAtStrict(int index) const;
  // The index of the channel whose name is `text`, else of the first whose name contains it;
  // -1 when none.
  int findChannelContaining(const CString& text) const;

 private:
  int getTotalVirtChannel() const { return 0; }
  // The first (channel, sample) of a stimulus channel, in index order, that `matches` accepts:
  // first and rest set and 1; else 0 with both unchanged.
  template <class Matches>
  int searchTrig(int& first, int& rest, Matches matches) const;
};
