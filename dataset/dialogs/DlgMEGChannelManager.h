// The MEG channel manager: a modeless, resizable window listing the MEG channels of a dataset's
// current trial, which edits the current channel's good and shown flags for all trials, its
// name and its sensor position.
#pragma once

#include "afxui/afxui.h"

#include "dataset/dialogs/ListSensors.h"

class CMEGDataqv;

class CDlgMEGChannelManager : public CDialog {
  DECLARE_DYNAMIC(CDlgMEGChannelManager)
 public:
  enum { IDD = 16000 };
  enum : int {
    IDC_SENSOR_LIST = 16000,
    IDC_APPLY = 16001,
    IDC_CHANNEL_NAME = 16002,
    IDC_POS_X = 16003,
    IDC_POS_Y = 16004,
    IDC_POS_Z = 16005,
    IDC_FACTOR2 = 16006,
    IDC_FACTOR3 = 16007,
    IDC_FACTOR1 = 16008,
    IDC_GOOD = 16009,
    IDC_SENSOR = 16010,
    IDC_SHOW = 16011,
    IDC_MEG_ONLY = 16012,
    IDR_MENU_BAR = 16012,
    IDR_CONTEXT_MENU = 16001,
    IDM_FILE = 16005,
    IDM_GOOD = 16006,
    IDM_SHOW = 16007,
    IDM_EDIT = 16040,
    IDM_READ_POSITIONS = 16090,
    IDI_MANAGER_ICON = 16002,
  };
  // The document's channel-selected notification: (channel index, second value).
  using ChannelSelectedFn = int (*)(int channel, int second);

  explicit CDlgMEGChannelManager(CWnd* parent = nullptr);
  ~CDlgMEGChannelManager() override = default;

  // Refills the list from the dataset and loads its current channel; 1.
  int updateCurrentChannel();
  // Takes in the fields, writes them to the current channel and refills the list; 1.
  int applyChannelEdits();

  CListSensorsqv m_listSensor;
  double m_dFactor1 = 1.0;
  double m_dFactor2 = 1.0;
  double m_dFactor3 = 1.0;
  CString m_strChannelName;
  double m_dPosX = 1.0;
  double m_dPosY = 1.0;
  double m_dPosZ = 1.0;
  int m_nGood = 1;
  int m_nShow = 1;
  int m_nSensor = 1;
  int m_nMegOnly = 0;
  CMEGDataqv* m_pMEGData = nullptr;  // not owned
  CWnd* m_pParent = nullptr;  // not owned; the window the dataset showed it for
  ChannelSelectedFn m_pfnChannelSelected = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnBnClickedApply();
  afx_msg void OnTakeInAndRefill();
  afx_msg void OnItemchangedSensorList(NMHDR* header, LRESULT* result);
  afx_msg void OnDblclkSensorList(NMHDR* header, LRESULT* result);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // The list's current channel into the fields (factors, name, position, flags); nothing
  // without a trial or a current channel.
  void loadCurrentChannel();
};
