// The multi-wave makers: one adds a copy of a channel of the current trial or of a virtual-sensor
// wave to a wave set; the other adds a wave made sample by sample from two channels.
#pragma once

#include "afxui/afxui.h"

class CDlgMultiWaveViewer;
class CMDChannelqv;
class CMEGDataqv;
class CMDTrialqv;
class CWaveDataEpochqv;

// What the makers of the multi-wave and multi-frequency viewers share: the channel lists of
// the current dataset and the look-up of a chosen channel when it is used.
namespace multiwavemaker {
// The dataset's name, its current trial's name and that trial's channels (each item's data its
// channel index) into three boxes, emptied first, with the trial's current channel selected;
// index gets that channel (-1 without one) and, when given, name becomes
// "<dataset><trial>_Chnl<index>" for it. With firstWhenNoneCurrent the first channel is chosen
// when none is the trial's current one. False when a box refused a channel (no window yet).
bool fillChannelChoice(CMEGDataqv* data, CComboBox& ds, CComboBox& tr, CComboBox& ch, int& index, CString* name,
                       bool firstWhenNoneCurrent = false);
// "<dataset><trial>_Chnl<index>": the name of a channel's wave.
CString waveNameOf(CMEGDataqv* data, CMDTrialqv* trial, int index);
// Channel index of the dataset's current trial; null without one or outside its channels.
CMDChannelqv* channelOfCurrentTrial(CMEGDataqv* data, int index);
}  // namespace multiwavemaker

class CDlgMutiWavMaker : public CDialogEx {
  DECLARE_DYNAMIC(CDlgMutiWavMaker)
 public:
  enum { IDD = 21002 };
  enum : int { IDC_DATASETS = 1004, IDC_TRIALS = 1005, IDC_CHANNELS = 1006, IDC_VIRTUAL_WAVES = 1007,
               IDC_NAME = 21005, IDC_PKG_ID = 21006, IDC_ADD_VIRTUAL = 3 };
  explicit CDlgMutiWavMaker(CWnd* parent = nullptr);
  ~CDlgMutiWavMaker() override = default;

  CMEGDataqv* (*currentDataGetter)() = nullptr;
  CWaveDataEpochqv* epoch = nullptr;
  CString waveName;
  int virtualPkgID = 0;
  CComboBox datasetList, trialList, channelList, virtualWaveList;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnChannelChange();
  afx_msg void OnVirtualWaveChange();
  afx_msg void OnAddVirtual();
  DECLARE_MESSAGE_MAP()

 private:
  CMDTrialqv* currentTrial() const;
};

class CDlgMutiWavMakerVirtual : public CDialogEx {
  DECLARE_DYNAMIC(CDlgMutiWavMakerVirtual)
 public:
  enum { IDD = 21004 };
  enum : int { IDC_DATASETS_A = 1004, IDC_TRIALS_A = 1005, IDC_CHANNELS_A = 1006, IDC_DATASETS_B = 1007,
               IDC_TRIALS_B = 1008, IDC_CHANNELS_B = 1009, IDC_OPERATOR = 1010, IDC_NAME = 21005,
               IDC_UPDATE_1 = 21029, IDC_UPDATE_2 = 21030 };
  explicit CDlgMutiWavMakerVirtual(CWnd* parent = nullptr);
  ~CDlgMutiWavMakerVirtual() override;

  int updateData1();
  int updateData2();
  // The chosen channels, looked up in the current trial when used; null when gone.
  CMDChannelqv* channelA() const;
  CMDChannelqv* channelB() const;

  CMEGDataqv* (*currentDataGetter)() = nullptr;
  CWaveDataEpochqv* epoch = nullptr;
  CDlgMultiWaveViewer* viewer = nullptr;
  int firstShow = 1;
  CString waveName = "Virtual Channel from Two";
  int channelIndexA = -1, channelIndexB = -1;
  CComboBox datasetListA, trialListA, channelListA, datasetListB, trialListB, channelListB, operatorList;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnUpdate1();
  afx_msg void OnUpdate2();
  afx_msg void OnChannelA();
  afx_msg void OnChannelB();
  afx_msg void OnOperator();
  afx_msg void OnNameChange();
  DECLARE_MESSAGE_MAP()

 private:
  int fill(CComboBox& ds, CComboBox& tr, CComboBox& ch, int& index, bool setName);
  // A channel picked in a row: its index, and the current trial's current channel.
  void choose(CComboBox& list, int& index);
  CMDChannelqv* lookUp(int index) const;
  bool m_ready = false;
};
