// CMDTrial: the base of the trial chain, holding the state of a trial in named groups, its
// channels with the current channel, and the channel look-ups by index.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "analysis/wave_result/TrlWaveAnalyzedResult.h"
#include "core/sensors/magnetic/HeadLocalization.h"
#include "dataset/trial/MDTrialState.h"

#include <memory>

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

  int getTotalChannel() const { return m_channels.count(); }
  CMDChannelqv** getAllChannelPt() const { return m_channels.array(); }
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
  // First sample of a stimulus channel equal to `code` (truncated toward zero). Position and
  // rest are 64-bit: a channel past 2^31 samples would give a cut position and a negative rest.
  int find1stTrig(int code, INT64& first, INT64& rest) const;
  // The same over trigger values given per channel at i * (channel i's sample count).
  int find1stTrigHD(int code, INT64& first, INT64& rest, const int* values) const;
  int isSameTrig(int code) const;
  int backupAllChnlData();
  int _cleanTrialChannels();
  // Hands every channel, with the array and current index, to `into`; the trial is left
  // without channels (the trial store's check of unloaded trials).
  void moveChannelsTo(CTrialChannels& into) { into.takeFrom(m_channels); }
  CHeadLocalizationqv* getTrialHeadLocat() { return &m_headLocalization; }
  const CHeadLocalizationqv* getTrialHeadLocat() const { return &m_headLocalization; }
  int isGoodTrial() const { return m_good; }
  int setTrialGood(bool good) {
    m_good = good ? 1 : 0;
    return m_good;
  }
  int isVirtualTrial() const { return m_identity.virtualTrial; }
  int initHM4Chnl() { return 1; }

  // ---- The trial's state, as whole values ----

  // The channel array as it is, with the current index as stored.
  const CTrialChannels& getChannelArray() const { return m_channels; }
  // The entry (index in range, -1 not accepted) takes the channel, deleting the one it held;
  // null empties the entry. 0 for an index outside the channels (a channel given is deleted).
  int setChannelPt(int index, CMDChannelqv* channel) { return m_channels.put(index, channel) ? 1 : 0; }
  // The current index unchecked, as a trial file may store it; getCurntChnlIndx repairs it.
  int setStoredCurrentChannel(int index) {
    m_channels.setCurrent(index);
    return 1;
  }
  const CTrialIdentity& getTrialIdentity() const { return m_identity; }
  int setTrialIdentity(const CTrialIdentity& identity) {
    m_identity = identity;
    return 1;
  }
  CString getTrialName() const { return m_identity.name; }
  int setTrialName(const CString& name) {
    m_identity.name = name;
    return 1;
  }
  CString getTrialPath() const { return m_identity.filePath; }
  int setTrialPath(const CString& path) {
    m_identity.filePath = path;
    return 1;
  }
  const CTrialTrigMark& getTrigMark() const { return m_trigMark; }
  int setTrigMark(const CTrialTrigMark& mark) {
    m_trigMark = mark;
    return 1;
  }
  const CTrialSensorLayout& getSensorLayout() const { return m_sensorLayout; }
  int setSensorLayout(const CTrialSensorLayout& layout) {
    m_sensorLayout = layout;
    return 1;
  }
  const CTrialReservedValues& getReservedValues() const { return m_reserved; }
  int setReservedValues(const CTrialReservedValues& values) {
    m_reserved = values;
    return 1;
  }
  const CTrialResampling& getResampling() const { return m_resampling; }
  int setResampling(const CTrialResampling& resampling) {
    m_resampling = resampling;
    return 1;
  }
  CTrlWaveAnalyzedResultqv* getTrialWaveResults() { return &m_waveResults; }
  const CTrlWaveAnalyzedResultqv* getTrialWaveResults() const { return &m_waveResults; }
  // The row of the trial in the trial manager's list.
  int getTrialListRow() const { return m_listRow; }
  void setTrialListRow(int row) { m_listRow = row; }

 protected:
  // The state of the whole trial chain; the layers above add operations only.
  CTrialChannels m_channels;
  CHeadLocalizationqv m_headLocalization;
  CTrialTrigMark m_trigMark;
  CTrialSensorLayout m_sensorLayout;
  CTrialSpectra m_spectra;
  CTrialCoherence m_coherence;
  CTrialVirtualSensors m_virtualSensors;
  CTrialSourceImages m_sourceImages;
  std::unique_ptr<CFaceIcaqv> m_ica;
  CTrialSeegProbes m_seegProbes;
  CTrialResampling m_resampling;
  CTrlWaveAnalyzedResultqv m_waveResults;
  int m_good = 1;  // 1 good, 0 bad
  CTrialReservedValues m_reserved;
  CTrialIdentity m_identity;
  CTrialMontageUnits m_montageUnits;
  CMontageApplied m_montageApplied;
  int m_listRow = 0;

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
  int searchTrig(INT64& first, INT64& rest, Matches matches) const;
};
