// The multi-frequency data maker: picks up to two channels of the current dataset with a class
// of frequency data each, and adds one channel's data or the two combined to the drawer.
#pragma once

#include "afxui/afxui.h"

class CArrayMEDataSetqv;
class CDlgMultiFreqDataViewer;
class CDrawFreqMC;
class CMDChannelqv;
class CMDTrialqv;

class CDlgMultiFreqDataMaker : public CDialogEx {
  DECLARE_DYNAMIC(CDlgMultiFreqDataMaker)
 public:
  enum { IDD = 21101 };
  enum : int {
    IDC_DATASETS_A = 1004,
    IDC_TRIALS_A = 1005,
    IDC_CHANNELS_A = 1006,
    IDC_DATASETS_B = 1007,
    IDC_TRIALS_B = 1008,
    IDC_CHANNELS_B = 1009,
    IDC_OPERATOR = 1010,
    IDC_CLASS_A = 1011,
    IDC_CLASS_B = 1012,
    IDC_NAME = 21005,
    IDC_UPDATE_1 = 21029,
    IDC_UPDATE_2 = 21030,
    IDC_ADD_A = 1103,
    IDC_ADD_B = 1104,
  };
  explicit CDlgMultiFreqDataMaker(CWnd* parent = nullptr);
  ~CDlgMultiFreqDataMaker() override;

  int updateData1();
  int updateData2();
  // The chosen channels, looked up in the current dataset's current trial at the moment of use
  // (the dataset may have changed or closed since the lists were filled); null when gone.
  CMDChannelqv* channelA();
  CMDChannelqv* channelB();

  CArrayMEDataSetqv* datasets = nullptr;
  CDrawFreqMC* drawer = nullptr;
  CDlgMultiFreqDataViewer* viewer = nullptr;
  int fillPending = 1;
  CString name = "Frequncy data from Two";
  int classA = 0, classB = 0;
  // List positions of the chosen channels (-1: none).
  int channelIndexA = -1, channelIndexB = -1;

  CComboBox datasetsA, trialsA, channelsA, datasetsB, trialsB, channelsB, operatorList, classListA, classListB;

  // The three commands: "Make Wave" adds the combination of both sources and makes it current
  // ("Channel data may be lost!?" when that fails on the way, for one when memory runs out);
  // "Add Freq A..."/"Add Freq B..." add one source alone and close the dialog.
  afx_msg void onMakeWave();
  afx_msg void onAddFreqA();
  afx_msg void onAddFreqB();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override { onMakeWave(); }
  afx_msg void OnUpdate1();
  afx_msg void OnUpdate2();
  afx_msg void OnDatasetsA();
  afx_msg void OnChannelA();
  afx_msg void OnChannelB();
  afx_msg void OnOperator();
  afx_msg void OnClassA();
  afx_msg void OnClassB();
  afx_msg void OnNameChange();
  DECLARE_MESSAGE_MAP()

 private:
  int fill(CComboBox& ds, CComboBox& tr, CComboBox& ch, int& index, bool setName);
  CMDChannelqv* lookUp(int index);
  void finish(int result);
  bool m_ready = false;
};
