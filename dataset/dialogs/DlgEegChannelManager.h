// The EEG channel manager: a modeless, resizable window that lists the EEG-type channels of a
// dataset's current trial, filters them by kind, edits the current channel's name, electrode
// position and impedance, matches electrode names with the standard cap positions and opens the
// electrode setup.
#pragma once

#include "afxui/afxui.h"

#include "dataset/dialogs/ListElectrode.h"

class CDlgEegElectrodeSetup;
class CMDChannelqv;
class CMEGDataqv;

class CDlgEegChannelManager : public CDialog {
  DECLARE_DYNAMIC(CDlgEegChannelManager)
 public:
  enum { IDD = 16057, IDR_MENU = 16013, IDI_ELECTRODE = 16002 };
  enum {
    IDC_ELECTRODE_LIST = 16000,
    IDC_NAME = 16002,
    IDC_POS_X = 16003,
    IDC_POS_Y = 16004,
    IDC_POS_Z = 16005,
    IDC_IMPEDANCE = 16007,
    IDC_APPLY = 16053,
    IDC_CHECK_STANDARD = 16054,
    IDC_UPDATE = 16055,
    IDC_EEG_ONLY = 16056,
    IDC_EEG_SENSOR = 16057,
    IDC_VISIBLE = 16058,
    IDC_IEEG = 16059,
    IDC_SEEG = 16073,
  };
  // Commands of the window's menu.
  enum {
    IDM_EDIT = 16040,
    IDM_GOOD = 16006,
    IDM_SHOW = 16007,
    IDM_REMOVE_SPACE = 16088,
    IDM_OPEN_ELECTRODES_CURRENT = 16091,
    IDM_SAVE_ELECTRODES = 16092,
    IDM_IMPORT_POSITIONS = 16093,
    IDM_DYNAMIC_UPDATE = 16094,
    IDM_OPEN_ELECTRODES_ALL = 16095,
  };

  // The document's channel-selected notification: (channel index, second value).
  using ChannelSelectedFn = int (*)(int channel, int second);

  explicit CDlgEegChannelManager(CWnd* parent = nullptr);
  ~CDlgEegChannelManager() override;

  // Refills the list from the dataset and shows the current channel's name, position and
  // impedance and the list's filters; 1. The dataset runs it on every show.
  int updateCurrentChannel();
  // Writes the fields into the current channel and its electrode and the check boxes into the
  // list's filters; 1, or 0 when a field does not validate (nothing is written then).
  int applyElectrodeEdits();
  // Makes the electrode setup dialog on first use, points it at this manager's list and
  // dataset, shows it and loads the current channel's electrode.
  void showElectrodeSetup();

  CMEGDataqv* m_pDataset = nullptr;  // not owned
  CWnd* m_pParent = nullptr;         // not owned; the window the dataset showed it for
  // Called with (channel index, -1) when a row chooses a channel.
  ChannelSelectedFn m_pfnChannelSelected = nullptr;
  CListElectrodeqv m_listElectrode;
  CString m_strName = "Electrode";
  double m_dPosX = 0.0;
  double m_dPosY = 0.0;
  double m_dPosZ = 0.0;
  double m_dImpedance = 0.0;
  int m_nEegOnly = 1;
  int m_nEegSensor = 0;
  int m_nVisible = 0;
  int m_nIeeg = 0;
  int m_nSeeg = 0;
  int m_nDynamicUpdate = 1;
  CDlgEegElectrodeSetup* m_pElectrodeSetup = nullptr;  // owned

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnUpdate();
  afx_msg void OnApply();
  afx_msg void OnEegSensor();
  afx_msg void OnKindFilter();
  afx_msg void OnEegOnly();
  afx_msg void OnCheckStandard();
  afx_msg void OnRemoveSpace();
  afx_msg void OnImportPositions();
  afx_msg void OnOpenElectrodesCurrent();
  afx_msg void OnOpenElectrodesAll();
  afx_msg void OnSaveElectrodes();
  afx_msg void OnDynamicUpdate();
  afx_msg void OnEdit();
  afx_msg void OnItemchangedElectrodeList(NMHDR* header, LRESULT* result);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // The list's trial while its dataset still holds it (the dataset releases trials it writes
  // back to their files); null otherwise.
  CMDTrialqv* listTrial() const;
  // The name, position and impedance fields from the channel's electrode, whose name becomes
  // the channel's.
  void takeElectrode(CMDChannelqv* channel);
};
